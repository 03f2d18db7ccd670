#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class AssetSource;

// Where the game finds its files: read-only asset roots searched in order,
// then one writable directory for saves and settings. Process-wide, created on
// first use; configure it from the main thread before the first scene loads.
//
// Paths are POSIX paths; a name starting with '/' is absolute. Search paths
// and the writable path are kept with a trailing '/', so they can be joined to
// a name by plain concatenation.
//
// Nothing here throws. Calls that fail because of the file system log one line
// with quill::log and return their default; asking for a file that is simply
// not there is not a failure (use isFileExist to tell a missing file from an
// empty one).
class FileUtils {
public:
    static FileUtils* getInstance();

    // Empty entries are dropped; a path given twice keeps its first place.
    void setSearchPaths(std::vector<std::string> paths);
    // A path already in the list moves to the new place instead of appearing
    // twice, so a host can promote a root it added earlier.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const;

    // Content that is not a folder (the APK on a phone), searched after the
    // search paths and before the writable path; null removes it. Its files'
    // full paths start with AssetSource::kAssetPathPrefix and are read
    // through it by getStringFromFile, getDataFromFile and readFileAt.
    void setAssetSource(std::shared_ptr<AssetSource> source);
    AssetSource* getAssetSource() const { return assetSource_.get(); }

    // Stored with a trailing '/' and created (with its parents) if missing.
    // An empty string means "no writable directory": lookups skip it and
    // writes under it fail.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const;

    // Absolute paths are returned as they are if a file exists there; relative
    // names are looked up in the search paths, then in the writable path.
    // Only files match, never directories. "" when not found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Absolute paths are checked as they are; relative ones are looked up like
    // files, in the search paths and then the writable path.
    bool isDirectoryExist(const std::string& path) const;

    // Reads stop at a size limit fitting the kind of file; past it the file
    // counts as unreadable. No game file comes near the default.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // The whole file, bytes as they are (NULs included). Empty when missing or
    // unreadable; only an unreadable file logs, and so does a name that is
    // there but not a regular file (a FIFO, a device).
    std::string getStringFromFile(const std::string& name, std::size_t maxBytes = kMaxFileBytes) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& name,
                                              std::size_t maxBytes = kMaxFileBytes) const;
    // Reads exactly fullPath, with no lookup in the search paths. Does not
    // log: false with errno set when it cannot be opened or read, so callers
    // can tell a missing file (ENOENT) from a broken one. A FIFO or device
    // gives ENODEV without being waited on, a file over maxBytes EFBIG.
    [[nodiscard]] bool readFileAt(const std::string& fullPath, std::string& out,
                                  std::size_t maxBytes = kMaxFileBytes) const;
    // strerror, with our own words for ENODEV and EFBIG from the reads above.
    static const char* describeReadError(int err);

    // Replaces fullPath atomically: the data goes to a temp file in the same
    // directory (tempPathFor), which is written, fsynced and renamed over the
    // target, then the directory is fsynced. A reader, or a process killed at
    // any point, sees either the old content or the new, never a mix. The
    // parent directory must exist. The new file gets the default mode (0666
    // less the umask), not the mode of the file it replaces.
    //
    // false (with one log line) when any step fails; if only the final
    // directory fsync failed the new content is already visible but may not
    // survive a power cut.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    // The temp file writeStringToFile uses for fullPath: a hidden sibling with
    // a fixed name, so a writer killed mid-write leaves at most one stale temp
    // per target and the next write replaces it.
    static std::string tempPathFor(const std::string& fullPath);

    // Like mkdir -p: true when the directory exists afterwards.
    // may be dropped: a failure is logged, and the write that follows reports its own.
    bool createDirectory(const std::string& path) const;
    // Removes a file (not a directory). A file that is already gone returns
    // false without logging, since callers routinely remove "if present".
    bool removeFile(const std::string& fullPath) const;
    // rename(2): replaces an existing file at `to`; both must be on the same
    // file system.
    bool renameFile(const std::string& from, const std::string& to) const;
    // Moves from to `to` only if nothing exists at `to`, without a window in
    // which another writer could be overwritten. Does not log: callers that
    // try several names decide what to report. errnoOut receives the reason on
    // failure (EEXIST when `to` is taken).
    bool renameFileNoReplace(const std::string& from, const std::string& to, int* errnoOut = nullptr) const;

private:
    FileUtils() = default;

    // The name inside the asset source when fullPath is one of its paths, else null.
    const char* assetNameOf(const std::string& fullPath) const;

    std::vector<std::string> searchPaths_;
    std::shared_ptr<AssetSource> assetSource_;
    std::string writablePath_;
};

}  // namespace quill

#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/platform/AssetSource.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

// Temp files have fixed names, so two writes of the same target in this
// process must not interleave: one would unlink the other's half-written temp.
std::mutex gWriteMutex;

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool statPath(const std::string& path, struct stat& st) {
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool isFileAt(const std::string& path) {
    struct stat st;
    // Regular files only: a device such as /dev/zero given as an asset name
    // would otherwise be read for ever.
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool isDirectoryAt(const std::string& path) {
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

// Directory part of a path without its trailing '/': "a/b" -> "a", "b" -> ".",
// "/b" -> "/".
std::string parentOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the whole file; false with errno set when it cannot be opened or read,
// ENODEV when it is not a regular file and EFBIG when it holds more than
// maxBytes. Non-blocking open: a FIFO must be refused, not waited on.
bool readAll(const std::string& path, std::string& out, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    auto fail = [&](int err) {
        ::close(fd);
        out.clear();
        errno = err;
        return false;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(ENODEV);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return fail(EFBIG);
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // The file may grow while we read it.
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) return fail(EFBIG);
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return fail(errno);
        }
    }
    ::close(fd);
    return true;
}

// Something that is there under name but is not a regular file: a FIFO, a
// device, a directory. "" when there is none.
std::string nonRegularAt(const std::string& path) {
    struct stat st;
    return statPath(path, st) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) ? path : "";
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (std::string& p : paths) {
        if (p.empty()) continue;
        std::string normal = withTrailingSlash(std::move(p));
        if (std::find(searchPaths_.begin(), searchPaths_.end(), normal) == searchPaths_.end()) {
            searchPaths_.push_back(std::move(normal));
        }
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string normal = withTrailingSlash(path);
    searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), normal), searchPaths_.end());
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(normal));
    } else {
        searchPaths_.push_back(std::move(normal));
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return searchPaths_;
}

void FileUtils::setAssetSource(std::shared_ptr<AssetSource> source) {
    assetSource_ = std::move(source);
}

const char* FileUtils::assetNameOf(const std::string& fullPath) const {
    const std::string prefix = AssetSource::kAssetPathPrefix;
    if (!assetSource_ || fullPath.compare(0, prefix.size(), prefix) != 0) return nullptr;
    return fullPath.c_str() + prefix.size();
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withTrailingSlash(dir);
    if (!writablePath_.empty()) createDirectory(writablePath_);
}

const std::string& FileUtils::getWritablePath() const {
    return writablePath_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return isFileAt(name) ? name : "";
    if (const char* asset = assetNameOf(name)) return assetSource_->isFile(asset) ? name : "";
    for (const std::string& root : searchPaths_) {
        std::string candidate = root + name;
        if (isFileAt(candidate)) return candidate;
    }
    if (assetSource_ && assetSource_->isFile(name)) return AssetSource::kAssetPathPrefix + name;
    if (!writablePath_.empty()) {
        std::string candidate = writablePath_ + name;
        if (isFileAt(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    if (isAbsolute(path)) return isDirectoryAt(path);
    for (const std::string& root : searchPaths_) {
        if (isDirectoryAt(root + path)) return true;
    }
    if (assetSource_ && assetSource_->isDirectory(path)) return true;
    return !writablePath_.empty() && isDirectoryAt(writablePath_ + path);
}

const char* FileUtils::describeReadError(int err) {
    if (err == ENODEV) return "not a regular file";
    if (err == EFBIG) return "larger than a file of its kind may be";
    return std::strerror(err);
}

std::string FileUtils::getStringFromFile(const std::string& name, std::size_t maxBytes) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        // Lookups only match regular files; one that is something else is
        // refused out loud, since it is never there by accident.
        std::string other = isAbsolute(name) ? nonRegularAt(name) : "";
        for (std::size_t i = 0; other.empty() && !isAbsolute(name) && i < searchPaths_.size(); ++i)
            other = nonRegularAt(searchPaths_[i] + name);
        if (!other.empty()) log("files: refusing %s: %s", other.c_str(), describeReadError(ENODEV));
        return "";
    }
    std::string out;
    if (!readFileAt(full, out, maxBytes)) {
        log("files: cannot read %s: %s", full.c_str(), describeReadError(errno));
        return "";
    }
    return out;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name, std::size_t maxBytes) const {
    std::string bytes = getStringFromFile(name, maxBytes);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool FileUtils::readFileAt(const std::string& fullPath, std::string& out, std::size_t maxBytes) const {
    out.clear();
    if (const char* asset = assetNameOf(fullPath)) {
        // The bundle is ours, but its files meet the same limit as any other.
        if (!assetSource_->read(asset, out)) return false;
        if (out.size() <= maxBytes) return true;
        out.clear();
        errno = EFBIG;
        return false;
    }
    return readAll(fullPath, out, maxBytes);
}

std::string FileUtils::tempPathFor(const std::string& fullPath) {
    std::string dir = parentOf(fullPath);
    return (dir == "/" ? dir : dir + "/") + "." + baseOf(fullPath) + ".tmp";
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    if (fullPath.empty() || fullPath.back() == '/') {
        log("files: cannot write \"%s\": not a file name", fullPath.c_str());
        return false;
    }
    const std::string dir = parentOf(fullPath);
    const std::string tmp = tempPathFor(fullPath);
    std::lock_guard<std::mutex> lock(gWriteMutex);

    auto fail = [&](const char* step, int fd) {
        int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        log("files: cannot write %s (%s: %s)", fullPath.c_str(), step, std::strerror(saved));
        return false;
    };

    // A temp left by a writer that was killed is garbage: drop it, then insist
    // on creating a fresh file so nothing else's content can leak into ours.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail("remove stale temp", -1);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail("create temp", -1);
    if (!writeAll(fd, data.data(), data.size())) return fail("write", fd);
    if (::fsync(fd) != 0) return fail("fsync", fd);
    if (::close(fd) != 0) return fail("close", -1);
    if (::rename(tmp.c_str(), fullPath.c_str()) != 0) return fail("rename", -1);

    // Without this the rename itself may be lost on power loss, leaving the
    // old file (or none) although we reported success.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        log("files: wrote %s but cannot open its directory to sync it: %s", fullPath.c_str(),
            std::strerror(errno));
        return false;
    }
    // Some file systems cannot fsync a directory (EINVAL); they order the
    // rename on their own, so that is not an error.
    bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
    int saved = errno;
    ::close(dirFd);
    if (!synced) {
        log("files: wrote %s but cannot sync its directory: %s", fullPath.c_str(), std::strerror(saved));
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        log("files: cannot create a directory with an empty name");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (isDirectoryAt(path)) return true;
    log("files: cannot create directory %s: %s", path.c_str(),
        ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    if (::unlink(fullPath.c_str()) == 0) return true;
    if (errno != ENOENT) log("files: cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    log("files: cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::renameFileNoReplace(const std::string& from, const std::string& to, int* errnoOut) const {
    auto fail = [&](int err) {
        if (errnoOut) *errnoOut = err;
        return false;
    };
    // link() refuses an existing target atomically; the unlink then completes
    // the move.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        int err = errno;
        ::unlink(to.c_str());
        return fail(err);
    }
    int err = errno;
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK) return fail(err);
    // File systems without hard links: check, then rename. Only another
    // process creating `to` in between could be overwritten.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return fail(EEXIST);
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    return fail(errno);
}

}  // namespace quill

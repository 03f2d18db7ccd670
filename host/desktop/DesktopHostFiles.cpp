#include "host/desktop/DesktopHostFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace featherpop {

namespace {

namespace fs = std::filesystem;
using quill::log;

constexpr int kBirds = 3;

// Writes a new temporary file without waiting for the disk; the installer
// makes all of them durable with one file-system sync before any is moved
// into place.
bool writeUnsynced(const std::string& data, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (out) return true;
    log("desktop host: cannot write %s", path.c_str());
    std::remove(path.c_str());
    return false;
}

// fsync on a directory, or syncfs on the file system that holds it.
bool syncAt(const std::string& dir, bool wholeFileSystem) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot fsync a directory (EINVAL); they order
    // renames on their own.
    bool ok = wholeFileSystem ? ::syncfs(fd) == 0 : (::fsync(fd) == 0 || errno == EINVAL);
    ::close(fd);
    return ok;
}

// A plain file name from a bundled file's own text: no folders, nothing
// hidden, so an atlas cannot make us copy from or write to another place.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Regular files in root + folder whose names end in suffix, sorted.
std::vector<std::string> listFiles(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 && isPlainName(name) &&
            it->is_regular_file(ec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The page images an atlas names ("page: FILE" lines).
std::vector<std::string> atlasPages(const std::string& atlasText) {
    std::vector<std::string> pages;
    std::istringstream in(atlasText);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line.compare(start, 5, "page:") != 0) continue;
        std::string name = line.substr(start + 5);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        if (isPlainName(name)) {
            pages.push_back(name);
        } else {
            log("desktop host: atlas page '%s' is not a plain file name; not installed", name.c_str());
        }
    }
    return pages;
}

// FNV-1a, 64 bits: tells "still what we installed" from "changed since".
std::string contentHash(const std::string& data) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether an installed file still reads as its kind: a damaged one is put
// back from the bundle whoever wrote it last.
bool parsesAsItsKind(const std::string& relative, const std::string& data) {
    if (endsWith(relative, ".json")) return nlohmann::json::accept(data);
    if (endsWith(relative, ".atlas")) return data.find("page:") != std::string::npos;
    if (endsWith(relative, ".png")) return data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    return true;
}

class Installer {
public:
    Installer(const std::vector<std::string>& roots, std::string writableDir)
        : roots_(roots), dir_(std::move(writableDir)) {
        loadRecord();
    }

    // The first root that has relative as a regular file, or "".
    std::string source(const std::string& relative) const {
        for (const std::string& root : roots_) {
            std::error_code ec;
            if (fs::is_regular_file(root + relative, ec)) return root + relative;
        }
        return {};
    }

    void installAll(const std::string& folder, const std::string& suffix) {
        removeLeftoverTemps(folder);
        std::set<std::string> names;
        for (const std::string& root : roots_)
            for (const std::string& name : listFiles(root + folder, suffix)) names.insert(name);
        for (const std::string& name : names) install(folder + name);
    }

    // A killed install leaves its temporary files behind; no one else names
    // files like that in these folders.
    void removeLeftoverTemps(const std::string& folder) {
        std::error_code ec;
        fs::directory_iterator it(dir_ + folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            bool temp = name.rfind(".installing-", 0) == 0 || (name.front() == '.' && endsWith(name, ".tmp"));
            if (temp && it->is_regular_file(ec))
                quill::FileUtils::getInstance()->removeFile(it->path().string());
        }
    }

    // Returns the bundled content it installed or found (for atlases, whose
    // pages follow); "" when there is no bundled file.
    std::string install(const std::string& relative) {
        std::string from = source(relative);
        if (from.empty()) return {};
        quill::FileUtils* files = quill::FileUtils::getInstance();
        std::string data;
        if (!files->readFileAt(from, data)) {
            log("desktop host: cannot read the bundled '%s' (%s)", from.c_str(),
                quill::FileUtils::describeReadError(errno));
            ++report_.failed;
            return {};
        }
        std::string to = dir_ + relative;
        std::error_code ec;
        fs::file_type type = fs::symlink_status(to, ec).type();
        if (type == fs::file_type::regular) {
            update(relative, to, data);
            return data;
        }
        // Anything else under that name (a folder, a link) is the player's
        // and stays.
        if (type != fs::file_type::not_found) {
            ++report_.alreadyThere;
            return data;
        }
        std::string parent = fs::path(to).parent_path().string();
        std::string temp = parent + "/.installing-" + fs::path(to).filename().string();
        if (!files->createDirectory(parent) || !writeUnsynced(data, temp)) {
            ++report_.failed;
            return data;
        }
        pending_.push_back({relative, temp, to, contentHash(data)});
        return data;
    }

    // Moves the new files into place. One sync of the file system first
    // instead of one per file (a fresh folder takes a hundred level files,
    // and a disk's sync can cost milliseconds each); a power cut before it
    // leaves only temporary files, which the next start removes, and one
    // before the folders' sync at most files missing, installed again then.
    void finishInstalls() {
        if (pending_.empty()) return;
        if (!syncAt(dir_, true)) log("desktop host: cannot sync %s before installing", dir_.c_str());
        std::set<std::string> folders;
        for (const Pending& p : pending_) {
            int err = 0;
            if (quill::FileUtils::getInstance()->renameFileNoReplace(p.temp, p.to, &err)) {
                ++report_.installed;
                record_[p.relative] = p.hash;
                folders.insert(fs::path(p.to).parent_path().string());
            } else {
                quill::FileUtils::getInstance()->removeFile(p.temp);
                if (err == EEXIST) {
                    ++report_.alreadyThere;  // another run put it there meanwhile
                } else {
                    log("desktop host: cannot install '%s' (%s)", p.to.c_str(), std::strerror(err));
                    ++report_.failed;
                }
            }
        }
        pending_.clear();
        for (const std::string& folder : folders)
            if (!syncAt(folder, false)) log("desktop host: cannot sync %s", folder.c_str());
    }

    // Writes what is installed now; a failure costs only the next run's
    // ability to tell our files from the player's.
    void saveRecord() {
        if (record_ == saved_) return;
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [name, hash] : record_) out[name] = hash;
        if (quill::FileUtils::getInstance()->writeStringToFile(out.dump(1) + "\n", dir_ + kRecordName))
            saved_ = record_;
    }

    DesktopHostFiles::Report report() const { return report_; }

private:
    // A file already there: replaced when it is still what we installed and
    // the bundle changed, or when what we installed is damaged; kept when
    // the player changed it or put it there.
    void update(const std::string& relative, const std::string& to, const std::string& bundled) {
        quill::FileUtils* files = quill::FileUtils::getInstance();
        const std::string bundledHash = contentHash(bundled);
        std::string current;
        bool readable = files->readFileAt(to, current);
        const std::string currentHash = readable ? contentHash(current) : "";
        auto known = record_.find(relative);
        if (readable && currentHash == bundledHash) {
            record_[relative] = bundledHash;  // also heals a record a kill left behind
            ++report_.alreadyThere;
            return;
        }
        // A file we never installed is the player's, whatever it holds.
        bool installed = known != record_.end();
        bool damaged = installed && (!readable || !parsesAsItsKind(relative, current));
        bool ours = installed && known->second == currentHash;
        if (!damaged && !ours) {
            log("desktop host: '%s' differs from what was installed; keeping it", to.c_str());
            ++report_.alreadyThere;
            return;
        }
        if (damaged) log("desktop host: '%s' is damaged; putting the bundled one back", to.c_str());
        // Atomic: a kill leaves the old file or the new one, never half.
        if (files->writeStringToFile(bundled, to)) {
            record_[relative] = bundledHash;
            ++report_.installed;
        } else {
            ++report_.failed;
        }
    }

    void loadRecord() {
        std::string text;
        if (!quill::FileUtils::getInstance()->readFileAt(dir_ + kRecordName, text, 1u << 20)) return;
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_object()) return;  // rebuilt from what is on disk
        for (const auto& [name, hash] : doc.items())
            if (hash.is_string()) record_[name] = hash.get<std::string>();
        saved_ = record_;
    }

    static constexpr const char* kRecordName = "installed-files.json";

    struct Pending {
        std::string relative, temp, to, hash;
    };

    const std::vector<std::string>& roots_;
    std::string dir_;
    std::vector<Pending> pending_;               // written, waiting to be moved into place
    std::map<std::string, std::string> record_;  // relative name -> hash of what we installed
    std::map<std::string, std::string> saved_;
    DesktopHostFiles::Report report_;
};

}  // namespace

DesktopHostFiles::Report DesktopHostFiles::install(const std::vector<std::string>& assetRoots,
                                                   const std::string& writableDir) {
    if (writableDir.empty()) return {};
    Installer installer(assetRoots, writableDir);
    installer.installAll("chapterjson/", ".json");
    installer.removeLeftoverTemps("spine/");
    for (int n = 1; n <= kBirds; ++n) {
        std::string name = "spine/niao00" + std::to_string(n);
        installer.install(name + ".json");
        for (const std::string& page : atlasPages(installer.install(name + ".atlas")))
            installer.install("spine/" + page);
    }
    installer.finishInstalls();
    installer.saveRecord();
    Report r = installer.report();
    if (r.installed > 0 || r.failed > 0)
        log("desktop host: installed %d bundled file(s) into %s (%d already there, %d failed)", r.installed,
            writableDir.c_str(), r.alreadyThere, r.failed);
    return r;
}

}  // namespace featherpop

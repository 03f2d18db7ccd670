#include "host/desktop/DesktopHostFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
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

class Installer {
public:
    Installer(const std::vector<std::string>& roots, std::string writableDir)
        : roots_(roots), dir_(std::move(writableDir)) {}

    // The first root that has relative as a regular file, or "".
    std::string source(const std::string& relative) const {
        for (const std::string& root : roots_) {
            std::error_code ec;
            if (fs::is_regular_file(root + relative, ec)) return root + relative;
        }
        return {};
    }

    void installAll(const std::string& folder, const std::string& suffix) {
        std::set<std::string> names;
        for (const std::string& root : roots_)
            for (const std::string& name : listFiles(root + folder, suffix)) names.insert(name);
        for (const std::string& name : names) install(folder + name);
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
        // Anything at all under that name (a file, a folder, a link) is the
        // player's and stays.
        if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) {
            ++report_.alreadyThere;
            return data;
        }
        std::string parent = fs::path(to).parent_path().string();
        std::string temp = parent + "/.installing-" + fs::path(to).filename().string();
        int err = 0;
        if (!files->createDirectory(parent) || !files->writeStringToFile(data, temp)) {
            ++report_.failed;
            return data;
        }
        if (files->renameFileNoReplace(temp, to, &err)) {
            ++report_.installed;
        } else {
            files->removeFile(temp);
            if (err == EEXIST) {
                ++report_.alreadyThere;  // another run put it there meanwhile
            } else {
                log("desktop host: cannot install '%s' (%s)", to.c_str(), std::strerror(err));
                ++report_.failed;
            }
        }
        return data;
    }

    DesktopHostFiles::Report report() const { return report_; }

private:
    const std::vector<std::string>& roots_;
    std::string dir_;
    DesktopHostFiles::Report report_;
};

}  // namespace

DesktopHostFiles::Report DesktopHostFiles::install(const std::vector<std::string>& assetRoots,
                                                   const std::string& writableDir) {
    if (writableDir.empty()) return {};
    Installer installer(assetRoots, writableDir);
    installer.installAll("chapterjson/", ".json");
    for (int n = 1; n <= kBirds; ++n) {
        std::string name = "spine/niao00" + std::to_string(n);
        installer.install(name + ".json");
        for (const std::string& page : atlasPages(installer.install(name + ".atlas")))
            installer.install("spine/" + page);
    }
    Report r = installer.report();
    if (r.installed > 0 || r.failed > 0)
        log("desktop host: installed %d bundled file(s) into %s (%d already there, %d failed)", r.installed,
            writableDir.c_str(), r.alreadyThere, r.failed);
    return r;
}

}  // namespace featherpop

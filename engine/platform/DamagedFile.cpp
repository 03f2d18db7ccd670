#include "engine/platform/DamagedFile.h"

#include <cerrno>

#include "engine/platform/FileUtils.h"

namespace quill {

namespace {

// Enough for years of crashes.
constexpr int kMaxDamagedCopies = 1000;

// Tries each free name for path's copy in turn with place(target, err).
template <class Place>
MovedAside placeAside(const std::string& path, Place place) {
    MovedAside result;
    for (int i = 0; i < kMaxDamagedCopies; ++i) {
        std::string target = path + ".damaged" + (i == 0 ? "" : "." + std::to_string(i));
        int err = 0;
        if (place(target, err)) {
            result.moved = true;
            result.target = std::move(target);
            return result;
        }
        if (err != EEXIST) {
            result.error = err;
            return result;
        }
    }
    return result;
}

}  // namespace

MovedAside moveDamagedFileAside(const std::string& path) {
    return placeAside(path, [&](const std::string& target, int& err) {
        return FileUtils::getInstance()->renameFileNoReplace(path, target, &err);
    });
}

MovedAside copyFileAside(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string bytes;
    if (!files->readFileAt(path, bytes)) return MovedAside{false, "", errno};
    // Written whole under a temporary name first, so a copy under a
    // ".damaged" name is never half a file.
    const std::string temp = FileUtils::tempPathFor(path + ".damaged");
    if (!files->writeStringToFile(bytes, temp)) return MovedAside{false, "", EIO};
    MovedAside result = placeAside(path, [&](const std::string& target, int& err) {
        return files->renameFileNoReplace(temp, target, &err);
    });
    if (!result.moved) files->removeFile(temp);
    return result;
}

}  // namespace quill

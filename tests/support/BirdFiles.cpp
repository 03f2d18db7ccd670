#include "tests/support/BirdFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quill::test {

bool installBirds(const std::string& writableDir) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(FEATHERPOP_BINARY_DIR) / "assets" / "spine";
    const fs::path to = fs::path(writableDir) / "spine";
    std::error_code ec;
    fs::create_directories(to, ec);
    // Each bird's skeleton, atlas and page image, as the generator names them;
    // a page named otherwise would be missing and its warning fail the test.
    constexpr int kBirdFiles = 3 * 3;  // three birds, three files each
    int copied = 0;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("niao00", 0) != 0) continue;
        std::error_code copyError;
        fs::copy_file(it->path(), to / name, fs::copy_options::overwrite_existing, copyError);
        if (copyError) {
            ADD_FAILURE() << "cannot install " << it->path() << " for the test: " << copyError.message();
            return false;
        }
        ++copied;
    }
    if (ec || copied < kBirdFiles) {
        ADD_FAILURE() << "the build has not the three birds' skeletons in " << from;
        return false;
    }
    return true;
}

}  // namespace quill::test

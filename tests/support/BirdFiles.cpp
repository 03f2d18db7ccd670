#include "tests/support/BirdFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quill::test {

namespace {

namespace fs = std::filesystem;

bool copyAsset(const std::string& relative, const std::string& writableDir) {
    const fs::path from = fs::path(FEATHERPOP_BINARY_DIR) / "assets" / relative;
    const fs::path to = fs::path(writableDir) / relative;
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) ADD_FAILURE() << "cannot install " << from << " for the test: " << ec.message();
    return !ec;
}

// The page images an atlas names on its "page: FILE" lines.
std::vector<std::string> atlasPages(const fs::path& atlas) {
    std::vector<std::string> pages;
    std::ifstream in(atlas);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line.compare(start, 5, "page:") != 0) continue;
        std::istringstream rest(line.substr(start + 5));
        std::string name;
        if (rest >> name) pages.push_back(name);
    }
    return pages;
}

}  // namespace

bool installBirds(const std::string& writableDir) {
    bool ok = true;
    for (int n = 1; n <= 3; ++n) {
        const std::string base = "spine/niao00" + std::to_string(n);
        ok = copyAsset(base + ".json", writableDir) && ok;
        ok = copyAsset(base + ".atlas", writableDir) && ok;
        for (const std::string& page : atlasPages(fs::path(writableDir) / (base + ".atlas")))
            ok = copyAsset("spine/" + page, writableDir) && ok;
    }
    return ok;
}

}  // namespace quill::test

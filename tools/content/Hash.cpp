/*
 * Folds bytes, files and whole folders into one running 64-bit value, so the result depends on the
 * order of the add calls, and hex can be read at any point.
 */
#include "Hash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace content {

void Hash::add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ULL;
    }
}

void Hash::addPath(const std::filesystem::path& p) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The name goes in before the contents, so a rename changes the hash as well.
    add(p.generic_string());
    if (fs::is_directory(p, ec)) {
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(p, ec))
            if (e.is_regular_file()) files.push_back(e.path());
        // Directory iteration has no fixed order; unsorted, an unchanged folder could hash
        // differently.
        std::sort(files.begin(), files.end());
        for (auto& f : files) addPath(f);
        return;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        add("<missing>");
        return;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    add(bytes.data(), bytes.size());
}

std::string Hash::hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
    return buf;
}

}  // namespace content

// Authored data that ships as it is written: text tables, level files and
// layouts. Copied so the asset root holds everything the game opens.
#include <filesystem>

#include "Recipe.h"

namespace fs = std::filesystem;

namespace {
bool copyTree(const content::Context& c, const std::string& folder) {
    fs::path from = c.source(folder);
    std::error_code ec;
    if (!fs::exists(from)) return true;  // nothing authored there yet
    fs::create_directories(c.outDir / folder, ec);
    fs::copy(from, c.outDir / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}
}  // namespace

CONTENT_RECIPE("authored", ({"fonts", "chapterjson", "res"}), ({}), [](const content::Context& c) {
    return copyTree(c, "fonts") && copyTree(c, "chapterjson") && copyTree(c, "res");
});

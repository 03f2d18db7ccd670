// The game's two faces, copied from Debian's font packages under the names the
// game loads: a rounded bold display face for titles and numbers, and a round,
// very legible face for sentences.
#include <filesystem>

#include "Canvas.h"
#include "Recipe.h"

namespace fs = std::filesystem;

CONTENT_RECIPE("fonts", ({}), ({"fonts/Marker Felt.ttf", "fonts/plantc.ttf"}), [](const content::Context& c) {
    std::error_code ec;
    fs::copy_file(content::titleFontFile(), c.out("fonts/Marker Felt.ttf"),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    fs::copy_file(content::bodyFontFile(), c.out("fonts/plantc.ttf"), fs::copy_options::overwrite_existing,
                  ec);
    return !ec;
});

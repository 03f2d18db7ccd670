/*
 * Turns the named nodes of a layout file into a full list of level positions. read collects what
 * the file has as optional values, and fillGaps then gives every empty entry a position, so the
 * result has no holes even without a file.
 */
#include "game/map/MapPathLayout.h"

#include <cstdio>
#include <optional>

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutReader.h"

using namespace quill;

namespace {

// Where a road with no places at all starts, and how far apart its levels are.
constexpr Vec2 kFirstPlace{240.f, 120.f};
constexpr float kStep = 40.f;

// Fills the gaps between the places that were found.
void fillGaps(std::vector<std::optional<Vec2>>& found) {
    // Going upwards means entry i - 1 is always filled by the time i is reached, so only entry 0
    // can lack a lower neighbour.
    const int n = static_cast<int>(found.size());
    for (int i = 0; i < n; ++i) {
        if (found[i]) continue;
        int below = i - 1;
        int above = i + 1;
        while (above < n && !found[above]) ++above;
        if (below >= 0 && above < n) {
            // Evenly along the straight line between the neighbours.
            Vec2 a = *found[below], b = *found[above];
            // With 3 and 6 known, entry 4 moves 1/3 of the way to 6, then entry 5 moves 1/2 of
            // what is left, which spaces them evenly.
            float t = 1.f / static_cast<float>(above - below);
            found[i] = a + (b - a) * t;
        } else if (below >= 0) {
            found[i] = *found[below] + Vec2{0.f, kStep};
        } else if (above < n) {
            found[i] = *found[above] - Vec2{0.f, kStep * static_cast<float>(above - i)};
        } else {
            found[i] = kFirstPlace + Vec2{0.f, kStep * static_cast<float>(i)};
        }
    }
}

}  // namespace

std::vector<Vec2> MapPathLayout::read(const std::string& file) {
    std::vector<std::optional<Vec2>> found(kLevelCount);
    Ref<Node> root = ui::LayoutReader::createNodeWithFile(file);
    if (!root) log("MapPathLayout: cannot read %s; the levels stand in a column", file.c_str());
    int missing = 0;
    char name[32];
    // Without a root the loop is skipped and the levels start at (240, 120), each 40 above the
    // last.
    for (int i = 0; i < kLevelCount && root; ++i) {
        std::snprintf(name, sizeof name, "Chapter_%d", i + 1);
        if (Node* place = root->getChildByName(name))
            found[i] = place->getPosition();
        else
            ++missing;
    }
    if (root && missing > 0)
        log("MapPathLayout: %s lacks %d of the %d level places; they are put between their neighbours",
            file.c_str(), missing, kLevelCount);
    fillGaps(found);
    std::vector<Vec2> places;
    places.reserve(kLevelCount);
    for (const auto& p : found) places.push_back(*p);
    return places;
}

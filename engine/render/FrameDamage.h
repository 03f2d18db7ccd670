#pragma once

#include <cstdint>
#include <vector>

namespace quill {

// A rectangle of pixels, half open: x0 <= x < x1, y0 <= y < y1, y down.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return isEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox unitedWith(const PixelBox& o) const;
    PixelBox clippedTo(int width, int height) const;
    bool operator==(const PixelBox&) const = default;
};

// What a drawn item leaves for the next frame to compare against: a digest
// of everything that decides its pixels, and the pixels it may touch.
struct DrawnItem {
    std::uint64_t hash = 0;
    PixelBox box;
};

// Which pixels of a picture that persists between frames must be drawn
// again. Items of the two frames with the same hash are matched greedily in
// order, so a matched pair keeps its place relative to every other matched
// pair; a pixel that only matched items cover is then drawn from the same
// items in the same order as last time and cannot have changed. The boxes
// of every unmatched item, old and new, are the damage, returned as a few
// rectangles inside the target: two are joined when their union would draw
// few pixels that neither covers, so an L of changes stays two rectangles
// (which may overlap) rather than becoming the box around both. Empty when
// nothing changed; one rectangle over the whole target when most of it did.
std::vector<PixelBox> damageBetween(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& now,
                                    int width, int height);

// The same rectangles merged again after some grew, as above: a few at most,
// the whole target when most of it is covered.
std::vector<PixelBox> mergedDamage(const std::vector<PixelBox>& rects, int width, int height);

}  // namespace quill

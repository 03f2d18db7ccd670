/*
 * Axis-aligned box and affine matrix arithmetic, all of it returning new values and leaving the
 * operands unchanged.
 */
#include "engine/base/Types.h"

#include <algorithm>

namespace quill {

// A zero-size rect still counts as a point: joining an empty one at (0, 0) stretches the result to
// the origin.
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::applyRect(const Rect& r) const {
    // Rotation or skew can make any corner the extreme one, so all four are mapped.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0.f) return {};  // a collapsed node maps nothing back; identity keeps callers sane
    float inv = 1.f / det;
    // The translation is undone in the inverted axes: scale 2 with tx 10 gives scale 0.5 with tx
    // -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace quill

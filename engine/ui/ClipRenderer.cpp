/*
 * Cuts triangles to a rectangle before handing them to another renderer. Triangles wholly inside
 * are copied, others are clipped against the four edges in turn and split into triangles again.
 * The results gather in two member buffers, refilled on each call, and go to the target as a
 * single draw. The rectangle must be in the same coordinates as the vertices.
 */
#include "engine/ui/ClipRenderer.h"

#include <cmath>

namespace quill::ui {

namespace {

// The byte channels are mixed as floats and rounded: 200 to 100 at t = 0.25 gives 175. t from 0 to
// 1 keeps them in range.
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return Vertex{a.position + (b.position - a.position) * t,
                  Color4B{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                          mix(a.color.a, b.color.a)},
                  a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of a convex polygon where side(v) >= 0 (Sutherland-Hodgman
// against one edge of the rectangle).
template <class Side>
int clipAgainst(const Vertex* in, int n, Vertex* out, Side side) {
    // out must be a different array from in, with room for n + 1 corners, the most one edge can
    // leave of a convex polygon.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        float sa = side(a), sb = side(b);
        if (sa >= 0.f) out[m++] = a;
        // The signs differ here, so the divisor is not zero. Distances 3 and -1 give t = 0.75, the
        // point on the edge.
        if ((sa >= 0.f) != (sb >= 0.f)) out[m++] = lerp(a, b, sa / (sa - sb));
    }
    return m;
}

}  // namespace

void ClipRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                 const int* indices, int indexCount, BlendMode blend) {
    outVertices_.clear();
    outIndices_.clear();
    float x0 = clip_.getMinX(), x1 = clip_.getMaxX(), y0 = clip_.getMinY(), y1 = clip_.getMaxY();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        Vertex tri[3];
        bool bad = false;
        for (int k = 0; k < 3; ++k) {
            int idx = indices[i + k];
            if (idx < 0 || idx >= vertexCount)
                bad = true;
            else
                tri[k] = vertices[idx];
        }
        // A bad index drops its own triangle only.
        if (bad) continue;
        auto inside = [&](const Vertex& v) {
            return v.position.x >= x0 && v.position.x <= x1 && v.position.y >= y0 && v.position.y <= y1;
        };
        int base = static_cast<int>(outVertices_.size());
        if (inside(tri[0]) && inside(tri[1]) && inside(tri[2])) {
            for (const Vertex& v : tri) outVertices_.push_back(v);
            for (int k = 0; k < 3; ++k) outIndices_.push_back(base + k);
            continue;
        }
        // A triangle cut by four edges has at most seven corners.
        Vertex a[8], b[8];
        int n = clipAgainst(tri, 3, a, [&](const Vertex& v) { return v.position.x - x0; });
        // Each pass reads what the last one wrote, so the final polygon ends up in b. An empty
        // polygon passes through as 0 corners.
        n = clipAgainst(a, n, b, [&](const Vertex& v) { return x1 - v.position.x; });
        n = clipAgainst(b, n, a, [&](const Vertex& v) { return v.position.y - y0; });
        n = clipAgainst(a, n, b, [&](const Vertex& v) { return y1 - v.position.y; });
        if (n < 3) continue;
        for (int k = 0; k < n; ++k) outVertices_.push_back(b[k]);
        // A fan from the first corner, valid because the polygon is convex: five corners give
        // (0,1,2), (0,2,3), (0,3,4).
        for (int k = 1; k + 1 < n; ++k) {
            outIndices_.push_back(base);
            outIndices_.push_back(base + k);
            outIndices_.push_back(base + k + 1);
        }
    }
    if (outIndices_.empty()) return;
    target_.drawTriangles(texture, outVertices_.data(), static_cast<int>(outVertices_.size()),
                          outIndices_.data(), static_cast<int>(outIndices_.size()), blend);
}

}  // namespace quill::ui

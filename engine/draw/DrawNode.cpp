/*
 * Turns shapes into coloured triangles in the node's own coordinates and keeps them until clear().
 * Shapes end up as vertices in one list and index triples in another, with later shapes after
 * earlier ones. draw() leaves the stored vertices as they are, writes moved and tinted copies to a
 * scratch buffer, and hands these to the renderer with the same indices in one call.
 */
#include "engine/draw/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace quill {

namespace {
constexpr float kTwoPi = 6.2831853071795864f;

// Enough segments that a circle looks round at its size, and no more.
int segmentsFor(float radius, int asked) {
    // A request of three or more is kept, up to 512. Anything lower goes by radius: 40 gives 30
    // segments, 10 is raised to 12 and 200 is held at 96.
    if (asked >= 3) return std::min(asked, 512);
    return std::clamp(static_cast<int>(radius * 0.75f), 12, 96);
}

// Shoelace sum over the edges; j trails i and starts at the last point, so the closing edge counts
// too. A negative result means clockwise.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0.f;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].cross(p[i]);
    return a * 0.5f;
}

// Needs a, b, c anticlockwise. Points on an edge count as inside, so an outline that touches a
// candidate ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
    return d1 >= 0.f && d2 >= 0.f && d3 >= 0.f;
}

// Ear clipping: fills concave outlines correctly, which a fan does not.
// Emits indices into p, anticlockwise.
void triangulate(const std::vector<Vec2>& p, std::vector<int>& out) {
    std::vector<int> v(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) v[i] = static_cast<int>(i);
    // The corner test and insideTriangle() both assume anticlockwise order, so a clockwise outline
    // is walked backwards; the indices still refer to p as given.
    if (signedArea(p) < 0.f) std::reverse(v.begin(), v.end());
    std::size_t guard = 0;
    while (v.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < v.size(); ++i) {
            int ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            if ((b - a).cross(c - b) <= 0.f) continue;  // reflex or flat corner
            bool empty = true;
            for (int k : v) {
                if (k == ia || k == ib || k == ic) continue;
                if (insideTriangle(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // Each clip emits one triangle and drops one corner, so n points end as n - 2
            // triangles. An anticlockwise square clips {3, 0, 1} first and leaves 1, 2, 3 for the
            // fan below.
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifted the corners, so the search starts over from the first one.
            break;
        }
        if (!clipped) break;  // self-crossing or degenerate: fan what is left
    }
    for (std::size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
}

// Multiplies two channels as fractions of 255, rounded to nearest: 255 leaves the other value
// unchanged, and 128 by 128 gives 64.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}
}  // namespace

Ref<DrawNode> DrawNode::create() {
    return makeRef<DrawNode>();
}

int DrawNode::addVertex(Vec2 p, Color4B c) {
    vertices_.push_back(Vertex{p, c, {0.f, 0.f}});
    return static_cast<int>(vertices_.size()) - 1;
}

void DrawNode::addTriangle(int a, int b, int c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B colour) {
    int i0 = addVertex(a, colour), i1 = addVertex(b, colour), i2 = addVertex(c, colour),
        i3 = addVertex(d, colour);
    addTriangle(i0, i1, i2);
    addTriangle(i0, i2, i3);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 dest, Color4B colour) {
    addQuad(origin, {dest.x, origin.y}, dest, {origin.x, dest.y}, colour);
}

void DrawNode::drawRect(Vec2 origin, Vec2 dest, Color4B colour, float lineWidth) {
    Vec2 p[4] = {origin, {dest.x, origin.y}, dest, {origin.x, dest.y}};
    for (int i = 0; i < 4; ++i) drawLine(p[i], p[(i + 1) % 4], colour, lineWidth);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) {
    if (points.size() < 3) {
        log("draw node: a polygon needs three points, got %zu", points.size());
        return;
    }
    if (fill.a > 0) {
        // triangulate() numbers the points from 0, so its indices are shifted past the vertices
        // already stored; base must be read before the points are added.
        int base = static_cast<int>(vertices_.size());
        for (Vec2 p : points) addVertex(p, fill);
        std::vector<int> tri;
        triangulate(points, tri);
        for (int i : tri) indices_.push_back(base + i);
    }
    if (borderWidth > 0.f && border.a > 0)
        for (std::size_t i = 0; i < points.size(); ++i)
            drawLine(points[i], points[(i + 1) % points.size()], border, borderWidth);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B colour, float width) {
    Vec2 d = (to - from).normalized();
    if (d == Vec2{} || width <= 0.f) return;
    // Half the width goes to either side: (0, 0) to (10, 0) at width 4 gives n = (0, 2) and a quad
    // from y -2 to 2. The ends are cut flat at the two points.
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f);
    addQuad(from - n, to - n, to + n, from + n, colour);
}

// The dots have the line's half width as their radius, which rounds off its flat ends.
void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4B colour) {
    drawLine(from, to, colour, radius * 2.f);
    drawDot(from, radius, colour);
    drawDot(to, radius, colour);
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4B colour) {
    drawSolidCircle(centre, radius, colour);
}

void DrawNode::drawSolidCircle(Vec2 centre, float radius, Color4B colour, int segments) {
    if (radius <= 0.f) return;
    int n = segmentsFor(radius, segments);
    int c = addVertex(centre, colour);
    int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
        addVertex(centre + Vec2{std::cos(a), std::sin(a)} * radius, colour);
    }
    // The modulo joins the last rim vertex back to the first, closing the fan.
    for (int i = 0; i < n; ++i) addTriangle(c, first + i, first + (i + 1) % n);
}

void DrawNode::drawCircle(Vec2 centre, float radius, Color4B colour, float lineWidth, int segments) {
    if (radius <= 0.f || lineWidth <= 0.f) return;
    int n = segmentsFor(radius, segments);
    // The line straddles the radius: 10 with a width of 4 fills from 8 to 12. The clamp keeps the
    // inner edge from crossing the centre when the line is wider than the diameter.
    float inner = std::max(0.f, radius - lineWidth * 0.5f), outer = radius + lineWidth * 0.5f;
    for (int i = 0; i < n; ++i) {
        float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
        float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(n);
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        addQuad(centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, centre + d1 * inner, colour);
    }
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (indices_.empty() || getDisplayedOpacity() == 0) return;
    Color3B tint = getDisplayedColor();
    std::uint8_t opacity = getDisplayedOpacity();
    // Kept as a member so that its memory is reused from frame to frame.
    scratch_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const Vertex& v = vertices_[i];
        // Tint scales the colour channels and opacity scales alpha alone. The copies keep the
        // vertex order, so indices_ fits them unchanged.
        scratch_[i] = Vertex{
            nodeToWorld.apply(v.position),
            {mul(v.color.r, tint.r), mul(v.color.g, tint.g), mul(v.color.b, tint.b), mul(v.color.a, opacity)},
            v.uv};
    }
    renderer.drawTriangles(nullptr, scratch_.data(), static_cast<int>(scratch_.size()), indices_.data(),
                           static_cast<int>(indices_.size()), blend_);
}

}  // namespace quill

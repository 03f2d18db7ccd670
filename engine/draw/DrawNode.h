#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace quill {

// Flat-coloured shapes drawn in the node's own space: rectangles, polygons
// (concave ones too), lines, dots and circles, each with its own colour and
// alpha. Shapes accumulate until clear(). The node's displayed colour and
// opacity tint everything, like a sprite's.
class DrawNode : public Node {
public:
    [[nodiscard]] static Ref<DrawNode> create();

    // origin and dest are opposite corners.
    void drawSolidRect(Vec2 origin, Vec2 dest, Color4B colour);
    // The outline only.
    void drawRect(Vec2 origin, Vec2 dest, Color4B colour, float lineWidth = 1.f);
    // A simple polygon (edges must not cross), either winding. Fewer than
    // three points log one line and draw nothing. borderWidth 0 means none.
    void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth = 0.f,
                     Color4B border = Color4B{0, 0, 0, 0});
    void drawSolidPolygon(const std::vector<Vec2>& points, Color4B fill) { drawPolygon(points, fill); }
    void drawLine(Vec2 from, Vec2 to, Color4B colour, float width = 1.f);
    // A thick line with round ends, radius half its width.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4B colour);
    void drawDot(Vec2 centre, float radius, Color4B colour);
    void drawSolidCircle(Vec2 centre, float radius, Color4B colour, int segments = 0);
    void drawCircle(Vec2 centre, float radius, Color4B colour, float lineWidth = 1.f, int segments = 0);

    void clear();
    bool isEmpty() const { return indices_.empty(); }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    int addVertex(Vec2 p, Color4B c);
    void addTriangle(int a, int b, int c);
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4B colour);

    std::vector<Vertex> vertices_;  // local positions, the colours given
    std::vector<int> indices_;
    std::vector<Vertex> scratch_;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace quill

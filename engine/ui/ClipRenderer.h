#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace quill::ui {

// Passes triangles on to another renderer, cut to an upright rectangle in
// design points, so a list view's rows end at its edge on every render
// target (the renderers themselves know no clip rectangle). Colours and
// texture coordinates are interpolated where a triangle is cut.
class ClipRenderer : public Renderer {
public:
    ClipRenderer(Renderer& target, Rect clip) : target_(target), clip_(clip) {}

    void beginFrame(Color4B clear, Size designVisible) override { target_.beginFrame(clear, designVisible); }
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override { target_.endFrame(); }
    Size getPixelSize() const override { return target_.getPixelSize(); }

private:
    Renderer& target_;
    Rect clip_;
    std::vector<Vertex> outVertices_;
    std::vector<int> outIndices_;
};

}  // namespace quill::ui

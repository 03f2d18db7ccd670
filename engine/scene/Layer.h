#pragma once

#include "engine/scene/Node.h"

namespace quill {

// A full-screen grouping node: positioned by its bottom-left corner, sized to
// the visible area, turning and scaling around its centre.
class Layer : public Node {
public:
    [[nodiscard]] static Ref<Layer> create();
    Layer();
};

// A layer filled with one colour; its opacity is the fill's alpha.
class LayerColor : public Layer {
public:
    [[nodiscard]] static Ref<LayerColor> create(Color4B colour);
    [[nodiscard]] static Ref<LayerColor> create(Color4B colour, float width, float height);
    explicit LayerColor(Color4B colour);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace quill

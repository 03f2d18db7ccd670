/*
 * Provides a node sized to the visible area and a variant that draws itself as one coloured quad.
 * The fill colour lives in the node's own colour and opacity, so tinting and fading by ancestors
 * reach it through the displayed values.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace quill {

Ref<Layer> Layer::create() {
    return makeRef<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
}

Ref<LayerColor> LayerColor::create(Color4B colour) {
    return makeRef<LayerColor>(colour);
}

Ref<LayerColor> LayerColor::create(Color4B colour, float width, float height) {
    Ref<LayerColor> l = makeRef<LayerColor>(colour);
    // Replaces the visible size that the Layer constructor set.
    l->setContentSize({width, height});
    return l;
}

LayerColor::LayerColor(Color4B colour) {
    setColor({colour.r, colour.g, colour.b});
    setOpacity(colour.a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Size s = getContentSize();
    Color3B c = getDisplayedColor();
    Color4B col{c, getDisplayedOpacity()};
    // Displayed opacity includes the ancestors' share, so a faded-out parent also skips the draw.
    if (col.a == 0) return;
    Vertex v[4] = {
        {nodeToWorld.apply({0.f, 0.f}), col, {0.f, 1.f}},
        {nodeToWorld.apply({s.width, 0.f}), col, {1.f, 1.f}},
        {nodeToWorld.apply({s.width, s.height}), col, {1.f, 0.f}},
        {nodeToWorld.apply({0.f, s.height}), col, {0.f, 0.f}},
    };
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Normal);
}

}  // namespace quill

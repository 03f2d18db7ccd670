/*
 * Draws a panel's solid fill and background picture straight to the renderer, beneath what its
 * children add. The picture is a WidgetImage held outside the node tree, so each change of frame,
 * slicing or content size has to fit it again here, and draw() hands it the panel's tint, opacity
 * and transform.
 */
#include "engine/ui/Layout.h"

namespace quill::ui {

Ref<Layout> Layout::create() {
    return makeRef<Layout>();
}

Layout::Layout() {
    setAnchorPoint({0.f, 0.f});
    bgImage_ = WidgetImage::create();
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    colourType_ = type;
}

void Layout::setBackGroundColor(Color3B colour) {
    bgColour_ = colour;
    colourType_ = BackGroundColorType::SOLID;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (Ref<SpriteFrame> f = WidgetImage::findFrame(name, type, "layout")) setBackGroundImageFrame(f);
}

void Layout::setBackGroundImageFrame(SpriteFrame* frame) {
    bgImage_->setFrame(frame);
    bgImage_->fitTo(getContentSize());
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    bgImage_->setSliced(enabled);
    bgImage_->fitTo(getContentSize());
}

void Layout::setContentSize(Size size) {
    Node::setContentSize(size);
    bgImage_->fitTo(size);
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Size s = getContentSize();
    Color3B tint = getDisplayedColor();
    std::uint8_t opacity = getDisplayedOpacity();
    if (colourType_ == BackGroundColorType::SOLID && s.width > 0.f && s.height > 0.f) {
        // Scales one 0..255 channel by another: 128 and 200 give 25600 / 255 = 100, and 255 leaves
        // the other value as it is. The product is computed as int, so it does not wrap at 256.
        auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
        Color4B c{mul(bgColour_.r, tint.r), mul(bgColour_.g, tint.g), mul(bgColour_.b, tint.b),
                  mul(bgOpacity_, opacity)};
        if (c.a > 0) {
            Vertex v[4] = {
                {nodeToWorld.apply({0.f, 0.f}), c, {0.f, 1.f}},
                {nodeToWorld.apply({s.width, 0.f}), c, {1.f, 1.f}},
                {nodeToWorld.apply({s.width, s.height}), c, {1.f, 0.f}},
                {nodeToWorld.apply({0.f, s.height}), c, {0.f, 0.f}},
            };
            // Two triangles that share the diagonal from corner 0 to corner 2.
            static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
            renderer.drawTriangles(nullptr, v, 4, kIndices, 6, BlendMode::Normal);
        }
    }
    if (bgImage_->hasFrame()) {
        // Not in the tree, so it takes this panel's displayed tint by hand.
        bgImage_->setColor(tint);
        bgImage_->setOpacity(opacity);
        // The picture's own transform applies first, then the panel's, as it would for a child.
        bgImage_->draw(renderer, nodeToWorld * bgImage_->getNodeToParentTransform());
    }
}

}  // namespace quill::ui

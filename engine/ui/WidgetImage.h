#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/WidgetTypes.h"

namespace quill::ui {

// The picture inside a widget: a sprite frame drawn whole, nine-sliced to the
// node's content size, or cut to a fraction of its width for bars. Widgets
// keep one per picture (a button has three) and place it with fitTo(); game
// code rarely touches it.
//
// Sliced drawing uses the trimmed picture as the image to slice (the atlas's
// transparent margins are not part of a stretchable box). Rotated atlas frames
// work in every mode.
class WidgetImage : public Node {
public:
    [[nodiscard]] static Ref<WidgetImage> create();
    WidgetImage();

    // The frame behind a picture name, or null with one log line that starts
    // with who (so a layout can name its file and element). An empty name asks
    // for no picture: null, and nothing is logged.
    static Ref<SpriteFrame> findFrame(const std::string& name, TextureResType type, const std::string& who);

    // Null clears the picture. Unsliced, the content size becomes the frame's
    // original size.
    void setFrame(SpriteFrame* frame);
    SpriteFrame* getFrame() const { return frame_.get(); }
    bool hasFrame() const { return frame_ != nullptr; }
    // The frame's original size; zero without a frame.
    Size getFrameSize() const;

    void setSliced(bool sliced);
    bool isSliced() const { return sliced_; }
    void setCapInsets(CapInsets insets) { insets_ = insets; }
    CapInsets getCapInsets() const { return insets_; }

    // Shows only a fraction (0..1) of the width, kept against the left edge,
    // or the right edge when fromRight. A sliced picture shrinks instead of
    // being cut, so the rounded ends of a bar stay whole.
    void setFill(float fraction, bool fromRight);
    float getFill() const { return fill_; }

    // Centres the picture in a box of the given size (in the parent's space)
    // and makes it cover the box: sliced to it, or stretched by scaling.
    // zoom scales on top, around the centre (a pressed button grows).
    void fitTo(Size box, float zoom = 1.f);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    // One quad: dest in local points, picture fractions u (left to right) and
    // v (bottom to top) of the trimmed picture.
    void addPatch(const AffineTransform& t, Rect dest, float u0, float v0, float u1, float v1,
                  Color4B colour);

    Ref<SpriteFrame> frame_;
    bool sliced_ = false;
    CapInsets insets_;
    float fill_ = 1.f;
    bool fillFromRight_ = false;
    Vec2 cornerUV_[4];
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace quill::ui

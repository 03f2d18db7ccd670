#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/draw/DrawNode.h"
#include "engine/scene/Layer.h"

// The tutorial's spotlight: the whole screen darkened except one clear
// rectangle over the control the tip points at, with a soft, rounded rim. A touch that begins inside
// the rectangle (edges included) reaches the layers beneath, so the player
// can use that control; any other touch is taken and goes nowhere. The
// decision is made when the touch begins: a finger that starts outside and
// slides into the rectangle stays stopped.
//
// The creator adds the tip's words and pointers to it and removes it when
// the tip has been followed.
class TransparentLayer : public quill::Layer {
public:
    // Black at 65 % around the clear rectangle.
    static constexpr float kShadeOpacity = 0.65f;
    // The soft rim around the hole: that many points wide, in that many
    // steps, each a band at one distance from the clear rectangle, so its
    // corners come out round.
    static constexpr float kSoftEdge = 16.f;
    static constexpr int kSoftSteps = 12;

    // The clear rectangle in design points. A negative or non-numeric size
    // is logged and taken as 0, a non-numeric corner as 0: the screen stays
    // dark and all but that edge of it is stopped.
    [[nodiscard]] static quill::Ref<TransparentLayer> create(quill::Rect clear);
    [[nodiscard]] static quill::Ref<TransparentLayer> create(float x, float y, float width, float height) {
        return create(quill::Rect{x, y, width, height});
    }

    bool init(quill::Rect clear);

    quill::Rect getClearRect() const { return {x_, y_, width_, height_}; }
    // Whether a touch beginning at this point passes through. The point is
    // truncated to whole points first, as the touch screen reports them.
    bool isInClearRect(quill::Vec2 p) const;
    quill::DrawNode* getShade() const { return shade_.get(); }

private:
    // The points at this distance from the clear rectangle, counter-clockwise
    // round it: a quarter circle at each corner, straight between them.
    std::vector<quill::Vec2> outlineAt(float distance) const;
    // Shades the band between two distances from the clear rectangle.
    void shadeRing(float in, float out, quill::Color4B shade);
    // Shades everything farther than this from the clear rectangle.
    void shadeBeyond(float in, quill::Size visible, quill::Color4B shade);

    float x_ = 0.f, y_ = 0.f, width_ = 0.f, height_ = 0.f;
    quill::Ref<quill::DrawNode> shade_;
};

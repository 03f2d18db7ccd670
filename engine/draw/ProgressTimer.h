#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace quill {

// Shows part of a sprite's picture for a percentage from 0 to 100: a bar that
// grows from its midpoint, or a radial sweep clockwise from twelve o'clock
// around the midpoint. The sprite is held, not added as a child: only its
// picture, flips, colour and opacity matter; this node's own transform,
// colour and opacity apply on top.
//
// Bar: barChangeRate says which axes follow the percentage (1) and which stay
// whole (0); midpoint says where the bar grows from, as a fraction of the
// picture: (0, y) grows rightwards from the left edge, (1, y) leftwards from
// the right, (0.5, y) outwards from the middle, and likewise in y (0 is the
// bottom).
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // Null (with one log line) for a null sprite.
    [[nodiscard]] static Ref<ProgressTimer> create(Ref<Sprite> sprite);
    explicit ProgressTimer(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    // Each coordinate clamped to 0..1.
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Radial sweeps anticlockwise instead.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Ref<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace quill

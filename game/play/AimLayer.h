#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"

// One dot of the aim guide. It remembers the point of the straight, unbounced
// path it stands for, so its distance along the path can be read back after
// the bounce has moved the sprite itself.
class AimSprite : public quill::Sprite {
public:
    [[nodiscard]] static quill::Ref<AimSprite> create(const std::string& frameName);

    quill::Vec2 pathPoint;
    // Only every fifth dot ever made is drawn, which spaces the visible dots
    // 50 points apart while all of them stream outwards.
    bool shown = false;
};

// The dotted path the shot will take: 100 dots 10 points apart streaming
// out of the slingshot at 2 points per frame, bounced once off a side wall.
// The play layer decides how many of them show (the visible length).
class AimLayer : public quill::Layer {
public:
    static constexpr int kDots = 100;
    static constexpr float kSpacing = 10.f;
    static constexpr float kSpeed = 2.f;  // points per frame
    static constexpr float kWallMargin = 10.f;

    [[nodiscard]] static quill::Ref<AimLayer> create(quill::Vec2 origin);
    bool init(quill::Vec2 origin);

    // The unit direction of the path.
    void setAngle(float dx, float dy);
    quill::Vec2 getDirection() const { return direction_; }
    quill::Vec2 getOrigin() const { return origin_; }
    // Re-skins every dot; the dots take the colour of the loaded ball.
    void setAimSprite(const std::string& frameName);
    const std::string& getAimSpriteName() const { return imageName_; }

    // One frame of the stream: the dots move on, and every fifth frame the
    // farthest goes and a new one is born at the origin.
    void update(float dt) override;
    // Places the dots for the current direction and visible length without
    // moving them on.
    void layoutDots();

    int getVisibleLength() const { return visibleLength_; }
    void setVisibleLength(int n) { visibleLength_ = n; }
    int getFullLength() const { return fullLength_; }
    void setFullLength(int n) { fullLength_ = n; }
    bool isReflect() const { return reflect_; }

    // Index 0 is nearest to the origin.
    const std::vector<quill::Ref<AimSprite>>& getDots() const { return dots_; }
    // Dots drawn at the moment (shown flag set and inside the visible length).
    int countShownDots() const;

private:
    void rollDot(AimSprite* dot);

    quill::Vec2 origin_;
    quill::Vec2 direction_{0.f, 1.f};
    std::vector<quill::Ref<AimSprite>> dots_;
    std::string imageName_;
    float phase_ = 0.f;
    bool reflect_ = true;
    int visibleLength_ = kDots;
    int fullLength_ = kDots;
};

#pragma once

#include "engine/base/Types.h"

// How the current touch aims: pulling the loaded ball back or pointing above
// the slingshot, where the finger is, and whether the aim is steep enough to
// fire. The guide and the slingshot drawing follow it.
class AimState {
public:
    static constexpr float kSinMinAim = 0.17364819f;  // 10 degrees above the horizontal
    static constexpr float kSinMinPierceAim = 0.5f;   // 30 degrees for the piercing ball

    // True when the line from the slingshot centre to the point rises at
    // least the limit above the horizontal.
    static bool isSteepEnough(quill::Vec2 point, quill::Vec2 sling, bool pierce);
    // The unit vector along v, or the fallback for a zero vector.
    static quill::Vec2 unitOr(quill::Vec2 v, quill::Vec2 fallback) {
        const float l = v.length();
        return l > 0.f ? v * (1.f / l) : fallback;
    }

    bool isPullMode() const { return pullMode_; }
    bool isDirectMode() const { return directMode_; }
    bool isAiming() const { return pullMode_ || directMode_; }
    void startPull(quill::Vec2 at) {
        pullMode_ = true;
        touch_ = at;
    }
    void startDirect(quill::Vec2 at) {
        directMode_ = true;
        touch_ = at;
    }
    void clearPull() { pullMode_ = false; }
    void clearDirect() { directMode_ = false; }
    void end() { pullMode_ = directMode_ = false; }

    quill::Vec2 getTouch() const { return touch_; }
    void moveTouch(quill::Vec2 at) { touch_ = at; }
    // The guide is laid out again when the finger moved since the last frame.
    bool takeTouchMoved() {
        const bool moved = touch_ != lastFrameTouch_;
        lastFrameTouch_ = touch_;
        return moved;
    }

    bool isValid() const { return valid_; }
    // Returns true when the aim has just become valid.
    bool setValid(bool valid) {
        const bool became = valid && !valid_;
        valid_ = valid;
        return became;
    }
    // The long aim line is a permanent feature of play, so the aim prop finds it on.
    bool isLongAim() const { return longAim_; }

private:
    bool pullMode_ = false;
    bool directMode_ = false;
    quill::Vec2 touch_;
    quill::Vec2 lastFrameTouch_;
    bool valid_ = false;
    bool longAim_ = true;
};

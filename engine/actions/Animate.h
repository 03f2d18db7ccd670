#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrame.h"

namespace quill {

class Sprite;

// Plays an Animation on a Sprite: the sprite shows each frame from the moment
// its start time is reached (within a microsecond, like every interval
// action) until the next one's. Lasts the animation's length times its loops.
// When it ends the sprite keeps the last frame, or gets its original frame
// back if the animation says restoreOriginalFrame (also when stopped early).
// On a node that is not a sprite it logs once and only takes its time.
// The animation's frames and delays are read when the Animate is made.
class Animate : public ActionInterval {
public:
    // Null (with one log line) for a null animation.
    [[nodiscard]] static Ref<Animate> create(Ref<Animation> animation);
    explicit Animate(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Ref<Action> clone() const override;
    // The frames played last to first, with the same delays.
    Ref<FiniteTimeAction> reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // The frame index last shown, -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    Ref<Animation> animation_;
    std::vector<double> frameStarts_;  // seconds into one loop
    double loopDuration_ = 0.0;
    Sprite* sprite_ = nullptr;
    Ref<SpriteFrame> originalFrame_;
    int currentFrame_ = -1;
};

}  // namespace quill

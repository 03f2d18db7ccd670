/*
 * Runs one scroll at a time: startMove fixes the target and the step, stepFrom gives each frame's
 * height, and arrive makes the target the new resting place.
 */
#include "game/play/BoardMovement.h"

#include <algorithm>
#include <cmath>

bool BoardMovement::startMove(int target, float layerY, bool sinking) {
    if (target == lineMove_) return false;
    state_ = BOARD_STATE_MOVING;
    target_ = target;
    targetY_ = kRowHeight * static_cast<float>(target);
    const float distance = std::fabs(targetY_ - layerY);
    // Sinking one row covers 34 points in 10 frames, 3.4 a frame.
    step_ = distance / (sinking ? kSinkFrames : kMoveFrames);
    return true;
}

float BoardMovement::stepFrom(float layerY) const {
    // The last step is cut short so the layer lands exactly on the target.
    const float step = std::min(step_, std::fabs(targetY_ - layerY));
    return targetY_ > layerY ? layerY + step : layerY - step;
}

void BoardMovement::arrive(long now) {
    lineMove_ = target_;
    lastMoveTime_ = now;
    state_ = BOARD_STATE_IDLE;
}

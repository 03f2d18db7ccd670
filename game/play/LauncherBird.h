#pragma once

#include "game/play/MiaoSpineType.h"

// The bird beside the slingshot, as far as play's rules see it: its
// animation state and whether that state may be interrupted. The skeleton
// that plays the state belongs to the play layer.
class LauncherBird {
public:
    MIAO_SPINE_TYPE getState() const { return state_; }
    // States past the last one change nothing.
    void setState(MIAO_SPINE_TYPE state) {
        if (isMiaoSpineType(state)) state_ = state;
    }
    // The rage, dying and the win are not interrupted by aiming, releasing
    // or tapping, and no rage starts during them.
    bool isLocked() const {
        return (state_ >= MIAO_SPINE_BAOQI && state_ <= MIAO_SPINE_DIE2) || state_ == MIAO_SPINE_WIN;
    }

private:
    MIAO_SPINE_TYPE state_ = MIAO_SPINE_JUMP;
};

#pragma once

#include "game/play/MiaoSpineType.h"

// The bird beside the slingshot, as far as play's rules see it: its
// animation state, whether that state may be interrupted, and which state
// follows when the state's animation completes. The skeleton that plays the
// state belongs to the play layer.
class LauncherBird {
public:
    MIAO_SPINE_TYPE getState() const { return state_; }
    // States past the last one change nothing.
    void setState(MIAO_SPINE_TYPE state) {
        if (isMiaoSpineType(state)) state_ = state;
    }
    // The rage, dying and the win are not interrupted by aiming, releasing
    // or tapping, and no rage starts during them.
    bool isLocked() const { return isLocked(state_); }
    static bool isLocked(MIAO_SPINE_TYPE state) {
        return (state >= MIAO_SPINE_BAOQI && state <= MIAO_SPINE_DIE2) || state == MIAO_SPINE_WIN;
    }

    // The skeleton's animation of a state ("" for a value past the last).
    static const char* animationName(MIAO_SPINE_TYPE state);
    // Holding the aim, the loaded rage ball, lying dead and the win repeat
    // until play changes them; every other state plays once.
    static bool loops(MIAO_SPINE_TYPE state) {
        return state == MIAO_SPINE_AIM2 || state == MIAO_SPINE_BAOQI2 || state == MIAO_SPINE_DIE2 ||
               state == MIAO_SPINE_WIN;
    }
    // Standing about and the held loops: slow enough to pose at the
    // decorations' rate.
    static bool isAtRest(MIAO_SPINE_TYPE state) {
        return loops(state) || state == MIAO_SPINE_STAND || state == MIAO_SPINE_STAND2;
    }
    // The state that follows when the animation of `finished` completes;
    // the same state for the looping ones. Standing goes on standing, and
    // draw (a random number) picks the livelier stand 3 times in 10.
    static MIAO_SPINE_TYPE afterCompletion(MIAO_SPINE_TYPE finished, long draw);

private:
    MIAO_SPINE_TYPE state_ = MIAO_SPINE_JUMP;
};

/*
 * A combo mark set at each shot and taken by a burst links the turns: one still set at the next
 * shot ends the streak.
 */
#include "game/play/ScoreKeeper.h"

bool ScoreKeeper::beginShot() {
    const bool broken = comboPending_;
    if (broken) rageLevel_ = 0;
    comboPending_ = true;
    return broken;
}

bool ScoreKeeper::takeComboPending() {
    if (!comboPending_) return false;
    comboPending_ = false;
    return true;
}

void ScoreKeeper::breakStreak() {
    rageLevel_ = 0;
    pointsPerBall_ = 5;
    ragePending_ = false;
}

void ScoreKeeper::advanceStreak() {
    if (ragePending_) {
        ragePending_ = false;
        return;
    }
    // Paid from the level before it rises: level 0 pays 5, level 4 pays 25 and becomes 5.
    pointsPerBall_ = 5 * rageLevel_ + 5;
    ++rageLevel_;
}

bool ScoreKeeper::takeRage(bool birdLocked) {
    if (rageLevel_ != kRageLevel || birdLocked) return false;
    ragePending_ = true;
    rageLevel_ = 0;
    return true;
}

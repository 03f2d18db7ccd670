/*
 * Finds the first tutorial rule that fits the frame's facts, then drops its tip if this play has
 * shown it before. Showing a tip sets its own lasting flag beside the one on the board, so
 * dismissing it does not make it due again.
 */
#include "game/play/PlayGuide.h"

GUIDE_TIP_KIND PlayGuide::dueTip(const Situation& now) const {
    GUIDE_TIP_KIND tip = GUIDE_TIP_NONE;
    if (now.levelIndex == 0 && now.aimPending) {
        tip = GUIDE_TIP_AIM;
    } else if (now.levelIndex == 0 && now.shotsLoaded > kSwapAfterShots && now.swapPending) {
        // A count of 4 is still too few; 5 is the first that fits.
        tip = GUIDE_TIP_SWAP;
    } else if (now.levelIndex == 1 && now.bombPending) {
        tip = GUIDE_TIP_BOMB;
    }
    return wasShown(tip) ? GUIDE_TIP_NONE : tip;
}

void PlayGuide::show(GUIDE_TIP_KIND tip) {
    switch (tip) {
        case GUIDE_TIP_AIM:
            aimTipShown_ = true;
            break;
        case GUIDE_TIP_SWAP:
            swapTipShown_ = true;
            break;
        case GUIDE_TIP_BOMB:
            bombTipShown_ = true;
            break;
        case GUIDE_TIP_NONE:
            // Leaves shown_ alone: taking a tip down is dismiss()'s work.
            return;
    }
    shown_ = tip;
}

bool PlayGuide::wasShown(GUIDE_TIP_KIND tip) const {
    switch (tip) {
        case GUIDE_TIP_AIM:
            return aimTipShown_;
        case GUIDE_TIP_SWAP:
            return swapTipShown_;
        case GUIDE_TIP_BOMB:
            return bombTipShown_;
        case GUIDE_TIP_NONE:
            break;
    }
    return false;
}

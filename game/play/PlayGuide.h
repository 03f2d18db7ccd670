#pragma once

#include "game/play/GuideTipKind.h"

// Which tutorial tip is due and which have been shown this play. The
// switches that say a tip is still to be learnt live in the player record;
// the spotlights and hands belong to the play layer.
class PlayGuide {
public:
    // What the tutorial check sees this frame.
    struct Situation {
        int levelIndex = 0;
        int shotsLoaded = 0;
        bool aimPending = false;   // the player has not aimed validly yet
        bool swapPending = false;  // nor swapped the two balls
        bool bombPending = false;  // nor used the bomb prop
    };
    // Swapping needs a few balls dealt first.
    static constexpr int kSwapAfterShots = 4;

    // The tip of the first rule that fits: aim, then swap on the first
    // level, the bomb on the second. A tip shown once this play is not
    // shown again, and does not give way to the next rule either.
    GUIDE_TIP_KIND dueTip(const Situation& now) const;
    // The tip goes on the board.
    void show(GUIDE_TIP_KIND tip);
    // The tip on the board was followed (or taken away).
    void dismiss() { shown_ = GUIDE_TIP_NONE; }
    // The tip on the board, GUIDE_TIP_NONE when there is none.
    GUIDE_TIP_KIND getShownTip() const { return shown_; }
    bool wasShown(GUIDE_TIP_KIND tip) const;

    // The rage tip comes with the first rage, once per play.
    bool isRageTipShown() const { return rageTipShown_; }
    void markRageTipShown() { rageTipShown_ = true; }

private:
    GUIDE_TIP_KIND shown_ = GUIDE_TIP_NONE;
    bool aimTipShown_ = false;
    bool swapTipShown_ = false;
    bool bombTipShown_ = false;
    bool rageTipShown_ = false;
};

#include "game/play/Launcher.h"

BALL_TYPE Launcher::chooseDeal(const std::vector<BALL_TYPE>& candidates, const std::vector<int>& launcherList,
                               long draw) const {
    if (launchCount_ >= 0 && launchCount_ < static_cast<int>(launcherList.size())) {
        const int listed = launcherList[static_cast<std::size_t>(launchCount_)];
        // Birds, coins and empty balls cannot be fired and would block the
        // launcher for good.
        if (isShootable(listed)) return static_cast<BALL_TYPE>(listed);
    }
    // Not deduplicated: a colour lowest in several columns comes more often.
    return candidates[static_cast<std::size_t>(draw) % candidates.size()];
}

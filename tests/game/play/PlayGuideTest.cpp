// Which tutorial tip is due: the first rule that fits, once per play.
#include <gtest/gtest.h>

#include "game/play/PlayGuide.h"

TEST(PlayGuideTest, theFirstRuleThatFitsChoosesTheTip) {
    struct Case {
        const char* name;
        int level, shotsLoaded;
        bool aim, swap, bomb;
        GUIDE_TIP_KIND due;
    } cases[] = {
        {"aiming comes first on the first level", 0, 9, true, true, true, GUIDE_TIP_AIM},
        {"then swapping, after the fifth ball", 0, 5, false, true, true, GUIDE_TIP_SWAP},
        {"not before it", 0, 4, false, true, true, GUIDE_TIP_NONE},
        {"the bomb is the second level's", 0, 5, false, false, true, GUIDE_TIP_NONE},
        {"on the second level", 1, 0, true, true, true, GUIDE_TIP_BOMB},
        {"everything learnt", 1, 0, false, false, false, GUIDE_TIP_NONE},
        {"later levels teach nothing", 2, 9, true, true, true, GUIDE_TIP_NONE},
    };
    for (const Case& c : cases) {
        PlayGuide::Situation now;
        now.levelIndex = c.level;
        now.shotsLoaded = c.shotsLoaded;
        now.aimPending = c.aim;
        now.swapPending = c.swap;
        now.bombPending = c.bomb;
        EXPECT_EQ(PlayGuide().dueTip(now), c.due) << c.name;
    }
}

TEST(PlayGuideTest, aTipShownOnceIsNotShownAgainNorGivesWayToTheNext) {
    PlayGuide guide;
    PlayGuide::Situation now;
    now.levelIndex = 0;
    now.shotsLoaded = 5;
    now.aimPending = true;
    now.swapPending = true;

    guide.show(guide.dueTip(now));
    EXPECT_EQ(guide.getShownTip(), GUIDE_TIP_AIM);
    guide.dismiss();
    EXPECT_EQ(guide.getShownTip(), GUIDE_TIP_NONE);
    // Taken away before the player aimed: the aim switch is still on, and
    // the swap tip waits behind it for the rest of the play.
    EXPECT_EQ(guide.dueTip(now), GUIDE_TIP_NONE);

    now.aimPending = false;
    EXPECT_EQ(guide.dueTip(now), GUIDE_TIP_SWAP);
    guide.show(GUIDE_TIP_NONE);  // nothing due shows nothing
    EXPECT_EQ(guide.getShownTip(), GUIDE_TIP_NONE);
    EXPECT_FALSE(guide.wasShown(GUIDE_TIP_SWAP));
}

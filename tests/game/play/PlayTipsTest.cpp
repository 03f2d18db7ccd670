// The in-play tips and touches the system takes away: a tip followed fades
// out over 0.2 s and lets touches through at once; a touch in the rage tip's
// clear hole only dismisses the tip; a cancelled touch drops its aim.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

struct PlayTipsTest : ShootFixture {
    // A free-run level: no stage card, so the tips come at once.
    PhysicsScene* startTutorial(int levelIndex) {
        tutorial = true;
        PhysicsScene* p = play(
            levelWithLauncher(STAGE_TYPE_TIME_FREE, {{1, 0, 0, 5}, {1, 0, 0, 6}, {3, 0, 0, 0}}, {2, 2, 2}),
            levelIndex);
        start(p);
        waitArrived(p);
        h->runFrames(30);
        return p;
    }
    // The rage, reached without playing five turns.
    static void rage(PhysicsScene* p) {
        for (int k = 0; k < 5; ++k) p->shootBallIsLianXiao(true);
    }
    static TransparentLayer* fadingTip(PhysicsScene* p) {
        for (const auto& child : p->getChildren())
            if (auto* t = dynamic_cast<TransparentLayer*>(child.get());
                t && t->getTag() == PhysicsScene::kTagFadingTip)
                return t;
        return nullptr;
    }
};

}  // namespace

TEST_F(PlayTipsTest, followedTipsFadeOutOverAFifthOfASecond) {
    struct Case {
        const char* tip;
        int levelIndex;
    };
    for (Case k : {Case{"aim", 0}, Case{"rage", 5}}) {
        SCOPED_TRACE(k.tip);
        PhysicsScene* p = startTutorial(k.levelIndex);
        const bool aimTip = k.levelIndex == 0;
        if (!aimTip) rage(p);
        ASSERT_TRUE(aimTip ? p->getGuideTip() : p->getRageTip());
        // Pulling the ball back steeply follows the aim tip (its hole is
        // over the slingshot); any touch follows the rage tip.
        const Vec2 at = aimTip ? Vec2{200.f, 120.f} : Vec2{240.f, 600.f};
        h->touchDown(aimTip ? kC : at);
        h->runFrames(1);
        h->touchMove(at);
        h->runFrames(1);
        EXPECT_EQ(aimTip ? p->getGuideTip() : p->getRageTip(), nullptr);
        TransparentLayer* fading = fadingTip(p);
        ASSERT_TRUE(fading) << "it does not vanish at once";
        h->runSeconds(0.1);
        ASSERT_EQ(fadingTip(p), fading);
        EXPECT_GT(fading->getOpacity(), 0);
        EXPECT_LT(fading->getOpacity(), 255);
        h->touchUp(at);
        h->runSeconds(0.15);
        EXPECT_EQ(fadingTip(p), nullptr);
        settle(p);
        scene = nullptr;
    }
}

TEST_F(PlayTipsTest, aTouchInsideTheRageTipsHoleStartsNoAim) {
    PhysicsScene* p = startTutorial(5);
    rage(p);
    ASSERT_TRUE(p->getRageTip());
    ASSERT_TRUE(p->getRageTip()->isInClearRect({20.f, 350.f}));
    h->touchDown({20.f, 350.f});
    h->runFrames(1);
    EXPECT_FALSE(p->isDirectMode());
    h->touchUp({20.f, 350.f});
    h->runFrames(1);
    EXPECT_FALSE(p->isShotInFlight());
    EXPECT_EQ(p->getRageTip(), nullptr);
    EXPECT_FALSE(GameData::shared()->pGuideBaoQi);
}

TEST_F(PlayTipsTest, aCancelledTouchDropsItsAim) {
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_TIME, {{1, 0, 0, 5}, {3, 0, 0, 0}}, {2, 2, 2}));
    for (bool pull : {false, true}) {
        SCOPED_TRACE(pull);
        h->touchDown(pull ? kC : Vec2{240.f, 600.f});
        h->runFrames(1);
        if (pull) h->touchMove({200.f, 130.f});
        h->runFrames(1);
        ASSERT_TRUE(p->isPullMode() || p->isDirectMode());
        quill::Director::getInstance()->getEventDispatcher()->touchCancelled();
        h->runFrames(2);
        EXPECT_FALSE(p->isShotInFlight());
        EXPECT_FALSE(p->isPullMode() || p->isDirectMode());
        ASSERT_TRUE(p->getLoadedBall());
        EXPECT_EQ(p->getLoadedBall()->getPosition(), kC);
        EXPECT_FALSE(p->getAimLayer()->isVisible());
    }
}

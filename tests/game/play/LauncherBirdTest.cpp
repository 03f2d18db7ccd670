// The bird beside the slingshot: the chain of its states on the completion
// of their animations, the states that aiming and tapping cannot break, and
// the rage it brings and lets go of again.
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/play/LauncherBird.h"
#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

struct LauncherBirdTest : ShootFixture {
    static constexpr Vec2 kBird{PhysicsScene::kBirdX, PhysicsScene::kBirdY + 40.f};

    PhysicsScene* startBoard() {
        return startLevel(
            levelWithLauncher(STAGE_TYPE_TIME, {{1, 0, 0, 5}, {1, 0, 0, 6}, {3, 0, 0, 0}}, {2, 2, 2}));
    }
    // Runs frames until the bird plays that state, for at most `seconds`.
    bool waitFor(PhysicsScene* p, MIAO_SPINE_TYPE state, double seconds = 3.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && p->getNiaoSpineType() != state; ++i)
            h->runFrames(1);
        return p->getNiaoSpineType() == state;
    }
    bool standing(PhysicsScene* p) {
        return p->getNiaoSpineType() == MIAO_SPINE_STAND || p->getNiaoSpineType() == MIAO_SPINE_STAND2;
    }
};

}  // namespace

TEST(LauncherBirdRule, eachStateHandsOverToTheNextWhenItsAnimationCompletes) {
    struct Step {
        MIAO_SPINE_TYPE finished;
        long draw;
        MIAO_SPINE_TYPE next;
    };
    const Step steps[] = {
        {MIAO_SPINE_AIM, 0, MIAO_SPINE_AIM2},      {MIAO_SPINE_BAOQI, 0, MIAO_SPINE_BAOQI2},
        {MIAO_SPINE_DIE, 0, MIAO_SPINE_DIE2},      {MIAO_SPINE_FANTASY, 0, MIAO_SPINE_STAND},
        {MIAO_SPINE_AIM3, 9, MIAO_SPINE_STAND},    {MIAO_SPINE_BAOQI3, 0, MIAO_SPINE_STAND},
        {MIAO_SPINE_JUMP, 0, MIAO_SPINE_STAND},    {MIAO_SPINE_STAND, 16, MIAO_SPINE_STAND},
        {MIAO_SPINE_STAND, 17, MIAO_SPINE_STAND2}, {MIAO_SPINE_STAND2, 9, MIAO_SPINE_STAND2},
        {MIAO_SPINE_STAND2, 3, MIAO_SPINE_STAND},  {MIAO_SPINE_AIM2, 0, MIAO_SPINE_AIM2},
        {MIAO_SPINE_BAOQI2, 0, MIAO_SPINE_BAOQI2}, {MIAO_SPINE_DIE2, 0, MIAO_SPINE_DIE2},
        {MIAO_SPINE_WIN, 0, MIAO_SPINE_WIN},
    };
    for (const Step& s : steps)
        EXPECT_EQ(LauncherBird::afterCompletion(s.finished, s.draw), s.next)
            << s.finished << " draw " << s.draw;
    for (int v = 0; v <= 12; ++v) {
        auto state = static_cast<MIAO_SPINE_TYPE>(v);
        EXPECT_EQ(LauncherBird::afterCompletion(state, 0) == state && v != MIAO_SPINE_STAND,
                  LauncherBird::loops(state))
            << v;
        EXPECT_EQ(LauncherBird::isLocked(state), (v >= 4 && v <= 8) || v == 12) << v;
    }
}

// Holding an aim plays "aim" once and then holds "aim2"; the release plays
// "aim3" and the bird stands again. A tap on the standing bird plays
// "Fantasy" once, then it stands.
TEST_F(LauncherBirdTest, aimAndTapsPlayTheirAnimationsAndTheBirdGoesBackToStanding) {
    PhysicsScene* p = startBoard();
    EXPECT_TRUE(standing(p)) << "it jumped in and stands";

    h->touchDown({240.f, 600.f});
    h->runFrames(1);
    EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_AIM);
    EXPECT_EQ(p->getBirdAnimation(), "aim");
    ASSERT_TRUE(waitFor(p, MIAO_SPINE_AIM2));
    h->runSeconds(2.0);
    EXPECT_EQ(p->getBirdAnimation(), "aim2") << "held for as long as the finger stays";
    h->touchUp({240.f, 600.f});
    h->runFrames(1);
    EXPECT_EQ(p->getBirdAnimation(), "aim3");
    settle(p);
    h->runSeconds(0.5);
    EXPECT_TRUE(standing(p));

    h->tap(kBird);
    EXPECT_EQ(p->getBirdAnimation(), "Fantasy");
    EXPECT_FALSE(p->isPullMode() || p->isDirectMode()) << "a tap on the bird aims nothing";
    h->tap(kBird);
    EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_FANTASY) << "a second tap does not restart it";
    h->runSeconds(1.0);
    EXPECT_TRUE(standing(p));
}

TEST_F(LauncherBirdTest, lockedStatesIgnoreAimingAndTaps) {
    PhysicsScene* p = startBoard();
    for (MIAO_SPINE_TYPE locked : {MIAO_SPINE_BAOQI2, MIAO_SPINE_DIE2, MIAO_SPINE_WIN}) {
        SCOPED_TRACE(locked);
        p->setNiaoSpineType(locked);
        h->touchDown({240.f, 600.f});
        h->runFrames(1);
        h->touchUp({200.f, 150.f});  // too low to fire
        h->runFrames(1);
        h->tap(kBird);
        h->runSeconds(1.0);
        EXPECT_EQ(p->getNiaoSpineType(), locked);
        EXPECT_EQ(p->getBirdAnimation(), LauncherBird::animationName(locked));
    }
    p->setNiaoSpineType(static_cast<MIAO_SPINE_TYPE>(13));
    EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_WIN) << "values past the last change nothing";
}

// The rage plays "baoqi", then holds "baoqi2" with the rage ball loaded and
// the aura shown; the rage ball's first contact plays "baoqi3", the aura
// fades and the bird stands, free to rage again: the next rage pays no more
// than 25 a ball on its way and loads the rage ball again.
TEST_F(LauncherBirdTest, theRageLoadsItsBallAndLetsTheBirdGoWhenTheBallStrikes) {
    PhysicsScene* p = startBoard();
    const BALL_TYPE rage = PhysicsScene::getRageBallType(GameData::shared()->pChoosePet);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 5; ++k) {
            p->shootBallIsLianXiao(true);
            EXPECT_LE(p->getPointsPerBall(), 25);
        }
        EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_BAOQI);
        ASSERT_TRUE(waitFor(p, MIAO_SPINE_BAOQI2));
        EXPECT_EQ(p->getReadBallType(), rage);
        ASSERT_TRUE(p->getRageEffect());
        EXPECT_TRUE(p->getRageEffect()->isVisible());

        h->tap({240.f, 600.f});
        EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_BAOQI2) << "aiming does not break the rage";
        ASSERT_TRUE(waitFor(p, MIAO_SPINE_BAOQI3));
        settle(p);
        h->runSeconds(1.2);
        EXPECT_FALSE(p->getRageEffect()->isVisible());
        EXPECT_TRUE(standing(p));
        EXPECT_FALSE(p->getNiaoSpineTypeIsLock());
        int specials = 0;
        for (int l = 0; l < PhysicsScene::kLines; ++l)
            for (int c = 0; c < PhysicsScene::kLists; ++c)
                if (Ball* b = p->getMapBall(l, c); b && b->getType() >= BALL_PIERCE) ++specials;
        EXPECT_EQ(specials, 0) << "the rage ball does not stay on the board";
    }
}

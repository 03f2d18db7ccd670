// A real shot through the turn's states, and the states that fire nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

struct PlayTurnTest : ShootFixture {
    static constexpr Vec2 kStraightUp{240.f, 600.f};

    int countOnBoard(PhysicsScene* p, BALL_TYPE type) const {
        int n = 0;
        for (int l = 0; l < PhysicsScene::kLines; ++l)
            for (int c = 0; c < PhysicsScene::kLists; ++c)
                if (Ball* b = p->getMapBall(l, c); b && b->getType() == type) ++n;
        return n;
    }
    // A touch pressed and released within one frame.
    void tap(Vec2 at) {
        h->touchDown(at);
        h->touchUp(at);
        h->runFrames(1);
    }
};

}  // namespace

TEST_F(PlayTurnTest, aShotGoesFromAimingThroughFlightAndLandingBackToAimingWithTheNextBallDealt) {
    PhysicsScene* p = startLevel(levelWithLauncher(0, {{2, 0, 0, 6}}, {1, 3, 4}));
    ASSERT_EQ(p->getTurnState(), TURN_AIMING);
    const int loaded = p->getShotsLoaded();
    const int launched = p->getLaunchCount();

    pointAt(kStraightUp);
    ASSERT_EQ(p->getTurnState(), TURN_FLYING);
    Ball* shot = p->getFlyingBall();
    ASSERT_TRUE(shot);
    // Frames shorter than the landing's 0.01 s, so the landing shows between
    // frames; play steps its physics by 1/60 s a frame whatever the frame's length.
    quill::Director::getInstance()->setAnimationInterval(1.0 / 240.0);

    // The states seen between frames, each once, until the turn is back at aiming.
    std::vector<TURN_STATE> seen{TURN_FLYING};
    bool refusedWhileLanding = false;
    for (int i = 0; i < 240 && p->getTurnState() != TURN_AIMING; ++i) {
        if (p->getTurnState() == TURN_LANDING && !refusedWhileLanding) {
            // Nothing rests in the slingshot to fire while the shot slides in.
            EXPECT_EQ(p->getLoadedBall(), nullptr);
            tap(kStraightUp);
            refusedWhileLanding = true;
        } else if (p->getTurnState() == TURN_FLYING) {
            tap(kStraightUp);
            EXPECT_TRUE(p->getFlyingBall() == shot || p->getFlyingBall() == nullptr)
                << "a second shot was fired";
        } else {
            h->runFrames(1);
        }
        if (seen.back() != p->getTurnState()) seen.push_back(p->getTurnState());
    }
    // Resolving, the end-of-turn check and dealing run within the landing's
    // last frame: the board holds the shot and the next ball is dealt.
    EXPECT_EQ(seen, (std::vector<TURN_STATE>{TURN_FLYING, TURN_LANDING, TURN_AIMING}));
    EXPECT_TRUE(refusedWhileLanding);
    EXPECT_EQ(p->getFlyingBall(), nullptr);
    EXPECT_FALSE(p->isShotInFlight());
    EXPECT_EQ(boardCount(p), 2);
    EXPECT_EQ(countOnBoard(p, BALL_COLOR_1), 1);
    EXPECT_EQ(p->getShotsLoaded(), loaded + 1);
    EXPECT_EQ(p->getLaunchCount(), launched + 1);
    EXPECT_EQ(p->getReadBallType(), BALL_COLOR_3);

    // The dealt ball fires as the next turn.
    quill::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    settle(p);
    pointAt(kStraightUp);
    EXPECT_EQ(p->getTurnState(), TURN_FLYING);
}

TEST_F(PlayTurnTest, playThatHasEndedFiresNothingUntilItIsResumed) {
    PhysicsScene* p = startLevel(levelWithLauncher(0, {{2, 0, 0, 6}}, {1, 3, 4}));
    p->setGameOver(true);
    ASSERT_EQ(p->getTurnState(), TURN_LOST);

    for (bool pull : {false, true}) {
        SCOPED_TRACE(pull ? "pulled" : "pointed");
        if (pull) {
            pullTo({240.f, 120.f});
        } else {
            pointAt(kStraightUp);
        }
        EXPECT_EQ(p->getTurnState(), TURN_LOST);
        EXPECT_EQ(p->getFlyingBall(), nullptr);
        ASSERT_TRUE(p->getLoadedBall());
        EXPECT_EQ(p->getLoadedBall()->getPosition(), kC) << "the ball goes back to the slingshot";
    }

    // A continue offer taken: the same ball fires.
    p->setGameOver(false);
    ASSERT_EQ(p->getTurnState(), TURN_AIMING);
    pointAt(kStraightUp);
    EXPECT_EQ(p->getTurnState(), TURN_FLYING);
    EXPECT_EQ(p->getShootType(), BALL_COLOR_1);
}

// The aim guide and the slingshot while the player aims.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {
struct AimTest : ShootFixture {};
}  // namespace

TEST_F(AimTest, aGuideAimedFortyFiveDegreesLeftBouncesOffTheLeftWallOnce) {
    PhysicsScene* p = startLevel(levelJson(0, {}));
    h->touchDown({40.f, 380.f});  // 45 degrees up and to the left
    h->runFrames(3);
    AimLayer* aim = p->getAimLayer();
    ASSERT_TRUE(aim->isVisible());
    ASSERT_TRUE(p->isAimValid());
    EXPECT_EQ(aim->getVisibleLength(), AimLayer::kDots);  // nothing on the board to stop it
    bool bounced = false, pastSecondWall = false;
    for (const auto& d : aim->getDots()) {
        Vec2 path = d->pathPoint, at = d->getPosition();
        EXPECT_NEAR(at.y, path.y, 1e-3);
        if (path.x >= 10.f) {
            EXPECT_NEAR(at.x, path.x, 1e-3);
        } else {
            bounced = true;
            EXPECT_NEAR(at.x, 20.f - path.x, 1e-3);   // heading right after the bounce
            if (at.x > 470.f) pastSecondWall = true;  // and not bounced a second time
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(pastSecondWall);
    EXPECT_GT(aim->countShownDots(), 10);
}

TEST_F(AimTest, theGuideEndsAtTheFirstBallItTouchesAndShowsNothingWhenTooFlat) {
    PhysicsScene* p = startLevel(levelJson(0, {{1, 0, 0, 5}}));  // centre (220, 710)
    AimLayer* aim = p->getAimLayer();
    h->touchDown({240.f, 600.f});
    h->runFrames(3);
    // Dots on x = 240 touch the ball from y 692 to 728: the last is 548 points out.
    EXPECT_NEAR(aim->getVisibleLength(), 54, 1);
    for (const auto& d : aim->getDots())
        if (d->isVisible()) {
            EXPECT_LT(d->getPosition().y, 730.f);
        }
    EXPECT_GT(aim->countShownDots(), 5);

    h->touchMove({470.f, 200.f});  // 5 degrees above the horizontal
    h->runFrames(2);
    EXPECT_FALSE(p->isAimValid());
    EXPECT_TRUE(aim->isVisible());
    EXPECT_EQ(aim->countShownDots(), 0);
    h->touchUp({470.f, 200.f});
    h->runFrames(1);
    EXPECT_FALSE(p->isShotInFlight());
    EXPECT_FALSE(aim->isVisible());
}

TEST_F(AimTest, pullingMovesTheBallUpToSixtyPointsAndTurnsThePouch) {
    PhysicsScene* p = startLevel(levelJson(0, {{1, 0, 0, 5}}));
    h->touchDown(kC);
    h->runFrames(1);
    ASSERT_TRUE(p->isPullMode());
    struct Case {
        Vec2 touch;
        Vec2 ball;
        int minRotation, maxRotation;
    } cases[] = {
        {{240.f, 80.f}, {240.f, 120.f}, 0, 0},       // 100 down: held 60 from the centre
        {{240.f, 300.f}, {240.f, 180.f}, 0, 0},      // above the slingshot: back to the centre
        {{200.f, 140.f}, {200.f, 140.f}, 1, 89},     // down and to the left
        {{280.f, 140.f}, {280.f, 140.f}, 271, 359},  // down and to the right
    };
    for (const Case& c : cases) {
        h->touchMove(c.touch);
        h->runFrames(1);
        Vec2 at = p->getLoadedBall()->getPosition();
        EXPECT_NEAR(at.x, c.ball.x, 1e-3);
        EXPECT_NEAR(at.y, c.ball.y, 1e-3);
        EXPECT_EQ(p->getPouch()->getPosition(), at);
        EXPECT_GE(p->getPouch()->getRotation(), c.minRotation);
        EXPECT_LE(p->getPouch()->getRotation(), c.maxRotation);
    }
    // Straight down the bands end 25 points off the ball at 210 and 330 degrees.
    h->touchMove({240.f, 100.f});
    h->runFrames(1);
    EXPECT_NEAR(p->getBandDot(true, 3)->getPositionX(), 240.f - 21.650637f, 1e-3);
    EXPECT_NEAR(p->getBandDot(true, 3)->getPositionY(), 120.f - 12.5f, 1e-3);
    EXPECT_NEAR(p->getBandDot(false, 3)->getPositionX(), 240.f + 21.650637f, 1e-3);
    // The first dot of each band never leaves its post.
    EXPECT_EQ(p->getBandDot(true, 0)->getPosition(), (Vec2{190.f, 210.f}));
}

TEST(MoveRotation, readsTheClockwiseAngleFromTheCosineTable) {
    struct Case {
        int cx, sy, expected;
    } cases[] = {
        {100000, 0, 0},        // straight up from the pouch
        {70710, 70710, 44},    // the first table entry at or above cos 45
        {70710, -70710, 314},  // the other side
        {-100000, 0, 179},    {0, -100000, 270},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicsScene::getMoveRotation(0, 0, c.cx, c.sy), c.expected) << c.cx << "," << c.sy;
}

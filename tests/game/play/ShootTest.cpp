// Releasing a shot, its flight and where it comes to rest.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/play/ShootFixture.h"
#include "tests/support/ExpectLog.h"

using namespace playtest;
using quill::Vec2;

namespace {
// Drives shots from the touch to their resting cell, and also asks the scene directly where a shot
// would land. The first three tests start a level with a launcher list, pull or point, and run
// frames until the shot is refused, in flight or settled. Their boards hold colour 2 while the
// launcher gives colour 1, so nothing bursts and the ball count tells whether a shot was stored.
// The last two tests skip the flight and call the landing code on a prepared board.
struct ShootTest : ShootFixture {};
}  // namespace

TEST_F(ShootTest, releasesThatAreTooShortOrTooFlatFireNothing) {
    // A release must pass both a distance and an angle check. From the slingshot at (240, 180), a
    // pull to (180, 175) is 60 points long but just atan(5/60), about 5 degrees, so it is refused.
    // Pointing at (400, 250) gives atan(70/160), about 24 degrees: enough for a colour ball, too
    // flat for a piercing one.
    struct Case {
        const char* name;
        BALL_TYPE loaded;
        bool pull;
        Vec2 at;
        bool fires;
    } cases[] = {
        {"pulled 25 points", BALL_COLOR_1, true, {240.f, 155.f}, false},
        {"pointed 25 points away", BALL_COLOR_1, false, {240.f, 205.f}, false},
        {"pulled 5 degrees", BALL_COLOR_1, true, {180.f, 175.f}, false},
        {"pointed 7 degrees", BALL_COLOR_1, false, {400.f, 200.f}, false},
        {"pointed at the slingshot's height", BALL_COLOR_1, false, {400.f, 180.f}, false},
        {"pointed below it", BALL_COLOR_1, false, {400.f, 120.f}, false},
        {"pointed 24 degrees", BALL_COLOR_1, false, {400.f, 250.f}, true},
        {"piercing, 24 degrees", BALL_PIERCE, false, {400.f, 250.f}, false},
        {"piercing, 35 degrees", BALL_PIERCE, false, {400.f, 292.f}, true},
        {"pulled 60 points down", BALL_COLOR_1, true, {230.f, 100.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene* p = startLevel(levelWithLauncher(0, {{2, 0, 0, 0}}, {1, 1}));
        if (c.loaded != BALL_COLOR_1) {
            ASSERT_TRUE(p->replaceShootBall(c.loaded));
        }
        if (c.pull) {
            pullTo(c.at);
        } else {
            h->touchDown(c.at);
            h->runFrames(1);
            // Has to be checked while the finger is still down, since the release ends the aiming.
            if (c.at.y <= PhysicsScene::kSlingY) {
                EXPECT_FALSE(p->isDirectMode());
            }
            h->touchUp(c.at);
            h->runFrames(1);
        }
        EXPECT_EQ(p->isShotInFlight(), c.fires);
        EXPECT_FALSE(p->getAimLayer()->isVisible());
        if (!c.fires) {
            ASSERT_TRUE(p->getLoadedBall());
            // A refused shot must leave the ball exactly at rest in the slingshot, ready for
            // another try.
            EXPECT_EQ(p->getLoadedBall()->getPosition(), kC);
            EXPECT_EQ(p->getFlyingBall(), nullptr);
        } else {
            // One frame after the release the ball has moved from the loaded slot to the flying
            // one, and the next ball has not been loaded yet.
            EXPECT_EQ(p->getLoadedBall(), nullptr);
            ASSERT_TRUE(p->getFlyingBall());
            EXPECT_EQ(p->getShootType(), c.loaded);
        }
        scene = nullptr;
    }
}

TEST_F(ShootTest, aShotBouncesOffTheWallAtFullSpeedAndSticksAtTheTop) {
    PhysicsScene* p = startLevel(levelWithLauncher(0, {{2, 0, 0, 11}}, {1, 1}));
    pointAt({40.f, 300.f});  // 31 degrees up to the left
    Ball* shot = p->getFlyingBall();
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->getPhysicsBody());
    Vec2 first = shot->getPhysicsBody()->getVelocity();
    EXPECT_NEAR(first.length(), 1300.f, 1.f);
    EXPECT_LT(first.x, 0.f);
    bool bounced = false;
    // The body is read before each frame runs, so it is touched only while the shot is still in
    // flight.
    for (int i = 0; i < 120 && p->isShotInFlight(); ++i) {
        Vec2 v = shot->getPhysicsBody()->getVelocity();
        EXPECT_NEAR(v.length(), 1300.f, 1.f);
        // Rightward speed means the left wall was hit. A bounce mirrors x and keeps y: about
        // (-1115, 669) becomes (1115, 669).
        if (v.x > 0.f) {
            bounced = true;
            EXPECT_NEAR(v.x, -first.x, 1.f);
            EXPECT_NEAR(v.y, first.y, 1.f);
        }
        h->runFrames(1);
    }
    EXPECT_TRUE(bounced);
    settle(p);
    // Colour 1 at the top visible line (line 0): stored there.
    int top = 0;
    // The board began with one ball of colour 2, so a ball of colour 1 here can only be the shot.
    for (int c = 0; c < PhysicsScene::kLists; ++c)
        if (Ball* b = p->getMapBall(0, c); b && b->getType() == BALL_COLOR_1) ++top;
    EXPECT_EQ(top, 1);
    EXPECT_EQ(boardCount(p), 2);
}

TEST_F(ShootTest, aColourShotAtTheCeilingStaysOnlyWhereSomethingHoldsIt) {
    struct Case {
        const char* name;
        int lowestLine;
        int lineMove;
        bool stored;
    } cases[] = {
        // A chain down the left edge to line 12 scrolls the board up 4 rows;
        // at the top visible line above x = 240 nothing holds the shot.
        {"scrolled up", 12, 4, false},
        {"not scrolled", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cell> chain;
        for (int l = 0; l <= c.lowestLine; ++l) chain.push_back({2, 0, l, 0});
        PhysicsScene* p = startLevel(levelWithLauncher(0, chain, {1, 1}));
        // The case means nothing unless the board has really scrolled by the expected number of
        // rows.
        ASSERT_EQ(p->getLineMove(), c.lineMove);
        int before = boardCount(p);
        pointAt({240.f, 600.f});
        ASSERT_TRUE(p->isShotInFlight());
        settle(p);
        EXPECT_EQ(boardCount(p), before + (c.stored ? 1 : 0));
        // A shot that finds no hold just disappears: it is not paid like a fallen ball.
        EXPECT_EQ(p->getScore(), 0);
        // The turn ended: the next ball rests in the slingshot.
        EXPECT_EQ(p->getReadBallType(), BALL_COLOR_1);
        EXPECT_TRUE(p->isArrived());
        scene = nullptr;
    }
}

TEST_F(ShootTest, aHitBallWithNoFreeNeighbourSendsTheShotToTheNearestEmptyCellNearby) {
    // Lines 0 to 4 full; the hit ball (2, 5) has all six neighbours taken.
    std::vector<Cell> full;
    for (int l = 0; l <= 4; ++l)
        for (int c = 0; c < (l % 2 ? 11 : 12); ++c) full.push_back({1 + (l + c) % 5, 0, l, c});
    PhysicsScene* p = startLevel(levelJson(0, full));
    Ball* hit = p->getMapBall(2, 5);
    ASSERT_TRUE(hit);
    // A loose ball with line and list -1 is enough, because the search works from its position.
    // The offset puts it slightly left of the hit ball.
    quill::Ref<Ball> shot =
        Ball::create(nullptr, BALL_COLOR_1, 0, hit->getPosition() + Vec2{-5.f, -3.f}, -1, -1, true, false);
    MapAtt cell = p->getShootBallPosition(shot, hit);
    EXPECT_EQ(cell.line, 5);  // the first empty line, straight below
    // Cells (5, 4) and (5, 5) lie half a cell left and right of column 5. The shot is 5 points to
    // the left, so list 4 is nearer.
    EXPECT_EQ(cell.list, 4);
    EXPECT_EQ(p->getMapType(cell.line, cell.list), 0);
    // The neighbours' rule: a hit ball on the bottom line gets the nearer cell below it.
    Ball* low = p->getMapBall(4, 5);
    MapAtt below = p->getShootBallPosition(shot.get(), low);
    EXPECT_EQ(below.line, 5);
    scene = nullptr;

    // Lines 0 to 9 full around a hit on line 2: no empty cell from line 0 to 6.
    std::vector<Cell> deep;
    for (int l = 0; l <= 9; ++l)
        for (int c = 0; c < (l % 2 ? 11 : 12); ++c) deep.push_back({1 + (l + c) % 5, 0, l, c});
    p = startLevel(levelJson(0, deep));
    MapAtt none = p->getShootBallPosition(shot, p->getMapBall(2, 5));
    EXPECT_EQ(none.line, -1);
}

TEST_F(ShootTest, aLandingNeverOverwritesAStoredBall) {
    quill::test::ExpectLog expect("play: no free cell at");
    PhysicsScene* p = startLevel(levelJson(0, {{3, 0, 0, 4}, {2, 0, 0, 6}}));
    Ball* stored = p->getMapBall(0, 4);
    land(p, BALL_COLOR_1, 0, 4);
    h->runFrames(2);
    // Compares the pointer, so a new ball of the same colour in that cell would fail too.
    EXPECT_EQ(p->getMapBall(0, 4), stored);
    EXPECT_EQ(boardCount(p), 2);
}

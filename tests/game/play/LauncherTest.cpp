// The launcher: what it deals, how balls move into the slingshot, the swap,
// the replacement by props and the ball count of the ball-count stages.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/play/ShootFixture.h"
#include "tests/support/ExpectLog.h"

using namespace playtest;

namespace {
struct LauncherTest : ShootFixture {};
}  // namespace

TEST_F(LauncherTest, theLevelListIsDealtFirstThenTheLowestColoursOfTheColumns) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        std::set<int> dealt;  // what the first random deal may give
    } cases[] = {
        // Column 0's lowest ball is colour 6; the colour 2 above it is what counts.
        {"colour 6 below colour 2", {{2, 0, 0, 0}, {6, 0, 1, 0}}, {2}},
        // Colour 6 is never dealt at random: a board of sixes gives 1 to 5.
        {"only colour 6", {{6, 0, 0, 0}, {6, 0, 0, 1}, {6, 0, 1, 0}}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two sixes from the list, fired straight up: they stay apart at the top.
        PhysicsScene* p = startLevel(levelWithLauncher(0, c.cells, {6, 6}));
        EXPECT_EQ(p->getReadBallType(), 6);
        EXPECT_EQ(p->getReadyBallType(), 6);
        EXPECT_EQ(p->getLaunchCount(), 2);
        pointAt({240.f, 600.f});
        EXPECT_TRUE(p->isShotInFlight());
        settle(p);
        EXPECT_EQ(p->getReadBallType(), 6);  // the second list entry moved up
        EXPECT_EQ(c.dealt.count(p->getReadyBallType()), 1u) << p->getReadyBallType();
        EXPECT_EQ(p->getLaunchCount(), 3);
        scene = nullptr;
    }
}

TEST_F(LauncherTest, aLauncherListOfThreeIsDealtInOrderAndABadEntryFallsBackToAColour) {
    quill::test::ExpectLog expect("is 99, not a ball that can be shot");
    captureLog();
    PhysicsScene* p = startLevel(levelWithLauncher(0, {{1, 0, 0, 0}}, {3, 4, 99}));
    EXPECT_EQ(p->getReadBallType(), 3);
    EXPECT_EQ(p->getReadyBallType(), 4);
    pointAt({240.f, 600.f});
    settle(p);
    EXPECT_EQ(p->getReadBallType(), 4);
    // 99 cannot be shot; a colour 1 to 5 comes instead, with one log line.
    EXPECT_GE(p->getReadyBallType(), 1);
    EXPECT_LE(p->getReadyBallType(), 5);
    EXPECT_EQ(logLinesContaining("launcher list entry 2 is 99"), 1);
}

TEST_F(LauncherTest, aBallCountStageOfTenGivesTenBallsAndTheHudCountsDown) {
    // Two sprites only, so freeing them never wins; the tenth shot runs out of balls.
    PhysicsScene* p = startLevel(levelJson(STAGE_TYPE_SPRITE, {{1, 0, 0, 0}, {2, 0, 0, 11}}, 10));
    // One in the slingshot, one beside it, and the one in the slingshot counts as left.
    EXPECT_EQ(p->getHudBallsShown(), 9);
    int fired = 0;
    while (p->getLoadedBall() && fired < 15) {
        // Alternate walls so the pile grows on both sides.
        pointAt({fired % 2 ? 420.f : 60.f, 600.f});
        ASSERT_TRUE(p->isShotInFlight()) << "shot " << fired;
        ++fired;
        settle(p);
        if (fired == 9) {
            EXPECT_EQ(p->getHudBallsShown(), 0);  // the last ball moved up
        }
    }
    EXPECT_EQ(fired, 10);
    EXPECT_EQ(p->getShotsLoaded(), 10);
    EXPECT_EQ(GameData::shared()->shengYuQiuShu, 0);
}

TEST_F(LauncherTest, aSwapWaitsForTheArrivalAndAReplacementForARestingBall) {
    PhysicsScene* p = play(levelWithLauncher(0, {{1, 0, 0, 0}}, {1, 2}));
    start(p);
    // Half-way through its jump the first ball is out of reach of a touch on
    // the ready ball (nearer, the touch would catch and pull it).
    h->runFrames(7);
    ASSERT_FALSE(p->isArrived());
    ASSERT_GT(p->getLoadedBall()->getPosition().distance({PhysicsScene::kReadyX, PhysicsScene::kReadyY}),
              PhysicsScene::kPullRadius);
    EXPECT_FALSE(p->replaceShootBall(BALL_BOMB));
    h->tap({PhysicsScene::kReadyX, PhysicsScene::kReadyY});
    EXPECT_EQ(p->getReadBallType(), 1);
    EXPECT_EQ(p->getReadyBallType(), 2);

    waitArrived(p);
    h->tap({PhysicsScene::kReadyX + 25.f, PhysicsScene::kReadyY - 25.f});
    EXPECT_EQ(p->getReadBallType(), 2);
    EXPECT_EQ(p->getReadyBallType(), 1);
    // A second tap while the swapped balls jump changes nothing.
    EXPECT_FALSE(p->isCanSwap());
    h->runFrames(5);
    h->tap({PhysicsScene::kReadyX, PhysicsScene::kReadyY});
    EXPECT_EQ(p->getReadBallType(), 2);
    waitArrived(p);
    EXPECT_EQ(p->getLoadedBall()->getPosition(), (quill::Vec2{PhysicsScene::kSlingX, PhysicsScene::kSlingY}));

    EXPECT_TRUE(p->replaceShootBall(BALL_BOMB));
    EXPECT_EQ(p->getReadBallType(), BALL_BOMB);
    EXPECT_EQ(p->getReadyBallType(), 1);

    // In flight nothing is replaced and the waiting ball stays as it is.
    pointAt({240.f, 600.f});
    ASSERT_TRUE(p->isShotInFlight());
    EXPECT_FALSE(p->replaceShootBall(BALL_PIERCE));
    EXPECT_EQ(p->getReadBallType(), 0);
    EXPECT_EQ(p->getReadyBallType(), 1);
}

// A ball lands: covers break, a group of three bursts ball after ball, and
// whatever no longer hangs from the top line falls and bursts on the floor.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsBody.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ExpectLog.h"

using namespace playtest;
using quill::Ref;

namespace {

struct MatchingTest : PlayFixture {
    // The play layer of a started level.
    PhysicsScene* startLevel(int kind, const std::vector<Cell>& cells) {
        PhysicsScene* p = play(levelJson(kind, cells));
        start(p);
        return p;
    }
    int bursts() const {
        int n = 0;
        for (const auto& c : audio->callsNamed("playEffect"))
            if (c.path == "sound/ballblast.mp3") ++n;
        return n;
    }
};

}  // namespace

TEST_F(MatchingTest, aShotCompletingThreeBurstsWithItAndTwoDoNot) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        int line, list;
        int burst;
    } cases[] = {
        // Touches (0, 1), which touches (0, 0): a row of three.
        {"two in a row", {{1, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 5}}, 0, 2, 3},
        {"one of its colour", {{1, 0, 0, 0}, {2, 0, 0, 5}}, 0, 1, 0},
        // Reaches through the odd line: (1, 0) touches (0, 0) and (0, 1).
        {"a bend through the next line", {{3, 0, 0, 0}, {3, 0, 1, 0}, {2, 0, 0, 5}}, 0, 1, 3},
        {"other colours around", {{2, 0, 0, 0}, {4, 0, 0, 2}, {1, 0, 1, 0}}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        PhysicsScene* p = startLevel(1, c.cells);
        int before = boardCount(p);
        BALL_TYPE colour = static_cast<BALL_TYPE>(c.cells[0].type);
        Ref<Ball> shot = land(p, colour, c.line, c.list);
        EXPECT_EQ(p->getMapBall(c.line, c.list), shot.get()) << c.name;
        h->runSeconds(0.2);
        EXPECT_EQ(boardCount(p), before + 1 - c.burst) << c.name;
        EXPECT_EQ(p->getScore(), 5 * c.burst) << c.name;  // the first clearing turn pays 5 a ball
    }
}

TEST_F(MatchingTest, aTurnWithoutABurstBreaksTheStreakAndThePayStartsAgain) {
    PhysicsScene* p = startLevel(1, {{1, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 6}, {3, 0, 0, 10}, {3, 0, 0, 11}});
    land(p, BALL_COLOR_1, 0, 2);
    h->runSeconds(0.2);
    EXPECT_EQ(GameData::shared()->continueCleanTimes, 1);
    EXPECT_EQ(p->getPointsPerBall(), 5);

    land(p, BALL_COLOR_4, 0, 4);  // touches nothing of its colour
    h->runSeconds(0.2);
    EXPECT_EQ(GameData::shared()->continueCleanTimes, 0);
    EXPECT_EQ(GameData::shared()->maxContinueCleanTimes, 1);
    EXPECT_FALSE(p->isComboPending());

    land(p, BALL_COLOR_3, 0, 9);
    h->runSeconds(0.2);
    EXPECT_EQ(p->getScore(), 15 + 15);  // 5 a ball again, not 10
}

TEST_F(MatchingTest, coinsNextToTheShotJoinItAndAreCountedNotScored) {
    PhysicsScene* p = startLevel(1, {{8, 0, 0, 0}, {8, 0, 0, 2}, {8, 0, 0, 3}, {2, 0, 0, 8}});
    land(p, BALL_COLOR_1, 0, 1);
    // Coins reach coins: the third one joins through the second.
    ASSERT_EQ(p->getSameColorGroup().size(), 4u);
    h->runSeconds(0.3);
    EXPECT_EQ(p->getCoinsCollected(), 3);
    EXPECT_EQ(p->getScore(), 5);
    EXPECT_EQ(boardCount(p), 1);
}

TEST_F(MatchingTest, iceOfTheShotsColourThawsWithoutBurstingAndBurstsInALaterTurn) {
    // (0, 0) and (0, 1) are one frozen cluster of colour 1; (1, 2) is ice of
    // colour 2, anchored through (1, 3) and (0, 4).
    PhysicsScene* p = startLevel(
        1,
        {{1, 1, 0, 0}, {1, 1, 0, 1}, {1, 0, 0, 3}, {2, 1, 1, 2}, {3, 0, 1, 3}, {3, 0, 0, 4}, {5, 0, 0, 8}});
    land(p, BALL_COLOR_1, 0, 2);
    for (int list : {0, 1}) {
        EXPECT_EQ(p->getMapBall(0, list)->getAddType(), ADD_NONE) << list;
        EXPECT_FALSE(p->getMapBall(0, list)->getIceSprite()->isVisible()) << list;
        EXPECT_FALSE(p->getMapBall(0, list)->matchable) << list;
    }
    EXPECT_EQ(p->getMapBall(1, 2)->getAddType(), ADD_ICE);  // another colour's ice stays
    h->runSeconds(0.2);
    EXPECT_EQ(boardCount(p), 8);  // the thawed pair did not make a group of four
    EXPECT_EQ(p->getScore(), 0);

    land(p, BALL_COLOR_1, 1, 1);
    h->runSeconds(0.2);
    for (int list : {0, 1, 2, 3}) EXPECT_EQ(p->getMapBall(0, list), nullptr) << list;
    EXPECT_EQ(p->getScore(), 5 * 5);
    EXPECT_EQ(p->getMapBall(1, 2)->getAddType(), ADD_ICE);
}

TEST_F(MatchingTest, fogNextToTheShotBlowsAwayAndItsBallBurstsInTheSameTurn) {
    // The colour-4 fog at (1, 2) hangs on through (1, 3) and (0, 4).
    PhysicsScene* p = startLevel(1, {{1, 2, 0, 1}, {1, 0, 0, 3}, {4, 2, 1, 2}, {5, 0, 1, 3}, {5, 0, 0, 4}});
    BallLayer* layer = p->getBallLayer();
    EXPECT_EQ(layer->getFogParticleBatch()->getChildrenCount(), 2u);
    Ref<Ball> fogged = p->getMapBall(0, 1);

    land(p, BALL_COLOR_1, 0, 2);
    EXPECT_EQ(fogged->getAddType(), ADD_NONE);
    EXPECT_EQ(fogged->getFogParticles(), nullptr);
    // Fog of any colour goes; the colour-4 ball stays on the board, uncovered.
    ASSERT_NE(p->getMapBall(1, 2), nullptr);
    EXPECT_EQ(p->getMapBall(1, 2)->getAddType(), ADD_NONE);
    EXPECT_EQ(layer->getFogParticleBatch()->getChildrenCount(), 0u);
    h->runSeconds(0.2);
    EXPECT_EQ(p->getMapBall(0, 1), nullptr);
    EXPECT_EQ(p->getScore(), 15);
}

TEST_F(MatchingTest, ballsHangingBelowAGroupFallAtOnceWhileTheGroupBurstsBallAfterBall) {
    // (1, 0) and (2, 0) hang from (0, 0) and (0, 1) only; (0, 8) keeps the board.
    PhysicsScene* p = startLevel(1, {{1, 0, 0, 0}, {1, 0, 0, 1}, {4, 0, 1, 0}, {5, 0, 2, 0}, {2, 0, 0, 8}});
    land(p, BALL_COLOR_1, 0, 2);
    std::vector<Ref<Ball>> group = p->getSameColorGroup();
    ASSERT_EQ(group.size(), 3u);
    for (std::size_t i = 0; i < group.size(); ++i) {
        EXPECT_TRUE(group[i]->removing);
        EXPECT_FLOAT_EQ(group[i]->burstDelay, 0.02f * static_cast<float>(i));
    }
    // In the landing frame: the hanging pair has already left the board...
    EXPECT_EQ(p->getMapBall(1, 0), nullptr);
    EXPECT_EQ(p->getMapBall(2, 0), nullptr);
    EXPECT_EQ(p->getFallingBalls().size(), 2u);
    // ...while every group member is still there.
    for (const Ref<Ball>& b : group) EXPECT_EQ(p->getMapBall(b->line, b->list), b.get());

    std::vector<int> burstFrame(group.size(), -1);
    for (int f = 1; f <= 10; ++f) {
        h->runFrames(1);
        for (std::size_t i = 0; i < group.size(); ++i)
            if (burstFrame[i] < 0 && !p->getMapBall(group[i]->line, group[i]->list)) burstFrame[i] = f;
    }
    EXPECT_GE(burstFrame[0], 1);
    EXPECT_LT(burstFrame[0], burstFrame[1]);  // 0.02 s apart is more than a frame
    EXPECT_LE(burstFrame[1], burstFrame[2]);
    EXPECT_LE(burstFrame[2], burstFrame[0] + 3);
    EXPECT_EQ(bursts(), 3);

    // The falling copies are the play layer's, moving under gravity.
    for (const Ref<Ball>& b : p->getFallingBalls()) {
        EXPECT_TRUE(b->falling);
        EXPECT_EQ(b->getParent()->getParent(), p);  // in the layer's own batch of its colour
        EXPECT_LT(b->getPhysicsBody()->getVelocity().y, 0.f);
    }
}

TEST_F(MatchingTest, aFallenBallBurstsHalfASecondAfterTouchingTheFloorForAHundred) {
    PhysicsScene* p = startLevel(1, {{1, 0, 0, 0}, {1, 0, 0, 1}, {4, 0, 1, 0}, {2, 0, 0, 8}});
    land(p, BALL_COLOR_1, 0, 2);
    ASSERT_EQ(p->getFallingBalls().size(), 1u);
    Ref<Ball> copy = p->getFallingBalls()[0];
    h->runSeconds(0.2);
    EXPECT_EQ(p->getScore(), 15);

    int touch = -1;
    for (int f = 0; f < 180 && touch < 0; ++f) {
        h->runFrames(1);
        // Radius 18 over a line of width 1 at y = 80.
        if (copy->getPositionY() <= 80.f + 18.f + 0.5f + 6.f) touch = f;
    }
    ASSERT_GE(touch, 0) << "the copy never reached the floor";
    h->runSeconds(0.45);
    EXPECT_EQ(p->getFallingBalls().size(), 1u);
    EXPECT_EQ(p->getScore(), 15);
    h->runSeconds(0.1);
    EXPECT_TRUE(p->getFallingBalls().empty());
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(p->getScore(), 115);
    // Bounces after the burst find it gone.
    h->runSeconds(1.0);
    EXPECT_EQ(p->getScore(), 115);
}

TEST_F(MatchingTest, whatIsCutLooseFallsExceptRescuedBirdsAndCoins) {
    struct Case {
        const char* name;
        int kind, hanging;
        std::size_t falling;
        int rescued, coins;
    } cases[] = {
        {"bird in the rescue stage", 3, BALL_BIRD, 0, 1, 0},
        {"bird in a time stage", 1, BALL_BIRD, 1, 0, 0},
        {"coin", 1, BALL_COIN, 0, 0, 1},
        {"colour", 3, BALL_COLOR_6, 1, 0, 0},
    };
    for (const Case& c : cases) {
        PhysicsScene* p =
            startLevel(c.kind, {{1, 0, 0, 0}, {1, 0, 0, 1}, {c.hanging, 0, 1, 0}, {7, 0, 0, 8}});
        land(p, BALL_COLOR_1, 0, 2);
        EXPECT_EQ(p->getMapBall(1, 0), nullptr) << c.name;
        EXPECT_EQ(p->getFallingBalls().size(), c.falling) << c.name;
        EXPECT_EQ(p->getRescuedPetCount(), c.rescued) << c.name;
        EXPECT_EQ(p->getCoinsCollected(), c.coins) << c.name;
        if (c.kind == 3 && c.hanging == BALL_BIRD) {
            EXPECT_EQ(p->getZhengJiuPetNum(), 1) << c.name;
        }
    }
}

TEST_F(MatchingTest, aShotIsNeverStoredOverABallAlreadyInItsCell) {
    quill::test::ExpectLog expect("play: no free cell at");
    PhysicsScene* p = startLevel(1, {{2, 0, 0, 0}, {1, 0, 0, 1}});
    captureLog();
    Ref<Ball> stored = p->getMapBall(0, 0);
    Ref<Ball> shot = land(p, BALL_COLOR_1, 0, 0);
    EXPECT_EQ(p->getMapBall(0, 0), stored.get());
    EXPECT_EQ(stored->getType(), BALL_COLOR_2);
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_EQ(logLinesContaining("no free cell"), 1);
    // A second snap of the same ball is ignored.
    p->contactShootBall(shot, MapAtt{0, 5, p->getLineListPosition(0, 5)});
    h->runFrames(2);
    EXPECT_EQ(p->getMapBall(0, 5), nullptr);
}

TEST_F(MatchingTest, aBumpedBallSlidesBackToItsCell) {
    PhysicsScene* p = startLevel(1, {{2, 0, 0, 4}});
    p->prepareBoardForShot();
    Ball* b = p->getMapBall(0, 4);
    ASSERT_TRUE(b->getPhysicsBody()->isEnabled());
    b->getPhysicsBody()->setVelocity({300.f, 0.f});
    p->contactNormalBall(b);
    p->contactNormalBall(b);  // once a turn
    h->runSeconds(0.1);
    EXPECT_GT(b->getPositionX(), b->cellPos.x + 10.f);
    EXPECT_TRUE(b->bumped);
    h->runSeconds(0.25);
    EXPECT_EQ(b->getPosition(), b->cellPos);
    EXPECT_FALSE(b->bumped);
    EXPECT_FALSE(b->getPhysicsBody()->isEnabled());
}

TEST_F(MatchingTest, burstsBeyondTheHundredRecordsShowNoParticlesButStillScore) {
    PhysicsScene* p = startLevel(1, {});
    for (int i = 0; i < PhysicsScene::kBombPoolSize + 5; ++i)
        p->addQiPaoSpine(false, p, nullptr, nullptr, {240.f, 400.f}, BALL_COLOR_1);
    EXPECT_EQ(p->countBombsInUse(), PhysicsScene::kBombPoolSize);
    EXPECT_EQ(p->getScore(), 100 * (PhysicsScene::kBombPoolSize + 5));
    h->runSeconds(1.05);
    EXPECT_EQ(p->countBombsInUse(), 0);
}

TEST_F(MatchingTest, rowsAboveTheViewGetNoContactsWhenAShotIsFired) {
    PhysicsScene* p = startLevel(1, {{1, 0, 0, 0}, {1, 0, 11, 0}});
    ASSERT_EQ(p->getLineMove(), 3);
    p->prepareBoardForShot();
    EXPECT_FALSE(p->getMapBall(0, 0)->active);
    EXPECT_FALSE(p->getMapBall(0, 0)->getPhysicsBody()->isEnabled());
    EXPECT_TRUE(p->getMapBall(11, 0)->active);
    EXPECT_TRUE(p->getMapBall(11, 0)->getPhysicsBody()->isEnabled());
}

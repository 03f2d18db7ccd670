// Points per burst ball over a streak of clearing turns, the rage that five
// of them bring, the combo banners and the stars the HUD earns from the score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

// Pairs on the top line at lists (2k, 2k+1), neighbouring pairs in other
// colours, so a shot of the pair's colour into (1, 2k) bursts three balls.
std::vector<Cell> pairs(const std::vector<int>& colours) {
    std::vector<Cell> cells;
    for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
        cells.push_back({colours[k], 0, 0, 2 * k});
        cells.push_back({colours[k], 0, 0, 2 * k + 1});
    }
    return cells;
}

struct ScoringTest : ShootFixture {
    // One turn: a shot aimed at the cell under pair k, played out.
    int shootAtPair(PhysicsScene* p, int k) {
        int before = p->getScore();
        pointAt(p->getLineListPosition(1, 2 * k));
        settle(p);
        return p->getScore() - before;
    }
};

}  // namespace

TEST_F(ScoringTest, fiveClearingTurnsPayMoreEachTurnAndLoadTheRageBall) {
    const std::vector<int> colours{1, 2, 1, 2, 1, 2};
    // A time stage: on a sprite stage the third burst pair would free six
    // sprites and end the level.
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_TIME, pairs(colours), {1, 2, 1, 2, 1, 2, 3}));
    const int paid[5] = {15, 30, 45, 60, 75};  // three balls at 5, 10, 15, 20, 25
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shootAtPair(p, k), paid[k]);
        EXPECT_EQ(GameData::shared()->continueCleanTimes, k + 1);
        // The bar comes with the second clearing turn and is full at the rage.
        EXPECT_EQ(p->getRageBar() != nullptr, k >= 1);
        EXPECT_EQ(p->getUiGameLayer()->getScoreLabel()->getString(), std::to_string(p->getScore()));
    }
    EXPECT_EQ(p->getRageLevel(), 0);
    EXPECT_TRUE(p->isRagePending());
    EXPECT_EQ(p->getNiaoSpineType(), 4);
    ASSERT_TRUE(p->getLoadedBall());
    EXPECT_EQ(p->getReadBallType(), PhysicsScene::getRageBallType(GameData::shared()->pChoosePet));

    // The rage tip waits for the next touch, which also goes on to play.
    ASSERT_TRUE(p->getRageTip());
    h->touchDown({400.f, 500.f});
    h->runFrames(2);
    h->touchUp({400.f, 500.f});
    h->runFrames(1);
    EXPECT_EQ(p->getRageTip(), nullptr);
    EXPECT_FALSE(GameData::shared()->pGuideBaoQi);
}

TEST_F(ScoringTest, aTurnWithoutABurstEndsTheStreakAndTheBar) {
    PhysicsScene* p =
        startLevel(levelWithLauncher(STAGE_TYPE_TIME, pairs({1, 2, 1, 2, 1, 2}), {1, 2, 1, 2, 3, 2}));
    for (int k = 0; k < 4; ++k) shootAtPair(p, k);
    ASSERT_TRUE(p->getRageBar());
    EXPECT_EQ(shootAtPair(p, 4), 0);  // colour 3 under a pair of 1
    EXPECT_EQ(p->getRageLevel(), 0);
    EXPECT_EQ(p->getRageBar(), nullptr);
    EXPECT_EQ(GameData::shared()->continueCleanTimes, 0);
    EXPECT_EQ(GameData::shared()->maxContinueCleanTimes, 4);
    EXPECT_EQ(shootAtPair(p, 5), 15);
}

TEST_F(ScoringTest, aFallenBallIsWorthAHundredWhateverTheStreak) {
    // Pairs at (0,0..1) and (0,3..4); a ball of another colour hangs from
    // (0,4) alone at (1,4), beside where the second shot lands.
    std::vector<Cell> cells{{1, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 3}, {2, 0, 0, 4}, {4, 0, 1, 4}};
    PhysicsScene* p = startLevel(levelWithLauncher(0, cells, {1, 2, 3}));
    EXPECT_EQ(shootAtPair(p, 0), 15);
    int before = p->getScore();
    pointAt(p->getLineListPosition(1, 3));
    settle(p);
    h->runFrames(120);  // the hanging ball reaches the floor and bursts there
    EXPECT_EQ(p->getScore() - before, 3 * 10 + 100);
}

TEST_F(ScoringTest, theLastPointsOfATurnEarnAStarExactlyAtItsThreshold) {
    PhysicsScene* p = startLevel(levelWithLauncher(0, pairs({1, 2}), {1, 2}));
    const int first = p->getStarScore(1);  // 750 on the first level
    p->augmentScore(first - 15);
    EXPECT_EQ(GameData::shared()->winStars, 0);
    EXPECT_FALSE(p->getUiGameLayer()->getEarnedStar(0)->isVisible());
    EXPECT_EQ(shootAtPair(p, 0), 15);
    EXPECT_EQ(p->getScore(), first);
    EXPECT_EQ(GameData::shared()->winStars, 1);
    EXPECT_TRUE(p->getUiGameLayer()->getEarnedStar(0)->isVisible());
}

TEST_F(ScoringTest, combosCelebrateOnTheirOwnScale) {
    PhysicsScene* p = startLevel(levelWithLauncher(0, pairs({1}), {1}));
    struct Case {
        int combo;
        const char* shown;  // "" none, "any" one of the four
    } cases[] = {{5, ""},     {6, "001"}, {7, ""},     {8, "002"}, {10, "003"},
                 {12, "004"}, {13, ""},   {14, "any"}, {15, ""},   {40, "any"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        int shownBefore = p->getComboBannersShown();
        p->showLianxiaoSprie(c.combo);
        std::string shown(c.shown);
        EXPECT_EQ(p->getComboBannersShown() - shownBefore, shown.empty() ? 0 : 1);
        if (shown == "any") {
            const std::string& a = p->getLastComboAnimation();
            EXPECT_TRUE(a == "001" || a == "002" || a == "003" || a == "004") << a;
        } else if (!shown.empty()) {
            EXPECT_EQ(p->getLastComboAnimation(), shown);
        }
    }
    // Each banner plays once and is gone a second later.
    EXPECT_NE(p->getChildByName("lianji"), nullptr);
    h->runFrames(61);
    EXPECT_EQ(p->getChildByName("lianji"), nullptr);
}

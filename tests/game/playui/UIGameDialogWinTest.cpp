// The win dialog over a real play scene: the coins of a win and the daily
// first-win bonus, the stars landing in their places, the gold-coin mode,
// and where Next and Close lead.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "tests/game/playui/GameDialogFixture.h"

using namespace quill;

namespace dialogtest {
namespace {

struct UIGameDialogWinTest : GameDialogFixture {
    // The fixed clock's day is the first of the year, which an absent
    // "firstWinDay" already counts as paid; another day makes it due.
    void makeFirstWinDue() { SettingsStore::getInstance()->setIntegerForKey("firstWinDay", 200); }

    // As play opens it at the end of a won level: the worked example of
    // the coin reward (3 stars, 12000 points, 4 balls left, a best run of 5,
    // 2 gold-coin balls).
    UIGameDialogLayer* win(PhysicsScene* p, int stars = 3) {
        GameData::shared()->winStars = stars;
        UIGameDialogLayer::setShowType(UIGameDialogLayer::kShowWin);
        Ref<UIGameDialogLayer> d = UIGameDialogLayer::create();
        if (!d) return nullptr;
        p->addChild(d, UIGameDialogLayer::kDialogZOrder);
        d->setWinScore(12000);
        d->calcWinCoin(stars, 12000, 4, 5, 2);
        return d.get();
    }
    // The earned-star skeletons (z-order 1) in each holder, left to right.
    static std::vector<int> starsLanded(UIGameDialogLayer* d) {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i) {
            int n = 0;
            for (const auto& c : d->getStarNode(i)->getChildren())
                n += dynamic_cast<SkeletonAnimation*>(c.get()) && c->getLocalZOrder() == 1 ? 1 : 0;
            out.push_back(n);
        }
        return out;
    }
};

// The worked example: 25 coins, shown and credited; on the day's first win
// the player is credited 225 at once and the count-up carries the 200 into
// the coin label over 40 frames. Leaving records the day, so the next win
// pays no bonus and shows no sign.
TEST_F(UIGameDialogWinTest, theCoinRewardAndTheDailyFirstWinBonus) {
    PhysicsScene* p = startPlay();
    makeFirstWinDue();
    GameData* g = GameData::shared();
    g->pChoosePet = 1;
    g->pJinbiNumber = 100;
    UIGameDialogLayer* d = win(p);
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->getWinCoin(), 25.f);
    EXPECT_EQ(d->getCoinLabel()->getString(), "25");
    EXPECT_EQ(d->getScoreLabel()->getString(), "12000");
    EXPECT_EQ(g->pJinbiNumber, 325);
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("pJinbiNumber", -1), 325) << "saved at once";
    ASSERT_NE(d->getFirstWinNode(), nullptr);

    // The sign slides in (1.5 + 1 + 0.5 s), the first coin lands 0.3 s later.
    h->runSeconds(3.0);
    EXPECT_EQ(d->getCoinLabel()->getString(), "25");
    EXPECT_EQ(d->getFirstWinAmountLabel()->getString(), "200");
    h->runSeconds(0.35);
    EXPECT_TRUE(d->isCountingUp());
    h->runFrames(45);
    EXPECT_FALSE(d->isCountingUp());
    EXPECT_EQ(d->getCoinLabel()->getString(), "225");
    EXPECT_EQ(d->getFirstWinAmountLabel()->getString(), "0");
    nlohmann::json state;
    d->writeDialogState(state);
    EXPECT_EQ(state["class"], "UIGameDialogLayer");
    EXPECT_EQ(state["showType"], 201);
    EXPECT_EQ(state["score"], 12000);
    EXPECT_EQ(state["coins"], 225);
    EXPECT_EQ(state["stars"], 3);
    EXPECT_EQ(g->pJinbiNumber, 325) << "the count-up is only display";

    d->removeFromParent();
    EXPECT_TRUE(GameData::hasFirstWin());
    UIGameDialogLayer* again = win(p);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(g->pJinbiNumber, 350);
    EXPECT_EQ(again->getFirstWinNode(), nullptr);
    h->runSeconds(5.0);
    EXPECT_EQ(again->getCoinLabel()->getString(), "25");
}

// Each pet adds its share to the coins; an index that names no pet adds none.
TEST_F(UIGameDialogWinTest, thePetsCoinShare) {
    PhysicsScene* p = startPlay();
    struct Case {
        int pet;
        float coins;  // 2 gold-coin balls + (1 + share) x 20
    };
    for (Case c : {Case{0, 23.6f}, Case{1, 25.f}, Case{2, 27.f}, Case{3, 22.f}, Case{-1, 22.f}}) {
        SCOPED_TRACE(c.pet);
        GameData::shared()->pChoosePet = c.pet;
        const int before = GameData::shared()->pJinbiNumber;
        UIGameDialogLayer* d = win(p);
        ASSERT_NE(d, nullptr);
        EXPECT_FLOAT_EQ(d->getWinCoin(), c.coins);
        EXPECT_EQ(GameData::shared()->pJinbiNumber - before, static_cast<int>(c.coins));
        d->removeFromParent();
    }
}

// Stars land one per 0.4 s: the first in the middle, the second on the left,
// the third on the right, each with its burst 0.5 s later; no stars, no steps.
TEST_F(UIGameDialogWinTest, starsLandInTheMiddleThenLeftThenRight) {
    PhysicsScene* p = startPlay();
    struct Case {
        int stars;
        std::vector<int> landed;
    };
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{1, {0, 1, 0}}, Case{2, {1, 1, 0}}, Case{3, {1, 1, 1}}}) {
        SCOPED_TRACE(c.stars);
        UIGameDialogLayer* d = win(p, c.stars);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(starsLanded(d), (std::vector<int>{0, 0, 0}));
        h->runSeconds(0.41);
        EXPECT_EQ(starsLanded(d), (std::vector<int>{0, c.stars > 0 ? 1 : 0, 0})) << "first step";
        h->runSeconds(1.5);
        EXPECT_EQ(starsLanded(d), c.landed);
        EXPECT_EQ(UIGameDialogLayer::getWinStarIndex(), c.stars);
        EXPECT_EQ(d->getScoreLabel()->getString(), "12000");
        d->removeFromParent();
    }
}

// In the daily gold-coin mode the level has no number, Next shows the
// collect picture and leaves the level index alone, and no bonus is paid.
TEST_F(UIGameDialogWinTest, theGoldCoinModeHasNoTitleNoNextLevelAndNoBonus) {
    PhysicsScene* p = startPlay();
    makeFirstWinDue();
    GameData* g = GameData::shared();
    g->jinBiMoShi = 1;
    g->pUnlockLevel = 5;
    g->curLevelIndex = 2;
    g->pChoosePet = 1;
    const int before = g->pJinbiNumber;
    UIGameDialogLayer* d = win(p);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(ui::Helper::seekNodeByName(d->getRoot(), "TitleChapter")->isVisible());
    EXPECT_FALSE(ui::Helper::seekNodeByName(d->getRoot(), "LabelLevel")->isVisible());
    auto* next = ui::Helper::seekByName<ui::Button>(d->getRoot(), "NextButton");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->getNormalRenderer()->getFrame(), nullptr);
    EXPECT_EQ(next->getNormalRenderer()->getFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("img/ui/menu11.png"));
    EXPECT_EQ(g->pJinbiNumber - before, 25);
    EXPECT_EQ(d->getFirstWinNode(), nullptr);

    h->runSeconds(0.6);
    press(d, "NextButton");
    EXPECT_EQ(g->curLevelIndex, 2);
    EXPECT_FALSE(g->goNextLevel);
    EXPECT_EQ(SceneManage::shared()->getPhysicsScene(), nullptr) << "to the map";
    EXPECT_FALSE(GameData::hasFirstWin()) << "the day's bonus is still to come";
}

// Next moves on while a higher level is open, never past the highest
// unlocked one; Close and Back only go to the map. The title shows the level.
TEST_F(UIGameDialogWinTest, nextMovesOnOnlyWithinTheUnlockedLevels) {
    struct Case {
        const char* control;  // "" for Back
        int unlocked, index;
        int indexAfter;
    };
    for (const Case& c : {Case{"NextButton", 4, 3, 4}, Case{"NextButton", 4, 4, 4},
                          Case{"CloseButton", 4, 3, 3}, Case{"", 4, 3, 3}}) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.index));
        PhysicsScene* p = startPlay();
        GameData* g = GameData::shared();
        g->pUnlockLevel = c.unlocked;
        g->curLevelIndex = c.index;
        g->goNextLevel = false;
        UIGameDialogLayer* d = win(p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(ui::Helper::seekByName<ui::LabelWidget>(d->getRoot(), "LabelLevel")->getString(),
                  std::to_string(c.index + 1));
        h->runSeconds(0.6);
        if (*c.control)
            press(d, c.control);
        else
            h->pressBack();
        EXPECT_EQ(g->curLevelIndex, c.indexAfter);
        EXPECT_EQ(g->goNextLevel, c.indexAfter != c.index);
        EXPECT_EQ(SceneManage::shared()->getPhysicsScene(), nullptr);
        EXPECT_EQ(backsBeneath, 0);
        scene = nullptr;
    }
}

}  // namespace
}  // namespace dialogtest

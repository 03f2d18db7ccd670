#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "engine/ui/Helper.h"
#include "game/app/DialogList.h"
#include "game/map/CollectStarData.h"
#include "game/map/UIAllStarLayer.h"
#include "game/shops/UIPackageLayer.h"
#include "tests/game/map/MapFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using maptest::MapFixture;

namespace {

class UIAllStarLayerTest : public MapFixture {
protected:
    int updates = 0;

    void SetUp() override {
        MapFixture::SetUp();
        NotificationCenter::getInstance()->addObserver(this, UIAllStarLayer::kUpdateNotification,
                                                       [this](RefCounted*) { ++updates; });
    }
    void TearDown() override {
        NotificationCenter::getInstance()->removeAllObservers(this);
        MapFixture::TearDown();
    }

    UIAllStarLayer* openReward(int entry) {
        GameData::shared()->pCollectStarLevel = entry;
        UIAllStarLayer* dialog =
            UIAllStarLayer::showOnMap(map, UIAllStarLayer::kKindReward, 300, CollectStar::threshold(entry));
        EXPECT_NE(dialog, nullptr);
        h->runSeconds(1.0);  // fallen in, chest open
        return dialog;
    }
    static std::string childText(Node* icon, const char* name) {
        auto* label = ui::Helper::seekByName<ui::TextAtlas>(icon, name);
        return label ? label->getString() : "";
    }
    static nlohmann::json stateOf(const UIAllStarLayer* dialog) {
        nlohmann::json out;
        dialog->writeDialogState(out);
        return out;
    }
};

}  // namespace

// Levels 1, 2 and 3 won with 2, 3 and 1 stars: the next reward (15) still
// needs 9, and only levels 1 and 3 are offered, each with the stars it has.
// Touching level 3 closes the dialog and takes the player to its info dialog.
TEST_F(UIAllStarLayerTest, progressListsTheLevelsBelowThreeStarsAndTakesThePlayerThere) {
    GameData::shared()->saveStageInfo(0, 2, 900);
    GameData::shared()->saveStageInfo(1, 3, 900);
    GameData::shared()->saveStageInfo(2, 1, 900);
    GameData::shared()->pUnlockLevel = 3;
    enterMap();
    UIAllStarLayer* dialog = UIAllStarLayer::showOnMap(map, UIAllStarLayer::kKindProgress, 6, 15);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), map);
    h->runSeconds(0.7);

    EXPECT_EQ(dialog->getScoreLabel()->getString(), "9");
    struct Icon {
        const char* number;
        bool star0, star1;
    } expected[] = {{"1", true, true}, {"3", true, false}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ui::ImageView* icon = dialog->getLevelIcon(i);
        EXPECT_TRUE(shown(icon));
        EXPECT_TRUE(icon->isTouchEnabled());
        EXPECT_EQ(childText(icon, "StageNum"), expected[i].number);
        EXPECT_EQ(shown(ui::Helper::seekNodeByName(icon, "Star0")), expected[i].star0);
        EXPECT_EQ(shown(ui::Helper::seekNodeByName(icon, "Star1")), expected[i].star1);
        EXPECT_FALSE(shown(ui::Helper::seekNodeByName(icon, "Star2")));
    }
    for (int i = 2; i < UIAllStarLayer::kLevelIconCount; ++i)
        EXPECT_FALSE(shown(dialog->getLevelIcon(i))) << i;

    const nlohmann::json dialogs = DialogList::collect(mapScene);
    ASSERT_FALSE(dialogs.empty());
    const nlohmann::json& top = dialogs.back();
    EXPECT_EQ(top["class"], "UIAllStarLayer");
    EXPECT_EQ(top["kind"], 205);
    EXPECT_EQ(top["entry"], 0);
    EXPECT_EQ(top["missing"], 9);
    EXPECT_EQ(top["levels"], nlohmann::json::array({1, 3}));

    tapOn(dialog->getLevelIcon(1));
    EXPECT_EQ(map->getSelectedLevel(), 2);
    h->runSeconds(3.0);
    EXPECT_EQ(UIAllStarLayer::getCurrent(), nullptr) << "closed";
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(map->getChapterInfor()->getLevelNumber(), 3);
    EXPECT_EQ(updates, 0);
}

// With every played level at three stars there is nothing to point to, and
// the close button is the way out.
TEST_F(UIAllStarLayerTest, progressShowsNoIconWhenNoLevelIsBelowThreeStars) {
    GameData::shared()->saveStageInfo(0, 3, 900);
    GameData::shared()->saveStageInfo(1, 3, 900);
    enterMap();
    UIAllStarLayer* dialog = UIAllStarLayer::showOnMap(map, UIAllStarLayer::kKindProgress, 6, 15);
    ASSERT_NE(dialog, nullptr);
    h->runSeconds(0.7);
    for (int i = 0; i < UIAllStarLayer::kLevelIconCount; ++i)
        EXPECT_FALSE(shown(dialog->getLevelIcon(i))) << i;
    EXPECT_TRUE(stateOf(dialog)["levels"].empty());

    tapOn(dialog->getCloseButton());
    h->runSeconds(0.6);
    EXPECT_EQ(UIAllStarLayer::getCurrent(), nullptr);
    EXPECT_EQ(GameData::shared()->pCollectStarLevel, 0);
}

// Each press sends the item on show and shows the next; only the last press
// credits the whole reward, moves the reward index on, tells the map and
// fades the dialog away.
TEST_F(UIAllStarLayerTest, eachPressSendsOneItemAndTheLastCreditsTheWholeReward) {
    struct Case {
        int entry;
        std::vector<std::string> items;  // in the order they are shown
        std::vector<std::string> amounts;
        int coins, bombs, pierce, fiveMore, rainbow;
    };
    const Case cases[] = {
        {0, {"img/ui/jbjinbi004.png"}, {"98"}, 98, 0, 0, 0, 0},
        {2, {"img/ui/skill4.png"}, {"1"}, 0, 0, 0, 0, 1},
        {11, {"img/ui/jbjinbi004.png", "img/ui/skill3.png"}, {"88", "3"}, 88, 3, 0, 0, 0},
        {17,
         {"img/ui/jbjinbi004.png", "img/ui/skill1.png", "img/ui/skill7.png"},
         {"2888", "3", "2"},
         2888,
         0,
         3,
         2,
         0},
    };
    enterMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        GameData* gd = GameData::shared();
        const int coins = gd->pJinbiNumber, bombs = gd->pPropsNum_ZhaDan, pierce = gd->pPropsNum_ChuanChi,
                  fiveMore = gd->pPropsNum_BuShu5, rainbow = gd->pPropsNum_QiCai;
        const int updatesBefore = updates;
        UIAllStarLayer* dialog = openReward(c.entry);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(shown(dialog->getGiftButton())) << "the chest has opened";
        EXPECT_EQ(stateOf(dialog)["items"], nlohmann::json(c.items));

        for (std::size_t press = 0; press < c.items.size(); ++press) {
            SCOPED_TRACE(press);
            EXPECT_EQ(dialog->getCurrentIcon(), c.items[press]);
            EXPECT_EQ(dialog->getNumLabel()->getString(), c.amounts[press]);
            EXPECT_EQ(gd->pJinbiNumber, coins) << "nothing is credited before the last item";
            EXPECT_EQ(gd->pCollectStarLevel, c.entry);
            tapOn(dialog->getGetButton());
            ASSERT_NE(UIPackageLayer::getCurrent(), nullptr);
            h->runFrames(1);
        }
        EXPECT_EQ(gd->pCollectStarLevel, c.entry + 1);
        EXPECT_EQ(gd->pJinbiNumber, coins + c.coins);
        EXPECT_EQ(gd->pPropsNum_ZhaDan, bombs + c.bombs);
        EXPECT_EQ(gd->pPropsNum_ChuanChi, pierce + c.pierce);
        EXPECT_EQ(gd->pPropsNum_BuShu5, fiveMore + c.fiveMore);
        EXPECT_EQ(gd->pPropsNum_QiCai, rainbow + c.rainbow);
        EXPECT_EQ(updates, updatesBefore + 1);
        EXPECT_TRUE(dialog->isFading());

        // A press while it fades must not credit the reward again.
        tapOn(dialog->getGetButton());
        EXPECT_EQ(gd->pJinbiNumber, coins + c.coins);
        h->runSeconds(0.6);
        EXPECT_EQ(UIAllStarLayer::getCurrent(), nullptr);

        // What was credited was saved.
        GameData::destroyInstance();
        EXPECT_EQ(GameData::shared()->pCollectStarLevel, c.entry + 1);
        EXPECT_EQ(GameData::shared()->pJinbiNumber, coins + c.coins);
    }
}

// 40 stars reach both the first (15) and the second (30) reward: claiming
// the first leaves the second within reach, and the next reward dialog
// offers it.
TEST_F(UIAllStarLayerTest, claimingOneRewardWithStarsForTheNextOffersTheNext) {
    enterMap();
    UIAllStarLayer* dialog = openReward(0);
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getGetButton());
    h->runSeconds(0.6);
    ASSERT_EQ(GameData::shared()->pCollectStarLevel, 1);
    const int next = CollectStar::threshold(GameData::shared()->pCollectStarLevel);
    EXPECT_EQ(next, 30);
    EXPECT_LE(next, 40) << "still within reach";

    dialog = UIAllStarLayer::showOnMap(map, UIAllStarLayer::kKindReward, 40, next);
    ASSERT_NE(dialog, nullptr);
    h->runSeconds(1.0);
    EXPECT_EQ(dialog->getCurrentIcon(), UIAllStarLayer::kJinbiFrame);
    EXPECT_EQ(dialog->getNumLabel()->getString(), "188");
    EXPECT_EQ(stateOf(dialog)["entry"], 1);
}

// The table as the rewards are claimed: one every 15 stars, and nothing
// beyond the eighteenth.
TEST(CollectStarDataTest, thresholdsRiseByFifteenAndEndAfterEighteen) {
    for (int i = 0; i < CollectStar::kRewardCount; ++i)
        EXPECT_EQ(CollectStar::threshold(i), 15 * (i + 1)) << i;
    EXPECT_EQ(CollectStar::threshold(18), -1);
    EXPECT_EQ(CollectStar::threshold(-1), -1);
    EXPECT_EQ(CollectStar::reward(18), nullptr);
}

// A kind the map never asks for builds nothing rather than a dialog that
// holds every touch with no way out.
TEST_F(UIAllStarLayerTest, showTypeIgnoresNonPositiveKindsAndAnUnknownKindBuildsNothing) {
    UIAllStarLayer::setShowType(UIAllStarLayer::kKindReward);
    UIAllStarLayer::setShowType(0);
    UIAllStarLayer::setShowType(-3);
    EXPECT_EQ(UIAllStarLayer::getShowType(), UIAllStarLayer::kKindReward);
    test::ExpectLog logged("no dialog of kind 500");
    UIAllStarLayer::setShowType(500);
    EXPECT_FALSE(UIAllStarLayer::create());
    UIAllStarLayer::setShowType(UIAllStarLayer::kKindProgress);
}

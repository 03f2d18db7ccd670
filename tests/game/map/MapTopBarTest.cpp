#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "game/app/HostEvent.h"
#include "game/data/Tools.h"
#include "game/data/XmlDataMgr.h"
#include "game/map/MapTopBar.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/UIGiftLayer.h"
#include "tests/game/map/MapFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using maptest::MapFixture;

namespace {

class MapTopBarTest : public MapFixture {
protected:
    MapTopBar* bar() const { return map->getTopBar(); }

    void TearDown() override {
        MapTopBar::setPropsShopFactory(nullptr);
        MapTopBar::setPetShopFactory(nullptr);
        MapTopBar::setStarDialogFactory(nullptr);
        MapFixture::TearDown();
    }

    nlohmann::json dump() const {
        nlohmann::json state;
        map->writeState(state);
        return state;
    }

    // Levels 1..n with three stars each, and one more with the rest.
    static void earnStars(int stars) {
        int level = 0;
        for (; stars >= 3; stars -= 3) GameData::shared()->saveStageInfo(level++, 3, 1000);
        if (stars > 0) GameData::shared()->saveStageInfo(level, stars, 1000);
    }

    template <class T>
    static int countOn(Node* parent) {
        int n = 0;
        for (const Ref<Node>& child : parent->getChildren())
            if (dynamic_cast<T*>(child.get())) ++n;
        return n;
    }
};

}  // namespace

// One life comes back for every full 300 s away, up to 30; the timer shows
// what is left of the running five minutes, and the full mark takes its
// place once the cap is reached. Lives above the cap and a clock set back
// are left alone.
TEST_F(MapTopBarTest, livesComeBackEveryFiveMinutesUpToThirtyAndTheTimerCountsDown) {
    struct Case {
        int lives;
        long ago;  // seconds since the restore started, at the first frame
        int livesAfter;
        long startMoves;
        const char* firstTimer;
        const char* nextTimer;
    } cases[] = {
        {25, 610, 27, 600, "04:50", "04:50"},
        // The restore to 30 still shows its timer in that frame.
        {29, 301, 30, 300, "04:59", "full"},
        {29, 300, 29, 0, "00:00", "00:00"},  // exactly 300 s is not yet more than 300
        {31, 5000, 31, 0, "full", "full"},
        {10, -60, 10, 0, "06:00", "06:00"},  // the clock was set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives * 10000 + c.ago);
        SetUp();
        GameData* data = GameData::shared();
        const long now = Tools::getNowTimeSec();
        data->pLifeNumber = c.lives;
        data->pRestoreLifeStartTime = now - c.ago;
        enterMap(false);
        h->runFrames(1);
        EXPECT_EQ(data->pLifeNumber, c.livesAfter);
        EXPECT_EQ(data->pRestoreLifeStartTime, now - c.ago + c.startMoves);
        EXPECT_EQ(bar()->getTimerText(), c.firstTimer);
        h->runFrames(1);
        nlohmann::json state = dump();
        EXPECT_EQ(state["lives"], c.livesAfter);
        EXPECT_EQ(state["timer"], c.nextTimer);
        EXPECT_EQ(bar()->getLivesLabel()->getString(), std::to_string(c.livesAfter));
        EXPECT_EQ(bar()->getFullMark()->isVisible(), std::string(c.nextTimer) == "full");
        if (c.livesAfter != c.lives) {
            GameData::destroyInstance();
            EXPECT_EQ(GameData::shared()->pLifeNumber, c.livesAfter) << "saved";
        }
        TearDown();
    }
}

// The bar fills towards the next of the 18 rewards (15 stars each); a reward
// ready lights the badge and pulses the button, and with all claimed the
// button shows "max" and opens nothing.
TEST_F(MapTopBarTest, theStarButtonFollowsTheStarsTowardsTheNextReward) {
    struct Case {
        int stars;
        int claimed;
        int percent;
        int kind;
        bool badge, pulse, max;
        const char* shownStars;
        const char* shownTarget;
    } cases[] = {
        {14, 0, 93, 205, false, false, false, "14", "15"},
        {15, 0, 100, 206, true, true, false, "15", "15"},
        {44, 2, 97, 205, false, false, false, "44", "45"},
        {60, 18, 100, 500, false, false, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        SetUp();
        std::vector<std::array<int, 3>> opened;
        MapTopBar::setStarDialogFactory([&opened](int kind, int stars, int threshold, SceneMap*) {
            opened.push_back({kind, stars, threshold});
            return Node::create();
        });
        earnStars(c.stars);
        GameData::shared()->pCollectStarLevel = c.claimed;
        enterMap();
        EXPECT_EQ(static_cast<int>(bar()->getStarBar()->getPercentage()), c.percent);
        EXPECT_EQ(bar()->getStarKind(), c.kind);
        EXPECT_EQ(dump()["starKind"], c.kind);
        EXPECT_EQ(dump()["starsTotal"], c.stars);
        EXPECT_EQ(bar()->getStarBadge()->isVisible(), c.badge);
        EXPECT_EQ(bar()->getStarButton()->getActionByTag(MapTopBar::kStarPulseTag) != nullptr, c.pulse);
        EXPECT_EQ(bar()->getMaxMark()->isVisible(), c.max);
        EXPECT_EQ(bar()->getStarCounters()->isVisible(), !c.max);
        if (c.shownStars) {
            EXPECT_EQ(bar()->getStarsLabel()->getString(), c.shownStars);
            EXPECT_EQ(bar()->getTargetLabel()->getString(), c.shownTarget);
        }
        bar()->getStarButton()->stopAllActions();
        bar()->getStarButton()->setScale(0.9f);
        tapOn(bar()->getStarButton());
        if (c.max) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], (std::array<int, 3>{c.kind, c.stars, (c.claimed + 1) * 15}));
        }
        TearDown();
    }
}

// A claimed reward that leaves the next one out of reach stops the pulse
// in the next frame; one that leaves another ready keeps it going.
TEST_F(MapTopBarTest, claimingARewardStopsThePulseOnlyWhenNoOtherIsReady) {
    for (int stars : {15, 30}) {
        SCOPED_TRACE(stars);
        SetUp();
        earnStars(stars);
        enterMap();
        MenuItemSprite* button = bar()->getStarButton();
        ASSERT_NE(button->getActionByTag(MapTopBar::kStarPulseTag), nullptr);
        GameData::shared()->pCollectStarLevel = 1;
        NotificationCenter::getInstance()->postNotification("StarCollectUpdate");
        h->runFrames(1);
        const bool stillReady = stars == 30;
        EXPECT_EQ(button->getActionByTag(MapTopBar::kStarPulseTag) != nullptr, stillReady);
        EXPECT_EQ(bar()->getStarBadge()->isVisible(), stillReady);
        if (!stillReady) {
            EXPECT_FLOAT_EQ(button->getScale(), 1.f);
        }
        TearDown();
    }
}

// The gold-coin mode waits for the first won level; from then on every new
// day brings three entries.
TEST_F(MapTopBarTest, theFirstEntryOfADayGivesThreeGoldEntriesOnceALevelIsWon) {
    for (int unlocked : {0, 1, 7}) {
        SCOPED_TRACE(unlocked);
        SetUp();
        GameData* data = GameData::shared();
        data->pUnlockLevel = unlocked;
        data->pMeiRiJinBiMoShiDay = 200;
        data->pRestoreLifeStartTime =
            Tools::getNowTimeSec();  // no life comes back meanwhile  // last refilled on another day
        data->pMeiRiJinBiMoShiChances = 0;
        enterMap();
        const int today = Tools::getNowTimeTm()->tm_yday;
        if (unlocked == 0) {
            EXPECT_EQ(data->pMeiRiJinBiMoShiDay, 200);
            EXPECT_EQ(data->pMeiRiJinBiMoShiChances, 0);
            EXPECT_FALSE(bar()->getGoldButton()->isVisible());
            EXPECT_FALSE(bar()->getGoldGlow()->isVisible());
        } else {
            EXPECT_EQ(data->pMeiRiJinBiMoShiDay, today);
            EXPECT_EQ(dump()["goldChances"], 3);
            EXPECT_TRUE(shown(bar()->getGoldButton()));
            EXPECT_TRUE(shown(bar()->getGoldBadge()));
            EXPECT_EQ(bar()->getGoldChancesLabel()->getString(), "3");
        }
        TearDown();
    }
}

// Three plays of the gold level a day, each spending an entry and no life;
// the fourth touch only says so.
TEST_F(MapTopBarTest, theGoldLevelPlaysThreeTimesADayWithoutLivesThenAToast) {
    GameData* data = GameData::shared();
    data->pUnlockLevel = 3;
    data->pLifeNumber = 2;
    data->pMeiRiJinBiMoShiDay = 200;
    data->pRestoreLifeStartTime = Tools::getNowTimeSec();  // no life comes back meanwhile
    for (int play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        enterMap();
        EXPECT_EQ(bar()->getGoldChancesLabel()->getString(), std::to_string(3 - play));
        data->jinBiMoShi = 0;
        tapOn(bar()->getGoldButton());
        h->runFrames(2);
        EXPECT_EQ(SceneLoading::getTarget(), SCENE_TYPE_GAME);
        EXPECT_EQ(data->jinBiMoShi, 1);
        EXPECT_STREQ(data->jinBiMoShiLevelFile, "chapterjson/levelGold1.json");
        EXPECT_EQ(data->pMeiRiJinBiMoShiChances, 2 - play);
        EXPECT_EQ(data->pLifeNumber, 2);
        GameData::destroyInstance();
        data = GameData::shared();
        EXPECT_EQ(data->pMeiRiJinBiMoShiChances, 2 - play) << "saved";
    }
    enterMap();
    EXPECT_FALSE(bar()->getGoldBadge()->isVisible());
    // The toast's text box draws outline fonts only and falls back from the
    // bitmap font the gold mode asks for.
    quill::test::ExpectLog fallback("unusable, the message uses");
    quill::test::ExpectLog unopened("cannot open font");
    tapOn(bar()->getGoldButton());
    h->runFrames(2);
    EXPECT_EQ(SceneManage::shared()->getSceneMap(), map) << "no play";
    EXPECT_EQ(data->jinBiMoShi, 0);
    ASSERT_EQ(countOn<PopupToolsLayer>(map), 1);
    EXPECT_EQ(PopupToolsLayer::getCurrentPopup()->getMessage()->getString(),
              XmlDataMgr::getInstance()->getPropValue(2, XmlDataMgr::kTipsInfo));
}

// The free-coins video: refused, the no-video notice; watched, 20 coins
// and the notice showing them.
TEST_F(MapTopBarTest, theFreeCoinsVideoAnswersWithItsNoticeInTheNextFrame) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        SetUp();
        enterMap();
        UIGiftLayer::setAdRewards(1, true);  // left over from another notice
        tapOn(h->find("FreeCoins"));
        EXPECT_EQ(HostEvent::getEvent(), 500);
        HostEvent::onResult(500, watched);
        EXPECT_EQ(countOn<UIGiftLayer>(map), 0) << "the notice waits for the next frame";
        h->runFrames(1);
        ASSERT_EQ(countOn<UIGiftLayer>(map), 1);
        UIGiftLayer* gift = UIGiftLayer::getCurrent();
        EXPECT_EQ(gift->getLocalZOrder(), 10);
        EXPECT_EQ(gift->getGiftType(), watched ? GIFT_TYPE_AD_REWARD : GIFT_TYPE_NO_VIDEO);
        EXPECT_EQ(GameData::shared()->pJinbiNumber, watched ? 220 : 200);
        if (watched) {
            EXPECT_EQ(UIGiftLayer::getAdRewardCoins(), 20);
            EXPECT_FALSE(UIGiftLayer::getIsRewardLife());
        }
        h->runFrames(1);
        EXPECT_EQ(countOn<UIGiftLayer>(map), 1) << "one answer, one notice";
        TearDown();
    }
}

// Settings folds the three buttons out above it (voice, music, back at 60,
// 120, 180) and back; the switches flip, save and mark themselves; Back
// leaves for the cover.
TEST_F(MapTopBarTest, theSoundClusterFoldsOutAndItsSwitchesFlipAndSave) {
    enterMap();
    ui::Button* settings = bar()->getClusterButton(MapTopBar::kTagSettings);
    ui::Button* voice = bar()->getClusterButton(MapTopBar::kTagVoice);
    ui::Button* music = bar()->getClusterButton(MapTopBar::kTagMusic);
    ui::Button* back = bar()->getClusterButton(MapTopBar::kTagBack);
    const Vec2 s = settings->getPosition();
    for (ui::Button* b : {voice, music, back}) EXPECT_EQ(b->getPosition(), s) << "folded at first";

    tapOn(settings);
    h->runSeconds(0.25);
    EXPECT_TRUE(bar()->isSettingsOpen());
    EXPECT_EQ(voice->getPosition(), s + Vec2(0.f, 60.f));
    EXPECT_EQ(music->getPosition(), s + Vec2(0.f, 120.f));
    EXPECT_EQ(back->getPosition(), s + Vec2(0.f, 180.f));

    GameData* data = GameData::shared();
    tapOn(music);
    EXPECT_FALSE(data->musicSwitch);
    EXPECT_TRUE(bar()->getMusicOffMark()->isVisible());
    tapOn(voice);
    EXPECT_FALSE(data->voiceSwitch);
    EXPECT_TRUE(bar()->getVoiceOffMark()->isVisible());
    tapOn(voice);
    EXPECT_TRUE(data->voiceSwitch);
    EXPECT_FALSE(bar()->getVoiceOffMark()->isVisible());
    GameData::destroyInstance();
    data = GameData::shared();
    EXPECT_FALSE(data->musicSwitch) << "saved";
    EXPECT_TRUE(data->voiceSwitch);

    tapOn(settings);
    h->runSeconds(0.25);
    EXPECT_FALSE(bar()->isSettingsOpen());
    for (ui::Button* b : {voice, music, back}) EXPECT_EQ(b->getPosition(), s);

    tapOn(settings);
    h->runSeconds(0.25);
    tapOn(back);
    h->runFrames(2);
    EXPECT_EQ(SceneLoading::getTarget(), SCENE_TYPE_COVER);
}

// A map entered with a switch off shows its mark from the start.
TEST_F(MapTopBarTest, theSoundMarksFollowTheStoredSwitchesOnEntry) {
    GameData::shared()->musicSwitch = false;
    enterMap();
    EXPECT_TRUE(bar()->getMusicOffMark()->isVisible());
    EXPECT_FALSE(bar()->getVoiceOffMark()->isVisible());
}

// The shop buttons open what their factories make, over the map at z-order
// 10; the pet shop is made once with the map and kept. Unset, they do nothing.
TEST_F(MapTopBarTest, theShopButtonsOpenWhatTheirFactoriesMake) {
    enterMap();
    const int before = static_cast<int>(map->getChildren().size());
    tapOn(h->find("PropsShop"));
    tapOn(h->find("PetShop"));
    EXPECT_EQ(static_cast<int>(map->getChildren().size()), before);
    TearDown();

    SetUp();
    int propsMade = 0, petsMade = 0;
    MapTopBar::setPropsShopFactory([&propsMade] {
        ++propsMade;
        return Node::create();
    });
    MapTopBar::setPetShopFactory([&petsMade] {
        ++petsMade;
        return Node::create();
    });
    enterMap();
    EXPECT_EQ(petsMade, 1);
    Node* pets = bar()->getPetShop();
    tapOn(h->find("PetShop"));
    EXPECT_EQ(pets->getParent(), map);
    EXPECT_EQ(pets->getLocalZOrder(), 10);
    tapOn(h->find("PropsShop"));
    EXPECT_EQ(propsMade, 1);
    EXPECT_EQ(petsMade, 1);
}

// While the marker jumps to another level the menu takes no touch, so no
// dialog or video starts under the one the landing opens.
TEST_F(MapTopBarTest, theMenuIsOffWhileTheMarkerJumps) {
    GameData::shared()->pUnlockLevel = 3;
    enterMap();
    EXPECT_TRUE(bar()->getMenu()->isEnabled());
    h->tap(nodeOnScreen(2));
    ASSERT_EQ(map->getMarkerJumping(), 1);
    EXPECT_FALSE(bar()->getMenu()->isEnabled());
    HostEvent::send(0);
    tapOn(h->find("FreeCoins"));
    EXPECT_NE(HostEvent::getEvent(), 500);
    h->runSeconds(1.5);
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(bar()->getMenu()->isEnabled());
}

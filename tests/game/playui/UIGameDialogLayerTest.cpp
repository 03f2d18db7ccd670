// The pause dialog, the continue offers and the lose dialog over a real play
// scene: what each button and the Back key do to play and to the player
// record, the countdown, and that nothing beneath a dialog hears a touch or
// a key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/NullAudioEngine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/app/DialogList.h"
#include "game/app/MusicHelper.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/UIDialogLifeShop.h"
#include "game/shops/UIGiftLayer.h"
#include "tests/game/playui/GameDialogFixture.h"

using namespace quill;

namespace dialogtest {
namespace {

struct UIGameDialogLayerTest : GameDialogFixture {
    // The HUD's pause button, pressed as the player presses it.
    UIGameDialogLayer* tapPause(PhysicsScene* p) {
        h->tap(p->getUiGameLayer()->getPauseButton()->convertToWorldSpaceAR({0.f, 0.f}));
        h->runSeconds(0.6);
        return pauseOn(p);
    }
    // Shoots the last ball of a one-ball level, which empties the launcher
    // the way a level runs out of balls; then the offer as play opens it
    // (or the one play already opened for it).
    UIGameDialogLayer* runOutOfBalls(PhysicsScene* p) {
        pointAt({240.f, 600.f});
        settle(p);
        h->runSeconds(1.5);
        if (UIGameDialogLayer* offered = dialogOn(p)) return offered;
        p->setGameOver(true);
        return openOnPlay(p, UIGameDialogLayer::kShowContinueBalls);
    }
};

// The pause button pauses play under a dialog on the HUD at z-order 3. A tap
// on the board while it is up fires nothing; either of the dialog's two
// resume controls closes it in its exit time and play takes shots again.
TEST_F(UIGameDialogLayerTest, pauseHoldsPlayUntilItsResumeControls) {
    for (const char* control : {"ContinueBtn", "Close"}) {
        SCOPED_TRACE(control);
        PhysicsScene* p = startPlay();
        UIGameDialogLayer* d = tapPause(p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getDialogType(), UIGameDialogLayer::kShowPause);
        EXPECT_EQ(d->getLocalZOrder(), UiGameLayer::kPauseDialogZOrder);
        EXPECT_TRUE(p->isPaused());

        const int launches = p->getLaunchCount();
        pointAt({240.f, 600.f});
        h->runFrames(10);
        EXPECT_EQ(p->getLaunchCount(), launches);
        EXPECT_EQ(p->getFlyingBall(), nullptr);

        press(d, control);
        EXPECT_FALSE(p->isPaused());
        h->runSeconds(0.55);
        EXPECT_EQ(pauseOn(p), nullptr) << "gone after its 0.5 s exit";
        pointAt({240.f, 600.f});
        EXPECT_NE(p->getFlyingBall(), nullptr);
        scene = nullptr;
    }
}

// Back opens the pause dialog, never with the advertisement, and closes it
// again as its Close does; the key never reaches what is beneath, so no
// second pause opens behind the closing one. Opened by the button the
// advertisement comes now and then.
TEST_F(UIGameDialogLayerTest, backPausesWithoutTheAdvertAndClosesThePauseAgain) {
    PhysicsScene* p = startPlay();
    srand48(7);
    for (int i = 0; i < 30; ++i) {
        h->pressBack();
        h->runSeconds(0.6);
        UIGameDialogLayer* d = pauseOn(p);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_TRUE(p->isPaused());
        const int beneath = backsBeneath;
        h->pressBack();
        EXPECT_FALSE(p->isPaused()) << i;
        EXPECT_EQ(backsBeneath, beneath) << i;
        h->runSeconds(0.6);
        ASSERT_EQ(pauseOn(p), nullptr) << i;
        EXPECT_FALSE(UIGameDialogLayer::isBackPressed()) << "leaving clears it";
    }
    EXPECT_EQ(eventsSent(HostEvent::kPauseAdvert), 0);

    int adverts = 0;
    for (int i = 0; i < 30; ++i) {
        const int before = eventsSent(HostEvent::kPauseAdvert);
        UIGameDialogLayer* d = tapPause(p);
        ASSERT_NE(d, nullptr);
        adverts += eventsSent(HostEvent::kPauseAdvert) - before;
        press(d, "Close");
        h->runSeconds(0.6);
    }
    EXPECT_GT(adverts, 0);
    EXPECT_LT(adverts, 30);
}

// The crosses show exactly the switches that are off when the dialog opens,
// and each switch flips, saves and silences or restores the music.
TEST_F(UIGameDialogLayerTest, soundSwitchesShowTheirCrossesAndToggle) {
    PhysicsScene* p = startPlay();
    struct Case {
        bool music, voice;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.voice));
        GameData::shared()->musicSwitch = c.music;
        GameData::shared()->voiceSwitch = c.voice;
        UIGameDialogLayer* d = tapPause(p);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getMusicCloseImg()->isVisible(), !c.music);
        EXPECT_EQ(d->getVoiceCloseImg()->isVisible(), !c.voice);

        press(d, "MusicButton");
        press(d, "VoicePanel");
        EXPECT_EQ(GameData::shared()->musicSwitch, !c.music);
        EXPECT_EQ(GameData::shared()->voiceSwitch, !c.voice);
        EXPECT_EQ(d->getMusicCloseImg()->isVisible(), c.music);
        EXPECT_EQ(d->getVoiceCloseImg()->isVisible(), c.voice);
        EXPECT_EQ(SettingsStore::getInstance()->getBoolForKey("musicSwitch", c.music), !c.music) << "saved";
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.music ? 0.f : 1.f);
        press(d, "Close");
        h->runSeconds(0.6);
    }
}

// The video button asks the host; a watched video is worth 20 coins and a
// notice of them, a refused one the no-video notice. Exit reports the level
// as left and goes to the map.
TEST_F(UIGameDialogLayerTest, exitLeavesForTheMapAndTheVideoAsksTheHost) {
    PhysicsScene* p = startPlay();
    GameData::shared()->curLevelIndex = 0;
    UIGameDialogLayer* d = tapPause(p);
    ASSERT_NE(d, nullptr);
    const int coins = GameData::shared()->pJinbiNumber;
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        press(d, "Button_9");
        EXPECT_EQ(HostEvent::getEvent(), HostEvent::kPauseVideo);
        HostEvent::onResult(HostEvent::kPauseVideo, watched);
        EXPECT_EQ(UIGiftLayer::getCurrent(), nullptr) << "the notice waits for the next frame";
        h->runFrames(1);
        UIGiftLayer* notice = UIGiftLayer::getCurrent();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getParent(), d);
        EXPECT_EQ(notice->getGiftType(), watched ? GIFT_TYPE_AD_REWARD : GIFT_TYPE_NO_VIDEO);
        h->runSeconds(0.7);
        h->tap(ui::Helper::seekNodeByName(notice, "OKButton")->convertToWorldSpaceAR({0.f, 0.f}));
        h->runSeconds(0.6);
        EXPECT_EQ(UIGiftLayer::getCurrent(), nullptr);
    }
    EXPECT_EQ(GameData::shared()->pJinbiNumber, coins + 20);

    press(d, "ExitButton");
    EXPECT_EQ(hostCalls("onMissionFailed"), (std::vector<std::vector<std::string>>{{"1", "Exit"}}));
    EXPECT_EQ(SceneManage::shared()->getPhysicsScene(), nullptr) << "on the way to the map";
    h->pressBack();
    EXPECT_EQ(backsBeneath, 0);
}

// Continuing with exactly the price leaves 0 coins: the ball offer gives five
// balls and refills the empty launcher, the time offer resumes play with ten
// more seconds; both let play go on.
TEST_F(UIGameDialogLayerTest, continuingWithExactlyThePriceLeavesNoCoins) {
    {
        SCOPED_TRACE("five more balls");
        PhysicsScene* p = startPlay(0, 1);
        UIGameDialogLayer* d = runOutOfBalls(p);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(p->getLoadedBall(), nullptr);
        ASSERT_EQ(p->getReadyBall(), nullptr);
        GameData::shared()->pJinbiNumber = 200;
        const int balls = GameData::shared()->shengYuQiuShu;
        press(d, "ContinueButton");
        EXPECT_EQ(GameData::shared()->pJinbiNumber, 0);
        EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("pJinbiNumber", -1), 0);
        EXPECT_NE(p->getLoadedBall(), nullptr);
        EXPECT_NE(p->getReadyBall(), nullptr);
        EXPECT_EQ(GameData::shared()->shengYuQiuShu, balls + 5 - 2) << "two of them dealt";
        EXPECT_FALSE(p->isGameOver());
        h->runSeconds(0.55);
        EXPECT_EQ(dialogOn(p), nullptr);
        h->runSeconds(6);
        EXPECT_EQ(dialogOn(p), nullptr) << "the countdown stopped";
        scene = nullptr;
    }
    {
        SCOPED_TRACE("ten more seconds");
        PhysicsScene* p = startPlay(1);
        pointAt({240.f, 600.f});
        settle(p);
        p->gamePause();
        p->setGameOver(true);
        const int left = p->getRemainingTime();
        UIGameDialogLayer* d = openOnPlay(p, UIGameDialogLayer::kShowContinueTime);
        ASSERT_NE(d, nullptr);
        GameData::shared()->pJinbiNumber = 200;
        press(d, "ContinueButton");
        EXPECT_EQ(GameData::shared()->pJinbiNumber, 0);
        EXPECT_FALSE(p->isPaused());
        EXPECT_FALSE(p->isGameOver());
        h->runFrames(1);
        EXPECT_EQ(p->getRemainingTime(), left + 10);
        scene = nullptr;
    }
}

// Short of the price: the "NoCoin" toast, no coins taken, and the offer and
// its countdown go on.
TEST_F(UIGameDialogLayerTest, withoutThePriceTheOfferStaysAndSaysSo) {
    PhysicsScene* p = startPlay(0, 1);
    UIGameDialogLayer* d = runOutOfBalls(p);
    ASSERT_NE(d, nullptr);
    GameData::shared()->pJinbiNumber = 199;
    const int count = d->getCountdown();
    press(d, "ContinueButton");
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 199);
    PopupToolsLayer* toast = PopupToolsLayer::getCurrentPopup();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getKind(), PopupToolsLayer::kToast);
    EXPECT_EQ(toast->getMessage()->getString(),
              XmlDataMgr::getInstance()->getPropValue(4, XmlDataMgr::kBuyInfo));
    EXPECT_EQ(dialogOn(p), d);
    h->runSeconds(1.0);
    EXPECT_LT(d->getCountdown(), count);
}

// The offer counts 5 to 0, a second each, and turns into the lose dialog
// six seconds after it appeared; a press where its Continue was then finds
// no offer and costs nothing.
TEST_F(UIGameDialogLayerTest, theCountdownTurnsTheOfferIntoTheLoseDialog) {
    PhysicsScene* p = startPlay();
    p->setGameOver(true);
    UIGameDialogLayer::setShowType(UIGameDialogLayer::kShowContinueBalls);
    Ref<UIGameDialogLayer> d = UIGameDialogLayer::create();
    ASSERT_TRUE(d);
    p->addChild(d, UIGameDialogLayer::kDialogZOrder);
    Node* button = ui::Helper::seekNodeByName(d->getRoot(), "ContinueButton");
    ASSERT_NE(button, nullptr);

    const nlohmann::json listed = DialogList::collect(h->scene());
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back()["class"], "UIGameDialogLayer") << "the state dump sees the offer on top";
    EXPECT_EQ(listed.back()["showType"], UIGameDialogLayer::kShowContinueBalls);

    std::vector<std::string> shown;
    for (int second = 0; second < 6; ++second) {
        if (second) h->runSeconds(1.0);
        shown.push_back(d->getCountLabel()->getString());
        nlohmann::json state;
        d->writeDialogState(state);
        EXPECT_EQ(state["countdown"], 5 - second);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    h->runSeconds(0.95);
    EXPECT_EQ(dialogOn(p), d.get()) << "0 still shows for its second";
    const Vec2 where = button->convertToWorldSpaceAR({0.f, 0.f});
    h->runSeconds(0.1);

    UIGameDialogLayer* lose = dialogOn(p);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->getDialogType(), UIGameDialogLayer::kShowLose);
    EXPECT_EQ(lose->getLocalZOrder(), UIGameDialogLayer::kDialogZOrder);
    EXPECT_EQ(d->getParent(), nullptr);

    GameData::shared()->pJinbiNumber = 500;
    const int balls = GameData::shared()->shengYuQiuShu;
    h->tap(where);
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 500);
    EXPECT_EQ(GameData::shared()->shengYuQiuShu, balls);
}

// Giving the offer up, by its Close or by Back, saddens the bird and puts the
// lose dialog in its place at once; Back goes no further.
TEST_F(UIGameDialogLayerTest, givingUpTheOfferOpensTheLoseDialogAtOnce) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "Back" : "CloseButton");
        PhysicsScene* p = startPlay(1);
        p->gamePause();
        p->setGameOver(true);
        UIGameDialogLayer* d = openOnPlay(p, UIGameDialogLayer::kShowContinueTime);
        ASSERT_NE(d, nullptr);
        if (back)
            h->pressBack();
        else
            press(d, "CloseButton");
        UIGameDialogLayer* lose = dialogOn(p);
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->getDialogType(), UIGameDialogLayer::kShowLose);
        EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_DIE);
        EXPECT_EQ(backsBeneath, 0);
        scene = nullptr;
    }
}

// The lose dialog plays its tune once, reports the failure, and a moment
// later shows the broken heart and the chosen bird's sad animation.
TEST_F(UIGameDialogLayerTest, theLoseDialogMournsWithTheChosenBird) {
    PhysicsScene* p = startPlay();
    GameData::shared()->pChoosePet = 2;
    GameData::shared()->curLevelIndex = 4;
    UIGameDialogLayer::setShowType(UIGameDialogLayer::kShowLose);
    Ref<UIGameDialogLayer> d = UIGameDialogLayer::create();
    ASSERT_TRUE(d);
    p->addChild(d, UIGameDialogLayer::kDialogZOrder);
    EXPECT_EQ(audio->getCurrentMusic(), "sound/fail.mp3");
    EXPECT_FALSE(audio->isMusicLooping());
    EXPECT_EQ(hostCalls("onMissionFailed"), (std::vector<std::vector<std::string>>{{"5", "Failed"}}));
    EXPECT_TRUE(d->getHeartNode()->getChildren().empty());
    h->runSeconds(0.1);
    ASSERT_EQ(d->getHeartNode()->getChildren().size(), 1u);
    ASSERT_EQ(d->getBirdNode()->getChildren().size(), 1u);
    auto* bird = dynamic_cast<SkeletonAnimation*>(d->getBirdNode()->getChildren()[0].get());
    ASSERT_NE(bird, nullptr);
    ASSERT_NE(bird->getCurrent(0), nullptr);
}

// Again costs 5 lives and replays the level; from 30 lives or more it starts
// the refill clock, below that it leaves it alone; below 5 lives nothing is
// spent, play stays and the life shop opens.
TEST_F(UIGameDialogLayerTest, againSpendsFiveLivesAndStartsTheRefillClockOnlyFromFull) {
    struct Case {
        int lives;
        bool replays;
        bool clockStarts;
    };
    for (Case c : {Case{30, true, true}, Case{41, true, true}, Case{29, true, false}, Case{5, true, false},
                   Case{4, false, false}}) {
        SCOPED_TRACE(c.lives);
        host->calls.clear();
        PhysicsScene* p = startPlay();
        GameData* g = GameData::shared();
        g->pLifeNumber = c.lives;
        g->pRestoreLifeStartTime = 12345;
        UIGameDialogLayer* d = openOnPlay(p, UIGameDialogLayer::kShowLose);
        ASSERT_NE(d, nullptr);
        press(d, "AgainButton");
        press(d, "AgainButton");  // a second tap during the fade pays nothing more
        EXPECT_EQ(g->pLifeNumber, c.replays ? c.lives - 5 : c.lives);
        EXPECT_EQ(g->pRestoreLifeStartTime, c.clockStarts ? Tools::getNowTimeSec() : 12345);
        EXPECT_EQ(SceneManage::shared()->getPhysicsScene() != p, c.replays);
        EXPECT_EQ(hostCalls("onMissionBegin").size(), c.replays ? 1u : 0u);
        int shops = 0;
        for (const auto& child : d->getChildren())
            shops += dynamic_cast<UIDialogLifeShop*>(child.get()) ? 1 : 0;
        EXPECT_EQ(shops, c.replays ? 0 : 1) << "too few lives open the life shop over the dialog";
        scene = nullptr;
        h->runSeconds(1.0);
    }
}

// The lose dialog's Close and Back both go to the map, and Back stops there.
TEST_F(UIGameDialogLayerTest, loseCloseAndBackGoToTheMap) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "Back" : "CloseButton");
        PhysicsScene* p = startPlay();
        UIGameDialogLayer* d = openOnPlay(p, UIGameDialogLayer::kShowLose);
        ASSERT_NE(d, nullptr);
        if (back)
            h->pressBack();
        else
            press(d, "CloseButton");
        EXPECT_EQ(SceneManage::shared()->getPhysicsScene(), nullptr);
        EXPECT_EQ(backsBeneath, 0);
        scene = nullptr;
        h->runSeconds(1.0);
    }
}

}  // namespace
}  // namespace dialogtest

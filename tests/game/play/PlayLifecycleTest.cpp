// The play layer around the board: the HUD it builds for each stage kind,
// pause and the clocks, and the tutorial's stage guide card.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/text/Label.h"
#include "game/data/XmlDataMgr.h"
#include "game/playui/UIGuideLayer.h"
#include "tests/game/play/ShootFixture.h"

using namespace playtest;

namespace {
// Play scenes built from small level texts run frame by frame here, and the tests read back the
// HUD, the clock and the tutorial's overlays. The `tutorial` member must be set before play(),
// which copies it over pGuide in GameData. start() then runs frames until the board leaves its
// entry scroll. Loops over several stages drop the scene between passes, so each pass builds a new
// one. A card still sliding out remains a child of the scene, so guideCards() counts it until it
// is removed.
struct PlayLifecycleTest : ShootFixture {
    int guideCards(PhysicsScene* p) const {
        int n = 0;
        for (quill::Node* c : p->getChildren())
            if (dynamic_cast<UIGuideLayer*>(c)) ++n;
        return n;
    }
};
}  // namespace

TEST_F(PlayLifecycleTest, theHudShowsTheCountersAndPropsOfTheStageKind) {
    // An extraProp of 0 stands for an empty fifth slot: the stage then has four prop buttons
    // instead of five.
    struct Case {
        int kind;
        bool counters;
        bool elf;
        bool bird;
        int extraProp;  // slot 4
    } cases[] = {{0, true, true, false, PROPS_BUSHU5},
                 {1, false, false, false, PROPS_SHIJIAN10},
                 {2, false, false, false, 0},
                 {3, true, false, true, PROPS_BUSHU5},
                 {4, false, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PhysicsScene* p = startLevel(levelJson(c.kind, {{1, 0, 0, 0}, {4, 0, 0, 3}}));
        UiGameLayer* ui = p->getUiGameLayer();
        ASSERT_TRUE(ui);
        EXPECT_EQ(ui->getParent(), p);
        EXPECT_EQ(ui->getLocalZOrder(), 10);
        EXPECT_EQ(ui->getSeparator()->isVisible(), c.counters);
        EXPECT_EQ(ui->getCollectedLabel()->isVisible(), c.counters);
        EXPECT_EQ(ui->getTotalLabel()->isVisible(), c.counters);
        EXPECT_EQ(ui->getElfFigure()->isVisible(), c.elf);
        EXPECT_EQ(ui->getBirdFigure()->isVisible(), c.bird);
        EXPECT_EQ(ui->getSlotProp(4), c.extraProp);
        int buttons = 0;
        for (int s = 0; s < UiGameLayer::kSlotCount; ++s)
            if (ui->getPropButton(s)) ++buttons;
        EXPECT_EQ(buttons, c.extraProp ? 5 : 4);
        // Exact float equality holds because both sides come from the same whole star score.
        EXPECT_EQ(ui->getStarThreshold(3), static_cast<float>(p->getStarScore(3)));
        EXPECT_EQ(ui->getTimeBoard()->isVisible(), c.kind == 1 || c.kind == 4);
        scene = nullptr;
    }
}

TEST_F(PlayLifecycleTest, theTimeLimitStandsStillWhilePlayIsPaused) {
    for (int kind : {1, 4}) {
        SCOPED_TRACE(kind);
        PhysicsScene* p = startLevel(levelWithLauncher(kind, {{2, 0, 0, 0}, {2, 0, 0, 11}}, {1, 1, 1}, 30));
        EXPECT_EQ(p->getRemainingTime(), 60);  // the clock starts with the first shot
        // Three seconds without a shot leave the full 60 on the clock.
        h->runFrames(180);
        EXPECT_EQ(p->getRemainingTime(), 60);
        pointAt({240.f, 600.f});
        settle(p);
        h->runFrames(120 - 20);
        // How many frames settle() takes is not fixed here, so the value is read once and later
        // checks are relative to it.
        int running = p->getRemainingTime();
        EXPECT_LT(running, 60);

        p->getUiGameLayer()->menuPauseCallback(nullptr);  // the HUD's pause button
        EXPECT_TRUE(p->isPaused());
        EXPECT_FALSE(p->getUiGameLayer()->isBackKeyAllowed());
        // At 60 frames a second this is 10 s, the length the paused total must report after
        // resuming.
        h->runFrames(60 * 10);
        EXPECT_EQ(p->getRemainingTime(), running);
        p->gameResume();
        EXPECT_EQ(p->getPausedTotal(), 10);
        // One second of play after the pause: 11 s have passed since the reading and 10 are given
        // back, so the clock drops by exactly 1.
        h->runFrames(60);
        EXPECT_EQ(p->getRemainingTime(), running - 1);
        EXPECT_EQ(p->getUiGameLayer()->getTimeLabel()->getString(), std::to_string(running - 1));
        scene = nullptr;
    }
}

TEST_F(PlayLifecycleTest, theStageGuideCardShowsOncePerPlayAndClosingItResumes) {
    tutorial = true;
    // With the rage tip's switch off, the stage card is the only overlay that could pause play.
    // Level index 4 is also past the levels that teach aiming, swapping and the bomb.
    GameData::shared()->pGuideBaoQi = false;
    PhysicsScene* p = play(levelJson(3, {{1, 0, 0, 0}, {8, 0, 0, 3}}), 4);
    start(p);
    h->runFrames(1);
    ASSERT_EQ(guideCards(p), 1);
    UIGuideLayer* card = UIGuideLayer::getCurrent();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getGuideIndex(), GUIDE_TYPE_RESCUE);
    EXPECT_TRUE(p->isPaused());
    EXPECT_TRUE(GameData::shared()->guideShown);

    h->tap({240.f, 400.f});
    h->runFrames(120);
    EXPECT_FALSE(p->isPaused());
    EXPECT_EQ(guideCards(p), 0);
    // Two more seconds of running play would bring a second card if guideShown did not hold it
    // back.
    h->runFrames(120);
    EXPECT_EQ(guideCards(p), 0);
}

// One overlay at a time: the first level's aim tip waits until the card that
// came before it has left, and play stays paused until then.
TEST_F(PlayLifecycleTest, theNextTipWaitsUntilTheCardHasLeft) {
    tutorial = true;
    XmlDataMgr::getInstance()->initXmlData();
    PhysicsScene* p = play(levelJson(0, {{1, 0, 0, 0}, {2, 0, 0, 3}}), 0);
    start(p);
    waitArrived(p);
    h->runFrames(30);
    ASSERT_EQ(guideCards(p), 1);
    h->tap({240.f, 400.f});
    // 25 frames are about 0.42 s, so the card is still a child and must keep both the pause and
    // the tip's turn.
    h->runFrames(25);  // most of the 0.5 s exit
    EXPECT_EQ(guideCards(p), 1);
    EXPECT_TRUE(p->isPaused());
    EXPECT_EQ(p->getGuideTip(), nullptr);
    h->runFrames(40);
    EXPECT_EQ(guideCards(p), 0);
    EXPECT_FALSE(p->isPaused());
    EXPECT_TRUE(p->getGuideTip());
}

TEST_F(PlayLifecycleTest, noTutorialWithTheSwitchOffOrInTheGoldMode) {
    // Each pass has a single reason for silence: first the switch is off, then the switch is on
    // but the gold mode rules it out.
    for (bool gold : {false, true}) {
        SCOPED_TRACE(gold);
        tutorial = gold;  // in the gold mode even a switched-on tutorial stays away
        GameData* g = GameData::shared();
        g->jinBiMoShi = gold ? 1 : 0;
        // The gold mode's file name points at the same level file that play() writes for index 0.
        std::snprintf(g->jinBiMoShiLevelFile, sizeof g->jinBiMoShiLevelFile, "chapterjson/level1.json");
        PhysicsScene* p = play(levelJson(0, {{1, 0, 0, 0}, {2, 0, 0, 3}}), 0);
        start(p);
        h->runFrames(60);
        EXPECT_EQ(guideCards(p), 0);
        EXPECT_EQ(p->getGuideTip(), nullptr);
        EXPECT_FALSE(p->isPaused());
        scene = nullptr;
    }
}

TEST_F(PlayLifecycleTest, theFirstLevelShowsTheAimTipUntilAnAimIsValid) {
    tutorial = true;
    XmlDataMgr::getInstance()->initXmlData();
    GameData::shared()->guideShown = true;  // past the card, as after closing it
    PhysicsScene* p = play(levelJson(0, {{1, 0, 0, 0}, {2, 0, 0, 3}}), 0);
    // Set again after the scene is built, so the flag is true when start() begins running frames,
    // whatever building did to it.
    GameData::shared()->guideShown = true;
    start(p);
    waitArrived(p);
    h->runFrames(30);
    ASSERT_TRUE(p->getGuideTip());
    // The hole spans x 180 to 300 and y 85 to 260, so the touch below at (240, 250) falls just
    // inside its top edge.
    EXPECT_EQ(p->getGuideTip()->getClearRect(), (quill::Rect{180.f, 85.f, 120.f, 175.f}));
    // Its two lines come from the tutorial table, where the aim texts live.
    std::vector<std::string> lines;
    for (const auto& child : p->getGuideTip()->getChildren())
        if (auto* label = dynamic_cast<quill::Label*>(child.get())) lines.push_back(label->getString());
    // The comparison is ordered: row 5 must be the first label among the children and row 6 the
    // second.
    EXPECT_EQ(lines,
              (std::vector<std::string>{XmlDataMgr::getInstance()->getPropValue(5, XmlDataMgr::kGuideInfo),
                                        XmlDataMgr::getInstance()->getPropValue(6, XmlDataMgr::kGuideInfo)}));
    ASSERT_EQ(lines.size(), 2u);
    // Without this, two empty texts from a table that failed to load would still compare equal.
    EXPECT_FALSE(lines[0].empty());
    // Inside the clear rectangle the touch reaches the slingshot.
    h->touchDown({240.f, 250.f});
    h->runFrames(1);
    EXPECT_EQ(p->getGuideTip(), nullptr);
    // A valid aim also clears the aim switch, so the tip is done with and not merely hidden.
    EXPECT_FALSE(GameData::shared()->pGuideMiaoZhun);
    h->touchUp({240.f, 250.f});
}

TEST_F(PlayLifecycleTest, theStateDumpDescribesPlay) {
    PhysicsScene* p = startLevel(levelJson(0, {{1, 0, 0, 0}}));
    nlohmann::json out;
    scene->writeState(out);
    EXPECT_EQ(out["scene"], "play");
    // Only the presence of these keys is checked; the value of "paused" is tested separately
    // below.
    for (const char* key :
         {"score", "rageLevel", "pointsPerBall", "comboPending", "coinsCollected", "lineMove", "gameOver",
          "paused", "loaded", "ready", "shotInFlight", "board", "falling"})
        EXPECT_TRUE(out["play"].contains(key)) << key;
    p->gamePause();
    // A fresh object ensures that "paused" comes from the second dump and not from the first.
    out = nlohmann::json();
    scene->writeState(out);
    EXPECT_EQ(out["play"]["paused"], true);
}

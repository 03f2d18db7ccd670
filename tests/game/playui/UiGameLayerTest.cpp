// The play HUD: what each stage kind builds, the score and its stars, the
// prop badges, the buttons and the Back key, and the HUD drawn at two
// screen heights.
//
// The fixture: the engine headless at a chosen screen height (the visible height grows past 800 on tall
// phones), the game's atlases from the build's assets, a fresh player record, and a HUD whose two outward
// calls are counted instead of reaching play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/BitmapFont.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/play/PhysicsScene.h"
#include "game/playui/UIGameDialogLayer.h"
#include "game/playui/UiGameLayer.h"
#include "game/shops/DaoJuPopLayer.h"
#include "tests/support/HeadlessHarness.h"

namespace hudtest {

// Counts what the buttons and the Back key ask for.
class CountingHud : public UiGameLayer {
public:
    static quill::Ref<CountingHud> create() {
        quill::Ref<CountingHud> hud = quill::makeRef<CountingHud>();
        return hud->init() ? hud : nullptr;
    }
    void menuPauseCallback(quill::Node* sender) override {
        ++pauses;
        UiGameLayer::menuPauseCallback(sender);
    }
    void menuSkillCallback(quill::Node* sender) override {
        skills.push_back(sender ? sender->getTag() : -1);
        UiGameLayer::menuSkillCallback(sender);
    }
    int pauses = 0;
    std::vector<int> skills;
};

// The pause dialog a press opened takes the whole screen; the tests of the
// HUD's own buttons take it away again.
void dismissPause(UiGameLayer* hud) {
    for (const auto& child : std::vector<quill::Ref<quill::Node>>(hud->getChildren()))
        if (dynamic_cast<UIGameDialogLayer*>(child.get())) child->removeFromParent();
}

class UiGameLayerFixture : public ::testing::Test {
protected:
    static constexpr float W = 480.f;
    float H = 800.f;

    std::unique_ptr<quill::HeadlessHarness> h;
    quill::OffscreenRenderer* target = nullptr;  // set when drawing
    quill::Ref<quill::Scene> scene;
    std::vector<std::string> logLines;

    void SetUp() override { boot(800.f, false); }

    void boot(float height, bool draw) {
        scene = nullptr;
        h.reset();
        GameData::destroyInstance();
        H = height;
        quill::HeadlessHarness::Options o;
        o.pixels = {W, H};
        target = nullptr;
        if (draw) {
            auto r = std::make_unique<quill::OffscreenRenderer>(o.pixels);
            target = r.get();
            o.renderer = std::move(r);
        }
        h = std::make_unique<quill::HeadlessHarness>(std::move(o));
        if (savedPaths.empty()) savedPaths = quill::FileUtils::getInstance()->getSearchPaths();
        quill::FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
        SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
        scene = quill::Scene::create();
        h->runScene(scene);
    }

    void TearDown() override {
        quill::setLogSink({});
        scene = nullptr;
        h.reset();
        quill::SpriteFrameCache::getInstance()->removeSpriteFrames();
        quill::BitmapFont::purgeCache();
        quill::TextureCache::getInstance()->removeAllTextures();
        quill::FileUtils::getInstance()->setSearchPaths(savedPaths);
        GameData::destroyInstance();
    }

    // A HUD for a stage kind, on the running scene, entered.
    quill::Ref<CountingHud> makeHud(int kind) {
        GameData::shared()->gameType = kind;
        quill::Ref<CountingHud> hud = CountingHud::create();
        if (hud) {
            scene->addChild(hud, 10);
            h->runFrames(1);
        }
        return hud;
    }

    void captureLog() {
        logLines.clear();
        quill::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    int logLinesContaining(const std::string& part) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }

    // A node's content box in world space.
    static quill::Rect worldBox(const quill::Node* n) {
        quill::Size s = n->getContentSize();
        quill::Vec2 a = n->convertToWorldSpace({0.f, 0.f});
        quill::Vec2 b = n->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static quill::Vec2 centreOf(const quill::Node* n) { return n->convertToWorldSpaceAR({0.f, 0.f}); }
    // Shown on screen: it and every ancestor visible.
    static bool shown(const quill::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }

private:
    std::vector<std::string> savedPaths;
};

}  // namespace hudtest

#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "game/playui/TransparentLayer.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using hudtest::CountingHud;
using hudtest::UiGameLayerFixture;

namespace {

int menuItemCount(const UiGameLayer& hud) {
    return static_cast<int>(hud.getMenu()->getChildrenCount());
}

}  // namespace

// Which slots and which counter each stage kind gets: slot 4 follows what
// runs out (balls on 0 and 3, time on 1), the counter the kind's goal.
TEST_F(UiGameLayerFixture, eachStageKindBuildsItsSlotsAndCounter) {
    struct Case {
        int kind;
        int extraProp;  // slot 4
        bool counter, elf, bird;
    };
    const Case cases[] = {
        {0, PROPS_BUSHU5, true, true, false}, {1, PROPS_SHIJIAN10, false, false, false},
        {2, 0, false, false, false},          {3, PROPS_BUSHU5, true, false, true},
        {4, 0, false, false, false},          {9, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Ref<CountingHud> hud = makeHud(c.kind);
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->getSlotProp(0), PROPS_ZHADAN);
        EXPECT_EQ(hud->getSlotProp(1), PROPS_ZHUNXIN);
        EXPECT_EQ(hud->getSlotProp(2), PROPS_QICAI);
        EXPECT_EQ(hud->getSlotProp(3), PROPS_CHUANCHI);
        EXPECT_EQ(hud->getSlotProp(4), c.extraProp);
        EXPECT_EQ(hud->getPropButton(4) != nullptr, c.extraProp != 0);
        EXPECT_EQ(hud->getPropBubble(4) != nullptr, c.extraProp != 0);
        // The pause button and one per built slot.
        EXPECT_EQ(menuItemCount(*hud), 1 + (c.extraProp ? 5 : 4));
        EXPECT_EQ(hud->getSeparator()->isVisible(), c.counter);
        EXPECT_EQ(hud->getCollectedLabel()->isVisible(), c.counter);
        EXPECT_EQ(hud->getTotalLabel()->isVisible(), c.counter);
        ASSERT_TRUE(hud->getElfFigure() && hud->getBirdFigure());
        EXPECT_EQ(hud->getElfFigure()->isVisible(), c.elf);
        EXPECT_EQ(hud->getBirdFigure()->isVisible(), c.bird);
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(hud->getPropButton(slot)->getTag(), slot);
        hud->removeFromParent();
    }
}

TEST_F(UiGameLayerFixture, buttonPicturesFollowTheProp) {
    const std::pair<int, const char*> table[] = {
        {PROPS_QICAI, "img/ui/skill4.png"},     {PROPS_ZHUNXIN, "img/ui/skill2.png"},
        {PROPS_ZHADAN, "img/ui/skill3.png"},    {PROPS_CHUANCHI, "img/ui/skill1.png"},
        {PROPS_TONGSE, "img/ui/skill6.png"},    {PROPS_BUSHU5, "img/ui/skill7.png"},
        {PROPS_SHIJIAN10, "img/ui/skill8.png"}, {0, "img/ui/skill5.png"},
        {PROPS_JINBI, "img/ui/skill5.png"},
    };
    for (auto [prop, frame] : table)
        EXPECT_EQ(UiGameLayer::getPropsImage(static_cast<PROPS_TYPE>(prop)), frame) << prop;
}

// The kind is read from the record, not from the argument, and a later call
// after a kind change switches the counter over.
TEST_F(UiGameLayerFixture, setGameTypeReadsTheKindFromThePlayerRecord) {
    Ref<CountingHud> hud = makeHud(2);
    ASSERT_TRUE(hud);
    GameData::shared()->gameType = 3;
    hud->setGameType(0);
    EXPECT_TRUE(hud->getSeparator()->isVisible());
    EXPECT_TRUE(hud->getBirdFigure()->isVisible());
    EXPECT_FALSE(hud->getElfFigure()->isVisible());

    hud->setButterfly(2, 5);
    EXPECT_EQ(hud->getCollectedLabel()->getString(), "2");
    EXPECT_EQ(hud->getTotalLabel()->getString(), "5");
    hud->setButterfly(4);
    hud->setAllButterflyl(7);
    EXPECT_EQ(hud->getCollectedLabel()->getString(), "4");
    EXPECT_EQ(hud->getTotalLabel()->getString(), "7");
}

// Play passes 25 %, 60 % and 100 % of the target: the bar fills to the
// third, each star shows from its threshold on (exactly at it included),
// the record holds the highest star reached, and stars stay once earned.
TEST_F(UiGameLayerFixture, scoreFillsTheBarAndEarnsStarsInOrder) {
    Ref<CountingHud> hud = makeHud(0);
    ASSERT_TRUE(hud);
    hud->setStarScore(2500, 6000, 10000);
    EXPECT_EQ(hud->getScoreLabel()->getString(), "0");
    EXPECT_EQ(GameData::shared()->winStars, 0);

    struct Step {
        int score;
        float percent;
        int stars;
    };
    const Step steps[] = {
        {2499, 24.99f, 0}, {2500, 25.f, 1},   {5999, 59.99f, 1}, {6000, 60.f, 2},
        {9999, 99.99f, 2}, {10000, 100.f, 3}, {15000, 100.f, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        hud->setFenshu(s.score);
        EXPECT_EQ(hud->getScoreLabel()->getString(), std::to_string(s.score));
        EXPECT_NEAR(hud->getProgressBar()->getPercentage(), s.percent, 0.001f);
        EXPECT_EQ(GameData::shared()->winStars, s.stars);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(hud->getEarnedStar(k)->isVisible(), k < s.stars) << k;
    }

    // A score too long for the room before the bar is narrowed to fit it.
    hud->setFenshu(1234567);
    EXPECT_LE(worldBox(hud->getScoreLabel()).getMaxX(), worldBox(hud->getBarFrame()).getMinX());
    hud->setFenshu(12345);
    EXPECT_FLOAT_EQ(hud->getScoreLabel()->getScale(), 1.f);

    // Not taken back within the level.
    hud->setFenshu(100);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(hud->getEarnedStar(k)->isVisible());
    EXPECT_EQ(GameData::shared()->winStars, 3);
    EXPECT_NEAR(hud->getProgressBar()->getPercentage(), 1.f, 0.001f);
}

// A jump past several thresholds in one score still ends on the highest.
TEST_F(UiGameLayerFixture, aScoreThatJumpsPastTwoThresholdsRecordsTheHigherStar) {
    Ref<CountingHud> hud = makeHud(1);
    ASSERT_TRUE(hud);
    hud->setStarScore(250, 600, 1000);
    hud->setFenshu(700);
    EXPECT_EQ(GameData::shared()->winStars, 2);
    EXPECT_TRUE(hud->getEarnedStar(0)->isVisible());
    EXPECT_TRUE(hud->getEarnedStar(1)->isVisible());
    EXPECT_FALSE(hud->getEarnedStar(2)->isVisible());
}

// Markers sit along the bar at threshold / third of its width, just below
// its centre line; the third at the right end. A target of 0 cannot scale
// the bar and is refused without moving anything.
TEST_F(UiGameLayerFixture, starMarkersSitAtTheirShareOfTheBar) {
    quill::test::ExpectLog expect("three-star score 0 is not positive");
    Ref<CountingHud> hud = makeHud(0);
    ASSERT_TRUE(hud);
    hud->setStarScore(250, 600, 1000);
    Rect bar = worldBox(hud->getProgressBar());
    const float shares[] = {0.25f, 0.6f, 1.f};
    for (int k = 0; k < 3; ++k) {
        Vec2 p = centreOf(hud->getStarMarker(k));
        EXPECT_NEAR(p.x, bar.getMinX() + shares[k] * bar.size.width, 0.01f) << k;
        EXPECT_NEAR(p.y, bar.getMidY() - bar.size.height / 2 - 5.f, 0.01f) << k;
    }

    captureLog();
    Vec2 before = hud->getStarMarker(0)->getPosition();
    hud->setStarScore(0, 0, 0);
    EXPECT_EQ(logLinesContaining("UiGameLayer"), 1);
    EXPECT_EQ(hud->getStarMarker(0)->getPosition(), before);
    EXPECT_FLOAT_EQ(hud->getStarThreshold(3), 1000.f);
    hud->setFenshu(500);
    EXPECT_NEAR(hud->getProgressBar()->getPercentage(), 50.f, 0.001f);
}

// Plus sign with none left, the count otherwise, "max" on the aim slot
// whatever its count; and a count changed elsewhere shows on the next frame.
TEST_F(UiGameLayerFixture, badgesShowCountPlusOrMax) {
    GameData* g = GameData::shared();
    g->pPropsNum_ZhaDan = 0;
    g->pPropsNum_ZhunXin = 0;
    g->pPropsNum_QiCai = 12;
    g->pPropsNum_ChuanChi = -3;  // the counter has no lower bound
    g->pPropsNum_BuShu5 = 1;
    Ref<CountingHud> hud = makeHud(0);
    ASSERT_TRUE(hud);

    struct Expect {
        int slot;
        bool plus;
        const char* count;  // null: hidden
    };
    const Expect expects[] = {{0, true, nullptr}, {2, false, "12"}, {3, true, nullptr}, {4, false, "1"}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.slot);
        EXPECT_EQ(hud->getPlusSign(e.slot)->isVisible(), e.plus);
        EXPECT_EQ(hud->getCountLabel(e.slot)->isVisible(), e.count != nullptr);
        if (e.count) {
            EXPECT_EQ(hud->getCountLabel(e.slot)->getString(), e.count);
        }
    }
    ASSERT_TRUE(hud->getMaxMark());
    EXPECT_TRUE(shown(hud->getMaxMark()));
    EXPECT_FALSE(hud->getCountLabel(UiGameLayer::kAimSlot)->isVisible());
    EXPECT_FALSE(hud->getPlusSign(UiGameLayer::kAimSlot)->isVisible());
    EXPECT_FALSE(hud->getPropButton(UiGameLayer::kAimSlot)->isEnabled());

    g->pPropsNum_ZhaDan = 2;
    g->pPropsNum_QiCai = 0;
    g->pPropsNum_ZhunXin = 9;
    h->runFrames(1);
    EXPECT_FALSE(hud->getPlusSign(0)->isVisible());
    EXPECT_EQ(hud->getCountLabel(0)->getString(), "2");
    EXPECT_TRUE(hud->getPlusSign(2)->isVisible());
    EXPECT_FALSE(hud->getCountLabel(2)->isVisible());
    EXPECT_FALSE(hud->getCountLabel(UiGameLayer::kAimSlot)->isVisible());
    EXPECT_TRUE(hud->getMaxMark()->isVisible());
}

TEST_F(UiGameLayerFixture, propCountsComeFromThePlayerRecord) {
    GameData* g = GameData::shared();
    g->pPropsNum_QiCai = 1;
    g->pPropsNum_ZhunXin = 2;
    g->pPropsNum_ZhaDan = 3;
    g->pPropsNum_ChuanChi = 4;
    g->pPropsNum_TongSe = 5;
    g->pPropsNum_BuShu5 = 6;
    g->pPropsNum_ShiJian10 = 7;
    g->pJinbiNumber = 500;  // coins are not a prop here
    Ref<CountingHud> hud = makeHud(0);
    ASSERT_TRUE(hud);
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(hud->getPropsNum(static_cast<PROPS_TYPE>(p)), p);
    for (int p : {0, 8, 9, -1}) EXPECT_EQ(hud->getPropsNum(static_cast<PROPS_TYPE>(p)), 0) << p;
}

// Taps reach the pause and prop entry points with the slot as tag; the aim
// button is dead; a disabled menu passes nothing on.
TEST_F(UiGameLayerFixture, buttonsReachTheirEntryPointsUntilTheMenuIsDisabled) {
    Ref<CountingHud> hud = makeHud(1);
    ASSERT_TRUE(hud);
    auto tapOn = [&](Node* n) { h->tap(centreOf(n)); };

    tapOn(hud->getPauseButton());
    dismissPause(hud);
    for (int slot = 0; slot < 5; ++slot) tapOn(hud->getPropButton(slot));
    EXPECT_EQ(hud->pauses, 1);
    EXPECT_EQ(hud->skills, (std::vector<int>{0, 2, 3, 4}));

    hud->setMenuEnabled(false);
    EXPECT_FALSE(hud->getMenu()->isEnabled());
    tapOn(hud->getPauseButton());
    for (int slot = 0; slot < 5; ++slot) tapOn(hud->getPropButton(slot));
    EXPECT_EQ(hud->pauses, 1);
    EXPECT_EQ(hud->skills.size(), 4u);

    hud->setMenuEnabled(true);
    tapOn(hud->getPropButton(0));
    EXPECT_EQ(hud->skills.size(), 5u);
}

// Presses cost nothing while play cannot take a prop yet; a sender that is
// no prop slot is logged and ignored.
TEST_F(UiGameLayerFixture, propPressesSpendNothingAndStrangeSendersAreIgnored) {
    quill::test::ExpectLog expect("prop button with unknown slot");
    GameData::shared()->pPropsNum_ZhaDan = 2;
    GameData::shared()->pPropsNum_QiCai = 0;
    Ref<CountingHud> hud = makeHud(0);
    ASSERT_TRUE(hud);
    h->tap(centreOf(hud->getPropButton(0)));
    h->tap(centreOf(hud->getPropButton(2)));
    EXPECT_EQ(GameData::shared()->pPropsNum_ZhaDan, 2);
    EXPECT_EQ(GameData::shared()->pPropsNum_QiCai, 0);

    captureLog();
    Ref<Node> stranger = Node::create();
    for (int tag : {-1, 9, 4}) {  // slot 4 exists on kind 0: only the first two are bad
        stranger->setTag(tag);
        hud->UiGameLayer::menuSkillCallback(stranger);
    }
    hud->UiGameLayer::menuSkillCallback(nullptr);
    EXPECT_EQ(logLinesContaining("UiGameLayer"), 3);
}

// Back opens pause only while the menu works and no tutorial spotlight is up.
TEST_F(UiGameLayerFixture, backOpensPauseOnlyWhenNothingElseHasTheScreen) {
    Ref<CountingHud> hud = makeHud(0);
    ASSERT_TRUE(hud);
    h->pressBack();
    EXPECT_EQ(hud->pauses, 1);
    dismissPause(hud);
    h->pressKey(KeyCode::Menu);
    EXPECT_EQ(hud->pauses, 1) << "other keys do nothing";

    hud->setMenuEnabled(false);
    h->pressBack();
    EXPECT_EQ(hud->pauses, 1) << "play has ended";
    hud->setMenuEnabled(true);

    // Play puts its spotlights beside the HUD in the play layer.
    Ref<Layer> play = Layer::create();
    scene->addChild(play, 0);
    Ref<TransparentLayer> spot = TransparentLayer::create(Rect{5, 5, 80, 80});
    ASSERT_TRUE(spot);
    play->addChild(spot, 10);
    h->runFrames(1);
    h->pressBack();
    EXPECT_EQ(hud->pauses, 1) << "a spotlight is shown";

    spot->setVisible(false);
    h->pressBack();
    EXPECT_EQ(hud->pauses, 2) << "a hidden spotlight does not count";
    dismissPause(hud);
    spot->removeFromParent();
    h->pressBack();
    EXPECT_EQ(hud->pauses, 3);
}

// Remaining balls and the time board: values, visibility, and the board's
// slide in from beyond the right edge.
TEST_F(UiGameLayerFixture, remainingBallsAndTheTimeBoard) {
    Ref<CountingHud> hud = makeHud(1);
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->getShengYuQiuShuLabel()->isVisible());
    EXPECT_FALSE(hud->getTimeBoard()->isVisible());
    hud->setShengYuQiuShuValue(26);
    hud->setShengYuQiuShuVisible(true);
    EXPECT_EQ(hud->getShengYuQiuShuLabel()->getString(), "26");
    EXPECT_TRUE(hud->getShengYuQiuShuLabel()->isVisible());
    // Under the ready ball, below the swap arrows that circle it (a ball and
    // the arrows around it reach some 30 points from its centre).
    EXPECT_EQ(centreOf(hud->getShengYuQiuShuLabel()).x, PhysicsScene::kReadyX);
    EXPECT_LT(hud->getShengYuQiuShuLabel()->getBoundingBox().getMaxY(), PhysicsScene::kReadyY - 30.f);

    hud->setShengYuTimesValue(90);
    EXPECT_EQ(hud->getTimeLabel()->getString(), "90");
    const float half = hud->getTimeBoard()->getContentSize().width / 2;
    hud->setShengYuTimesVisible(true);
    EXPECT_TRUE(shown(hud->getTimeLabel()));
    EXPECT_FLOAT_EQ(hud->getTimeBoard()->getPositionX(), W + half);
    h->runSeconds(UiGameLayer::kTimeBoardSlideSeconds / 2);
    EXPECT_GT(hud->getTimeBoard()->getPositionX(), W - half);
    EXPECT_LT(hud->getTimeBoard()->getPositionX(), W + half);
    // A second call mid-slide starts over rather than ending off its mark.
    hud->setShengYuTimesVisible(true);
    h->runSeconds(UiGameLayer::kTimeBoardSlideSeconds + 0.05);
    EXPECT_EQ(hud->getTimeBoard()->getPosition(), (Vec2{W - half, 180}));
}

// --- drawn ---------------------------------------------------------------------

namespace {

struct HudScreenCase {
    int kind;
    float height;
};

class UiGameLayerScreenTest : public UiGameLayerFixture, public ::testing::WithParamInterface<HudScreenCase> {
protected:
    void SetUp() override { boot(GetParam().height, true); }
};

std::string caseName(const ::testing::TestParamInfo<HudScreenCase>& info) {
    return "kind" + std::to_string(info.param.kind) + "_" + std::to_string(int(info.param.height));
}

}  // namespace

// The HUD of a level in progress over a sky: every shown piece on screen,
// the top row pieces clear of each other, the top bar against the top edge
// however tall the screen. With FEATHERPOP_SHEETS_DIR set the frame is
// written there (hud-kind*-*.png) to be looked at.
TEST_P(UiGameLayerScreenTest, aLevelInProgressFitsTheScreen) {
    const HudScreenCase c = GetParam();
    scene->addChild(LayerColor::create({150, 210, 245, 255}), -20);
    GameData* g = GameData::shared();
    g->pPropsNum_ZhaDan = 0;
    g->pPropsNum_QiCai = 3;
    g->pPropsNum_ChuanChi = 12;
    Ref<CountingHud> hud = makeHud(c.kind);
    ASSERT_TRUE(hud);
    hud->setStarScore(22500, 54000, 90000);
    hud->setFenshu(67890);
    if (c.kind == 1) {
        hud->setShengYuTimesValue(87);
        hud->setShengYuTimesVisible(true);
    } else {
        hud->setShengYuQiuShuValue(24);
        hud->setShengYuQiuShuVisible(true);
        hud->setButterfly(3, c.kind == 3 ? 5 : 6);
    }
    h->runSeconds(0.5);
    Director::getInstance()->drawScene();
    if (const char* dir = std::getenv("FEATHERPOP_SHEETS_DIR")) {
        EXPECT_TRUE(target->saveScreenshot(std::string(dir) + "/hud-kind" + std::to_string(c.kind) + "-" +
                                           std::to_string(int(c.height)) + ".png"));
    }

    std::vector<const Node*> pieces = {hud->getScoreLabel(), hud->getBarFrame(), hud->getPauseButton(),
                                       hud->getShengYuQiuShuLabel(), hud->getTimeBoard()};
    for (int k = 0; k < 3; ++k) pieces.push_back(hud->getStarMarker(k));
    for (int s = 0; s < UiGameLayer::kSlotCount; ++s)
        if (hud->getPropBubble(s)) {
            pieces.push_back(hud->getPropBubble(s));
            pieces.push_back(hud->getPlusSign(s)->getParent());  // the badge
        }
    if (c.kind != 1) {
        pieces.push_back(hud->getCollectedLabel());
        pieces.push_back(hud->getTotalLabel());
    }
    for (const Node* n : pieces) {
        if (!shown(n)) continue;
        Rect b = worldBox(n);
        EXPECT_TRUE(b.getMinX() >= -0.01f && b.getMaxX() <= W + 0.01f && b.getMinY() >= -0.01f &&
                    b.getMaxY() <= H + 0.01f)
            << "off screen: " << b.getMinX() << "," << b.getMinY() << " " << b.size.width << "x"
            << b.size.height;
    }

    // Top row, left to right: score, bar, counter, pause; none overlapping.
    std::vector<const Node*> row = {hud->getScoreLabel(), hud->getBarFrame()};
    if (c.kind != 1) {
        row.push_back(hud->getCollectedLabel());
        row.push_back(hud->getTotalLabel());
    }
    row.push_back(hud->getPauseButton());
    for (std::size_t i = 1; i < row.size(); ++i)
        EXPECT_LE(worldBox(row[i - 1]).getMaxX(), worldBox(row[i]).getMinX() + 0.01f)
            << "top row piece " << i;
    // The score is tall enough to read: its digits are drawn at full size.
    EXPECT_EQ(hud->getScoreLabel()->getString(), "67890");
    EXPECT_FLOAT_EQ(worldBox(hud->getScoreLabel()).size.height, 16.f);
    // Prop bubbles side by side.
    for (int s = 1; s < UiGameLayer::kSlotCount; ++s)
        if (hud->getPropBubble(s)) {
            EXPECT_LE(worldBox(hud->getPropBubble(s - 1)).getMaxX(),
                      worldBox(hud->getPropBubble(s)).getMinX());
        }
    // The top bar hugs the top edge: the pause button is 5 points under it.
    EXPECT_NEAR(worldBox(hud->getPauseButton()).getMaxY(), H - 5.f, 0.01f);
    // Something is drawn where the pause button is (not the sky).
    Color4B p =
        target->readPixel(int(centreOf(hud->getPauseButton()).x), int(H - centreOf(hud->getPauseButton()).y));
    EXPECT_FALSE(p.r == 150 && p.g == 210 && p.b == 245);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UiGameLayerScreenTest,
                         ::testing::Values(HudScreenCase{0, 800.f}, HudScreenCase{1, 800.f},
                                           HudScreenCase{3, 800.f}, HudScreenCase{0, 853.f},
                                           HudScreenCase{1, 853.f}, HudScreenCase{3, 853.f}),
                         caseName);

// --- the prop buttons over a real play ------------------------------------------------------

#include "engine/platform/SettingsStore.h"
#include "tests/game/playui/GameDialogFixture.h"

namespace {

struct PropsInPlayTest : dialogtest::GameDialogFixture {
    void press(PhysicsScene* p, int slot) {
        h->tap(p->getUiGameLayer()->getPropButton(slot)->convertToWorldSpaceAR({0.f, 0.f}));
    }
    static int saved(const char* key) {
        return quill::SettingsStore::getInstance()->getIntegerForKey(key, -1);
    }
};

}  // namespace

// A prop that replaces the loaded ball turns it into its special ball, takes
// one from the record, saves it and tells the host; pressed while a shot
// flies it does nothing and costs nothing.
TEST_F(PropsInPlayTest, ballPropsReplaceTheLoadedBallExceptDuringAFlight) {
    struct Case {
        int slot;
        int GameData::*count;
        const char* key;
        BALL_TYPE ball;
        const char* reported;
    };
    const Case cases[] = {{0, &GameData::pPropsNum_ZhaDan, "pPropsNum_ZhaDan", BALL_BOMB, "3"},
                          {2, &GameData::pPropsNum_QiCai, "pPropsNum_QiCai", BALL_RAINBOW, "1"},
                          {3, &GameData::pPropsNum_ChuanChi, "pPropsNum_ChuanChi", BALL_PIERCE, "4"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        host->calls.clear();
        PhysicsScene* p = startPlay(STAGE_TYPE_TIME);
        GameData* g = GameData::shared();
        g->*k.count = 2;

        pointAt({240.f, 600.f});
        ASSERT_TRUE(p->isShotInFlight());
        press(p, k.slot);
        EXPECT_EQ(g->*k.count, 2) << "nothing is spent during a flight";
        EXPECT_TRUE(hostCalls("onUseItem").empty());
        settle(p);

        ASSERT_EQ(p->getReadBallType(), BALL_COLOR_1);
        press(p, k.slot);
        EXPECT_EQ(p->getReadBallType(), k.ball);
        EXPECT_EQ(g->*k.count, 1);
        EXPECT_EQ(saved(k.key), 1);
        EXPECT_EQ(hostCalls("onUseItem"), (std::vector<std::vector<std::string>>{{k.reported, "1"}}));

        press(p, k.slot);
        EXPECT_EQ(g->*k.count, 1) << "a special ball in the slingshot is not replaced";
        scene = nullptr;
    }
}

// A bomb pressed while the loaded ball is still jumping in is refused: no
// bomb is taken, but the press counts as the bomb tip followed.
TEST_F(PropsInPlayTest, aBombPressWhoseReplacementIsRefusedCostsNothing) {
    PhysicsScene* p = startPlay(STAGE_TYPE_TIME);
    pointAt({240.f, 600.f});
    for (int i = 0; i < 300 && !(p->getLoadedBall() && !p->isArrived()); ++i) h->runFrames(1);
    ASSERT_FALSE(p->isArrived());
    const int bombs = GameData::shared()->pPropsNum_ZhaDan;
    press(p, 0);
    EXPECT_EQ(GameData::shared()->pPropsNum_ZhaDan, bombs);
    EXPECT_EQ(p->getReadBallType(), BALL_COLOR_1);
    EXPECT_EQ(hostCalls("onUseItem"), (std::vector<std::vector<std::string>>{{"3", "1"}}));
}

TEST_F(PropsInPlayTest, moreBallsAndMoreSecondsAddToTheirLimits) {
    PhysicsScene* p = startPlay(STAGE_TYPE_SPRITE, 10);
    GameData* g = GameData::shared();
    const int left = g->shengYuQiuShu;
    press(p, UiGameLayer::kExtraSlot);
    EXPECT_EQ(g->shengYuQiuShu, left + 5);
    EXPECT_EQ(p->getHudBallsShown(), left + 6);
    EXPECT_EQ(g->pPropsNum_BuShu5, 0);
    EXPECT_EQ(saved("pPropsNum_BuShu5"), 0);

    scene = nullptr;
    p = startPlay(STAGE_TYPE_TIME);
    press(p, UiGameLayer::kExtraSlot);
    EXPECT_EQ(p->getStageRules().hasTimeLimit(), true);
    EXPECT_EQ(GameData::shared()->pPropsNum_ShiJian10, 0);
    EXPECT_EQ(hostCalls("onUseItem").back(), (std::vector<std::string>{"7", "1"}));
    EXPECT_EQ(p->getRemainingTime(), 60) << "the clock starts at the first shot";
    pointAt({240.f, 600.f});
    h->runSeconds(3.0);
    EXPECT_GE(p->getRemainingTime(), 60 + 10 - 4);
}

// None owned: the purchase popup is asked for and nothing is spent.
TEST_F(PropsInPlayTest, aPropWithNoneLeftSpendsNothingAndOffersItForSale) {
    PhysicsScene* p = startPlay(STAGE_TYPE_TIME);
    GameData::shared()->pPropsNum_QiCai = 0;
    press(p, 2);
    EXPECT_EQ(GameData::shared()->pPropsNum_QiCai, 0);
    EXPECT_EQ(p->getReadBallType(), BALL_COLOR_1);
    EXPECT_TRUE(hostCalls("onUseItem").empty());
    // The purchase popup, from play: play waits while it is open.
    DaoJuPopLayer* popup = nullptr;
    for (const auto& child : p->getUiGameLayer()->getChildren())
        if (auto* d = dynamic_cast<DaoJuPopLayer*>(child.get())) popup = d;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getOrigin(), DaoJuPopLayer::kOriginGame);
    EXPECT_TRUE(p->isPaused());
}

// Level 2 on a fresh record: the bomb tip's spotlight leaves only the bomb
// button; pressing it loads the bomb and takes the tip away, after which
// touches and Back reach play again, and coming back to level 2 gives no
// second free bomb.
TEST_F(PropsInPlayTest, theBombTipOnLevelTwoIsFollowedByPressingTheBomb) {
    tutorial = true;
    auto startLevelTwo = [this] {
        PhysicsScene* p = play(
            playtest::levelWithLauncher(STAGE_TYPE_TIME_FREE, {{2, 0, 0, 0}, {2, 0, 0, 11}}, {1, 1, 1}), 1);
        start(p);
        waitArrived(p);
        h->runFrames(30);
        return p;
    };
    PhysicsScene* p = startLevelTwo();
    ASSERT_TRUE(p->getGuideTip());
    EXPECT_EQ(p->getGuideTipKind(), GUIDE_TIP_BOMB);
    EXPECT_EQ(GameData::shared()->pPropsNum_ZhaDan, 1) << "the fresh record's bomb is the one to learn with";

    press(p, 0);
    EXPECT_EQ(p->getReadBallType(), BALL_BOMB);
    EXPECT_EQ(GameData::shared()->pPropsNum_ZhaDan, 0);
    EXPECT_FALSE(GameData::shared()->pGuideZhaDan);
    EXPECT_EQ(p->getGuideTip(), nullptr);
    h->pressBack();
    EXPECT_TRUE(pauseOn(p)) << "Back pauses once the tip is followed";
    pauseOn(p)->removeFromParent();
    p->gameResume();
    h->runSeconds(0.3);
    pointAt({240.f, 600.f});
    EXPECT_TRUE(p->isShotInFlight()) << "touches reach play again";

    scene = nullptr;
    p = startLevelTwo();
    EXPECT_EQ(p->getGuideTip(), nullptr);
    EXPECT_EQ(GameData::shared()->pPropsNum_ZhaDan, 0);

    // A player who left with the tip unfollowed finds the same one bomb.
    scene = nullptr;
    GameData::shared()->pGuideZhaDan = true;
    for (int visit = 0; visit < 2; ++visit) {
        p = startLevelTwo();
        EXPECT_EQ(GameData::shared()->pPropsNum_ZhaDan, 1) << visit;
        scene = nullptr;
    }
}

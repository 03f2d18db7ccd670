#include <gtest/gtest.h>

#include <string>

#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "game/playui/UIGuideLayer.h"
#include "tests/game/playui/PlayUiFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using playuitest::PlayUiFixture;

namespace {

using UIGuideLayerTest = PlayUiFixture;

const char* const kInner[] = {"Panel_2", "Panel_3", "Panel_4", "Panel_5", "Panel_6", "Panel_7"};

// The one inner panel shown, or "" for none.
std::string shownPanel(UIGuideLayer& card) {
    std::string shown;
    for (const char* name : kInner) {
        ui::Widget* p = ui::Helper::seekWidgetByName(card.getCardPanel(), name);
        EXPECT_TRUE(p) << name;
        if (p && p->isVisible()) shown += shown.empty() ? name : std::string(" ") + name;
    }
    return shown;
}

bool showsBackground(UIGuideLayer& card, const char* frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    EXPECT_TRUE(f) << frame;
    return f && card.getCardPanel()->getBackGroundImageRenderer()->getFrame() == f;
}

}  // namespace

// Each guide shows its own panel on its own background; the boosters card
// changes the background and the next guide puts the plain one back.
TEST_F(UIGuideLayerTest, eachGuideTypeShowsItsPanelOnItsBackground) {
    struct Case {
        int index;
        const char* panel;
        const char* background;
    };
    const Case cases[] = {
        {GUIDE_TYPE_TIME_LIMIT, "Panel_2", "img/guide/newhand001.png"},
        {GUIDE_TYPE_BALL_COUNT, "Panel_3", "img/guide/newhand001.png"},
        {GUIDE_TYPE_MATCH, "Panel_4", "img/guide/newhand001.png"},
        {GUIDE_TYPE_RESCUE, "Panel_5", "img/guide/newhand001.png"},
        {GUIDE_TYPE_SINKING, "Panel_6", "img/guide/newhand001.png"},
        {GUIDE_TYPE_PROPS, "Panel_7", "img/ui/frame003.png"},
        {GUIDE_TYPE_MATCH, "Panel_4", "img/guide/newhand001.png"},  // back from the boosters card
        {GUIDE_TYPE_PROPS, "Panel_7", "img/ui/frame003.png"},
        {9, "", "img/guide/newhand001.png"},  // no such guide: the bare card
        {-1, "", "img/guide/newhand001.png"},
    };
    Ref<UIGuideLayer> card = UIGuideLayer::create();
    ASSERT_TRUE(card);
    EXPECT_EQ(UIGuideLayer::getCurrent(), card.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        card->setGuideIndex(static_cast<GuideType>(c.index));
        EXPECT_EQ(card->getGuideIndex(), c.index);
        EXPECT_EQ(shownPanel(*card), c.panel);
        EXPECT_TRUE(showsBackground(*card, c.background));
    }
    card = nullptr;
    EXPECT_EQ(UIGuideLayer::getCurrent(), nullptr);
}

// Play pauses, adds the card and waits. The card falls in like every dialog;
// the first touch anywhere, even during the fall, sends it away; play is told
// once, when the card has left; nothing beneath hears a touch until then.
TEST_F(UIGuideLayerTest, theFirstTouchClosesTheCardEvenDuringItsEntrance) {
    Ref<UIGuideLayer> card = UIGuideLayer::create();
    ASSERT_TRUE(card);
    int told = 0;
    card->setCloseCallback([&] { ++told; });
    card->setGuideIndex(GUIDE_TYPE_RESCUE);
    ui::Layout* panel = card->getCardPanel();
    EXPECT_EQ(panel->getPosition(), (Vec2{30, 1000 - 150})) << "Panel_1 is laid out at (30, 150)";
    EXPECT_EQ(card->getGrayLayer()->getOpacity(), 168);
    scene->addChild(card, 10);

    h->runFrames(5);
    EXPECT_GT(panel->getPositionY(), 150.f) << "still falling";
    h->tap({5, 5});
    EXPECT_TRUE(card->isClosing());
    h->tap({240, 400});
    h->tap({5, 795});
    EXPECT_EQ(told, 0) << "not while the card is leaving";
    EXPECT_EQ(boardTouches, 0);

    h->runFrames(30 - 6);  // 0.5 s after the first tap
    EXPECT_EQ(told, 1) << "told once";
    EXPECT_EQ(card->getParent(), nullptr);
    card = nullptr;
    EXPECT_EQ(UIGuideLayer::getCurrent(), nullptr);
    h->tap({240, 400});
    EXPECT_EQ(boardTouches, 1);
}

// Left alone, the card settles on its layout's place over a 128 backdrop.
TEST_F(UIGuideLayerTest, theCardSettlesOnItsPlace) {
    Ref<UIGuideLayer> card = UIGuideLayer::create();
    ASSERT_TRUE(card);
    scene->addChild(card, 10);
    h->runFrames(30);
    EXPECT_EQ(card->getCardPanel()->getPosition(), (Vec2{30, 150}));
    EXPECT_EQ(card->getGrayLayer()->getOpacity(), 128);
    h->runSeconds(5);
    EXPECT_EQ(card->getParent(), scene.get()) << "only a touch closes it";
}

TEST_F(UIGuideLayerTest, withoutItsLayoutThereIsNoCard) {
    quill::test::ExpectLog notFound("layout res/UIGuideLayer.csb: not found");
    quill::test::ExpectLog noCard("UIGuideLayer: cannot load");
    captureLog();
    FileUtils::getInstance()->setSearchPaths({h->writableDir()});
    EXPECT_EQ(UIGuideLayer::create(), nullptr);
    EXPECT_EQ(logLinesContaining("UIGuideLayer: cannot load res/UIGuideLayer.csb"), 1);
    EXPECT_EQ(UIGuideLayer::getCurrent(), nullptr);
}

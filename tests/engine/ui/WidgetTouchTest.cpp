#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "tests/engine/ui/UiFixture.h"

using namespace quill;
using namespace quill::ui;
using namespace quill::ui_test;

namespace {

struct WidgetTouchTest : UiTest {
    // Something beneath every widget that takes any touch it is offered,
    // like the play board under a dialog.
    std::string boardHeard;
    Ref<Layer> board = Layer::create();

    WidgetTouchTest() {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this](Touch*, Event*) {
            boardHeard += "b";
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, board);
        scene->addChild(board, -10);
    }
};

}  // namespace

TEST_F(WidgetTouchTest, aTapIsBeganThenEndedAndLiftingOutsideIsCanceled) {
    Ref<Button> b = button(scene, {240, 400});  // covers x 190..290, y 375..425
    Heard heard;
    heard.listen(b);

    h.tap({240, 400});
    EXPECT_EQ(heard.take(), "began ended");
    EXPECT_EQ(heard.lastSender, b.get());

    // The pressed look follows the finger in and out; lifting outside is no tap.
    h.touchDown({280, 420});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_TRUE(b->getPressedRenderer()->isVisible());
    h.touchMove({300, 420});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_TRUE(b->getNormalRenderer()->isVisible());
    h.touchMove({289, 376});
    EXPECT_TRUE(b->isHighlighted());
    h.touchMove({240, 440});
    h.touchUp({240, 440});
    EXPECT_EQ(heard.take(), "began moved canceled");
    EXPECT_FALSE(b->isHighlighted());

    // Out and back in again is still a tap.
    h.touchDown({240, 400});
    h.touchMove({400, 400});
    h.touchMove({250, 410});
    h.touchUp({250, 410});
    EXPECT_EQ(heard.take(), "began moved ended");
    EXPECT_EQ(boardHeard, "");  // the button swallowed every touch
}

TEST_F(WidgetTouchTest, widgetsThatCannotBeTouchedLetTheTouchThrough) {
    struct Case {
        const char* what;
        std::function<void(Button*, Layout*)> spoil;
    };
    const Case cases[] = {
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }},
        {"touch off", [](Button* b, Layout*) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b, Layout*) { b->setVisible(false); }},
        {"on a hidden panel", [](Button*, Layout* p) { p->setVisible(false); }},
        {"collapsed to scale 0", [](Button* b, Layout*) { b->setScale(0.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Layout> holder = panel(scene, {0, 0, 480, 800}, false);
        Ref<Button> b = button(holder, {240, 400});
        Heard heard;
        heard.listen(b);
        c.spoil(b, holder);
        boardHeard.clear();
        h.tap({240, 400});
        EXPECT_EQ(heard.text, "");
        EXPECT_EQ(boardHeard, "b");
        holder->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, aDisabledButtonLooksDisabledUntilEnabledAgain) {
    Ref<Button> b = button(scene, {240, 400});
    Heard heard;
    heard.listen(b);
    b->setEnabled(false);
    EXPECT_FALSE(b->isBright());
    EXPECT_TRUE(b->getDisabledRenderer()->isVisible());
    EXPECT_FALSE(b->getNormalRenderer()->isVisible());
    b->setEnabled(true);
    EXPECT_TRUE(b->getNormalRenderer()->isVisible());
    h.tap({240, 400});
    EXPECT_EQ(heard.take(), "began ended");

    // Disabled while the finger is down: lifting on it is no tap.
    h.touchDown({240, 400});
    b->setEnabled(false);
    h.touchUp({240, 400});
    EXPECT_EQ(heard.take(), "began canceled");

    // Without a disabled picture the normal one is drawn greyed.
    b->setEnabled(true);
    b->setDisabledFrame(nullptr);
    b->setBright(false);
    EXPECT_TRUE(b->getNormalRenderer()->isVisible());
    EXPECT_NE(b->getNormalRenderer()->getColor(), Color3B::WHITE);
}

TEST_F(WidgetTouchTest, aPanelWithTouchOffLetsTouchesReachTheButtonBeneathAndOneWithTouchOnSwallowsThem) {
    Ref<Button> beneath = button(scene, {240, 400}, 0);
    Heard buttonHeard;
    buttonHeard.listen(beneath);
    Ref<Layout> cover = panel(scene, {100, 300, 300, 200}, false, 1);
    Heard coverHeard;
    coverHeard.listen(cover);

    h.tap({240, 400});
    EXPECT_EQ(buttonHeard.take(), "began ended");
    EXPECT_EQ(coverHeard.take(), "");

    cover->setTouchEnabled(true);
    h.tap({240, 400});
    EXPECT_EQ(buttonHeard.take(), "");
    EXPECT_EQ(coverHeard.take(), "began ended");
    // Outside the panel the touch goes on to the board.
    h.tap({20, 20});
    EXPECT_EQ(coverHeard.take(), "");
    EXPECT_EQ(boardHeard, "b");
}

TEST_F(WidgetTouchTest, theTopmostDialogSwallowsTouchesAndItsOwnButtonsStillWork) {
    // Each dialog: a full-screen base panel that takes touches, a button on it.
    auto dialog = [&](int z, Vec2 at) {
        Ref<Layout> base = panel(scene, {0, 0, 480, 800}, true, z);
        Ref<Button> b = button(base, at);
        return std::pair{base, b};
    };
    auto [lowerBase, lowerButton] = dialog(10, {240, 400});
    auto [upperBase, upperClose] = dialog(20, {240, 200});
    Heard lower, upper;
    lower.listen(lowerButton);
    upper.listen(upperClose);
    // The close button removes its own dialog while its handler runs.
    upperClose->addClickEventListener([base = upperBase.get()](Node*) { base->removeFromParent(); });
    upperBase.reset();

    h.tap({240, 400});  // on the lower dialog's button, under the upper dialog
    EXPECT_EQ(lower.take(), "");
    EXPECT_EQ(boardHeard, "");

    h.tap({240, 200});
    EXPECT_EQ(upper.take(), "began ended");
    EXPECT_EQ(upperClose->getParent(), nullptr);

    h.tap({240, 400});
    EXPECT_EQ(lower.take(), "began ended");
}

TEST_F(WidgetTouchTest, theHitAreaIsTheBoxWhereTheWidgetIsDrawn) {
    // A panel scaled to one half, shifted: the button's 100 x 50 box shrinks to
    // 50 x 25 around its drawn centre at (100 + 240 / 2, 100 + 400 / 2).
    Ref<Layout> p = panel(scene, {100, 100, 480, 800}, false);
    p->setScale(0.5f);
    Ref<Button> b = button(p, {240, 400});
    Heard heard;
    heard.listen(b);
    h.tap({220 + 24, 300 + 12});
    EXPECT_EQ(heard.take(), "began ended");
    h.tap({220 + 27, 300});
    EXPECT_EQ(heard.take(), "");
    h.tap({240, 400});  // where it would be unscaled
    EXPECT_EQ(heard.take(), "");
}

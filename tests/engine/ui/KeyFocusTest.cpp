// The arrows move a focus between the controls a tap would reach and Enter
// taps the focused one; keys the screen keeps for itself never reach it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Director.h"
#include "engine/draw/DrawNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/FocusTargets.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/engine/ui/UiFixture.h"

using namespace quill;
using namespace quill::ui;
using namespace quill::ui_test;

namespace {

EventDispatcher* events() {
    return Director::getInstance()->getEventDispatcher();
}

// Takes every touch that reaches it, as a modal dialog's backdrop or the
// play field does.
void takeAllTouches(Node* node) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    events()->addEventListenerWithSceneGraphPriority(l, node);
}

// A board beneath that takes every touch, a button on the screen above it,
// and a modal dialog over both with a row of two buttons (A, B), one below
// them (C) and a menu item at the bottom (D):
//
//        A     B        y 600
//           C           y 450
//           D           y 300
struct KeyFocusTest : UiTest {
    Ref<Layer> board = Layer::create();
    Ref<Layer> dialog = Layer::create();
    Ref<Menu> menu = Menu::create();
    std::string clicked;
    KeyFocus focus;  // after the harness, as the shell makes it

    KeyFocusTest() {
        takeAllTouches(board);
        scene->addChild(board, -10);
        answering(button(scene, {240, 100}), "screen");
        takeAllTouches(dialog);
        scene->addChild(dialog, 10);
        answering(button(dialog, {140, 600}), "A");
        answering(button(dialog, {340, 600}), "B");
        answering(button(dialog, {240, 450}), "C");
        Ref<Sprite> normal = Sprite::createWithSpriteFrameName("ui/button.png");
        Ref<Sprite> pressed = Sprite::createWithSpriteFrameName("ui/button.png");
        Ref<MenuItemSprite> d = MenuItemSprite::create(normal, pressed, [this](Node*) { clicked += "D"; });
        d->setName("D");
        d->setPosition(240, 300);
        menu->addChild(d);
        dialog->addChild(menu);
    }

    Button* answering(Ref<Button> b, const std::string& name) {
        b->setName(name);
        b->addClickEventListener([this, name](Node*) { clicked += name; });
        return b.get();
    }
    std::string focused() const { return focus.getFocused() ? focus.getFocused()->getName() : "none"; }
    std::set<std::string> targetNames() const {
        std::set<std::string> names;
        for (const FocusTarget& t : findFocusTargets(scene)) names.insert(t.node->getName());
        return names;
    }
    void key(KeyCode k) { h.pressKey(k); }
};

}  // namespace

TEST_F(KeyFocusTest, onlyControlsATapWouldReachAreFocusable) {
    EXPECT_EQ(targetNames(), (std::set<std::string>{"A", "B", "C", "D"})) << "the dialog hides the screen";

    // Controls a tap would not reach, each next to the dialog's own.
    answering(button(dialog, {60, 700}), "disabled")->setEnabled(false);
    answering(button(dialog, {180, 700}), "hidden")->setVisible(false);
    button(dialog, {300, 700})->setName("answersNothing");
    answering(button(dialog, {420, 700}), "underAPanel");
    panel(dialog, {370, 680, 100, 40}, true, 5);  // touchable, drawn over it
    Ref<Layout> offPanel = panel(dialog, {0, 740, 480, 60}, false, 5);
    answering(button(offPanel, {240, 30}), "onAnUntouchablePanel");
    h.runFrames(1);
    EXPECT_EQ(targetNames(), (std::set<std::string>{"A", "B", "C", "D", "onAnUntouchablePanel"}));

    menu->setEnabled(false);
    EXPECT_EQ(targetNames(), (std::set<std::string>{"A", "B", "C", "onAnUntouchablePanel"}));
    dialog->removeFromParent();
    EXPECT_EQ(targetNames(), (std::set<std::string>{"screen"})) << "the board beneath stops the search";
}

TEST_F(KeyFocusTest, arrowsMoveTheFocusToTheNearestControlThatWay) {
    key(KeyCode::Down);
    EXPECT_EQ(focused(), "C") << "the first key shows the focus nearest the middle, moving nothing";
    struct Step {
        KeyCode arrow;
        const char* to;
    };
    const Step steps[] = {
        {KeyCode::Up, "A"},   {KeyCode::Right, "B"}, {KeyCode::Right, "B"}, {KeyCode::Down, "C"},
        {KeyCode::Down, "D"}, {KeyCode::Down, "D"},  {KeyCode::Up, "C"},    {KeyCode::Left, "A"},
        {KeyCode::Up, "A"},   {KeyCode::Left, "A"},
    };
    for (const Step& s : steps) {
        key(s.arrow);
        EXPECT_EQ(focused(), s.to);
    }
    EXPECT_EQ(clicked, "") << "moving presses nothing";
}

TEST_F(KeyFocusTest, enterTapsTheFocusedControlAsAFingerWould) {
    key(KeyCode::Enter);
    EXPECT_EQ(focused(), "C");
    EXPECT_EQ(clicked, "") << "an Enter with no focus shown only shows it";

    auto* c = static_cast<Button*>(focus.getFocused());
    events()->keyPressed(KeyCode::Enter);
    h.runFrames(1);
    EXPECT_TRUE(c->isHighlighted()) << "the pressed look while the key is down";
    events()->keyPressed(KeyCode::Space);  // a second key while the first is down adds nothing
    events()->keyReleased(KeyCode::Space);
    events()->keyReleased(KeyCode::Enter);
    h.runFrames(1);
    EXPECT_FALSE(c->isHighlighted());
    EXPECT_EQ(clicked, "C");

    key(KeyCode::Down);
    key(KeyCode::Space);  // a gamepad's A
    EXPECT_EQ(clicked, "CD") << "a menu item activates as under a finger";
    EXPECT_FALSE(events()->isTouchActive());
}

TEST_F(KeyFocusTest, keysTheScreenStopsNeverMoveTheFocus) {
    // As play keeps Left, Right and Up while it aims with them.
    auto aim = EventListenerKeyboard::create();
    aim->onKeyPressed = [](KeyCode k, Event* e) {
        if (k == KeyCode::Left || k == KeyCode::Right) e->stopPropagation();
    };
    events()->addEventListenerWithSceneGraphPriority(aim, board);
    key(KeyCode::Down);
    key(KeyCode::Left);
    EXPECT_EQ(focused(), "C");
    key(KeyCode::Up);
    EXPECT_EQ(focused(), "A");
}

TEST_F(KeyFocusTest, theRingFollowsItsControlAndGoesWhenItCannotBeReached) {
    key(KeyCode::Right);
    ASSERT_EQ(focused(), "C");
    ASSERT_NE(focus.getRing(), nullptr);
    EXPECT_EQ(focus.getRing()->getParent(), scene.get());
    EXPECT_FALSE(focus.getRing()->isEmpty());

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a real touch",
         [&] {
             h.tap({10, 10});
         }},
        {"its dialog closed", [&] { dialog->setVisible(false); }},
        {"a modal opened over it",
         [&] {
             Ref<Layer> over = Layer::create();
             takeAllTouches(over);
             scene->addChild(over, 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(KeyCode::Right);
        ASSERT_NE(focus.getFocused(), nullptr);
        c.act();
        h.runFrames(1);
        EXPECT_EQ(focus.getFocused(), nullptr);
        EXPECT_EQ(focus.getRing(), nullptr);
    }
    key(KeyCode::Right);
    EXPECT_EQ(focused(), "none") << "nothing to focus under the last modal";
}

/*
 * Sends touches and back-key presses through the event dispatcher and checks which listeners hear
 * them and in what order. Listeners are tied to nodes, so their rank follows the scene's draw
 * order, topmost first, and they go away with their node. TouchLayer writes one letter per phase
 * it hears, so a whole gesture compares as a string, such as "be" for a tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// A layer that records the phases its touch listener hears.
struct TouchLayer : Layer {
    std::string heard;
    Ref<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    // claims is the answer of onTouchBegan and decides whether this listener hears the later
    // phases. swallows matters once the touch is claimed: it keeps the touch from the listeners
    // below.
    TouchLayer(bool claims, bool swallows) {
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, claims](Touch*, Event*) {
            heard += "b";
            return claims;
        };
        listener->onTouchMoved = [this](Touch*, Event*) { heard += "m"; };
        listener->onTouchEnded = [this](Touch*, Event*) { heard += "e"; };
        listener->onTouchCancelled = [this](Touch*, Event*) { heard += "c"; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
};

struct TouchTest : ::testing::Test {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    void SetUp() override { h.runScene(scene); }
};

}  // namespace

TEST_F(TouchTest, aSwallowingDialogOnTopTakesTheTouchAndTheLayerBeneathGetsNothing) {
    auto board = makeRef<TouchLayer>(true, false);
    auto dialog = makeRef<TouchLayer>(true, true);
    scene->addChild(board, 0);
    scene->addChild(dialog, 10);
    h.touchDown({100, 100});
    h.touchMove({120, 100});
    h.touchUp({120, 100});
    EXPECT_EQ(dialog->heard, "bme");
    EXPECT_EQ(board->heard, "");

    // Without the dialog the board hears everything.
    dialog->removeFromParent();
    h.tap({50, 50});
    EXPECT_EQ(board->heard, "be");
}

TEST_F(TouchTest, drawOrderNotAdditionOrderDecidesWhoHearsFirst) {
    auto top = makeRef<TouchLayer>(true, true);
    auto bottom = makeRef<TouchLayer>(true, true);
    scene->addChild(top, 5);  // added first but drawn last
    scene->addChild(bottom, 1);
    h.tap({10, 10});
    EXPECT_EQ(top->heard, "be");
    EXPECT_EQ(bottom->heard, "");
    // A child inside the bottom layer ranks with its parent, below top.
    auto inner = makeRef<TouchLayer>(true, true);
    // The 100 ranks inner among bottom's children alone. bottom sits at 1 and top at 5, so top
    // still swallows the tap first.
    bottom->addChild(inner, 100);
    h.tap({10, 10});
    EXPECT_EQ(inner->heard, "");
}

TEST_F(TouchTest, aListenerThatDoesNotClaimLetsTheTouchThroughAndHearsNoMoreOfIt) {
    auto top = makeRef<TouchLayer>(false, true);
    auto bottom = makeRef<TouchLayer>(true, false);
    scene->addChild(bottom, 0);
    scene->addChild(top, 1);
    // Two steps give a begin, two moves and an end, "bmme". top is set to swallow but answers
    // false, so bottom still gets the whole drag.
    h.drag({0, 0}, {10, 10}, 2);
    EXPECT_EQ(top->heard, "b");
    EXPECT_EQ(bottom->heard, "bmme");
}

TEST_F(TouchTest, listenersDieWithTheirNodeAndSleepWhileItIsOffTheScene) {
    auto layer = makeRef<TouchLayer>(true, true);
    scene->addChild(layer);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    std::size_t withLayer = dispatcher->listenerCount();

    // Passing false keeps the listener registered, so it works again after addChild without being
    // added anew.
    layer->removeFromParentAndCleanup(false);
    h.tap({1, 1});
    EXPECT_EQ(layer->heard, "");
    scene->addChild(layer);
    h.tap({1, 1});
    EXPECT_EQ(layer->heard, "be");

    layer->removeFromParent();
    // This handle keeps the listener alive past its layer, so its state can be read after the
    // layer is gone.
    Ref<EventListenerTouchOneByOne> listener = layer->listener;
    layer.reset();
    EXPECT_EQ(dispatcher->listenerCount(), withLayer - 1);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getNode(), nullptr);
}

TEST_F(TouchTest, aHandlerThatClosesItsOwnDialogDoesNotBreakTheTouch) {
    auto board = makeRef<TouchLayer>(true, false);
    scene->addChild(board, 0);
    Ref<Layer> dialog = Layer::create();
    Layer* raw = dialog.get();
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // The dialog dies inside its own handler: the scene held the only handle.
    l->onTouchEnded = [raw](Touch*, Event*) { raw->removeFromParent(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, dialog);
    scene->addChild(dialog, 10);
    dialog.reset();
    h.tap({5, 5});
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // The dialog swallowed the first tap and closed at its end. The second finds just the board,
    // hence one "be" and not two.
    h.tap({5, 5});
    EXPECT_EQ(board->heard, "be");
}

TEST_F(TouchTest, backKeyGoesTopmostFirstAndStopPropagationEndsIt) {
    std::string order;
    auto makeKeys = [&](Node* owner, const std::string& name, bool stop) {
        auto k = EventListenerKeyboard::create();
        // name and stop are copied, since makeKeys has returned by the time a key is pressed;
        // order stays shared with the test.
        k->onKeyReleased = [&order, name, stop](KeyCode code, Event* e) {
            if (code != KeyCode::Back) return;
            order += name;
            if (stop) e->stopPropagation();
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, owner);
    };
    Ref<Layer> hud = Layer::create(), dialog = Layer::create();
    scene->addChild(hud, 0);
    scene->addChild(dialog, 3);
    makeKeys(hud, "hud", false);
    makeKeys(dialog, "dialog", false);
    h.pressBack();
    EXPECT_EQ(order, "dialoghud");
    order.clear();
    dialog->removeFromParent();
    dialog = Layer::create();
    scene->addChild(dialog, 3);
    makeKeys(dialog, "dialog", true);
    h.pressBack();
    EXPECT_EQ(order, "dialog");
}

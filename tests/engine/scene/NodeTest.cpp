/*
 * Checks the scene graph through small trees built by hand: child order, lookup, coordinate
 * conversion, cascading opacity and colour, lifecycle callbacks and ownership. Each test sets up
 * its own HeadlessHarness before any node, and those about running nodes hand it a scene, since
 * onEnter arrives only once the tree hangs under a running scene. Handles are counted, so a node
 * lives as long as a parent or a local Ref holds it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Writes each callback to the log before passing it to Node, whose version carries it on to the
// children; a parent's entry therefore comes ahead of its child's. The string is borrowed and must
// outlive the last callback.
struct LifecycleProbe : Node {
    std::string* log;
    explicit LifecycleProbe(std::string* l) : log(l) {}
    void onEnter() override {
        *log += "enter " + getName() + ";";
        Node::onEnter();
    }
    void onExit() override {
        *log += "exit " + getName() + ";";
        Node::onExit();
    }
    void cleanup() override {
        *log += "cleanup " + getName() + ";";
        Node::cleanup();
    }
};

}  // namespace

TEST(Node, equalZOrdersKeepInsertionOrderAndLowerZDrawsFirst) {
    HeadlessHarness h;
    Ref<Node> parent = Node::create();
    Ref<Node> a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    parent->sortAllChildren();
    // kids refers to the node's own list, so the second sort shows through it without fetching the
    // children again.
    const auto& kids = parent->getChildren();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0].get(), d.get());
    EXPECT_EQ(kids[1].get(), b.get());
    EXPECT_EQ(kids[2].get(), a.get());
    EXPECT_EQ(kids[3].get(), c.get());
    // Among equal z-orders arrival decides: b came after a and before c.
    b->setLocalZOrder(1);
    parent->sortAllChildren();
    EXPECT_EQ(kids[1].get(), a.get());
    EXPECT_EQ(kids[2].get(), b.get());
    EXPECT_EQ(kids[3].get(), c.get());
}

TEST(Node, lookupByTagAndNameFindsDirectChildrenAndDescendants) {
    HeadlessHarness h;
    Ref<Node> root = Node::create();
    Ref<Node> panel = Node::create();
    Ref<Node> button = Node::create();
    root->addChild(panel, 0, "panel");
    panel->addChild(button, 0, 7);
    button->setName("ok");
    EXPECT_EQ(root->getChildByName("panel"), panel.get());
    EXPECT_EQ(root->getChildByName("ok"), nullptr);
    EXPECT_EQ(root->findDescendantByName("ok"), button.get());
    EXPECT_EQ(panel->getChildByTag(7), button.get());
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getChildByName(""), nullptr);
}

// Offsets from the anchor (20, 10) are doubled, turned clockwise, then moved to (100 + 10, 50).
// Local (40, 10) is offset (20, 0), becomes (40, 0), turns to (0, -40) and lands on (110, 10).
TEST(Node, rotatedScaledChildUnderMovedParentConvertsBothWays) {
    HeadlessHarness h;
    Ref<Node> parent = Node::create();
    parent->setPosition(100.f, 50.f);
    Ref<Node> child = Node::create();
    child->setContentSize({40.f, 20.f});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10.f, 0.f);
    child->setRotation(90.f);  // clockwise
    child->setScale(2.f);
    parent->addChild(child);

    // The anchor sits on the position.
    expectNear(child->convertToWorldSpace({20.f, 10.f}), {110.f, 50.f});
    // Local +x (right edge centre) turns clockwise to world -y, twice as far.
    expectNear(child->convertToWorldSpace({40.f, 10.f}), {110.f, 10.f});
    // The AR form measures from the anchor: (0, 10) doubles to (0, 20), turns to (20, 0) and lands
    // 20 to the right of (110, 50).
    expectNear(child->convertToWorldSpaceAR({0.f, 10.f}), {130.f, 50.f});
    // And back.
    expectNear(child->convertToNodeSpace({110.f, 10.f}), {40.f, 10.f});
    // Scaling makes the 40 x 20 node 80 x 40, and the quarter turn swaps the sides.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 80.f, 1e-3f);
}

TEST(Node, layersArePlacedByTheirCornerAndScaleAroundTheirCentre) {
    HeadlessHarness h;
    Ref<Layer> layer = Layer::create();
    layer->setPosition(0.f, 34.f);
    expectNear(layer->convertToWorldSpace({0.f, 0.f}), {0.f, 34.f});
    layer->setPosition(0.f, 0.f);
    layer->setScale(0.5f);
    expectNear(layer->convertToWorldSpace({240.f, 400.f}), {240.f, 400.f});
    // The corner moves halfway to the centre (240, 400): 240 - 240 * 0.5 = 120 and 400 - 400 * 0.5
    // = 200.
    expectNear(layer->convertToWorldSpace({0.f, 0.f}), {120.f, 200.f});
}

TEST(Node, opacityAndColourCascadeOnlyWhereEnabled) {
    HeadlessHarness h;
    Ref<Node> parent = Node::create();
    Ref<Node> child = Node::create();
    Ref<Node> grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // The flag belongs to the node that passes its value down, and switching it on updates the
    // children without another setOpacity.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, kept as 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    // A child added later picks up its parent's displayed values at once.
    Ref<Node> late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST(Node, enterExitAndCleanupFollowTheRunningScene) {
    HeadlessHarness h;
    std::string log;
    Ref<Scene> scene = Scene::create();
    auto a = makeRef<LifecycleProbe>(&log);
    a->setName("a");
    auto b = makeRef<LifecycleProbe>(&log);
    b->setName("b");
    a->addChild(b);
    scene->addChild(a);
    EXPECT_EQ(log, "");
    h.runScene(scene);
    EXPECT_EQ(log, "enter a;enter b;");
    EXPECT_TRUE(b->isRunning());

    log.clear();
    // Passing false exits the subtree but skips cleanup, which suits a node that will be added
    // again, as here.
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, "exit a;exit b;");
    EXPECT_FALSE(b->isRunning());

    log.clear();
    scene->addChild(a);  // added to a running scene: enters at once
    EXPECT_EQ(log, "enter a;enter b;");
    log.clear();
    a->removeFromParent();
    EXPECT_EQ(log, "exit a;exit b;cleanup a;cleanup b;");
}

TEST(Node, refusesToBecomeItsOwnAncestorOrToHaveTwoParents) {
    quill::test::ExpectLog cycle("would make a cycle; not added");
    quill::test::ExpectLog twoParents("already has a parent; not added");
    HeadlessHarness h;
    Ref<Node> a = Node::create(), b = Node::create(), c = Node::create();
    a->addChild(b);
    b->addChild(a);
    EXPECT_EQ(a->getParent(), nullptr);
    c->addChild(b);
    // A refused addChild changes neither side: b keeps its first parent and c stays empty.
    EXPECT_EQ(b->getParent(), a.get());
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

TEST(Node, aRemovedSubtreeIsFreedWhenTheLastHandleGoes) {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);
    // Counted after the scene is running, so the scene's own objects are in the base and only the
    // subtree shows as a difference.
    std::int64_t before = RefCounted::liveObjects();
    {
        Ref<Node> parent = Node::create();
        for (int i = 0; i < 10; ++i) parent->addChild(Node::create());
        scene->addChild(parent);
        parent->scheduleUpdate();
    }
    // The parent plus its ten children, still alive although the local Ref is gone, because the
    // scene holds them.
    EXPECT_EQ(RefCounted::liveObjects(), before + 11);
    scene->removeAllChildren();
    EXPECT_EQ(RefCounted::liveObjects(), before);
    h.runFrames(2);  // nothing scheduled for the freed node may run
}

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/scene/Scene.h"

using namespace quill;

namespace {

struct ActionTest : ::testing::Test {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    Ref<Node> node = Node::create();
    void SetUp() override {
        h.runScene(scene);
        scene->addChild(node);
    }
    std::uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
};

}  // namespace

TEST_F(ActionTest, aFifthOfASecondMoveLandsExactlyOnItsTargetOnFrameTwelveAndNotBefore) {
    node->setPosition(10.f, 20.f);
    node->runAction(MoveTo::create(0.2, {110.3f, -40.7f}));
    h.runFrames(11);
    EXPECT_NE(node->getPosition(), (Vec2{110.3f, -40.7f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.runFrames(1);
    EXPECT_EQ(node->getPosition(), (Vec2{110.3f, -40.7f}));  // exact, not near
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, everyEaseStartsAtZeroAndEndsExactlyOnTheFinalValue) {
    auto move = [] { return MoveBy::create(0.5, {100.f, 0.f}); };
    std::vector<Ref<ActionEase>> eases = {
        EaseBackIn::create(move()),   EaseBackOut::create(move()),        EaseSineIn::create(move()),
        EaseSineOut::create(move()),  EaseSineInOut::create(move()),      EaseExponentialOut::create(move()),
        EaseElasticOut::create(move()), EaseIn::create(move(), 2.5),      EaseOut::create(move(), 2.5),
    };
    for (auto& e : eases) {
        EXPECT_NEAR(e->ease(0.0), 0.0, 1e-9);
        EXPECT_NEAR(e->ease(1.0), 1.0, 1e-9);
        Ref<Node> n = Node::create();
        scene->addChild(n);
        n->setPosition(7.f, 3.f);
        n->runAction(e);
        h.runFrames(30);
        EXPECT_EQ(n->getPosition(), (Vec2{107.f, 3.f}));
    }
    // Back out overshoots before settling; back in dips below the start first.
    EXPECT_GT(EaseBackOut::create(move())->ease(0.8), 1.0);
    EXPECT_LT(EaseBackIn::create(move())->ease(0.2), 0.0);
}

TEST_F(ActionTest, sequencesRunInOrderAndCarryLeftoverTimeSoChainsDoNotDrift) {
    std::vector<std::pair<std::string, std::uint64_t>> log;
    auto mark = [&](std::string name) {
        return CallBack::create([&log, this, name] { log.push_back({name, frame() + 1}); });
    };
    node->runAction(Sequence::create(mark("start"), MoveBy::create(0.1, {10.f, 0.f}), mark("half"),
                                     MoveBy::create(0.1, {10.f, 0.f}), mark("end"), mark("after")));
    h.runFrames(13);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], (std::pair<std::string, std::uint64_t>{"start", 1}));
    EXPECT_EQ(log[1].first, "half");
    EXPECT_EQ(log[1].second, 6u);
    EXPECT_EQ(log[2], (std::pair<std::string, std::uint64_t>{"end", 12}));
    EXPECT_EQ(log[3], (std::pair<std::string, std::uint64_t>{"after", 12}));
    EXPECT_EQ(node->getPosition(), (Vec2{20.f, 0.f}));

    // Ten thousand loops of a 0.1 s sequence still end on the frame they should.
    int loops = 0;
    Ref<Node> n = Node::create();
    scene->addChild(n);
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1), CallBack::create([&loops] { ++loops; }))));
    h.runFrames(6 * 10000);
    EXPECT_EQ(loops, 10000);
}

TEST_F(ActionTest, stopByTagStopsOnlyThatActionAndLeavesTheNodeWhereItWas) {
    auto tagged = MoveBy::create(1.0, {60.f, 0.f});
    tagged->setTag(-21842);
    node->runAction(tagged);
    node->runAction(RotateBy::create(1.0, 90.f));
    h.runFrames(30);
    node->stopActionByTag(-21842);
    EXPECT_EQ(node->getActionByTag(-21842), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    float x = node->getPositionX();
    h.runFrames(30);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, aCallBackMayRemoveItsNodeOrStopItsOwnSequence) {
    // Removing the node: the scene held the only handle, so the node dies in
    // its own step; its cleanup stops the sequence, so nothing after runs.
    {
        Ref<Node> n = Node::create();
        scene->addChild(n);
        int after = 0;
        n->runAction(Sequence::create(DelayTime::create(0.05), RemoveSelf::create(),
                                      CallBack::create([&after] { ++after; })));
        n.reset();
        h.runFrames(10);
        EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the fixture's node
        EXPECT_EQ(after, 0);
    }
    // Stopping: nothing after the call-back runs, and the node stays put.
    int after = 0;
    node->setPosition(0.f, 0.f);
    node->runAction(Sequence::create(CallBack::withNode([](Node* n) { n->stopAllActions(); }),
                                     CallBack::create([&after] { ++after; }), MoveBy::create(0.1, {5.f, 5.f})));
    h.runFrames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), (Vec2{0.f, 0.f}));
}

TEST_F(ActionTest, callBackWithNodeAndDataHandsBothOver) {
    int payload = 42;
    Node* seenNode = nullptr;
    void* seenData = nullptr;
    node->runAction(CallBack::withNodeAndData(
        [&](Node* n, void* d) {
            seenNode = n;
            seenData = d;
        },
        &payload));
    h.runFrames(1);
    EXPECT_EQ(seenNode, node.get());
    EXPECT_EQ(seenData, &payload);
}

TEST_F(ActionTest, repeatSpawnJumpAndSpeedEndWhereTheyShould) {
    // Three 0.1 s hops: done on frame 18, each hop back on the ground line.
    node->setPosition(0.f, 0.f);
    node->runAction(Repeat::create(JumpBy::create(0.1, {10.f, 0.f}, 35.f, 1), 3));
    h.runFrames(3);
    EXPECT_GT(node->getPositionY(), 20.f);  // mid-hop
    h.runFrames(15);
    EXPECT_EQ(node->getPosition(), (Vec2{30.f, 0.f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A spawn lasts as long as its longest part; each part ends exactly.
    node->setScale(1.f);
    node->setOpacity(255);
    node->runAction(Spawn::create(ScaleTo::create(0.1, 1.5f), FadeTo::create(0.2, 128)));
    h.runFrames(6);
    EXPECT_EQ(node->getScale(), 1.5f);
    EXPECT_NE(node->getOpacity(), 128);
    h.runFrames(6);
    EXPECT_EQ(node->getOpacity(), 128);

    // Double speed halves the time; the hop dips below when the height is negative.
    node->setPosition(150.f, 150.f);
    node->runAction(Speed::create(JumpTo::create(0.2, {150.f, 150.f}, -35.f, 1), 2.0));
    h.runFrames(3);
    EXPECT_LT(node->getPositionY(), 150.f);
    h.runFrames(3);
    EXPECT_EQ(node->getPosition(), (Vec2{150.f, 150.f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, byActionsStackAndInstantsChangeVisibilityAndPlace) {
    node->setPosition(0.f, 0.f);
    node->runAction(MoveBy::create(0.5, {30.f, 0.f}));
    node->runAction(MoveBy::create(0.5, {0.f, 40.f}));
    h.runFrames(30);
    EXPECT_EQ(node->getPosition(), (Vec2{30.f, 40.f}));

    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1), Show::create(), Place::create({5.f, 6.f})));
    h.runFrames(1);
    EXPECT_FALSE(node->isVisible());
    h.runFrames(5);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{5.f, 6.f}));
}

TEST_F(ActionTest, actionsPauseWithTheirNodeAndWaitUntilItIsOnTheScene) {
    Ref<Node> loose = Node::create();
    loose->runAction(MoveTo::create(0.1, {50.f, 0.f}));
    h.runFrames(10);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    scene->addChild(loose);
    h.runFrames(6);
    EXPECT_EQ(loose->getPositionX(), 50.f);

    node->setPosition(0.f, 0.f);
    node->runAction(MoveTo::create(0.1, {60.f, 0.f}));
    node->pause();
    h.runFrames(10);
    EXPECT_EQ(node->getPositionX(), 0.f);
    node->resume();
    h.runFrames(6);
    EXPECT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionTest, aClonedSequenceRunsOnAnotherNodeIndependently) {
    Ref<Sequence> seq = Sequence::create(MoveBy::create(0.1, {10.f, 0.f}), RotateTo::create(0.1, 45.f));
    Ref<Node> other = Node::create();
    scene->addChild(other);
    node->runAction(seq);
    h.runFrames(3);
    other->runAction(seq->clone());
    h.runFrames(9);
    EXPECT_EQ(node->getPosition(), (Vec2{10.f, 0.f}));
    EXPECT_EQ(node->getRotation(), 45.f);
    EXPECT_NE(other->getRotation(), 45.f);
    h.runFrames(3);
    EXPECT_EQ(other->getPosition(), (Vec2{10.f, 0.f}));
    EXPECT_EQ(other->getRotation(), 45.f);
}

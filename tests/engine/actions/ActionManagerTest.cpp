#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

struct ActionManagerTest : ::testing::Test {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    std::vector<std::string> logLines;
    void SetUp() override {
        h.runScene(scene);
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { setLogSink({}); }
    ActionManager* manager() const { return Director::getInstance()->getActionManager(); }
    Ref<Node> child() {
        Ref<Node> n = Node::create();
        scene->addChild(n);
        return n;
    }
};

// A node type with its own parts, and an action that reaches them through a
// typed pointer when it stops, the way a flip-book puts back a sprite's frame.
bool gLampDestroyed = false;
struct Lamp : Node {
    std::vector<int> bulbs{1, 2, 3};
    ~Lamp() override { gLampDestroyed = true; }
};
struct Glow : ActionInterval {
    int* touchedAfterDeath;
    Lamp* lamp = nullptr;
    explicit Glow(int* touched) : ActionInterval(10.0), touchedAfterDeath(touched) {}
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        lamp = dynamic_cast<Lamp*>(target);
    }
    void stop() override {
        if (lamp && gLampDestroyed) ++*touchedAfterDeath;
        if (lamp && !gLampDestroyed) lamp->bulbs.push_back(0);
        lamp = nullptr;
        ActionInterval::stop();
    }
    void update(double) override {}
    Ref<Action> clone() const override { return makeRef<Glow>(touchedAfterDeath); }
};

}  // namespace

// Dropping a finished or stopped action can drop the last handle to another
// node (a call-back that kept a label alive), whose destructor then removes
// that node's own actions from the list being swept.
TEST_F(ActionManagerTest, releasingAnActionThatHeldTheLastHandleToANodeWithActionsIsSafe) {
    enum class End { finishes, stoppedFromOutside, stoppedByItsOwnCallBack, directorReset };
    for (End end : {End::finishes, End::stoppedFromOutside, End::stoppedByItsOwnCallBack, End::directorReset})
        for (bool otherStartedFirst : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "end " << static_cast<int>(end) << " other first " << otherStartedFirst);
            const std::int64_t before = RefCounted::liveObjects();
            Ref<Node> holder = child();
            Ref<Node> other = Node::create();  // off the scene: its actions wait, paused
            auto runOthers = [&] {
                other->runAction(RotateBy::create(1.0, 90.f));
                other->runAction(MoveBy::create(1.0, {5.f, 0.f}));
            };
            if (otherStartedFirst) runOthers();
            // Each keeps `other` alive through a call-back's capture.
            Ref<Action> holding;
            switch (end) {
                case End::finishes:
                    holding = CallBack::create([other] {});
                    break;
                case End::stoppedByItsOwnCallBack:
                    holding = Sequence::create(CallBack::withNode([other](Node* n) { n->stopAllActions(); }),
                                               DelayTime::create(1.0));
                    break;
                case End::stoppedFromOutside:
                case End::directorReset:
                    holding = Sequence::create(DelayTime::create(5.0), CallBack::create([other] {}));
                    break;
            }
            holder->runAction(holding);
            if (!otherStartedFirst) runOthers();
            holding.reset();
            other.reset();
            ASSERT_EQ(manager()->getNumberOfRunningActions(), 3u);

            h.runFrames(1);
            if (end == End::stoppedFromOutside) holder->stopAllActions();
            if (end == End::directorReset) manager()->removeAllActions();
            h.runFrames(1);
            EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
            holder->removeFromParent();
            holder.reset();
            EXPECT_EQ(RefCounted::liveObjects(), before);
        }
}

TEST_F(ActionManagerTest, badRunsAreLoggedOnceAndChangeNothing) {
    quill::test::ExpectLog expect("ActionManager: ");
    Ref<Node> node = child();
    Ref<MoveBy> move = MoveBy::create(0.1, {10.f, 0.f});
    node->runAction(move);
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    std::vector<Case> cases = {
        {"null action", [&] { node->runAction(nullptr); }},
        {"null node",
         [&] {
             manager()->addAction(MoveBy::create(1.0, {1.f, 1.f}), nullptr, false);
         }},
        {"same action again", [&] { node->runAction(move); }},
        {"same action on another node", [&] { child()->runAction(move); }},
        {"stop by the no-tag value", [&] { node->stopActionByTag(Action::INVALID_TAG); }},
        {"stop all by the no-tag value", [&] { node->stopAllActionsByTag(Action::INVALID_TAG); }},
        {"look up the no-tag value", [&] { EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        c.call();
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_EQ(manager()->getNumberOfRunningActions(), 1u);
    }
    // The one run still moves at single speed, and a clone runs on its own.
    Ref<Node> other = child();
    other->runAction(move->clone());
    h.runFrames(6);
    EXPECT_EQ(node->getPosition(), (Vec2{10.f, 0.f}));
    EXPECT_EQ(other->getPosition(), (Vec2{10.f, 0.f}));
    EXPECT_FALSE(move->isScheduled());
    // Once it has ended it may be run again.
    logLines.clear();
    node->runAction(move);
    h.runFrames(6);
    EXPECT_EQ(node->getPosition(), (Vec2{20.f, 0.f}));
    EXPECT_TRUE(logLines.empty());
}

// A replay of the same taps must move the same nodes in the same order, so
// actions step in the order they were started, whatever nodes they are on.
TEST_F(ActionManagerTest, actionsStepInTheOrderTheyWereStartedAcrossNodes) {
    std::vector<std::string> order;
    Ref<Node> a = child(), b = child(), c = child();
    auto mark = [&order](const char* name) {
        return CallBack::create([&order, name] { order.push_back(name); });
    };
    b->runAction(mark("b1"));
    a->runAction(mark("a1"));
    c->runAction(mark("c1"));
    b->runAction(mark("b2"));
    a->runAction(mark("a2"));
    h.runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "a1", "c1", "b2", "a2"}));
}

TEST_F(ActionManagerTest, countsAndPauseFollowChangesMadeDuringTheFrame) {
    Ref<Node> node = child();
    Ref<Node> other = child();
    std::size_t countSeenInCallBack = 99;
    other->runAction(RepeatForever::create(RotateBy::create(1.0, 10.f)));
    node->runAction(MoveBy::create(1.0, {10.f, 0.f}));
    // Stops the other node's action and starts one, then reads the counts
    // while the manager is still walking its list.
    node->runAction(CallBack::create([&] {
        other->stopAllActions();
        other->runAction(MoveBy::create(0.1, {1.f, 0.f}));
        countSeenInCallBack = manager()->getNumberOfRunningActionsInTarget(other);
        node->pause();
    }));
    h.runFrames(1);
    EXPECT_EQ(countSeenInCallBack, 1u);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 2u);  // the move on node, the new move on other
    EXPECT_TRUE(manager()->isTargetPaused(node));
    float x = node->getPositionX();
    h.runFrames(10);
    EXPECT_EQ(node->getPositionX(), x);  // paused mid-frame, still paused
    EXPECT_EQ(other->getPositionX(), 1.f);

    // A pause is remembered for a node that has no actions yet, and forgotten with it.
    Ref<Node> loose = Node::create();
    manager()->pauseTarget(loose);
    loose->runAction(MoveBy::create(0.1, {1.f, 0.f}));
    h.runFrames(10);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    manager()->resumeTarget(loose);
    h.runFrames(6);
    EXPECT_EQ(loose->getPositionX(), 1.f);
    Node* raw = loose.get();
    manager()->pauseTarget(raw);
    loose.reset();
    EXPECT_FALSE(manager()->isTargetPaused(raw));
}

// The classic trap: a call-back in a sequence stops that sequence and starts
// it again. The new run must play from its first part, not carry on from the
// old run's position.
TEST_F(ActionManagerTest, aSequenceRestartedFromItsOwnCallBackPlaysFromTheStart) {
    Ref<Node> node = child();
    int restarts = 0;
    std::vector<float> xsAtRestart;
    Ref<Sequence> seq;
    seq = Sequence::create(MoveBy::create(0.1, {10.f, 0.f}), CallBack::withNode([&](Node* n) {
                               xsAtRestart.push_back(n->getPositionX());
                               if (++restarts > 2) return;
                               n->stopAction(seq);
                               n->runAction(seq);
                           }),
                           MoveBy::create(0.1, {0.f, 10.f}));
    node->runAction(seq);
    h.runFrames(40);
    EXPECT_EQ(xsAtRestart, (std::vector<float>{10.f, 20.f, 30.f}));
    EXPECT_EQ(node->getPosition(), (Vec2{30.f, 10.f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    seq = nullptr;  // the call-back captured the handle by reference
}

// A node's destructor forgets its actions after the derived parts of the node
// are gone, so its actions must not be stopped into it then; stopping them
// while it lives still lets them tidy up.
TEST_F(ActionManagerTest, aDestroyedNodesActionsAreDroppedWithoutReachingIntoIt) {
    int touched = 0;
    for (bool onScene : {false, true}) {
        gLampDestroyed = false;
        Ref<Lamp> lamp = makeRef<Lamp>();
        if (onScene) scene->addChild(lamp);
        Ref<Glow> glow = makeRef<Glow>(&touched);
        lamp->runAction(glow);
        h.runFrames(1);
        if (onScene) lamp->removeFromParentAndCleanup(false);  // no cleanup: the actions stay on
        lamp.reset();
        ASSERT_TRUE(gLampDestroyed);
        EXPECT_EQ(glow->getTarget(), nullptr);
        EXPECT_FALSE(glow->isScheduled());
    }
    EXPECT_EQ(touched, 0);

    gLampDestroyed = false;
    Ref<Lamp> lamp = makeRef<Lamp>();
    scene->addChild(lamp);
    lamp->runAction(makeRef<Glow>(&touched));
    lamp->stopAllActions();
    EXPECT_EQ(lamp->bulbs.size(), 4u);
}

/*
 * Runs engine actions on live nodes frame by frame and checks where each node ends up and on which
 * frame. Sixty frames make one second, so 0.1 s is 6 frames and 0.5 s is 30; the frame counts
 * below follow from the durations that way. The fixture starts a scene holding one node, and tests
 * that need separate starts or readings add nodes of their own to that scene. End values are
 * mostly compared exactly, while values on the way or brought back by a reverse get a tolerance.
 * Tests that replace the log sink clear it before they return, because the sink writes into a
 * local vector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// The harness is declared first so that it exists before the scene and node are created and is
// destroyed after them, members being torn down in reverse order.
struct ActionTest : ::testing::Test {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    Ref<Node> node = Node::create();
    void SetUp() override {
        // The node has to be on the running scene: actions on a node outside it wait and take up
        // no time.
        h.runScene(scene);
        scene->addChild(node);
    }
    // Counts finished frames. During a step the present frame is not yet included, so call-backs
    // record frame() + 1: one that fires in the very first frame reads 0 here and logs 1.
    std::uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
};

}  // namespace

// The targets 110.3 and -40.7 have no exact binary form, so a last step worked out as start plus
// offset could miss them by a rounding error. The check demands the given target itself.
TEST_F(ActionTest, aFifthOfASecondMoveLandsExactlyOnItsTargetOnFrameTwelveAndNotBefore) {
    node->setPosition(10.f, 20.f);
    node->runAction(MoveTo::create(0.2, {110.3f, -40.7f}));
    // Eleven frames are about 0.183 s, just short of 0.2, so the move must still be running; the
    // twelfth completes it.
    h.runFrames(11);
    EXPECT_NE(node->getPosition(), (Vec2{110.3f, -40.7f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.runFrames(1);
    EXPECT_EQ(node->getPosition(), (Vec2{110.3f, -40.7f}));  // exact, not near
    // A finished action leaves the node's count in the same frame in which it lands.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, everyEaseStartsAtZeroAndEndsExactlyOnTheFinalValue) {
    // A factory rather than one shared move, since each ease needs an inner action of its own to
    // run.
    auto move = [] { return MoveBy::create(0.5, {100.f, 0.f}); };
    std::vector<Ref<ActionEase>> eases = {
        EaseBackIn::create(move()),     EaseBackOut::create(move()),   EaseSineIn::create(move()),
        EaseSineOut::create(move()),    EaseSineInOut::create(move()), EaseExponentialOut::create(move()),
        EaseElasticOut::create(move()), EaseIn::create(move(), 2.5),   EaseOut::create(move(), 2.5),
    };
    // Checks the curve by itself first, then the move under it. The new node starts at x = 7, so
    // an offset of 100 over 30 frames must give exactly 107, with y untouched at 3.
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
    // Pairs of mark name and the frame it fired on, counted from 1.
    std::vector<std::pair<std::string, std::uint64_t>> log;
    // The name is copied into the call-back, which runs long after this lambda has returned; the
    // log is held by reference and must outlive the run.
    auto mark = [&](std::string name) {
        return CallBack::create([&log, this, name] { log.push_back({name, frame() + 1}); });
    };
    // Timeline: "start" takes no time and fires on frame 1, the first move fills frames 1 to 6
    // with "half" on 6, the second ends on 12. "end" and "after" are both instant, so they share
    // frame 12 instead of taking one each.
    node->runAction(Sequence::create(mark("start"), MoveBy::create(0.1, {10.f, 0.f}), mark("half"),
                                     MoveBy::create(0.1, {10.f, 0.f}), mark("end"), mark("after")));
    // One frame more than the sequence needs, so that a mark firing late or twice would show in
    // the count.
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
    // Each loop is 6 frames, so 60000 frames hold 10000 loops with nothing to spare. If time past
    // the end of a loop were dropped and just one loop took a seventh frame, the last call-back
    // would miss the final frame and the count would be 9999.
    h.runFrames(6 * 10000);
    EXPECT_EQ(loops, 10000);
}

TEST_F(ActionTest, stopByTagStopsOnlyThatActionAndLeavesTheNodeWhereItWas) {
    // Both actions last 60 frames and are cut into at frame 30: the tagged move is stopped half
    // way while the rotation must go on to its full 90 degrees.
    auto tagged = MoveBy::create(1.0, {60.f, 0.f});
    tagged->setTag(-21842);
    node->runAction(tagged);
    node->runAction(RotateBy::create(1.0, 90.f));
    h.runFrames(30);
    node->stopActionByTag(-21842);
    EXPECT_EQ(node->getActionByTag(-21842), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Read after the stop and compared 30 frames later, which shows that stopping freezes the node
    // part way: the rest of the move is not played.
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
        // The delay is 3 frames, so the removal falls well within the 10 frames run below and a
        // call-back wrongly left alive would have time to fire.
        n->runAction(Sequence::create(DelayTime::create(0.05), RemoveSelf::create(),
                                      CallBack::create([&after] { ++after; })));
        // Dropped only after the action has been started, leaving the scene's handle as the one
        // that keeps the node alive. With this handle still held, the node would survive its
        // removal and the harder case would go untested.
        n.reset();
        h.runFrames(10);
        EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the fixture's node
        EXPECT_EQ(after, 0);
    }
    // Stopping: nothing after the call-back runs, and the node stays put.
    int after = 0;
    node->setPosition(0.f, 0.f);
    // The stop arrives while the sequence is in the middle of its own step. Even the next instant
    // part, due in that same frame, must be skipped, and the move must not start.
    node->runAction(Sequence::create(CallBack::withNode([](Node* n) { n->stopAllActions(); }),
                                     CallBack::create([&after] { ++after; }),
                                     MoveBy::create(0.1, {5.f, 5.f})));
    h.runFrames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), (Vec2{0.f, 0.f}));
}

// The data travels as a bare pointer, so the check compares addresses; the payload is a local that
// stays alive through the one frame in which the call-back runs.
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
    // Half way through the first 6-frame hop the node is at the top, 35 up, so more than 20 leaves
    // a wide margin.
    h.runFrames(3);
    EXPECT_GT(node->getPositionY(), 20.f);  // mid-hop
    h.runFrames(15);
    EXPECT_EQ(node->getPosition(), (Vec2{30.f, 0.f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A spawn lasts as long as its longest part; each part ends exactly.
    node->setScale(1.f);
    node->setOpacity(255);
    // The scale ends on frame 6 and the fade on frame 12. At frame 6 the scale must be exact
    // although the spawn as a whole is only half done, and the opacity must not have arrived yet.
    node->runAction(Spawn::create(ScaleTo::create(0.1, 1.5f), FadeTo::create(0.2, 128)));
    h.runFrames(6);
    EXPECT_EQ(node->getScale(), 1.5f);
    EXPECT_NE(node->getOpacity(), 128);
    h.runFrames(6);
    EXPECT_EQ(node->getOpacity(), 128);

    // Double speed halves the time; the hop dips below when the height is negative.
    node->setPosition(150.f, 150.f);
    // The jump starts and ends at the same point, so the hop alone moves the node. At double speed
    // its 12 frames become 6, which puts the lowest point at frame 3.
    node->runAction(Speed::create(JumpTo::create(0.2, {150.f, 150.f}, -35.f, 1), 2.0));
    h.runFrames(3);
    EXPECT_LT(node->getPositionY(), 150.f);
    h.runFrames(3);
    EXPECT_EQ(node->getPosition(), (Vec2{150.f, 150.f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Two offset moves run on one node at once. Each has to add its own step to the present position;
// if each wrote its start plus its offset, the later one would wipe out the other and one axis
// would stay at 0 instead of reaching (30, 40).
TEST_F(ActionTest, byActionsStackAndInstantsChangeVisibilityAndPlace) {
    node->setPosition(0.f, 0.f);
    node->runAction(MoveBy::create(0.5, {30.f, 0.f}));
    node->runAction(MoveBy::create(0.5, {0.f, 40.f}));
    h.runFrames(30);
    EXPECT_EQ(node->getPosition(), (Vec2{30.f, 40.f}));

    // Hiding happens on frame 1 and the delay ends on frame 6. Show and Place take no time, so
    // both take effect in that same frame.
    node->runAction(
        Sequence::create(Hide::create(), DelayTime::create(0.1), Show::create(), Place::create({5.f, 6.f})));
    h.runFrames(1);
    EXPECT_FALSE(node->isVisible());
    h.runFrames(5);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{5.f, 6.f}));
}

TEST_F(ActionTest, actionsPauseWithTheirNodeAndWaitUntilItIsOnTheScene) {
    Ref<Node> loose = Node::create();
    // Ten frames off the scene are more than the move's 6, yet none of them may count. Once the
    // node is added, the move still needs its full 6 frames rather than jumping to the end.
    loose->runAction(MoveTo::create(0.1, {50.f, 0.f}));
    h.runFrames(10);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    scene->addChild(loose);
    h.runFrames(6);
    EXPECT_EQ(loose->getPositionX(), 50.f);

    node->setPosition(0.f, 0.f);
    node->runAction(MoveTo::create(0.1, {60.f, 0.f}));
    // Paused before its first step, so the node stays at 0; after resuming, the move again takes
    // all 6 frames because paused time is not made up.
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
    // Cloned while the original is 3 frames into its run. The clone must begin from its own first
    // part and carry over none of that progress, so it finishes 3 frames behind.
    other->runAction(seq->clone());
    // The original has now had all 12 frames, the clone only 9: its move is over and its rotation
    // is half way, hence not yet 45.
    h.runFrames(9);
    EXPECT_EQ(node->getPosition(), (Vec2{10.f, 0.f}));
    EXPECT_EQ(node->getRotation(), 45.f);
    EXPECT_NE(other->getRotation(), 45.f);
    h.runFrames(3);
    EXPECT_EQ(other->getPosition(), (Vec2{10.f, 0.f}));
    EXPECT_EQ(other->getRotation(), 45.f);
}

namespace {

// Runs an action on a fresh node frame by frame and records one reading per frame.
struct Trace {
    std::vector<float> values;
    // Stays -1 if the action was still running after the last recorded frame.
    int framesToFinish = -1;
    // Like max, needs at least one recorded value, since an empty vector has no element to point
    // at.
    float min() const { return *std::min_element(values.begin(), values.end()); }
    float max() const { return *std::max_element(values.begin(), values.end()); }
};

// Steps a frame, then reads, so values[0] is the state after frame 1. Recording goes on after the
// action ends, which makes the last value the settled one and would reveal a later twitch. The
// finish is the first frame with no actions left on the node, so the node must have no others
// running.
Trace traceOf(HeadlessHarness& h, Node* node, Ref<Action> action, const std::function<float(Node*)>& read,
              int frames = 60) {
    Trace out;
    node->runAction(action);
    for (int f = 1; f <= frames; ++f) {
        h.runFrames(1);
        out.values.push_back(read(node));
        // The test for a negative value keeps the first finishing frame; later idle frames would
        // otherwise overwrite it.
        if (out.framesToFinish < 0 && node->getNumberOfRunningActions() == 0) out.framesToFinish = f;
    }
    return out;
}

// Plain functions rather than lambdas with captures, so that the case table can hold them as
// simple function pointers.
float readX(Node* n) {
    return n->getPositionX();
}
float readScale(Node* n) {
    return n->getScale();
}

}  // namespace

// An ease that overshoots must show the overshoot: the popup swells past its
// size and settles, the ball flies past its slot and springs back. Composites
// hand the overshoot to the part that is playing; the end stays exact.
TEST_F(ActionTest, overshootingEasesMoveTheNodePastItsTargetAndStillEndExactlyOnIt) {
    struct Case {
        const char* what;
        std::function<Ref<Action>()> make;
        float (*read)(Node*);
        float end;
        bool dipsBelowStart;  // otherwise it overshoots the end
    };
    // Every case adds up to 0.5 s, such as 0.2 + 0.3 for the sequence and 2 x 0.25 for the repeat,
    // so one expected length of 30 frames serves the whole table. The totals match too: two loops
    // of 50 end at 100.
    std::vector<Case> cases = {
        {"back out move",
         [] {
             return EaseBackOut::create(MoveTo::create(0.5, {100.f, 0.f}));
         },
         readX, 100.f, false},
        {"back in move dips first",
         [] {
             return EaseBackIn::create(MoveBy::create(0.5, {100.f, 0.f}));
         },
         readX, 100.f, true},
        {"elastic scale", [] { return EaseElasticOut::create(ScaleTo::create(0.5, 2.f)); }, readScale, 2.f,
         false},
        {"back out spawn: the longest part rides it",
         [] {
             return EaseBackOut::create(Spawn::create(ScaleTo::create(0.5, 2.f), FadeTo::create(0.25, 0)));
         },
         readScale, 2.f, false},
        {"back out sequence: the last part rides it",
         [] {
             return EaseBackOut::create(
                 Sequence::create(DelayTime::create(0.2), MoveBy::create(0.3, {100.f, 0.f})));
         },
         readX, 100.f, false},
        {"back out repeat: the last loop rides it",
         [] {
             return EaseBackOut::create(Repeat::create(MoveBy::create(0.25, {50.f, 0.f}), 2));
         },
         readX, 100.f, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Node> n = Node::create();
        scene->addChild(n);
        Trace t = traceOf(h, n, c.make(), c.read);
        EXPECT_EQ(t.framesToFinish, 30);
        EXPECT_EQ(t.values.back(), c.end);  // exact
        // An overshoot must pass the end by more than 2 percent, so above 102 for a move to 100
        // and above 2.04 for a scale to 2. Rounding alone cannot meet that.
        if (c.dipsBelowStart)
            EXPECT_LT(t.min(), -1.f);
        else
            EXPECT_GT(t.max(), c.end * 1.02f);
    }

    // A call-back after the part that overshoots waits for the real end.
    std::uint64_t firedOn = 0;
    // The eased progress passes 1 before the time is up, then settles back. A sequence that took
    // this for the end of its move would fire the call-back early, and the difference below would
    // be less than 30.
    node->runAction(EaseBackOut::create(Sequence::create(MoveBy::create(0.5, {100.f, 0.f}),
                                                         CallBack::create([&] { firedOn = frame() + 1; }))));
    // Read before any frame runs, so it is the count the action starts from.
    std::uint64_t start = frame();
    h.runFrames(30);
    EXPECT_EQ(firedOn - start, 30u);
}

TEST_F(ActionTest, reversedByActionsAndCompositesUndoTheirChange) {
    struct Case {
        const char* what;
        std::function<Ref<FiniteTimeAction>()> make;
    };
    std::vector<Case> cases = {
        {"move",
         [] {
             return MoveBy::create(0.2, {30.f, -12.f});
         }},
        {"jump",
         [] {
             return JumpBy::create(0.2, {30.f, 5.f}, 20.f, 2);
         }},
        {"curve",
         [] {
             return BezierBy::create(0.2, {{0.f, 40.f}, {30.f, 40.f}, {30.f, 0.f}});
         }},
        {"rotate", [] { return RotateBy::create(0.2, 270.f); }},
        {"scale", [] { return ScaleBy::create(0.2, 2.f, 0.5f); }},
        {"tint", [] { return TintBy::create(0.2, -100, -50, -25); }},
        {"fade out", [] { return FadeOut::create(0.2); }},
        {"sequence",
         [] {
             return Sequence::create(MoveBy::create(0.1, {10.f, 0.f}), RotateBy::create(0.1, 45.f));
         }},
        {"spawn",
         [] {
             return Spawn::create(MoveBy::create(0.2, {10.f, 0.f}), ScaleBy::create(0.1, 3.f));
         }},
        {"repeat",
         [] {
             return Repeat::create(MoveBy::create(0.05, {4.f, 4.f}), 3);
         }},
        {"eased",
         [] {
             return EaseBounceOut::create(MoveBy::create(0.2, {0.f, -50.f}));
         }},
        {"instants", [] { return Sequence::create(Hide::create(), DelayTime::create(0.1), Show::create()); }},
    };
    // Plays each action and its reverse back to back on a new node. The longest pair is 12 + 12
    // frames, so 30 are enough for all of them, and afterwards every property has to be back at
    // its starting value.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Node> n = Node::create();
        scene->addChild(n);
        n->setPosition(50.f, 60.f);
        // Chosen so that the tint stays in range: taking off 100, 50 and 25 gives 100, 100 and 75.
        // A channel clamped at 0 would lose part of the change and come back too bright.
        n->setColor({200, 150, 100});
        Ref<FiniteTimeAction> forward = c.make();
        // Taken before the forward action has ever run, so the reverse has to be built from the
        // parameters alone.
        Ref<FiniteTimeAction> back = forward->reverse();
        // Stops the test here on null, since the next lines use the reverse.
        ASSERT_TRUE(back);
        EXPECT_DOUBLE_EQ(back->getDuration(), forward->getDuration());
        n->runAction(Sequence::create(forward, back));
        h.runFrames(30);
        ASSERT_EQ(n->getNumberOfRunningActions(), 0u);
        // Position and rotation get a tolerance because adding many small steps and taking them
        // off again leaves float rounding behind.
        EXPECT_NEAR(n->getPositionX(), 50.f, 1e-3f);
        EXPECT_NEAR(n->getPositionY(), 60.f, 1e-3f);
        EXPECT_NEAR(n->getRotation(), 0.f, 1e-3f);
        EXPECT_FLOAT_EQ(n->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(n->getScaleY(), 1.f);
        EXPECT_EQ(n->getColor(), (Color3B{200, 150, 100}));
        EXPECT_EQ(n->getOpacity(), 255);
        EXPECT_TRUE(n->isVisible());
    }

    // A reversed sequence plays its parts last to first; a reversed curve walks the same path.
    node->setPosition(0.f, 0.f);
    // Forward this goes right, then up. Reversed it goes down first, then left, so after 6 frames
    // y is -10 while x has barely begun, if at all.
    node->runAction(
        Sequence::create(MoveBy::create(0.1, {10.f, 0.f}), MoveBy::create(0.1, {0.f, 10.f}))->reverse());
    h.runFrames(6);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-4f);
    EXPECT_EQ(node->getPositionY(), -10.f);
    // With weights of 3/8 for each control and 1/8 for the end, the midpoint is (15, 37.5). The
    // reverse starts at the far end, (30, 0), and must meet the forward run there.
    Ref<BezierBy> arc = BezierBy::create(0.2, {{0.f, 40.f}, {30.f, 60.f}, {30.f, 0.f}});
    Ref<Node> a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    b->setPosition(30.f, 0.f);
    a->runAction(arc);
    b->runAction(arc->reverse());
    h.runFrames(6);  // halfway: both at the curve's midpoint
    EXPECT_NEAR(a->getPositionX(), b->getPositionX(), 1e-3f);
    EXPECT_NEAR(a->getPositionY(), b->getPositionY(), 1e-3f);
}

TEST_F(ActionTest, actionsTowardsAFixedValueHaveNoReverseAndSayWhy) {
    // Two texts are expected because scaling by 0 fails for a reason of its own: undoing it would
    // mean dividing by 0. The other entries aim at a fixed value and do not know where the node
    // came from.
    quill::test::ExpectLog noReverse("has no reverse and nothing runs");
    quill::test::ExpectLog zeroScale("ScaleBy: a scale by 0 cannot be reversed");
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    // The last two entries wrap an action that has no reverse. One such part leaves the whole
    // sequence or ease without one, even though the MoveBy beside it could be reversed.
    std::vector<Ref<FiniteTimeAction>> toActions = {
        MoveTo::create(0.1, {1.f, 1.f}),
        JumpTo::create(0.1, {1.f, 1.f}, 5.f, 1),
        BezierTo::create(0.1, {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}}),
        ScaleTo::create(0.1, 2.f),
        RotateTo::create(0.1, 30.f),
        FadeTo::create(0.1, 10),
        TintTo::create(0.1, Color3B::RED),
        ScaleBy::create(0.1, 0.f),
        Sequence::create(MoveBy::create(0.1, {1.f, 0.f}), MoveTo::create(0.1, {0.f, 0.f})),
        EaseSineOut::create(RotateTo::create(0.1, 30.f)),
    };
    for (auto& a : toActions) {
        lines.clear();
        EXPECT_EQ(a->reverse(), nullptr);
        // Exactly one line also for the wrapped cases: the wrapper passes the null on without
        // adding a second complaint to that of its part.
        EXPECT_EQ(lines.size(), 1u);
    }
    setLogSink({});
}

TEST_F(ActionTest, tintsBlendTheColourAndClampEachChannel) {
    node->setColor(Color3B::WHITE);
    node->runAction(TintTo::create(0.1, {255, 0, 0}));
    h.runFrames(3);
    EXPECT_EQ(node->getColor().r, 255);
    // Half way from 255 to 0 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(node->getColor().g, 128, 1);
    h.runFrames(3);
    EXPECT_EQ(node->getColor(), (Color3B{255, 0, 0}));

    node->setColor({200, 250, 0});
    // 200 - 300 stops at 0 and 250 + 10 stops at 255, while 0 + 7 is in range and lands exactly.
    node->runAction(TintBy::create(0.1, -300, 10, 7));
    h.runFrames(6);
    EXPECT_EQ(node->getColor(), (Color3B{0, 255, 7}));
}

TEST_F(ActionTest, blinkHidesAndShowsAndNeverLeavesTheNodeHidden) {
    // Visibility is recorded as 1 or 0 for each of the 60 frames. Every blink takes 12 of them,
    // the hidden half first.
    Trace t = traceOf(h, node, Blink::create(1.0, 5), [](Node* n) { return n->isVisible() ? 1.f : 0.f; });
    int changes = 0;
    // Starts at 1 to compare each reading with the one before. Five hidden and five shown spells
    // in turn have nine borders between them.
    for (std::size_t i = 1; i < t.values.size(); ++i) changes += t.values[i] != t.values[i - 1];
    EXPECT_EQ(t.values.front(), 0.f);  // starts hidden
    EXPECT_EQ(changes, 9);             // five hidden spells, the last show is the end
    EXPECT_EQ(t.values.back(), 1.f);

    // Stopped while hidden: visible again. Started hidden: ends hidden.
    node->runAction(Blink::create(1.0, 2));
    // One of two blinks lasts 30 frames here, so frame 3 is well inside the first hidden half. The
    // assertion after it makes sure the stop is tried on a hidden node.
    h.runFrames(3);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
    // What a blink gives back at its end is the visibility it found at the start, so a node hidden
    // beforehand is hidden again.
    node->setVisible(false);
    node->runAction(Blink::create(0.5, 2));
    h.runFrames(30);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, curvesPassTheirWeightedControlsStackWithOtherMovesAndEndExactly) {
    // The points are offsets from wherever the node starts. From (10, 10) the halfway offset is
    // 37.5 + 12.5 = 50 across and 37.5 + 37.5 = 75 up, giving (60, 85).
    BezierBy::Curve c{{0.f, 100.f}, {100.f, 100.f}, {100.f, 0.f}};
    node->setPosition(10.f, 10.f);
    node->runAction(BezierBy::create(0.5, c));
    h.runFrames(15);  // halfway: 3/8 of each control plus 1/8 of the end
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 85.f, 1e-3f);
    h.runFrames(15);
    EXPECT_EQ(node->getPosition(), (Vec2{110.f, 10.f}));

    // The same curve given in the parent's space, from another start.
    Ref<Node> to = Node::create();
    scene->addChild(to);
    to->setPosition(-20.f, 5.f);
    // Here the points are absolute, so the start counts with its own weight of 1/8: x is -2.5 + 15
    // + 5 = 17.5 and y is 0.625 + 37.5 = 38.125.
    to->runAction(BezierTo::create(0.5, {{0.f, 50.f}, {40.f, 50.f}, {40.f, 0.f}}));
    h.runFrames(15);
    EXPECT_NEAR(to->getPositionX(), 0.125f * -20.f + 0.375f * 40.f + 0.125f * 40.f, 1e-3f);
    EXPECT_NEAR(to->getPositionY(), 0.125f * 5.f + 0.75f * 50.f, 1e-3f);
    h.runFrames(15);
    EXPECT_EQ(to->getPosition(), (Vec2{40.f, 0.f}));

    // A curve by offsets carries whatever else moves the node at the same time.
    Ref<Node> lifted = Node::create();
    scene->addChild(lifted);
    lifted->runAction(BezierBy::create(0.5, c));
    lifted->runAction(MoveBy::create(0.5, {0.f, 20.f}));
    h.runFrames(30);
    EXPECT_EQ(lifted->getPositionX(), 100.f);
    // The curve returns to height 0 and the move adds 20. The two mix their steps in one
    // coordinate, so a little rounding is allowed.
    EXPECT_NEAR(lifted->getPositionY(), 20.f, 1e-4f);
}

TEST_F(ActionTest, actionFloatHandsOverRisingValuesEndingExactlyAndMayStopItself) {
    std::vector<float> seen;
    node->runAction(ActionFloat::create(0.5, 0.f, 1000.f, [&seen](float v) { seen.push_back(v); }));
    h.runFrames(40);
    // One call for each of the 30 frames: no extra call with the starting value, and none in the
    // 10 spare frames.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1000.f);

    // A counter whose setter removes the node it runs on (the popup closes itself).
    Ref<Node> popup = Node::create();
    scene->addChild(popup);
    int calls = 0;
    // The value on frame f is 10 * f / 30: 5 on frame 15, which is not above 5, and more on frame
    // 16, so the sixteenth call removes the node. The function captures a bare pointer because a
    // handle held inside the node's own action would keep the popup alive.
    popup->runAction(
        Sequence::create(ActionFloat::create(0.5, 0.f, 10.f,
                                             [&calls, p = popup.get()](float v) {
                                                 ++calls;
                                                 if (v > 5.f) p->removeFromParent();
                                             }),
                         CallBack::create([] { ADD_FAILURE() << "ran after its node was removed"; })));
    popup.reset();
    h.runFrames(40);
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, zeroLengthLoopsRunOnceAFrameAndSpeedMayChangeMidway) {
    int ticks = 0;
    // A loop of length 0 could repeat without end inside a single frame. It is held to one pass
    // per frame, hence 25 ticks.
    node->runAction(RepeatForever::create(Sequence::create(CallBack::create([&ticks] { ++ticks; }))));
    h.runFrames(25);
    EXPECT_EQ(ticks, 25);

    Ref<Node> n = Node::create();
    scene->addChild(n);
    Ref<Speed> speed = Speed::create(MoveBy::create(1.0, {60.f, 0.f}), 0.5);
    n->runAction(speed);
    h.runFrames(60);  // half speed: half way
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
    // Changing the speed affects only the time still to come. The remaining 0.5 s of the move at
    // triple pace takes 1/6 s, which is 10 frames, and the node must not jump when the change is
    // made.
    speed->setSpeed(3.0);
    h.runFrames(10);  // the other half at three times the pace
    EXPECT_EQ(n->getPositionX(), 60.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, badParametersAreLoggedOnceAndFallBackToTheirDocumentedDefaults) {
    // Anchored at the start, so a message counts only if it opens with the name of the class or
    // group that reports it.
    auto expect = quill::test::ExpectLog::regex(
        "^(Actions|Sequence|Spawn|Repeat|RepeatForever|Speed|Ease\\w+|JumpBy|Blink|CallBack|ActionFloat): ");
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Where givesNull is set there is nothing to run, and check is left empty because the loop
    // moves on before calling it.
    struct Case {
        const char* what;
        std::function<Ref<Action>()> make;
        bool givesNull;
        std::function<void(Node*)> check;  // on a node that started at the origin, after a second
    };
    // The position is copied into the returned function, which is called long after endsAt has
    // returned.
    auto endsAt = [](Vec2 p) { return [p](Node* n) { EXPECT_EQ(n->getPosition(), p); }; };
    std::vector<Case> cases = {
        {"negative duration",
         [] {
             return MoveBy::create(-1.0, {5.f, 0.f});
         },
         false, endsAt({5.f, 0.f})},
        {"no duration",
         [nan] {
             return MoveBy::create(nan, {5.f, 0.f});
         },
         false, endsAt({5.f, 0.f})},
        {"a missing part",
         [] {
             // The missing part is left out and its neighbours still play, so the two moves of 5
             // add up to 10.
             return Sequence::create(MoveBy::create(0.1, {5.f, 0.f}), Ref<MoveBy>(),
                                     MoveBy::create(0.1, {5.f, 0.f}));
         },
         false, endsAt({10.f, 0.f})},
        {"a missing spawn part",
         [] {
             return Spawn::create(Ref<MoveBy>(), MoveBy::create(0.1, {5.f, 0.f}));
         },
         false, endsAt({5.f, 0.f})},
        {"repeat nothing", [] { return Repeat::create(nullptr, 3); }, true, nullptr},
        {"repeat nothing for ever", [] { return RepeatForever::create(nullptr); }, true, nullptr},
        {"speed up nothing", [] { return Speed::create(nullptr, 2.0); }, true, nullptr},
        {"ease nothing", [] { return EaseSineIn::create(nullptr); }, true, nullptr},
        {"ease nothing with a rate", [] { return EaseIn::create(nullptr, 2.0); }, true, nullptr},
        {"negative speed",
         [] {
             // The node stays at the origin: a negative speed neither advances the move nor runs
             // it backwards.
             return Speed::create(MoveBy::create(0.1, {5.f, 0.f}), -2.0);
         },
         false, endsAt({0.f, 0.f})},
        {"rate of zero is linear",
         [] {
             // Lasts 2 s but is checked after 1, since a straight line is told from a curve in the
             // middle: half of 60 is 30.
             return EaseIn::create(MoveBy::create(2.0, {60.f, 0.f}), 0.0);
         },
         false, endsAt({30.f, 0.f})},
        {"period below zero springs as usual",
         [] {
             return EaseElasticOut::create(MoveBy::create(0.1, {5.f, 0.f}), -1.0);
         },
         false, endsAt({5.f, 0.f})},
        {"no hops is one hop",
         [] {
             // Checked at half of its 2 s as well. One hop is at its full height of 10 there,
             // whereas two would have the node back on the ground.
             return JumpBy::create(2.0, {0.f, 0.f}, 10.f, 0);
         },
         false, endsAt({0.f, 10.f})},  // the top of its only hop
        {"no blinks is one blink", [] { return Blink::create(2.0, 0); }, false,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},  // the shown half of its only blink
        {"a call-back with no function", [] { return CallBack::create(nullptr); }, false, endsAt({0.f, 0.f})},
        {"a counter with no function", [] { return ActionFloat::create(0.1, 0.f, 1.f, nullptr); }, false,
         endsAt({0.f, 0.f})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        Ref<Action> a = c.make();
        // The complaint comes when the action is created, before any node is involved.
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(a == nullptr, c.givesNull);
        // Skips the empty check function along with the run; calling an empty std::function
        // throws.
        if (!a) continue;
        Ref<Node> n = Node::create();
        scene->addChild(n);
        n->runAction(a);
        h.runFrames(60);
        c.check(n);
        // The fallback has to be settled at creation; an action that complained again on each step
        // would fill the log.
        EXPECT_EQ(lines.size(), 1u);  // nothing more while it runs
    }
    // A period of exactly 0 is replaced by the default as well, not just one below it.
    EXPECT_DOUBLE_EQ(EaseElasticOut::create(MoveBy::create(0.1, {}), 0.0)->getPeriod(), 0.3);
    setLogSink({});
}

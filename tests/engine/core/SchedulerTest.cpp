/*
 * Steps a live scene by hand on the headless harness and checks on which frame, at 1/60 s per
 * frame, scheduled callbacks fire. The tests schedule timers or updates on Counter nodes, advance
 * time with runFrames and compare counts. Frames advance through runFrames, so exact frame numbers
 * can be expected.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

struct Counter : Node {
    int updates = 0;
    std::function<void()> onUpdate;
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

struct SchedulerTest : ::testing::Test {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    void SetUp() override { h.runScene(scene); }
};

}  // namespace

TEST_F(SchedulerTest, timersFireOnTheFrameTheirTimeIsUpAndCountRepeats) {
    auto n = makeRef<Counter>();
    scene->addChild(n);
    std::vector<std::uint64_t> fired;
    // Inside a callback the total still counts finished frames, so the tests add 1 for the running
    // one: 29 finished means frame 30.
    auto frame = [] { return Director::getInstance()->getTotalFrames(); };
    // Half a second at 60 fps: frames 30, 60 and 90 (repeat 2 = three firings).
    n->schedule([&](float) { fired.push_back(frame() + 1); }, 0.5f, 2, 0.f, "tick");
    h.runFrames(200);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{30, 60, 90}));
    EXPECT_FALSE(n->isScheduled("tick"));

    fired.clear();
    std::uint64_t start = frame();
    n->scheduleOnce([&](float) { fired.push_back(frame() + 1 - start); }, 0.25f, "once");
    h.runFrames(30);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{15}));
}

TEST_F(SchedulerTest, delayComesBeforeTheFirstFiringAndIntervalZeroMeansEveryFrame) {
    auto n = makeRef<Counter>();
    scene->addChild(n);
    int count = 0;
    // Six frames of 1/60 s use up the 0.1 s delay, so the first firing falls on frame 6. With
    // interval 0 the next 10 frames add one firing each: 1 + 10 = 11.
    n->schedule([&](float) { ++count; }, 0.f, REPEAT_FOREVER, 0.1f, "each");
    h.runFrames(5);
    EXPECT_EQ(count, 0);
    h.runFrames(1);  // 0.1 s reached on frame 6
    EXPECT_EQ(count, 1);
    h.runFrames(10);
    EXPECT_EQ(count, 11);
}

TEST_F(SchedulerTest, pausedNodesAndNodesOffTheSceneDoNotTick) {
    auto n = makeRef<Counter>();
    n->scheduleUpdate();  // scheduled before it is on the scene
    h.runFrames(3);
    EXPECT_EQ(n->updates, 0);
    scene->addChild(n);
    h.runFrames(3);
    EXPECT_EQ(n->updates, 3);
    n->pause();
    h.runFrames(3);
    EXPECT_EQ(n->updates, 3);
    n->resume();
    h.runFrames(1);
    EXPECT_EQ(n->updates, 4);
    n->removeFromParentAndCleanup(false);  // off the scene: paused, still scheduled
    h.runFrames(2);
    EXPECT_EQ(n->updates, 4);
    scene->addChild(n);
    h.runFrames(1);
    EXPECT_EQ(n->updates, 5);
}

TEST_F(SchedulerTest, anUpdateMayRemoveItselfAndOthersSafely) {
    auto a = makeRef<Counter>();
    auto b = makeRef<Counter>();
    Counter* aRaw = a.get();
    Counter* bRaw = b.get();
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleUpdate();
    b->scheduleUpdate();
    // Captures raw pointers: a Ref held here would keep the nodes alive, and death in the middle
    // of an update would go untested.
    a->onUpdate = [this, aRaw, bRaw] {
        // The scene holds the only handles: both nodes die inside this update.
        scene->removeChild(bRaw);
        aRaw->removeFromParent();
    };
    a.reset();
    b.reset();
    h.runFrames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, functionsQueuedFromAnotherThreadRunAtTheStartOfTheNextFrame) {
    int ran = 0;
    std::thread t(
        [&] { Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { ++ran; }); });
    // Joined before the check, so the function is surely queued and the 0 shows that queuing alone
    // does not run it.
    t.join();
    EXPECT_EQ(ran, 0);
    Director::getInstance()->pause();  // host answers must land even while paused
    h.runFrames(1);
    Director::getInstance()->resume();
    EXPECT_EQ(ran, 1);
}

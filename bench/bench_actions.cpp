// Frames of the scheduler and the action manager under the loads a busy board
// puts on them: long-lived loops (HUD tweens, idle wobbles), bursts that
// start, finish and delete their nodes every frame, and clearing a board
// whose balls still have actions running.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {
constexpr double kFrameBudget = 1.0 / 60.0;

// Time per iteration as a fraction of a 60 Hz frame, via Google Benchmark's rate counters.
void reportFrameFraction(benchmark::State& state) {
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        kFrameBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Two long-lived loops per node: a jumpy eased sequence and a spin.
void addLoopingNodes(Node* parent, int nodes) {
    for (int i = 0; i < nodes; ++i) {
        Ref<Node> n = Node::create();
        parent->addChild(n);
        n->scheduleUpdate();
        n->runAction(RepeatForever::create(
            Sequence::create(EaseBackOut::create(MoveBy::create(0.4, {30.f, 0.f})),
                             JumpBy::create(0.3, {-30.f, 0.f}, 20.f, 1), CallBack::withNode([](Node*) {}),
                             EaseSineIn::create(ScaleTo::create(0.2, 1.2f)), ScaleTo::create(0.2, 1.f))));
        n->runAction(RepeatForever::create(RotateBy::create(1.0, 360.f)));
    }
}

// One frame with range(0) long-lived actions running.
void runningActions(benchmark::State& state) {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);
    addLoopingNodes(scene, static_cast<int>(state.range(0)) / 2);
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(kFrameBudget);
    state.counters["actions"] = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
    reportFrameFraction(state);
}

// One frame of 2,000 long-lived actions while range(0) balls burst each frame:
// each burst swells and fades for a fifth of a second, then removes its node,
// so as many bursts finish and free their nodes as start.
void burstsWhileTheBoardRuns(benchmark::State& state) {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);
    addLoopingNodes(scene, 1000);
    const int perFrame = static_cast<int>(state.range(0));
    Director* d = Director::getInstance();
    auto burst = [&] {
        for (int i = 0; i < perFrame; ++i) {
            Ref<Node> ball = Node::create();
            scene->addChild(ball);
            ball->runAction(Sequence::create(
                Spawn::create(EaseBackOut::create(ScaleTo::create(0.2, 1.6f)), FadeOut::create(0.2)),
                RemoveSelf::create()));
        }
        d->mainLoop(kFrameBudget);
    };
    for (int warm = 0; warm < 30; ++warm) burst();  // reach the steady state first
    for (auto _ : state) burst();
    state.counters["actions"] = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
    reportFrameFraction(state);
}

// Clearing a board of range(0) balls, each with a wobble and a glow still
// running, while 2,000 other actions run: the cost of the frame a level ends.
void clearingABoardWithRunningActions(benchmark::State& state) {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);
    addLoopingNodes(scene, 1000);
    const int balls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Node> board = Node::create();
        scene->addChild(board);
        for (int i = 0; i < balls; ++i) {
            Ref<Node> ball = Node::create();
            board->addChild(ball);
            ball->runAction(RepeatForever::create(
                Sequence::create(RotateBy::create(0.3, 8.f), RotateBy::create(0.3, -8.f))));
            ball->runAction(
                RepeatForever::create(Sequence::create(FadeTo::create(0.5, 180), FadeTo::create(0.5, 255))));
        }
        state.ResumeTiming();
        board->removeFromParent();
        board = nullptr;
    }
    reportFrameFraction(state);
}
}  // namespace

BENCHMARK(runningActions)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(burstsWhileTheBoardRuns)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(clearingABoardWithRunningActions)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// One frame of the scheduler and the action manager with 2,000 running
// actions on 1,000 nodes, the kind of load a busy board with bursts, falls
// and HUD tweens puts on them.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/scene/Scene.h"

using namespace quill;

namespace {
constexpr double kFrameBudget = 1.0 / 60.0;

void runningActions(benchmark::State& state) {
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);
    const int nodes = static_cast<int>(state.range(0)) / 2;
    for (int i = 0; i < nodes; ++i) {
        Ref<Node> n = Node::create();
        scene->addChild(n);
        n->scheduleUpdate();
        // Two long-lived loops per node: a jumpy eased sequence and a spin.
        n->runAction(RepeatForever::create(Sequence::create(
            EaseBackOut::create(MoveBy::create(0.4, {30.f, 0.f})), JumpBy::create(0.3, {-30.f, 0.f}, 20.f, 1),
            CallBack::withNode([](Node*) {}), EaseSineIn::create(ScaleTo::create(0.2, 1.2f)),
            ScaleTo::create(0.2, 1.f))));
        n->runAction(RepeatForever::create(RotateBy::create(1.0, 360.f)));
    }
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(kFrameBudget);
    state.counters["actions"] = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
    // time per iteration / frame budget, via Google Benchmark's rate counters.
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        kFrameBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(runningActions)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

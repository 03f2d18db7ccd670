// One frame of play's physics: three steps of 1/180 s over a full board.
// 300 static board balls in a scrolling layer, 60 balls falling after a big
// cut, and one shot flying at 1300 points per second, inside the screen's
// 480 x 800 edge box. The contact handler follows play's rules: falling balls
// meet only the walls; the shot here passes through board balls instead of
// landing, so every frame keeps the same load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

constexpr std::int32_t kBall = -86, kFalling = -85;
constexpr float kStep = 1.f / 180.f;
constexpr double kFrameBudgetSeconds = 0.0167;

struct PlayPhysics {
    HeadlessHarness harness;
    Ref<Scene> scene = Scene::create();
    Ref<Layer> board = Layer::create();
    Ref<PhysicsWorld> world = PhysicsWorld::create({0.f, -2000.f});
    std::int64_t contacts = 0;

    PlayPhysics() {
        harness.runScene(scene);
        scene->addChild(board);
        // Every reported pair is cancelled: falling balls meet nothing but the
        // silent walls, and the shot flies on through the board.
        world->setContactBeginHandler([this](PhysicsContact&) {
            ++contacts;
            return false;
        });
        add(scene, {240.f, 400.f}, PhysicsBody::createEdgeBox(world, {480.f, 800.f}, {0.f, 1.f, 0.f}, 0.f));

        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 12; ++col) {
                Ref<PhysicsBody> b = PhysicsBody::createCircle(world, 18.f, {1.f, 0.3f, 0.f});
                b->setDynamic(false);
                b->setContactTestValue(kBall);
                add(board, {20.f + 36.f * col + (row % 2 ? 18.f : 0.f), 790.f - 22.f * row}, b);
            }

        std::mt19937 rng(7);
        for (int i = 0; i < 60; ++i) {
            Ref<PhysicsBody> b = PhysicsBody::createCircle(world, 18.f, {1.f, 1.f, 0.f});
            b->setContactTestValue(kFalling);
            b->setVelocity(
                {static_cast<float>(rng() % 200) - 50.f, -static_cast<float>(rng() % 200) - 250.f});
            add(scene, {30.f + static_cast<float>(rng() % 420), 300.f + static_cast<float>(rng() % 480)}, b);
        }

        Ref<PhysicsBody> shot = PhysicsBody::createCircle(world, 10.f, {1.f, 1.f, 0.f});
        shot->setGravityEnabled(false);
        shot->setContactTestValue(kBall);
        shot->setVelocity({1300.f * 0.42f, 1300.f * 0.9075f});
        add(scene, {240.f, 150.f}, shot);

        for (int i = 0; i < 60; ++i) frame();  // let the falls and contacts settle into a steady load
    }

    void add(Node* parent, Vec2 position, Ref<PhysicsBody> body) {
        Ref<Node> n = Node::create();
        n->setPosition(position);
        n->setPhysicsBody(body);
        parent->addChild(n);
    }

    void frame() {
        for (int i = 0; i < 3; ++i) world->step(kStep);
    }
};

void report(benchmark::State& state, const PlayPhysics& play, std::int64_t contactsBefore,
            std::chrono::steady_clock::duration elapsed) {
    // Wall time per frame over the budget of one 60 Hz frame.
    double perFrame =
        std::chrono::duration<double>(elapsed).count() / static_cast<double>(state.iterations());
    state.counters["frame_budget_fraction"] = perFrame / kFrameBudgetSeconds;
    state.counters["contacts_per_frame"] = benchmark::Counter(
        static_cast<double>(play.contacts - contactsBefore), benchmark::Counter::kAvgIterations);
}

void BM_PlayPhysicsFrame(benchmark::State& state) {
    PlayPhysics play;
    std::int64_t before = play.contacts;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) play.frame();
    report(state, play, before, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_PlayPhysicsFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same while the board layer scrolls every frame, as it does when the
// board moves down: every static board ball is moved and reindexed.
void BM_PlayPhysicsFrameWhileBoardScrolls(benchmark::State& state) {
    PlayPhysics play;
    std::int64_t before = play.contacts;
    float y = 0.f;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        y = y > 30.f ? 0.f : y + 0.5f;
        play.board->setPositionY(y);
        play.frame();
    }
    report(state, play, before, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_PlayPhysicsFrameWhileBoardScrolls)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

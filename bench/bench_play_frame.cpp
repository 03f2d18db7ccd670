// One frame of play at its busiest ordinary moment: a shot in flight over a
// dense board of 300 balls (the lowest nine rows with live bodies), the aim
// guide streaming its 100 dots and measuring itself against the board, the
// physics world stepped three times. Reported as a fraction of the 60 Hz
// frame budget.
//
// logic: the game's own work, drawn into the null renderer.
// drawnInSoftware: the same frame with every picture drawn by SDL's software
// renderer at the phone's 480x800 (board, bird, flowers, HUD, the shot and
// its trail): what a machine without a GPU pays per frame.
// foggedInSoftware: the full frame of play: the same with every sixth ball
// under a fog cover, so the fog's particles drift over the board as well;
// its difference from the one before is what fog costs.
//
// frame_budget_fraction is the frame's time over the 16.7 ms budget of a
// frame at 60 Hz.
//
// A case that cannot set its frame up fails the program: a benchmark that
// measures nothing is a broken benchmark, not a fast one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "BenchAssets.h"
#include "BenchFailure.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/play/PhysicsScene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// 300 balls: lines 0 to 25 full (299 cells) and one more on line 26; every
// fogEvery-th ball under fog when that is not 0.
std::string denseBoard(int fogEvery) {
    std::string s = R"({"level":[{"leixingtype":0,"qiushu":50,"shijian":60,"map":[)";
    int n = 0;
    for (int line = 0; line < PhysicsScene::kLines && n < 300; ++line)
        for (int list = 0; list < PhysicsScene::kLists && n < 300; ++list) {
            if (!PhysicsScene::isCellOnBoard(line, list)) continue;
            if (n) s += ",";
            const bool fogged = fogEvery > 0 && n % fogEvery == 0;
            s += "{\"type\":" + std::to_string((line / 2 + list / 2) % 5 + 1) +
                 ",\"addtype\":" + (fogged ? "2" : "0") + ",\"line\":" + std::to_string(line) +
                 ",\"list\":" + std::to_string(list) + "}";
            ++n;
        }
    return s + "]}]}";
}

void playFrame(benchmark::State& state, bool drawInSoftware, int fogEvery) {
    setLogSink([](const std::string&) {});
    GameData::destroyInstance();
    HeadlessHarness::Options options;
    if (drawInSoftware) options.renderer = std::make_unique<OffscreenRenderer>(Size{480.f, 800.f});
    HeadlessHarness h(std::move(options));
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({bench::assetRoot()});
    SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
    bench::installBirds(h.writableDir());
    files->createDirectory(h.writableDir() + "chapterjson");
    files->writeStringToFile(denseBoard(fogEvery), h.writableDir() + "chapterjson/level1.json");
    GameData::shared()->curLevelIndex = 0;
    Ref<Scene> scene = PhysicsScene::createScene();
    h.runScene(scene);
    PhysicsScene* play = SceneManage::shared()->getPhysicsScene();
    for (int i = 0; i < 600 && play && (play->getBoardState() == 0 || !play->isArrived()); ++i)
        h.runFrames(1);
    if (!play || !play->getLoadedBall()) {
        bench::fail(state, "play did not start");
        return;
    }
    h.runFrames(30);
    // The first level opens on its guide card, which holds play until a
    // touch closes it; that touch does nothing else. Its lesson then wants
    // the launcher pulled back: pull straight down, hold for the guide, let go.
    h.tap({240.f, 400.f});
    h.runFrames(30);
    h.touchDown({240.f, 180.f});
    h.runFrames(1);
    h.touchMove({240.f, 150.f});
    h.touchMove({240.f, 120.f});
    h.runFrames(20);
    h.touchUp({240.f, 120.f});
    h.runFrames(1);
    Ball* shot = play->getFlyingBall();
    if (!shot || !play->isShotInFlight()) {
        bench::fail(state, "nothing fired");
        return;
    }
    // The guide stays up as it would while the player aims.
    play->getAimLayer()->setVisible(true);
    const Vec2 start = shot->getPosition();
    int shown = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Keep the shot low in its climb so it never reaches the board.
        shot->setPosition(start);
        h.runFrames(1);
        shown = play->getAimLayer()->countShownDots();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["in_flight"] = play->isShotInFlight() ? 1 : 0;
    state.counters["dots_shown"] = shown;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    const double frameSeconds =
        spent.count() / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["frame_budget_fraction"] = frameSeconds * 60.0;
    scene = nullptr;
    files->setSearchPaths(saved);
    GameData::destroyInstance();
    setLogSink({});
}

}  // namespace

BENCHMARK_CAPTURE(playFrame, logic, false, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrame, drawnInSoftware, true, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrame, foggedInSoftware, true, 6)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::runAll(argc, argv);
}

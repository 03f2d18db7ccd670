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
// drawnInWindow: the frame drawn as a desktop window without a GPU draws it,
// into a window's surface by the software renderer (SDL's video driver that
// shows nothing, so the figure is the drawing alone), with our own
// rasteriser and blitter (own) and with SDL's alone (sdl).
// drawnInWindow_paced: the same (own) with the pause a 60 Hz frame leaves
// between frames, untimed: the game sleeps there, and a frame that starts
// after a sleep finds the core's caches cold. This, not the back-to-back
// figure, is what a frame costs in a window.
//
// frame_budget_fraction is the frame's time over the 16.7 ms budget of a
// frame at 60 Hz.
//
// A case that cannot set its frame up fails the program: a benchmark that
// measures nothing is a broken benchmark, not a fast one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "BenchAssets.h"
#include "BenchFailure.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderer.h"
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

enum class Drawing { None, Offscreen, WindowOwn, WindowSdl };

// A hidden 480x800 window of SDL's video driver that shows nothing, for the
// cases drawn into a window; closed with the case.
struct DummyWindow {
    SDL_Window* window = nullptr;
    explicit DummyWindow(bool wanted) {
        if (!wanted) return;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            window = SDL_CreateWindow("bench", 0, 0, 480, 800, SDL_WINDOW_HIDDEN);
    }
    ~DummyWindow() {
        if (!window) return;
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
};

std::unique_ptr<Renderer> rendererFor(Drawing drawing, SDL_Window* window) {
    if (drawing == Drawing::Offscreen) return std::make_unique<OffscreenRenderer>(Size{480.f, 800.f});
    if (!window) return nullptr;
    auto r = std::make_unique<SdlRenderer>(window, SdlRenderer::Kind::Software, false);
    r->setOwnDrawing(drawing == Drawing::WindowOwn);
    return r;
}

void playFrame(benchmark::State& state, Drawing drawing, int fogEvery, bool paced = false) {
    setLogSink([](const std::string&) {});
    GameData::destroyInstance();
    const bool inWindow = drawing == Drawing::WindowOwn || drawing == Drawing::WindowSdl;
    DummyWindow dummy(inWindow);
    HeadlessHarness::Options options;
    if (drawing != Drawing::None) {
        options.renderer = rendererFor(drawing, dummy.window);
        if (!options.renderer) {
            bench::fail(state, "no window to draw into");
            return;
        }
    }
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
    // About what a 60 Hz frame leaves of its 16.7 ms once drawn.
    constexpr auto kPause = std::chrono::milliseconds(15);
    for (auto _ : state) {
        // Keep the shot low in its climb so it never reaches the board.
        shot->setPosition(start);
        if (paced) {
            state.PauseTiming();
            std::this_thread::sleep_for(kPause);
            state.ResumeTiming();
        }
        h.runFrames(1);
        shown = play->getAimLayer()->countShownDots();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["in_flight"] = play->isShotInFlight() ? 1 : 0;
    state.counters["dots_shown"] = shown;
    // Time per frame (the pauses left out) over the budget, via Google
    // Benchmark's rate counters.
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    scene = nullptr;
    files->setSearchPaths(saved);
    GameData::destroyInstance();
    setLogSink({});
}

}  // namespace

BENCHMARK_CAPTURE(playFrame, logic, Drawing::None, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrame, drawnInSoftware, Drawing::Offscreen, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrame, foggedInSoftware, Drawing::Offscreen, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrame, drawnInWindow_own, Drawing::WindowOwn, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrame, drawnInWindow_sdl, Drawing::WindowSdl, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playFrame, drawnInWindow_paced, Drawing::WindowOwn, 0, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400);

int main(int argc, char** argv) {
    return bench::runAll(argc, argv);
}

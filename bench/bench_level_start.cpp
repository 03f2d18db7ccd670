// The first seconds of a level as a player meets them: the game starts
// straight into level 1 (the loading scene, then play with its guide card,
// closed by a touch, and the aiming tip that follows it), every frame drawn by SDL's software renderer at
// 480x800, from cold caches each repetition: no picture decoded, no text rendered.
//
// Reported per run: worst_play_ms, the longest frame once play is on the
// screen (from the loading scene's fade to play on), at worst_play_frame
// counted from the game's start; worst_loading_ms, the longest frame while
// the loading scene shows, where a hitch hides behind its animation; and
// frame_budget_fraction, the worst play frame over the 16.7 ms budget of a
// frame. A frame of play longer than the budget (above 1) is a visible
// stutter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchAssets.h"
#include "BenchFailure.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/TrueTypeText.h"
#include "game/app/AppDelegate.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneLoading.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
// The loading scene's hundred frames, its fade, the board's entry and the
// guide card falling in; then the card is closed on the score bar, where the
// touch does nothing else, and the tip after it comes up.
constexpr int kCloseCardFrame = 300;
constexpr int kFrames = 480;

// The game reads its levels and birds where an installer puts them.
void installLevelOneAndBirds(const std::string& writableDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(writableDir) / "chapterjson", ec);
    fs::copy_file(bench::assetRoot() + "chapterjson/level1.json", writableDir + "chapterjson/level1.json",
                  ec);
    bench::installBirds(writableDir);
}

// What a fresh process has: nothing decoded, rendered or cut into frames.
void forgetEverythingLoaded() {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    TrueTypeText::clearCache();
}

void levelStart(benchmark::State& state) {
    setLogSink([](const std::string&) {});
    double worstPlay = 0.0, worstLoading = 0.0;
    int worstFrame = -1;
    bool sawPlay = false;
    for (auto _ : state) {
        state.PauseTiming();
        GameData::destroyInstance();
        forgetEverythingLoaded();
        HeadlessHarness::Options options;
        options.renderer = std::make_unique<OffscreenRenderer>(Size{480.f, 800.f});
        auto harness = std::make_unique<HeadlessHarness>(std::move(options));
        AudioEngine::setInstance(std::make_unique<NullAudioEngine>());
        FileUtils* files = FileUtils::getInstance();
        std::vector<std::string> saved = files->getSearchPaths();
        files->setSearchPaths({bench::assetRoot()});
        installLevelOneAndBirds(harness->writableDir());
        AppDelegate::StartOptions start;
        start.startLevel = 1;
        AppDelegate::create(start)->applicationDidFinishLaunching();
        state.ResumeTiming();

        worstPlay = worstLoading = 0.0;
        worstFrame = -1;
        bool playShown = false;
        for (int frame = 1; frame <= kFrames; ++frame) {
            if (frame == kCloseCardFrame) harness->touchDown({100.f, 775.f});
            if (frame == kCloseCardFrame + 1) harness->touchUp({100.f, 775.f});
            const bool loading = dynamic_cast<SceneLoading*>(harness->scene()) != nullptr;
            const auto t0 = std::chrono::steady_clock::now();
            harness->runFrames(1);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // From the frame the loading scene hands over on, play is what shows.
            playShown = playShown || (!loading && SceneManage::shared()->getPhysicsScene() != nullptr);
            if (playShown && ms > worstPlay) {
                worstPlay = ms;
                worstFrame = frame;
            } else if (!playShown && loading) {
                worstLoading = std::max(worstLoading, ms);
            }
        }
        sawPlay = playShown;

        state.PauseTiming();
        delete AppDelegate::get();
        files->setSearchPaths(saved);
        harness.reset();
        AudioEngine::setInstance(nullptr);
        MusicHelper::purgeShared();
        GameData::destroyInstance();
        state.ResumeTiming();
        if (!sawPlay) break;
    }
    setLogSink({});
    if (!sawPlay) {
        bench::fail(state, "play never showed");
        return;
    }
    state.counters["worst_play_ms"] = worstPlay;
    state.counters["worst_play_frame"] = worstFrame;
    state.counters["worst_loading_ms"] = worstLoading;
    state.counters["frame_budget_fraction"] = worstPlay / kBudgetMs;
}

}  // namespace

BENCHMARK(levelStart)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runAll(argc, argv);
}

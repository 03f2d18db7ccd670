// The two searches every landing runs on the board, on a full 100 x 12 board
// (every one of its 1,150 cells holds a ball): the same-colour group search
// and the link search from the top line. Both run inside a frame, so each is
// reported as a fraction of the 60 Hz frame budget.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchAssets.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/play/PhysicsScene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {
constexpr double kFrameBudget = 1.0 / 60.0;

void reportFrameFraction(benchmark::State& state) {
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        kFrameBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The built assets sit beside the bench folder: build/bench/.. /assets.
// colours 0: every ball colour 1, one group of the whole board; otherwise
// patches of two lines by two lists cycle through 1..6, small groups.
std::string fullBoard(int colours) {
    std::string s = R"({"level":[{"leixingtype":1,"qiushu":0,"shijian":60,"map":[)";
    bool first = true;
    for (int line = 0; line < PhysicsScene::kLines; ++line)
        for (int list = 0; list < PhysicsScene::kLists; ++list) {
            if (!PhysicsScene::isCellOnBoard(line, list)) continue;
            int type = colours == 0 ? 1 : (line / 2 + list / 2) % 6 + 1;
            if (!first) s += ",";
            first = false;
            s += "{\"type\":" + std::to_string(type) + ",\"addtype\":0,\"line\":" + std::to_string(line) +
                 ",\"list\":" + std::to_string(list) + "}";
        }
    return s + "]}]}";
}

// A started play scene over a full board, for the length of one benchmark.
struct FullBoard {
    HeadlessHarness h;
    std::vector<std::string> savedPaths = FileUtils::getInstance()->getSearchPaths();
    Ref<Scene> scene;
    PhysicsScene* play = nullptr;

    explicit FullBoard(int colours) {
        setLogSink([](const std::string&) {});
        GameData::destroyInstance();
        FileUtils* files = FileUtils::getInstance();
        files->setSearchPaths({bench::assetRoot()});
        SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
        files->createDirectory(h.writableDir() + "chapterjson");
        files->writeStringToFile(fullBoard(colours), h.writableDir() + "chapterjson/level1.json");
        GameData::shared()->curLevelIndex = 0;
        scene = PhysicsScene::createScene();
        h.runScene(scene);
        play = SceneManage::shared()->getPhysicsScene();
        for (int i = 0; i < 300 && play && play->getBoardState() == 0; ++i) h.runFrames(1);
    }
    ~FullBoard() {
        scene = nullptr;
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        GameData::destroyInstance();
        setLogSink({});
    }
};

// The group of a ball landed at the bottom left: the whole board when it is
// one colour (the worst case), a handful of balls in the mixed board.
void groupSearch(benchmark::State& state) {
    FullBoard board(static_cast<int>(state.range(0)));
    if (!board.play) {
        state.SkipWithError("no play layer");
        return;
    }
    Ball* landed = board.play->getMapBall(PhysicsScene::kLines - 1, 0);
    for (auto _ : state) {
        board.play->chooseSamelBall(landed);
        benchmark::DoNotOptimize(board.play->getSameColorGroup().size());
    }
    state.counters["group"] = static_cast<double>(board.play->getSameColorGroup().size());
    reportFrameFraction(state);
}

// Which balls still hang from the top line: every one of the 1,150. Colours
// do not matter to it.
void linkSearch(benchmark::State& state) {
    FullBoard board(0);
    if (!board.play) {
        state.SkipWithError("no play layer");
        return;
    }
    for (auto _ : state) {
        board.play->chooseUnLinkBall();
        benchmark::ClobberMemory();
    }
    int linked = 0;
    for (int l = 0; l < PhysicsScene::kLines; ++l)
        for (int c = 0; c < PhysicsScene::kLists; ++c)
            if (Ball* b = board.play->getMapBall(l, c); b && b->linked) ++linked;
    state.counters["linked"] = linked;
    reportFrameFraction(state);
}

}  // namespace

BENCHMARK(groupSearch)->ArgName("mixed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(linkSearch)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

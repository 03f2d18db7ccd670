// Building the level map scene as the loading scene does: the four pictures,
// the 102 level nodes with the stars of every stage record (one query), the
// marker and the level info dialog. Reported against the 16.7 ms frame
// budget; a build that made no nodes or read no stars fails.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchAssets.h"
#include "BenchFailure.h"
#include "engine/platform/FileUtils.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/XmlDataMgr.h"
#include "game/map/CheckPoint.h"
#include "game/map/SceneMap.h"
#include "tests/support/HeadlessHarness.h"

namespace {}  // namespace

static void BM_MapSceneBuild(benchmark::State& state) {
    quill::HeadlessHarness harness;
    auto* files = quill::FileUtils::getInstance();
    const auto saved = files->getSearchPaths();
    files->setSearchPaths({bench::assetRoot()});
    SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
    XmlDataMgr::getInstance()->initXmlData();
    GameData::destroyInstance();
    GameData* data = GameData::shared();
    data->pUnlockLevel = GameData::kMaxLevelIndex;
    for (int level = 0; level <= GameData::kMaxLevelIndex; ++level)
        data->saveStageInfo(level, 1 + level % 3, 1000 + level * 37);

    std::size_t nodes = 0;
    int stars = 0;
    for (auto _ : state) {
        quill::Ref<quill::Scene> scene = SceneMap::createScene();
        SceneMap* map = SceneManage::shared()->getSceneMap();
        nodes = map ? map->getLevelNodes().size() : 0;
        stars = map && nodes ? map->getLevelNodes().back()->getShownStars() : 0;
        benchmark::DoNotOptimize(scene);
    }
    if (nodes != 102 || stars == 0) bench::fail(state, "the map was not built with its nodes and stars");
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    files->setSearchPaths(saved);
    GameData::destroyInstance();
}
BENCHMARK(BM_MapSceneBuild)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runAll(argc, argv);
}

// The map builds its 102 level nodes in one frame, each asking the stage
// records for its stars: 102 lookups, each opening and closing game.db
// twice. Reported against the 16.7 ms frame budget. Repetitions and the rest
// come from the command line (--benchmark_repetitions=5 for medians); a run
// that read no records fails.
#include <benchmark/benchmark.h>

#include "BenchFailure.h"
#include "engine/platform/Log.h"
#include "game/data/GameData.h"
#include "tests/support/HeadlessHarness.h"

namespace {

// A won record for every level.
GameData* fullRecord() {
    GameData::destroyInstance();
    GameData* data = GameData::shared();
    for (int level = 0; level <= GameData::kMaxLevelIndex; ++level)
        data->saveStageInfo(level, 1 + level % 3, 1000 + level * 37);
    return data;
}

}  // namespace

static void BM_MapStageLookups(benchmark::State& state) {
    quill::HeadlessHarness harness;
    GameData* data = fullRecord();

    int stars = 0;
    for (auto _ : state) {
        for (int level = 0; level <= GameData::kMaxLevelIndex; ++level)
            stars += data->searchStageInfoByNum(level).stars;
        benchmark::DoNotOptimize(stars);
    }
    if (stars == 0) {
        bench::fail(state, "no stage records were read");
    }

    state.SetItemsProcessed(state.iterations() * (GameData::kMaxLevelIndex + 1));
    // Time of one map build over the 16.7 ms frame.
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    GameData::destroyInstance();
}
BENCHMARK(BM_MapStageLookups)->Unit(benchmark::kMillisecond);

// For comparison: the same 102 records read with one query.
static void BM_MapStageListInOneQuery(benchmark::State& state) {
    quill::HeadlessHarness harness;
    GameData* data = fullRecord();
    std::size_t read = 0;
    for (auto _ : state) {
        read = data->searchStageInfo(-1, false, -1).size();
        benchmark::DoNotOptimize(read);
    }
    if (read == 0) {
        bench::fail(state, "no stage records were read");
    }
    state.counters["frame_budget_fraction"] = benchmark::Counter(
        0.0167, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    GameData::destroyInstance();
}
BENCHMARK(BM_MapStageListInOneQuery)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runAll(argc, argv);
}

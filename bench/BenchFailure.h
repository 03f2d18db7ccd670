#pragma once

// A benchmark that cannot set up what it measures must fail the program:
// "nothing fired" in a report that exits 0 reads as a result.
#include <benchmark/benchmark.h>

namespace bench {

inline bool& anyFailed() {
    static bool failed = false;
    return failed;
}

// Skips the case with the reason and makes the program exit 1.
inline void fail(benchmark::State& state, const char* why) {
    anyFailed() = true;
    state.SkipWithError(why);
}

// BENCHMARK_MAIN, but the exit code says whether every case measured.
inline int runAll(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anyFailed() ? 1 : 0;
}

}  // namespace bench

// libFuzzer target for the level-file reader: any bytes, as a level file,
// must give a record whose every cell lies on the board, never a crash, a
// hang or an exception. The board array has no room outside 100 x 12, so a
// cell that slipped through would be a write out of bounds at set-up; the
// target lays the record out on an array of that size to make sure.
// Built only with -DFEATHERPOP_FUZZER (clang, -fsanitize=fuzzer,address), so
// the test program's glob of tests/ compiles this file to nothing.
//
//   build/fuzz/level_fuzzer -max_total_time=30 build/fuzz/level-corpus

#ifdef FEATHERPOP_FUZZER

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "game/play/ChapterManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Log lines are the expected answer to bad input; printing them would
    // only slow the fuzzer down.
    static bool ready = (quill::setLogSink([](const std::string&) {}), true);
    (void)ready;

    ChapterManager record;
    record.getJsonFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz");

    std::array<std::array<int, 12>, 100> board{};
    for (const MapType& cell : record.map) {
        if (!ChapterManager::isCellOnBoard(cell.line, cell.list)) std::abort();
        if (cell.addtype < 0 || cell.addtype > 2) std::abort();
        board[static_cast<std::size_t>(cell.line)][static_cast<std::size_t>(cell.list)] = cell.type;
    }
    // Reading again from the same record starts from zero.
    record.getJsonFromString("{}", "fuzz");
    if (!record.map.empty() || !record.shootball.empty() || record.qiushu != 0) std::abort();
    return 0;
}

#endif  // FEATHERPOP_FUZZER

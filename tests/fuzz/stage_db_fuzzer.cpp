// libFuzzer target for the stage records database: any bytes as "game.db" must open (or be moved aside and
// started afresh), answer the map's queries and take a saved result. Built only with -DFEATHERPOP_FUZZER
// (clang, -fsanitize=fuzzer,address), so the test program's glob of tests/ compiles this file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/SettingsStore.h"
#include "game/data/DBUtil.h"
#include "game/data/GameData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFromScratch(quill::SettingsStore::kFileName);
    fuzz::writeFile(fuzz::scratchDir() + DBUtil::kDatabaseName, fuzz::asText(data, size));
    GameData* record = GameData::shared();
    for (int level : {0, 1, 50, GameData::kMaxLevelIndex}) (void)record->searchStageInfoByNum(level);
    (void)record->searchStageInfo(2, true, 8);
    (void)GameData::getAllStarNum();
    // A damaged file was moved aside and a new one started: the save lands.
    if (!record->saveStageInfo(3, 2, 1234)) std::abort();
    GameData::destroyInstance();
    return 0;
}

#endif  // FEATHERPOP_FUZZER

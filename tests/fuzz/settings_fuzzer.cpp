// libFuzzer target for the settings store and the player record read from it: any bytes as "settings.json"
// must load (or be moved aside) into a record whose values are in range, never crash. Built only with
// -DFEATHERPOP_FUZZER (clang, -fsanitize=fuzzer,address), so the test program's glob of tests/ compiles this
// file to nothing.

#ifdef FEATHERPOP_FUZZER

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/SettingsStore.h"
#include "game/data/DBUtil.h"
#include "game/data/GameData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFromScratch(DBUtil::kDatabaseName);
    fuzz::writeFile(fuzz::scratchDir() + quill::SettingsStore::kFileName, fuzz::asText(data, size));
    quill::SettingsStore::getInstance()->reload();
    GameData* record = GameData::shared();
    if (record->pUnlockLevel < 0 || record->pUnlockLevel > GameData::kMaxLevelIndex) std::abort();
    if (record->pJinbiNumber < 0 || record->pZuanshiNumber < 0 || record->pLifeNumber < 0) std::abort();
    record->appendLife(1);
    record->appendJinbi(1000, false);
    GameData::destroyInstance();
    return 0;
}

#endif  // FEATHERPOP_FUZZER

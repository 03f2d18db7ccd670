// The daily gold-coin mode in the real program: a scripted run from the map
// into the gold level and back, and what it left in the player record, the
// stage records and the analytics log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/DBUtil.h"
#include "game/data/GameData.h"
#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using quill::test::readJson;

struct GoldModeRun : ::testing::Test {
    quill::test::ScratchDir scratch{"featherpop-gold"};
    fs::path dir = scratch.path();
    fs::path data = dir / "data";
    std::string savedWritable = quill::FileUtils::getInstance()->getWritablePath();
    void SetUp() override {
        fs::create_directories(data);
        quill::FileUtils::getInstance()->setWritablePath(data.string() + "/");
    }
    void TearDown() override {
        GameData::destroyInstance();
        DBUtil::destoryInstance();
        quill::FileUtils::getInstance()->setWritablePath(savedWritable);
        // The store read the run's record; tests after this one read their own.
        quill::SettingsStore::getInstance()->reload();
    }
    // Reads the record the run left, as the next run would.
    GameData* reread() {
        GameData::destroyInstance();
        quill::SettingsStore::getInstance()->reload();
        return GameData::shared();
    }
};

}  // namespace

TEST_F(GoldModeRun, theGoldLevelIsPlayedFromTheMapWithoutALifeAndLeavesNoStageRecord) {
    // Level 1 won, the gold-coin entries and the first-win bonus last had on
    // another day, lives full.
    GameData* g = GameData::shared();
    g->pUnlockLevel = 1;
    g->curLevelIndex = 1;
    g->pMeiRiJinBiMoShiDay = 200;
    g->pLifeNumber = 30;
    g->saveData();
    g->saveIntData("firstWinDay", 200);
    GameData::destroyInstance();
    DBUtil::destoryInstance();

    const std::string command =
        "'" FEATHERPOP_BINARY_DIR "/featherpop' --headless --fixed-clock 1767225600 --data-dir '" +
        data.string() + "' --script '" FEATHERPOP_SOURCE_DIR "/docs/scripts/gold-mode.txt' --shots '" +
        (dir / "out").string() + "' > '" + (dir / "run.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    nlohmann::json map = readJson(dir / "out/gold-map.json");
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(map["scene"], "map");
    EXPECT_EQ(map["map"]["goldChances"], 3);
    EXPECT_EQ(map["map"]["lives"], 30);
    EXPECT_EQ(map["map"]["timer"], "full");

    nlohmann::json play = readJson(dir / "out/gold-play.json");
    ASSERT_TRUE(play.is_object());
    EXPECT_EQ(play["scene"], "play");
    EXPECT_EQ(play["record"]["gameType"], 4) << "the gold level";
    EXPECT_EQ(play["record"]["pMeiRiJinBiMoShiChances"], 2);
    EXPECT_EQ(play["record"]["pLifeNumber"], 30) << "no life spent";

    nlohmann::json won = readJson(dir / "out/gold-won.json");
    ASSERT_TRUE(won.is_object());
    ASSERT_EQ(won["dialogs"].size(), 1u) << won["dialogs"].dump();
    EXPECT_EQ(won["dialogs"][0]["showType"], 201);
    const int coins = won["dialogs"][0]["coins"];

    nlohmann::json back = readJson(dir / "out/gold-back.json");
    ASSERT_TRUE(back.is_object());
    EXPECT_EQ(back["scene"], "map");
    EXPECT_EQ(back["map"]["goldChances"], 2);
    EXPECT_EQ(back["map"]["selectedLevel"], 1) << "the map stays on the level it showed";

    g = reread();
    EXPECT_EQ(g->pMeiRiJinBiMoShiChances, 2);
    EXPECT_EQ(g->pMeiRiJinBiMoShiDay, 0) << "the fixed clock's day of the year";
    EXPECT_EQ(g->pUnlockLevel, 1) << "the gold level opens no level";
    EXPECT_EQ(g->pJinbiNumber, 200 + coins);
    EXPECT_EQ(g->searchStageInfo(-1, false, -1).size(), 0u) << "no stage record";
    EXPECT_EQ(quill::SettingsStore::getInstance()->getIntegerForKey("firstWinDay", 0), 200)
        << "no first-win bonus";
    const std::string analytics = readText(data / "analytics.log");
    EXPECT_NE(analytics.find("999"), std::string::npos) << analytics;
}

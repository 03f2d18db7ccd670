// The whole road of a won level in the real program: level 1 played by a
// script from its first shot to the win dialog, Next pressed, and what the
// win paid left in the player record and the stage records on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/DBUtil.h"
#include "game/data/GameData.h"
#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

using quill::test::readJson;

struct LevelOneWinRun : ::testing::Test {
    quill::test::ScratchDir scratch{"featherpop-win"};
    fs::path dir = scratch.path();
    std::string savedWritable = quill::FileUtils::getInstance()->getWritablePath();
    void TearDown() override {
        GameData::destroyInstance();
        DBUtil::destoryInstance();
        quill::FileUtils::getInstance()->setWritablePath(savedWritable);
    }
};

}  // namespace

TEST_F(LevelOneWinRun, theScriptedWinPaysAndNextMovesOnToLevelTwo) {
    const fs::path data = dir / "data";
    const std::string command =
        "'" FEATHERPOP_BINARY_DIR
        "/featherpop' --headless --level 1 --fixed-clock "
        "1767225600 --data-dir '" +
        data.string() + "' --script '" FEATHERPOP_SOURCE_DIR "/docs/scripts/level1-win.txt' --shots '" +
        (dir / "out").string() + "' > '" + (dir / "run.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    nlohmann::json won = readJson(dir / "out/won.json");
    ASSERT_TRUE(won.is_object());
    ASSERT_EQ(won["dialogs"].size(), 1u) << won["dialogs"].dump();
    const nlohmann::json& dialog = won["dialogs"][0];
    EXPECT_EQ(dialog["showType"], 201);
    const int score = won["play"]["score"];
    EXPECT_EQ(dialog["score"], score);
    const int stars = won["record"]["winStars"];
    EXPECT_GE(stars, 1);
    // The coins of the win are in the record as soon as the dialog opens (the
    // fixed clock's day already had its first win: a fresh record counts day 0).
    EXPECT_EQ(won["record"]["pJinbiNumber"], 200 + dialog["coins"].get<int>());
    const int lives = stars == 3 ? 5 : stars == 2 ? 2 : 0;
    EXPECT_EQ(won["record"]["pLifeNumber"], 30 + lives);
    EXPECT_EQ(won["record"]["pUnlockLevel"], 1);

    // Next: the next level is the current one, on the way to the map.
    nlohmann::json next = readJson(dir / "out/next.json");
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(next["record"]["curLevelIndex"], 1);
    EXPECT_EQ(next["dialogs"].size(), 0u);

    // What was saved, read back from the files as the next run would.
    quill::FileUtils::getInstance()->setWritablePath(data.string() + "/");
    quill::SettingsStore::getInstance()->reload();  // another test may have read a record already
    GameData::destroyInstance();
    GameData* g = GameData::shared();
    g->readData();
    EXPECT_EQ(g->pUnlockLevel, 1);
    EXPECT_EQ(g->pLifeNumber, 30 + lives);
    EXPECT_EQ(g->pJinbiNumber, 200 + dialog["coins"].get<int>());
    StageInfo record = g->searchStageInfoByNum(0);
    EXPECT_EQ(record.stars, stars);
    EXPECT_EQ(record.maxScore, score);
}

// The road a player walks, in the real program from a fresh data folder: the
// cover, the map, level 1's info dialog and its five lives, a scripted win,
// Next, and the map moving on to level 2 with its info dialog open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ProgramRun.h"

TEST(RoadWinRun, fromTheCoverThroughAWinToLevelTwosDialogOnTheMap) {
    quill::test::ScratchDir dir("featherpop-road");
    const std::string command = "'" FEATHERPOP_BINARY_DIR
                                "/featherpop' --headless --fixed-clock 1767225600 "
                                "--data-dir '" +
                                (dir.path() / "data").string() +
                                "' --script '" FEATHERPOP_SOURCE_DIR "/docs/scripts/road-win.txt' --shots '" +
                                (dir.path() / "out").string() + "' > '" + (dir.path() / "run.log").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    nlohmann::json won = quill::test::readJson(dir.path() / "out/won.json");
    ASSERT_TRUE(won.is_object());
    ASSERT_EQ(won["dialogs"].size(), 1u) << won["dialogs"].dump();
    EXPECT_EQ(won["dialogs"][0]["showType"], 201);
    const int stars = won["record"]["winStars"];
    EXPECT_GE(stars, 1);
    // Five lives spent at the map, and the win's lives paid back.
    EXPECT_EQ(won["record"]["pLifeNumber"], 25 + (stars == 3 ? 5 : stars == 2 ? 2 : 0));

    nlohmann::json next = quill::test::readJson(dir.path() / "out/level2-dialog.json");
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(next["scene"], "map");
    EXPECT_EQ(next["record"]["curLevelIndex"], 1);
    EXPECT_EQ(next["record"]["pUnlockLevel"], 1);
    ASSERT_EQ(next["dialogs"].size(), 1u) << next["dialogs"].dump();
    EXPECT_EQ(next["dialogs"][0]["class"], "UIChapterInfor");
    EXPECT_EQ(next["dialogs"][0]["level"], 2);
}

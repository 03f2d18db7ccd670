// Every stage kind replays exactly: the same script under the fixed clock
// gives the same final state, so a bug report's script reproduces the bug.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(FEATHERPOP_BINARY_DIR) + "/featherpop";

// Closes the stage card, then shoots with both aims: pulls back at several
// angles and points at the board, with time for bursts and falls between.
const char* kScript = R"(wait 260
tap 240 300
wait 30
tap 240 200
wait 20
drag 240 180 200 120 10
wait 90
tap 120 600
wait 90
drag 240 180 280 130 10
wait 90
tap 400 650
wait 90
drag 240 180 240 120 10
wait 90
tap 60 500
wait 120
state end
quit
)";

using quill::test::readFile;

struct ReplayTest : ::testing::TestWithParam<int> {
    fs::path dir;
    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        std::string pattern = (fs::temp_directory_path() / "featherpop-replay-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream(dir / "script.txt") << kScript;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // One run in its own data directory; returns the final dump.
    std::string run(const std::string& name) {
        std::string command = "'" + kProgram + "' --headless --level " + std::to_string(GetParam()) +
                              " --fixed-clock 1767225600 --data-dir '" + (dir / name).string() +
                              "' --script '" + (dir / "script.txt").string() + "' --shots '" +
                              (dir / (name + "-out")).string() + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readFile(dir / (name + "-out") / "end.json");
    }
};

}  // namespace

TEST_P(ReplayTest, theSameScriptEndsInTheSameState) {
    std::string first = run("first");
    std::string second = run("second");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    nlohmann::json state = nlohmann::json::parse(first);
    EXPECT_EQ(state["scene"], "play");
    // The shots happened: something scored or the board changed hands.
    EXPECT_FALSE(state["play"]["board"].empty());
}

// Levels 1 to 5 of the development set cover the five stage kinds.
INSTANTIATE_TEST_SUITE_P(StageKinds, ReplayTest, ::testing::Values(1, 2, 3, 4, 5));

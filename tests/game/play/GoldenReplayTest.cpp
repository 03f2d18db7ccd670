// Play stays put: the golden replay of each stage kind's level, played by the
// real program under the fixed clock, must end in the committed state. A
// replay compared only with a second run proves repetition; this proves that
// behaviour did not move. A deliberate change rewrites the goldens with
// scripts/golden-replays.sh --update, and the difference is read in review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(FEATHERPOP_SOURCE_DIR) / "tests/game/play/golden";

nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

struct GoldenReplay : ::testing::TestWithParam<int> {
    fs::path out;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "featherpop-golden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        out = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(out, ec);
    }
};

}  // namespace

TEST_P(GoldenReplay, theLevelEndsInItsCommittedState) {
    const std::string level = std::to_string(GetParam());
    const std::string command = "'" FEATHERPOP_SOURCE_DIR "/scripts/golden-replays.sh' '" + out.string() +
                                "' '" FEATHERPOP_BINARY_DIR "/featherpop' " + level + " > '" +
                                (out / "run.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string name = "level" + level + ".json";
    nlohmann::json golden = readJson(kGoldenDir / name);
    nlohmann::json now = readJson(out / name);
    ASSERT_TRUE(golden.is_object()) << "no golden " << name;
    ASSERT_TRUE(now.is_object()) << "the run wrote no " << name;
    // The patch names exactly what moved, which is what a reviewer needs.
    EXPECT_EQ(golden, now) << "what changed: " << nlohmann::json::diff(golden, now).dump(1);
}

// Levels 1 to 5 hold the five stage kinds (0 ball count, 3 rescue, 1 time
// limit, 2 sinking board, 4 speed).
INSTANTIATE_TEST_SUITE_P(StageKinds, GoldenReplay, ::testing::Values(1, 2, 3, 4, 5));

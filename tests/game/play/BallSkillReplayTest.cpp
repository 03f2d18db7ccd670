// A scripted run per skill ball through the program itself: a small level
// whose launcher deals the skill ball first, one shot straight up, and the
// board in the state dump before and after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(FEATHERPOP_BINARY_DIR) + "/featherpop";
constexpr int kLevel = 60;  // a level number no bundled file takes

// Line 0 of colour 1 holds lines 1 and 2 (colour 2, the middle iced) and a
// line 3 of colour 4; the shot straight up meets line 3 at list 5.
std::string levelWith(int skill) {
    nlohmann::json map = nlohmann::json::array();
    auto put = [&map](int type, int add, int line, int list) {
        map.push_back({{"type", type}, {"addtype", add}, {"line", line}, {"list", list}});
    };
    for (int c = 0; c < 12; ++c) put(1, 0, 0, c);
    for (int c = 0; c < 11; ++c) put(2, c == 5 ? 1 : 0, 1, c);
    for (int c = 0; c < 12; ++c) put(3, 0, 2, c);
    for (int c = 3; c < 8; ++c) put(4, 0, 3, c);
    nlohmann::json stage = {
        {"leixingtype", 4}, {"qiushu", 30}, {"shijian", 90}, {"map", map}, {"shootball", {skill, 2, 2}}};
    return nlohmann::json{{"level", {stage}}}.dump();
}

const char* kScript = R"(wait 300
state before
tap 240 650
wait 150
state after
quit
)";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Cells = std::set<std::pair<int, int>>;
Cells cellsOf(const nlohmann::json& board, int type = -1) {
    Cells cells;
    for (const auto& b : board)
        if (type < 0 || b["type"] == type) cells.insert({b["line"].get<int>(), b["list"].get<int>()});
    return cells;
}

struct BallSkillReplay : ::testing::TestWithParam<int> {
    fs::path dir;
    nlohmann::json before, after;

    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        std::string pattern = (fs::temp_directory_path() / "featherpop-skill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "data" / "chapterjson");
        std::ofstream(dir / "data" / "chapterjson" / ("level" + std::to_string(kLevel) + ".json"))
            << levelWith(GetParam());
        std::ofstream(dir / "script.txt") << kScript;
        std::string command = "'" + kProgram + "' --headless --level " + std::to_string(kLevel) +
                              " --fixed-clock 1767225600 --data-dir '" + (dir / "data").string() +
                              "' --script '" + (dir / "script.txt").string() + "' --shots '" +
                              (dir / "out").string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        before = nlohmann::json::parse(readFile(dir / "out" / "before.json"))["play"];
        after = nlohmann::json::parse(readFile(dir / "out" / "after.json"))["play"];
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

}  // namespace

TEST_P(BallSkillReplay, theShotChangesTheBoardAsItsBallDoesAndLeavesNoSkillBall) {
    const int skill = GetParam();
    EXPECT_EQ(before["loaded"], skill);
    EXPECT_EQ(before["board"].size(), 40u);
    const Cells was = cellsOf(before["board"]), now = cellsOf(after["board"]);
    for (const auto& b : after["board"]) EXPECT_LT(b["type"].get<int>(), 10) << b.dump();
    EXPECT_EQ(after["rainbowColour"], 0);
    EXPECT_FALSE(after["shotInFlight"]);
    EXPECT_EQ(after["loaded"], 2) << "the turn ended and the next ball came";
    EXPECT_LT(now.size(), was.size());
    switch (skill) {
        case 10:  // straight up through every line at x 240, ice and all
            for (auto cell : {std::pair{3, 5}, {2, 5}, {1, 5}, {0, 5}}) EXPECT_FALSE(now.count(cell));
            break;
        case 11:  // landed under (3, 5): it and its neighbours, then theirs
            EXPECT_FALSE(now.count({3, 5}));
            EXPECT_FALSE(now.count({2, 5}));
            EXPECT_TRUE(now.count({0, 0}));
            break;
        case 12:  // every ball of colour 4
            EXPECT_TRUE(cellsOf(after["board"], 4).empty());
            EXPECT_EQ(cellsOf(after["board"], 3).size(), 12u);
            break;
        case 13:  // the whole of line 3
            for (int c = 0; c < 12; ++c) EXPECT_FALSE(now.count({3, c})) << c;
            EXPECT_EQ(cellsOf(after["board"], 3).size(), 12u);
            break;
        case 14:  // takes colour 4 and bursts with line 3
            EXPECT_TRUE(cellsOf(after["board"], 4).empty());
            EXPECT_GT(after["score"].get<int>(), 0);
            break;
        default:
            FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P(Balls, BallSkillReplay, ::testing::Values(10, 11, 12, 13, 14));

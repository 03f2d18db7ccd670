/*
 * Each test starts the built game as a child process, waits for it to end, and judges it by its
 * exit code and what it left on disk. The fixture gives every test its own temporary directory,
 * which holds the script, the log, the dumped states and the game's data folder. A test plants its
 * input files first, then calls the runner, then reads the results back, because nothing is shared
 * with the child except those files. The install test runs the game twice over one data folder to
 * see what a second start keeps.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

// The bridge as the desktop program answers it, run as the real process:
// the bundled files it installs into the writable directory, the rewarded
// video it plays (and refuses under --ads fail), the advertisement that
// answers nothing, the analytics log and the exit request. The requests come
// from `--demo host-bridge`, whose buttons send them as the game's screens do.
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(FEATHERPOP_BINARY_DIR) + "/featherpop";

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison or a JSON parse error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    // An ofstream does not create directories and would fail silently without them.
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // game is started.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The demo's buttons, in design points.
constexpr const char* kCoinsButton = "240 560";
constexpr const char* kLifeButton = "240 450";
constexpr const char* kAdvertButton = "240 340";
constexpr const char* kAnalyticsButton = "240 230";
constexpr const char* kExitButton = "240 120";

struct DesktopHostBridgeTest : ::testing::Test {
    std::string dir;

    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        std::string pattern = (fs::temp_directory_path() / "featherpop-host-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string itself, so dir may only be built from
        // pattern after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown also runs after a skipped SetUp, when dir is still empty. The error_code
        // overload keeps a failed clean-up from throwing.
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // Runs the program from dir/cwd (an extra asset root) and returns its
    // exit code; its log goes to dir/NAME.log.
    int run(const std::string& arguments, const std::string& name) {
        // Scripted tests plant nothing in cwd, and without the folder the cd would fail and &&
        // would skip the program.
        fs::create_directories(dir + "cwd");
        std::string command = "cd '" + dir + "cwd' && '" + kProgram +
                              "' --headless --fixed-clock 1767225600 " + arguments + " >'" + dir + name +
                              ".log' 2>&1";
        int status = std::system(command.c_str());
        // system() returns a wait status, not an exit code. An abnormal end becomes -1, which
        // cannot pass for the 0 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The name keys everything a run leaves: for "video" the script is video.txt, the log
    // video.log and the states and shots go into video/. Two runs in one test need different
    // names.
    int runScript(const std::string& script, const std::string& extra, const std::string& name) {
        writeFile(dir + name + ".txt", script);
        return run("--demo host-bridge --data-dir '" + dir + "data' --script '" + dir + name +
                       ".txt' --shots '" + dir + name + "' " + extra,
                   name);
    }

    // Call it only after the run has ended. A state that was never written makes parse throw,
    // which fails the test.
    nlohmann::json state(const std::string& run, const std::string& name) {
        return nlohmann::json::parse(readFile(dir + run + "/" + name + ".json"))["demo"];
    }

    // What a bundled file holds: the build's own assets come first.
    std::string bundled(const std::string& relative) {
        // The expected bytes are looked up in the order the game uses, so the test holds even if
        // the build has its own file under a planted name.
        std::string built = std::string(FEATHERPOP_BINARY_DIR) + "/assets/" + relative;
        return fs::exists(built) ? readFile(built) : readFile(dir + "cwd/" + relative);
    }
};

TEST_F(DesktopHostBridgeTest, installsTheBundledFilesThatAreMissingAndNothingElse) {
    const std::string cwd = dir + "cwd/", data = dir + "data/";
    writeFile(cwd + "chapterjson/level9001.json", R"({"level":9001})");
    writeFile(cwd + "chapterjson/level9002.json", R"({"level":9002})");
    writeFile(cwd + "chapterjson/notes.txt", "not a level");
    writeFile(cwd + "chapterjson/.draft.json", "hidden");
    writeFile(cwd + "spine/niao001.json", R"({"bones":[]})");
    // From spine/ the second page leads to cwd/escape.png, which is planted below. The source
    // therefore exists, and its absence from the data folder cannot be put down to a missing file.
    writeFile(cwd + "spine/niao001.atlas", "page: niao001.png\nregion a 0 0 1 1\npage: ../escape.png\n");
    writeFile(cwd + "spine/niao001.png", "png bytes");
    writeFile(cwd + "escape.png", "outside");
    // The player's own copy of one level.
    writeFile(data + "chapterjson/level9001.json", "mine");

    ASSERT_EQ(run("--frames 1 --data-dir '" + data + "'", "install"), 0) << readFile(dir + "install.log");

    EXPECT_EQ(readFile(data + "chapterjson/level9001.json"), "mine");
    EXPECT_EQ(readFile(data + "chapterjson/level9002.json"), bundled("chapterjson/level9002.json"));
    EXPECT_FALSE(fs::exists(data + "chapterjson/notes.txt"));
    EXPECT_FALSE(fs::exists(data + "chapterjson/.draft.json"));
    for (const char* f : {"spine/niao001.json", "spine/niao001.atlas", "spine/niao001.png"})
        EXPECT_EQ(readFile(data + f), bundled(f)) << f;
    EXPECT_FALSE(fs::exists(dir + "escape.png"));
    EXPECT_FALSE(fs::exists(data + "escape.png"));
    for (const auto& entry : fs::recursive_directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".installing"), std::string::npos) << entry.path();

    // A later run leaves the player's edits alone, installed files included,
    // but puts back an installed file that no longer reads.
    writeFile(data + "chapterjson/level9002.json", R"({"level":"edited"})");
    // Cut off in mid-key, so it no longer parses, unlike the edited level above, which is still
    // valid JSON and must survive.
    writeFile(data + "spine/niao001.json", R"({"bon)");
    ASSERT_EQ(run("--frames 1 --data-dir '" + data + "'", "again"), 0);
    EXPECT_EQ(readFile(data + "chapterjson/level9002.json"), R"({"level":"edited"})");
    // "mine" is not JSON either, yet it stays: the file was there before the first run, so the
    // game never installed it.
    EXPECT_EQ(readFile(data + "chapterjson/level9001.json"), "mine");
    EXPECT_EQ(readFile(data + "spine/niao001.json"), bundled("spine/niao001.json"));
}

TEST_F(DesktopHostBridgeTest, aRewardedVideoShowsForTwoSecondsThenGrantsAndAnswers) {
    std::ostringstream s;
    s << "tap " << kCoinsButton << "\nwait 60\nstate during\nshot during\n"
      << "tap " << kLifeButton << "\n"  // the video takes every touch
      << "wait 70\nstate after\n";
    ASSERT_EQ(runScript(s.str(), "", "video"), 0) << readFile(dir + "video.log");

    nlohmann::json during = state("video", "during");
    EXPECT_EQ(during["video"], true);
    // Halfway through, the request is neither answered nor paid: the coins stay at 200 until the
    // video ends.
    EXPECT_EQ(during["answers"], 0);
    EXPECT_EQ(during["coins"], 200);
    nlohmann::json after = state("video", "after");
    EXPECT_EQ(after["video"], false);
    EXPECT_EQ(after["answers"], 1);
    EXPECT_EQ(after["answer"], "ok");
    EXPECT_EQ(after["answeredEvent"], 500);
    // The 200 coins of a new record plus 20 for the video.
    EXPECT_EQ(after["coins"], 220);
    EXPECT_EQ(after["lives"], 30) << "the tap during the video asked for nothing";
    EXPECT_TRUE(fs::exists(dir + "video/during.png"));
}

TEST_F(DesktopHostBridgeTest, underAdsFailTheVideoIsRefusedAndGrantsNothing) {
    std::ostringstream s;
    s << "tap " << kLifeButton << "\nwait 130\nstate after\n";
    ASSERT_EQ(runScript(s.str(), "--ads fail", "refused"), 0) << readFile(dir + "refused.log");
    nlohmann::json after = state("refused", "after");
    // A refusal still answers, once, so the asking screen is not left waiting. A granted life
    // would have made the count 31.
    EXPECT_EQ(after["answers"], 1);
    EXPECT_EQ(after["answer"], "null");
    EXPECT_EQ(after["answeredEvent"], 512);
    EXPECT_EQ(after["lives"], 30);
}

TEST_F(DesktopHostBridgeTest, anAdvertAnswersNothingAnalyticsAreLoggedAndExitEndsTheGame) {
    std::ostringstream s;
    s << "tap " << kAdvertButton << "\nwait 130\nstate advert\n"
      << "tap " << kAnalyticsButton << "\n"
      << "tap " << kExitButton << "\nwait 10\nstate never\n";
    ASSERT_EQ(runScript(s.str(), "", "rest"), 0) << readFile(dir + "rest.log");

    nlohmann::json advert = state("rest", "advert");
    EXPECT_EQ(advert["video"], false);
    // The wait of 130 is as long as the two waits of the video test together (60 + 70), so an
    // answer would have arrived by now.
    EXPECT_EQ(advert["answers"], 0);
    EXPECT_EQ(advert["coins"], 200);
    EXPECT_FALSE(fs::exists(dir + "rest/never.json")) << "the game ended on the exit request";

    std::vector<nlohmann::json> lines;
    std::istringstream log(readFile(dir + "data/analytics.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(nlohmann::json::parse(line));
    // An ASSERT, because the checks below index into the list. One tap on the analytics button
    // sends all seven events.
    ASSERT_EQ(lines.size(), 7u);
    const char* events[] = {"onMissionBegin", "onMissionEnd",   "onMissionEnd", "onMissionFailed",
                            "onUseItem",      "onPurchaseItem", "onEventInfo"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], events[i]);
        EXPECT_TRUE(lines[i]["time"].is_number_integer());
    }
    EXPECT_EQ(lines[1]["args"], nlohmann::json::array({"1"}));
    EXPECT_EQ(lines[2]["args"], nlohmann::json::array({"999"})) << "the gold-coin mode";
    EXPECT_EQ(lines[3]["args"], nlohmann::json::array({"1", "Exit"}));
    // JSON numbers compare by value, so 150 would equal 150.0, but a number sent as a string would
    // not match.
    EXPECT_EQ(lines[5]["args"], nlohmann::json::parse(R"(["6", 2, 150.0])"));
}

}  // namespace

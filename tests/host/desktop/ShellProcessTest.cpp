/*
 * Each test starts the program as a separate process through the shell, with its output sent to a
 * log in a temporary folder, and then judges the run by its exit code, its log and the files it
 * left. The fixture makes that folder before a test and removes it afterwards, so the tests share
 * nothing on disk. Most runs go through one helper; the tests that need their own environment or a
 * background process build the command line themselves. Logs are attached to many of the checks,
 * because the folder is gone once the test ends.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

// Runs the built featherpop program itself, headless, to check what only the
// whole process shows: options reach the shell, the data folder is made, a
// script's shots and states land, and two runs under the fixed clock match
// byte for byte.
namespace {

const std::string kProgram = std::string(FEATHERPOP_BINARY_DIR) + "/featherpop";

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// test for emptiness where the difference matters.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ShellProcessTest : ::testing::Test {
    std::string dir;

    void SetUp() override {
        // A skip leaves SetUp here with dir still empty. TearDown runs even then, which is why it
        // tests dir before removing anything.
        if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        std::string pattern = (std::filesystem::temp_directory_path() / "featherpop-shell-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // The program's exit code; its log goes to dir/NAME.log.
    int run(const std::string& arguments, const std::string& name) {
        // The single quotes keep paths with spaces whole. The arguments go in as they are, so
        // callers quote their own paths.
        std::string command = "'" + kProgram + "' " + arguments + " >'" + dir + name + ".log' 2>&1";
        int status = std::system(command.c_str());
        // Exit codes lie in 0 to 255, so -1 cannot be mistaken for one; it also covers a shell
        // that could not be started.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST_F(ShellProcessTest, aHeadlessScriptedRunWritesItsOutputsTheSameWayTwice) {
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the first run reads it.
    std::ofstream(dir + "script.txt")
        << "# a tap, then a look\nwait 3\ntap 240 400\nwait 10\nshot end\nstate end\n";
    for (const char* name : {"one", "two"}) {
        // Both runs share the script, clock and size, but each has its own data and shots folders,
        // so the second cannot pick up anything the first left there.
        std::string args =
            "--headless --fixed-clock 1767225600 --size 240x400 --no-such-option --data-dir '" + dir +
            "data/" + name + "' --script '" + dir + "script.txt' --shots '" + dir + name + "'";
        ASSERT_EQ(run(args, name), 0) << readFile(dir + name + ".log");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir + "data/one"));
    std::string png = readFile(dir + "one/end.png");
    // Two missing shots would both read as empty and compare equal, so the first must be shown to
    // have content.
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png, readFile(dir + "two/end.png"));
    EXPECT_EQ(readFile(dir + "one/end.json"), readFile(dir + "two/end.json"));

    nlohmann::json state = nlohmann::json::parse(readFile(dir + "one/end.json"));
    EXPECT_EQ(state["frame"], 15);  // 3 + a tap's 2 + 10
    // 15 frames of 1/60 s are 250 ms, added to the start of 1767225600 s in milliseconds.
    EXPECT_EQ(state["clockMillis"], 1767225600250LL);
    // The unknown option was reported, not fatal.
    EXPECT_NE(readFile(dir + "one.log").find("--no-such-option"), std::string::npos);
}

TEST_F(ShellProcessTest, anEmptyDataDirectoryStopsTheRunBeforeAnythingIsWritten) {
    // Both variables name folders that do not exist yet, so a run that fell back to a default
    // place under either would give itself away by creating one.
    std::string env = "HOME='" + dir + "home' XDG_DATA_HOME='" + dir + "xdg' ";
    std::string command =
        env + "'" + kProgram + "' --headless --frames 5 --data-dir '' >'" + dir + "empty.log' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << readFile(dir + "empty.log");
    EXPECT_FALSE(std::filesystem::exists(dir + "home"));
    EXPECT_FALSE(std::filesystem::exists(dir + "xdg"));
}

TEST_F(ShellProcessTest, aSecondCopyOnTheSameDataFolderSaysSoAndWritesNothing) {
    const std::string data = dir + "data/";
    // The first copy runs until we stop it.
    std::string first = "'" + kProgram + "' --headless --frames 100000000 --data-dir '" + data + "' >'" +
                        dir + "first.log' 2>&1 & echo $! >'" + dir + "first.pid'";
    // The trailing & leaves the program in the background, so this returns at once and 0 only says
    // that the shell wrote the pid file, not that the program came up.
    ASSERT_EQ(std::system(first.c_str()), 0);
    // Maps each file's path to its bytes, so comparing two snapshots catches added, removed and
    // changed files alike. A folder that cannot be opened gives an empty map.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(data, ec))
            if (e.is_regular_file()) files[e.path().string()] = readFile(e.path().string());
        return files;
    };
    // Started once its first-run record is on disk.
    for (int i = 0; i < 500 && readFile(data + "settings.json").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop above waits at most 500 times 20 ms, 10 s in all. This extra pause gives the first
    // copy time to finish other start-up writes, which would otherwise look like the second copy's
    // work.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto before = snapshot();

    int second = run("--headless --frames 5 --data-dir '" + data + "'", "second");
    // Taken while the first copy is still running, so the two snapshots span just the second
    // copy's run.
    const auto after = snapshot();
    pid_t pid = static_cast<pid_t>(std::stol(readFile(dir + "first.pid")));
    // The frame count is far too high to end the run in time, so the process is killed; SIGKILL
    // cannot be caught, which rules out any writing on the way out.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    EXPECT_EQ(second, 3) << readFile(dir + "second.log");
    std::string log = readFile(dir + "second.log");
    EXPECT_NE(log.find("another copy of the game is using"), std::string::npos) << log;
    // Two empty snapshots would be equal and prove nothing.
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the second copy wrote into the first one's folder";
}

TEST_F(ShellProcessTest, framesStopAHeadlessRunAndAMissingScriptFailsIt) {
    EXPECT_EQ(run("--headless --frames 10 --data-dir '" + dir + "data'", "frames"), 0);
    EXPECT_NE(readFile(dir + "frames.log").find("ran 10 frames"), std::string::npos);
    // The same data folder serves again here: the first run has exited by now, so the exit code 1
    // is not the 3 of a folder in use.
    EXPECT_EQ(run("--headless --script '" + dir + "missing.txt' --data-dir '" + dir + "data'", "missing"), 1);
}

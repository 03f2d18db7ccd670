// A recorded play replays to the very state it ended in, a won level's
// included; a replay file that is damaged, cut short or for another level is
// refused with one line and a non-zero exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;
using quill::test::readFile;

namespace {

// The stage card, a pulled shot, a pointed shot, and a key shot after the
// aim has been turned, with time for bursts and falls between.
const char* kScript = R"(wait 260
tap 240 300
wait 30
tap 240 200
wait 20
drag 240 180 200 120 10
wait 90
tap 120 600
wait 90
key left
key left
key space
wait 120
state end
quit
)";

// Level 1 won: docs/scripts/level1-win.txt played up to its win dialog and
// recorded. When play or level 1 changes on purpose, record it again:
//   sed '/^state won/q' docs/scripts/level1-win.txt > /tmp/win.txt && echo quit >> /tmp/win.txt
//   build/featherpop --headless --level 1 --fixed-clock 1767225600 --data-dir /tmp/empty-dir
//       --script /tmp/win.txt --record tests/host/desktop/level1-win.rec   (one line)
const fs::path kRecordedWin = fs::path(FEATHERPOP_SOURCE_DIR) / "tests/host/desktop/level1-win.rec";

struct RecordedPlayTest : quill::test::ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) std::ofstream(dir / "script.txt") << kScript;
    }
    void record() {
        ASSERT_EQ(run("--level 1 --fixed-clock 1767225600 --data-dir " + path("data") + " --script " +
                      path("script.txt") + " --shots " + path("recorded") + " --record " + path("play.rec")),
                  0);
    }
};

}  // namespace

TEST_F(RecordedPlayTest, aReplayEndsInTheStateTheRecordedPlayEndedIn) {
    record();
    std::string recorded = readFile(dir / "recorded" / "end.json");
    ASSERT_FALSE(recorded.empty());
    // No --data-dir: the replay runs in a folder of its own.
    ASSERT_EQ(run("--replay " + path("play.rec") + " --shots " + path("replayed")), 0)
        << readFile(dir / "out.txt");
    EXPECT_EQ(recorded, readFile(dir / "replayed" / "replay-end.json"));
    nlohmann::json state = nlohmann::json::parse(recorded);
    EXPECT_EQ(state["scene"], "play");
    EXPECT_GE(state["play"]["launchCount"].get<int>(), 3) << "three shots were fired, one by keys";
}

TEST_F(RecordedPlayTest, theRecordedWinReplaysToTheStateTheScriptedWinShowsItsDialogIn) {
    // The win script up to its win dialog, as the recording was made.
    std::string script = quill::test::levelOneWinUpToItsDialog();
    ASSERT_FALSE(script.empty());
    std::ofstream(dir / "win.txt") << script << "quit\n";
    ASSERT_EQ(run("--level 1 --fixed-clock 1767225600 --data-dir " + path("data") + " --script " +
                  path("win.txt") + " --shots " + path("scripted")),
              0);
    ASSERT_EQ(run("--replay '" + kRecordedWin.string() + "' --shots " + path("replayed")), 0)
        << readFile(dir / "out.txt")
        << "(a refused recording is recorded again as the top of this file says)";

    std::string scripted = readFile(dir / "scripted" / "won.json");
    EXPECT_EQ(readFile(dir / "replayed" / "replay-end.json"), scripted);
    nlohmann::json state = nlohmann::json::parse(scripted);
    ASSERT_EQ(state["dialogs"].size(), 1u) << state["dialogs"].dump();
    EXPECT_EQ(state["dialogs"][0]["class"], "UIGameDialogLayer");
    EXPECT_EQ(state["dialogs"][0]["showType"], 201) << "the win dialog";
}

TEST_F(RecordedPlayTest, aDamagedOrForeignReplayIsRefusedWithOneLine) {
    record();
    std::string whole = readFile(dir / "play.rec");
    ASSERT_NE(whole.find("\nend "), std::string::npos);
    std::string moved = whole;
    std::size_t up = moved.find(" up ");
    ASSERT_NE(up, std::string::npos);
    moved[up + 4] = moved[up + 4] == '1' ? '2' : '1';  // a touch lands elsewhere
    struct Case {
        const char* name;
        std::string text;
        std::string extra;
        const char* reason;
    };
    const Case cases[] = {
        {"altered", moved, "", "damaged"},
        {"cut short", whole.substr(0, whole.size() / 2), "", "cut short"},
        {"another format", "featherpop-replay 99\n" + whole.substr(whole.find('\n') + 1), "", "damaged"},
        {"another level", whole, " --level 2", "not of level 2"},
        {"not there", "", "", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir / "case.rec";
        fs::remove(file);
        if (std::string(c.name) != "not there") std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(run("--replay " + path("case.rec") + c.extra), 4);
        std::string out = readFile(dir / "out.txt");
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

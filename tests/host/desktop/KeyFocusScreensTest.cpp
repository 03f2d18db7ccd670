// The game's own screens with keys: on the cover, the pause dialog and the
// win dialog the arrows move the focus in the order the buttons are laid
// out, Enter does what a tap on the focused button does, and in play the
// arrows stay with the aim.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

using quill::test::readFile;

namespace {

struct Step {
    const char* key;
    const char* focused;  // the button focused after it
};

// The script's lines for the keys, each followed by a state dump "kN".
std::string keySteps(const std::vector<Step>& steps) {
    std::string lines;
    for (std::size_t i = 0; i < steps.size(); ++i)
        lines += std::string("key ") + steps[i].key + "\nstate k" + std::to_string(i) + "\n";
    return lines;
}

// The level's stage card closed: play is waiting for the first shot.
const char* kPlayStarted = "wait 260\ntap 240 300\nwait 30\n";

struct KeyFocusScreensTest : quill::test::ProgramRun {
    // Plays the script (on level, 0 for the cover) and returns the state it wrote under name.
    nlohmann::json play(const std::string& script, int level, const std::string& name) {
        std::ofstream(dir / (name + ".txt")) << script;
        std::string levelArg = level > 0 ? " --level " + std::to_string(level) : "";
        EXPECT_EQ(run("--fixed-clock 1767225600 --data-dir " + path(name + "-data") + levelArg +
                      " --script " + path(name + ".txt") + " --shots " + path(name)),
                  0)
            << readFile(dir / "out.txt");
        return state(name, "end");
    }
    nlohmann::json state(const std::string& run, const std::string& name) const {
        std::ifstream in(dir / run / (name + ".json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    void expectFocusOrder(const std::string& run, const std::vector<Step>& steps) const {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(std::string("key ") + steps[i].key + " (step " + std::to_string(i) + ")");
            nlohmann::json s = state(run, "k" + std::to_string(i));
            ASSERT_TRUE(s.is_object());
            EXPECT_EQ(s.value("/keyFocus/name"_json_pointer, std::string("none")), steps[i].focused);
        }
    }
};

}  // namespace

TEST_F(KeyFocusScreensTest, onTheCoverEnterStartsAsATapOnPlayDoes) {
    const std::vector<Step> steps = {{"down", "Play"}, {"left", "Play"}, {"up", "Play"}};
    nlohmann::json byKeys =
        play("wait 60\n" + keySteps(steps) + "key enter\nwait 150\nstate end\n", 0, "keys");
    expectFocusOrder("keys", steps);
    nlohmann::json byTap = play("wait 60\nwait 3\npress Play\nwait 149\nstate end\n", 0, "tap");
    ASSERT_NE(byTap["scene"], "cover");
    EXPECT_EQ(byKeys["scene"], byTap["scene"]);
    EXPECT_EQ(byKeys["frame"], byTap["frame"]);
}

TEST_F(KeyFocusScreensTest, thePauseDialogIsWalkedInItsLayoutAndEnterOnResumeCarriesOn) {
    //        Music   Sound       Close above on the right
    //         Resume
    //     Map       video
    const std::vector<Step> steps = {
        {"down", "ContinueBtn"}, {"down", "ExitButton"},  {"right", "Button_9"},    {"up", "ContinueBtn"},
        {"up", "MusicButton"},   {"left", "MusicButton"}, {"right", "VoiceButton"}, {"up", "Close"},
        {"down", "VoiceButton"}, {"down", "ContinueBtn"}, {"left", "ContinueBtn"},
    };
    // After the first shot (a pull, as the aim tip asks) play takes keys.
    nlohmann::json end = play(std::string(kPlayStarted) +
                                  "drag 240 180 240 120 10\nwait 150\nkey left\nkey enter\nstate aiming\n"
                                  "key pause\nwait 40\n" +
                                  keySteps(steps) + "key enter\nwait 60\nstate end\n",
                              1, "pause");
    nlohmann::json aiming = state("pause", "aiming");
    EXPECT_FALSE(aiming.contains("keyFocus")) << "in play the keys aim; the HUD's buttons get no focus";
    EXPECT_TRUE(aiming["dialogs"].empty());
    EXPECT_TRUE(aiming["play"]["aimValid"]);
    expectFocusOrder("pause", steps);
    EXPECT_TRUE(end["dialogs"].empty()) << end["dialogs"].dump();
    EXPECT_EQ(end["play"]["paused"], false);
    EXPECT_FALSE(end.contains("keyFocus")) << "the focus went with its dialog";
}

TEST_F(KeyFocusScreensTest, onTheWinDialogEnterOnNextMovesOnAsATapOnNextDoes) {
    const std::string won = quill::test::levelOneWinUpToItsDialog();
    ASSERT_FALSE(won.empty());
    const std::vector<Step> steps = {{"down", "NextButton"},
                                     {"right", "CloseButton"},
                                     {"up", "CloseButton"},
                                     {"down", "NextButton"},
                                     {"left", "NextButton"}};
    nlohmann::json byKeys = play(won + keySteps(steps) + "key enter\nwait 60\nstate end\n", 1, "keys");
    expectFocusOrder("keys", steps);
    EXPECT_EQ(state("keys", "k0")["dialogs"][0]["showType"], 201) << "the win dialog";
    EXPECT_TRUE(byKeys["dialogs"].empty()) << byKeys["dialogs"].dump();
    EXPECT_EQ(byKeys["record"]["curLevelIndex"], 1) << "on to level 2, as Next does";
}

/*
 * Feeds argument lists to DesktopOptions::parse and checks both the fields that come back and the
 * number of lines logged on the way, since a rejected argument shows up as a log line beside a
 * default left as it was. An empty data folder goes further and marks the options as refused.
 * Other tests cover what is decided from the options or the environment: which renderer is used,
 * where data goes by default, and whether a run draws frames at all. The log sink and the
 * environment belong to the whole process, so LogCapture and EnvVar hold them for one scope and
 * let go at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/script/Script.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/DesktopRendererChoice.h"
#include "host/desktop/DesktopShell.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using featherpop::chooseRenderer;
using featherpop::DesktopOptions;
using featherpop::isSoftwareRasteriser;
using featherpop::RendererOption;

namespace {

// Collects log lines through a sink that holds this, so an instance must stay where it was built:
// a copy would leave the sink writing to the first object. The destructor installs an empty sink
// and does not bring back an earlier one, so an inner capture would end an outer one as well.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
};

// Restores an environment variable on scope exit.
struct EnvVar {
    std::string name;
    std::optional<std::string> saved;
    EnvVar(std::string n, const char* value) : name(std::move(n)) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer that getenv returned. If the variable was not set, saved stays empty and the
        // destructor unsets it again, which keeps "absent" apart from "set to an empty string".
        if (const char* v = std::getenv(name.c_str())) saved = v;
        // Null asks for the variable to be absent during the scope.
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    ~EnvVar() {
        if (saved) {
            setenv(name.c_str(), saved->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
};

}  // namespace

TEST(DesktopOptions, noArgumentsMeansAWindowOfTheDesignSize) {
    DesktopOptions o = DesktopOptions::parse({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.fixedClock);
    EXPECT_EQ(o.size, Size(480, 800));
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.script.empty());
}

TEST(DesktopOptions, everyOptionInBothSpellings) {
    // The capture spans both passes of the loop, so the check after it shows that neither spelling
    // drew a complaint.
    LogCapture log;
    const std::vector<std::string> spaced = {"--headless", "--frames",   "10",           "--fixed-clock",
                                             "1767225600", "--data-dir", "/tmp/d",       "--size",
                                             "720x1600",   "--script",   "s.txt",        "--shots",
                                             "out",        "--demo",     "contact-sheet"};
    const std::vector<std::string> joined = {
        "--headless",     "--frames=10", "--fixed-clock=1767225600", "--data-dir=/tmp/d", "--size=720x1600",
        "--script=s.txt", "--shots=out", "--demo=contact-sheet"};
    for (const auto& args : {spaced, joined}) {
        DesktopOptions o = DesktopOptions::parse(args);
        EXPECT_TRUE(o.headless);
        EXPECT_EQ(o.frames, 10);
        EXPECT_EQ(o.fixedClock, 1767225600);
        EXPECT_EQ(o.dataDir, "/tmp/d");
        EXPECT_EQ(o.size, Size(720, 1600));
        EXPECT_EQ(o.script, "s.txt");
        EXPECT_EQ(o.shotsDir, "out");
        EXPECT_EQ(o.demo, "contact-sheet");
    }
    EXPECT_TRUE(log.lines.empty());
}

// One line per row also fixes how much the parser consumes. In "--frames ten" the rejected value
// has to go with its option, because a leftover "ten" would be a stray word and, like "level3",
// log a second line.
TEST(DesktopOptions, badArgumentsLogOneLineAndKeepTheDefault) {
    quill::test::ExpectLog expect("options: ");
    struct Row {
        std::vector<std::string> args;
        const char* why;
    };
    const Row table[] = {
        {{"--full-screen"}, "unknown option"},
        {{"level3"}, "a stray word"},
        {{"--frames"}, "missing value at the end"},
        {{"--frames", "ten"}, "not a number"},
        {{"--frames", "-5"}, "negative"},
        {{"--frames", "10k"}, "trailing junk"},
        {{"--frames="}, "empty inline value"},
        {{"--fixed-clock", "-1"}, "before 1970"},
        {{"--fixed-clock", "99999999999"}, "beyond the clock's range"},
        {{"--size", "480"}, "no height"},
        {{"--size", "0x800"}, "zero width"},
        {{"--size", "480x-800"}, "negative height"},
        {{"--size", "480x800x2"}, "three parts"},
        {{"--size", "100000x800"}, "larger than any screen"},
        {{"--script", ""}, "empty path"},
        {{"--headless=yes"}, "a flag with a value"},
        {{"--renderer", "vulkan"}, "a renderer we do not have"},
    };
    for (const Row& row : table) {
        // A fresh capture for each row makes the count start from zero; a shared one would add up
        // over the table.
        LogCapture log;
        DesktopOptions o = DesktopOptions::parse(row.args);
        EXPECT_EQ(log.lines.size(), 1u) << row.why;
        EXPECT_FALSE(o.frames) << row.why;
        EXPECT_FALSE(o.fixedClock) << row.why;
        EXPECT_EQ(o.size, Size(480, 800)) << row.why;
        EXPECT_TRUE(o.script.empty()) << row.why;
        EXPECT_EQ(o.renderer, RendererOption::Auto) << row.why;
    }
}

// A bad value elsewhere keeps the default, but here that would be the player's own folder, so the
// parser sets refused besides logging its line. A separate empty argument and a bare equals sign
// must both end this way.
TEST(DesktopOptions, anEmptyDataDirectoryRefusesToStartInsteadOfUsingThePlayersOwn) {
    quill::test::ExpectLog expect("options: --data-dir wants a folder");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data-dir", ""}, std::vector<std::string>{"--data-dir="}}) {
        LogCapture log;
        DesktopOptions o = DesktopOptions::parse(args);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(o.refused);
    }
    EXPECT_FALSE(DesktopOptions::parse({"--data-dir", "/tmp/d"}).refused);
}

TEST(DesktopOptions, theRendererIsAutoUnlessNamed) {
    LogCapture log;
    EXPECT_EQ(DesktopOptions::parse({}).renderer, RendererOption::Auto);
    EXPECT_EQ(DesktopOptions::parse({"--renderer", "software"}).renderer, RendererOption::Software);
    EXPECT_EQ(DesktopOptions::parse({"--renderer=opengl"}).renderer, RendererOption::OpenGL);
    // The last mention wins, even across spellings: software first and auto second ends as Auto.
    EXPECT_EQ(DesktopOptions::parse({"--renderer=software", "--renderer", "auto"}).renderer,
              RendererOption::Auto);
    EXPECT_TRUE(log.lines.empty());
}

// The Radeon row contains "LLVM 15.0.6" and is still hardware, so "LLVM" alone must not count as a
// match. "LLVMPIPE" must match despite its capitals, and an empty name gives false.
TEST(DesktopRendererChoice, onlyCpuRasterisersCountAsSoftware) {
    const std::pair<const char*, bool> table[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : table) EXPECT_EQ(isSoftwareRasteriser(name), software) << name;
    // What was asked for is what is used, without asking OpenGL.
    EXPECT_TRUE(chooseRenderer(RendererOption::Software).software);
    EXPECT_FALSE(chooseRenderer(RendererOption::OpenGL).software);
}

TEST(DesktopOptions, aBadOptionDoesNotSwallowTheOnesAfterIt) {
    quill::test::ExpectLog expect("options: ");
    LogCapture log;
    DesktopOptions o =
        DesktopOptions::parse({"--bogus", "--frames", "abc", "--headless", "--size", "600x900"});
    // One line is for --bogus and one for --frames together with its value abc; the valid options
    // behind them still apply.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.size, Size(600, 900));
}

TEST(DesktopOptions, theDataDirectoryFollowsXdgThenHome) {
    {
        // The guards restore both variables at the closing brace, before the next block sets its
        // own pair, so the cases do not depend on their order.
        EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
        EnvVar home("HOME", "/home/pip");
        EXPECT_EQ(DesktopOptions::defaultDataDir(), "/data/xdg/featherpop");
    }
    {
        // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
        EnvVar xdg("XDG_DATA_HOME", "relative/dir");
        EnvVar home("HOME", "/home/pip");
        EXPECT_EQ(DesktopOptions::defaultDataDir(), "/home/pip/.local/share/featherpop");
    }
    {
        // With neither variable set there is no base folder, and the result is an empty string,
        // not a path relative to the working directory.
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EnvVar home("HOME", nullptr);
        EXPECT_EQ(DesktopOptions::defaultDataDir(), "");
    }
}

// A null script stands for a run without one. Under --headless, frames are drawn only when the
// script has a shot line and --shots is given; either one alone gives false, and a state line does
// not count as a picture. Without --headless the run draws even with no script.
TEST(DesktopOptions, aHeadlessRunDrawsOnlyWhenItsScriptWritesAPicture) {
    const Script withShot = Script::parse("wait 1\nshot start\n");
    const Script withoutShot = Script::parse("wait 1\nstate start\n");
    struct Case {
        std::vector<std::string> args;
        const Script* script;
        bool draws;
    } cases[] = {
        {{}, nullptr, true},
        {{"--headless"}, nullptr, false},
        {{"--headless", "--autoplay", "--level", "3"}, nullptr, false},
        {{"--headless", "--shots", "out"}, &withoutShot, false},
        {{"--headless"}, &withShot, false},
        {{"--headless", "--shots", "out"}, &withShot, true},
    };
    for (const Case& c : cases) {
        DesktopOptions o = DesktopOptions::parse(c.args);
        EXPECT_EQ(featherpop::runDrawsFrames(o, c.script), c.draws) << c.args.size();
    }
    EXPECT_TRUE(DesktopOptions::parse({"--autoplay"}).autoplay);
    EXPECT_FALSE(DesktopOptions::parse({"--autoplay"}).autoplayProps);
    // The props option switches on autoplay too, while plain --autoplay leaves the props off.
    const DesktopOptions withProps = DesktopOptions::parse({"--autoplay-props"});
    EXPECT_TRUE(withProps.autoplay && withProps.autoplayProps);
}

// The window comes back at the size and in the mode it was left in, from a
// settings file of its own beside the player record; --size wins over it,
// and a file edited into nonsense gives the defaults instead of a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/desktop/DesktopWindowSettings.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/ProgramRun.h"

using featherpop::DesktopWindowSettings;
using quill::test::readFile;

namespace {

// The width and height of a PNG file, from its header.
quill::Size pngSize(const std::filesystem::path& file) {
    std::string bytes = readFile(file);
    if (bytes.size() < 24) return {};
    auto word = [&](std::size_t at) {
        return static_cast<float>((static_cast<unsigned char>(bytes[at]) << 24) |
                                  (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                                  (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                                  static_cast<unsigned char>(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

struct WindowMemoryTest : quill::test::ProgramRun {};

}  // namespace

TEST(DesktopWindowSettings, whatAFileGetsWrongFallsBackToTheDefault) {
    quill::HeadlessHarness harness;
    const std::string dir = harness.writableDir();
    ASSERT_TRUE((DesktopWindowSettings{{600.f, 1000.f}, true}.save(dir)));
    DesktopWindowSettings back = DesktopWindowSettings::load(dir);
    EXPECT_EQ(back.size, quill::Size(600.f, 1000.f));
    EXPECT_TRUE(back.fullscreen);

    struct Case {
        const char* text;
        quill::Size size;
        bool fullscreen;
    };
    const Case cases[] = {
        {R"({"width": "wide", "height": 900, "fullscreen": "yes"})", {480.f, 800.f}, false},
        {R"({"width": 10, "height": 900, "fullscreen": true})", {480.f, 800.f}, true},  // too small to use
        {R"({"width": 700, "height": 900})", {700.f, 900.f}, false},
        {R"([700, 900])", {480.f, 800.f}, false},
        {"not json", {480.f, 800.f}, false},
    };
    quill::test::ExpectLog notAnObject("is not a settings object");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir + DesktopWindowSettings::kFileName) << c.text;
        DesktopWindowSettings s = DesktopWindowSettings::load(dir);
        EXPECT_EQ(s.size, c.size);
        EXPECT_EQ(s.fullscreen, c.fullscreen);
    }
}

TEST_F(WindowMemoryTest, theWindowComesBackAsItWasLeftUnlessASizeIsGiven) {
    std::ofstream(dir / "look.txt") << "wait 3\nshot look\nquit\n";
    struct Run {
        const char* args;
        bool fullscreenShot;  // the shot fills the (offscreen) display
        quill::Size shot;
        const char* saved;
    };
    const Run runs[] = {
        {"--size 600x1000", false, {600.f, 1000.f}, R"({"fullscreen":false,"height":1000,"width":600})"},
        {"", false, {600.f, 1000.f}, R"({"fullscreen":false,"height":1000,"width":600})"},
        // Fullscreen keeps the size the window had, for when it leaves it.
        {"--fullscreen", true, {}, R"({"fullscreen":true,"height":1000,"width":600})"},
        {"", true, {}, R"({"fullscreen":true,"height":1000,"width":600})"},
        {"--size 480x800", false, {480.f, 800.f}, R"({"fullscreen":false,"height":800,"width":480})"},
    };
    quill::Size display;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.args);
        ASSERT_EQ(runInWindow(std::string(r.args) + " --fixed-clock 1767225600 --data-dir " + path("data") +
                              " --script " + path("look.txt") + " --shots " + path("shots")),
                  0)
            << readFile(dir / "out.txt");
        quill::Size shot = pngSize(dir / "shots" / "look.png");
        if (r.fullscreenShot) {
            if (display.width == 0.f) display = shot;
            EXPECT_EQ(shot, display);
            EXPECT_NE(shot, quill::Size(600.f, 1000.f)) << "not the window's own size";
        } else {
            EXPECT_EQ(shot, r.shot);
        }
        EXPECT_EQ(
            nlohmann::json::parse(readFile(dir / "data" / DesktopWindowSettings::kFileName), nullptr, false),
            nlohmann::json::parse(r.saved));
    }
}

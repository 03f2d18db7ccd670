/*
 * Feeds script text to the parser and checks both the commands that come out and the lines that
 * are logged. Accepted lines are compared field by field with a table of expected commands.
 * Rejected ones are planted between two good lines, so the skip, the bad line count and the
 * reported line number show together. A local object takes over the log sink, so a table row
 * starts with an empty record. The last test loads from disk, where failure gives an empty script
 * and one logged line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/script/Script.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using Kind = ScriptCommand::Kind;

namespace {

// The sink holds a pointer to this object, so it must stay where it was built. The destructor sets
// an empty sink before lines is destroyed; otherwise the next log call would write to a dead
// vector.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
};

// Fields a command does not use are expected at their defaults, so a row also shows that the
// parser leaves them alone. "wait 30" fills frames and nothing else.
struct GoodLine {
    const char* text;
    Kind kind;
    int frames;
    Vec2 point;
    Vec2 to;
    KeyCode key;
    const char* name;
};

}  // namespace

TEST(ScriptParse, goodLinesParseToTheirCommands) {
    const GoodLine table[] = {
        {"wait 30", Kind::Wait, 30, {}, {}, KeyCode::None, ""},
        {"wait 0", Kind::Wait, 0, {}, {}, KeyCode::None, ""},
        {"tap 240 400", Kind::Tap, 0, {240, 400}, {}, KeyCode::None, ""},
        {"  tap\t12.5   -3  ", Kind::Tap, 0, {12.5f, -3}, {}, KeyCode::None, ""},
        {"down 1 2", Kind::Down, 0, {1, 2}, {}, KeyCode::None, ""},
        {"move 3 4", Kind::Move, 0, {3, 4}, {}, KeyCode::None, ""},
        {"up 5 6", Kind::Up, 0, {5, 6}, {}, KeyCode::None, ""},
        {"drag 10 20 30 40 8", Kind::Drag, 8, {10, 20}, {30, 40}, KeyCode::None, ""},
        {"key back", Kind::Key, 0, {}, {}, KeyCode::Back, ""},
        {"key enter", Kind::Key, 0, {}, {}, KeyCode::Enter, ""},
        {"press Button_2", Kind::Press, 0, {}, {}, KeyCode::None, "Button_2"},
        {"shot level-1_start.v2", Kind::Shot, 0, {}, {}, KeyCode::None, "level-1_start.v2"},
        {"state after_tap", Kind::State, 0, {}, {}, KeyCode::None, "after_tap"},
        {"quit", Kind::Quit, 0, {}, {}, KeyCode::None, ""},
        {"tap 1 2 # comment after a command", Kind::Tap, 0, {1, 2}, {}, KeyCode::None, ""},
        {"tap 1 2# touching comment", Kind::Tap, 0, {1, 2}, {}, KeyCode::None, ""},
        {"wait 2\r", Kind::Wait, 2, {}, {}, KeyCode::None, ""},
    };
    for (const GoodLine& row : table) {
        LogCapture log;
        Script s = Script::parse(row.text);
        // This must be an ASSERT, as the next line reads element 0 and an empty list would be read
        // out of range.
        ASSERT_EQ(s.getCommands().size(), 1u) << row.text;
        const ScriptCommand& c = s.getCommands()[0];
        EXPECT_EQ(c.kind, row.kind) << row.text;
        EXPECT_EQ(c.frames, row.frames) << row.text;
        EXPECT_EQ(c.point, row.point) << row.text;
        EXPECT_EQ(c.to, row.to) << row.text;
        EXPECT_EQ(c.key, row.key) << row.text;
        EXPECT_EQ(c.name, row.name) << row.text;
        EXPECT_EQ(s.getBadLineCount(), 0) << row.text;
        EXPECT_TRUE(log.lines.empty()) << row.text;
    }
}

TEST(ScriptParse, badLinesLogOnceWithTheirLineNumberAndAreSkipped) {
    // Declared once for the whole table, as the rows log lines of this one form. The doubled
    // backslash makes the dot literal.
    auto expect = quill::test::ExpectLog::regex("^probe\\.txt:[0-9]+: ");
    const char* table[] = {
        "jump 1 2",             // unknown command
        "Tap 1 2",              // commands are lower case
        "wait",                 // missing argument
        "wait -1",              // negative
        "wait 1.5",             // not whole
        "wait 99999999999999",  // overflows
        "wait 3 4",             // extra argument
        "tap 1",                // one coordinate
        "tap x 2",              // not a number
        "tap nan 2",            // not finite
        "tap 1 inf",            //
        "tap 1e40 2",           // beyond float
        "drag 1 2 3 4",         // missing frames
        "drag 1 2 3 4 0",       // a drag needs at least one frame
        "key",                  //
        "key escape",           // unknown key
        "press",                // no name
        "press Close Button",   // a name is one word
        "shot",                 //
        "shot ../escape",       // would leave the output folder
        "shot .hidden",         //
        "shot a/b",             //
        "state two words",      //
        "quit now",             //
    };
    for (const char* bad : table) {
        LogCapture log;
        // The bad line sits between two good ones, so its number is 3 and
        // the lines around it still run.
        std::string text = std::string("wait 1\n# comment\n") + bad + "\nwait 2\n";
        Script s = Script::parse(text, "probe.txt");
        EXPECT_EQ(s.getBadLineCount(), 1) << bad;
        ASSERT_EQ(s.getCommands().size(), 2u) << bad;
        EXPECT_EQ(s.getCommands()[0].frames, 1) << bad;
        EXPECT_EQ(s.getCommands()[1].frames, 2) << bad;
        EXPECT_EQ(s.getCommands()[1].line, 4) << bad;
        ASSERT_EQ(log.lines.size(), 1u) << bad;
        EXPECT_NE(log.lines[0].find("probe.txt:3:"), std::string::npos) << log.lines[0];
    }
}

TEST(ScriptParse, blankLinesAndCommentsAreNotCommandsButCountAsLines) {
    LogCapture log;
    // An empty line, one of spaces and two comments take numbers 1 to 4, which leaves 5 for quit.
    Script s = Script::parse("\n   \n# only a comment\n\t# indented comment\nquit\n");
    ASSERT_EQ(s.getCommands().size(), 1u);
    EXPECT_EQ(s.getCommands()[0].line, 5);
    EXPECT_TRUE(log.lines.empty());
}

TEST(ScriptParse, anUnreadableFileLogsOnceAndGivesAnEmptyScript) {
    quill::test::ExpectLog expect("script: cannot read");
    LogCapture log;
    Script s = Script::load("/nonexistent/featherpop/script.txt");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(s.getCommands().empty());
    EXPECT_EQ(log.lines.size(), 1u);

    // A folder is not a script either.
    log.lines.clear();
    // On Linux a folder can often be opened for reading and fails at the first read, so a check of
    // the open alone would not catch it. The clear above makes the count below belong to this
    // load.
    EXPECT_FALSE(Script::load("/tmp").isLoaded());
    EXPECT_EQ(log.lines.size(), 1u);
}

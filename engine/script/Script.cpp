/*
 * Turns script text into a list of commands, one per line, and maps key names to key codes and
 * back. load reads a file and passes its text to parse, which splits each line into tokens, looks
 * up the first in kSyntax and has parseArguments fill the command from the rest. A bad line is
 * logged, counted and skipped while the others still parse; an unreadable file gives a script
 * marked as not loaded. Tokens are views into the caller's text, so names kept in a command are
 * copied.
 */
#include "engine/script/Script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

// Splits on spaces and tabs, stopping at a '#'.
std::vector<std::string_view> tokenize(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Trailing blanks can bring i to the end here; without this test an empty token would be
        // added.
        if (i >= line.size() || line[i] == '#') break;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') ++i;
        // A '#' also ends a token, so "tap 10 20#note" gives "tap", "10" and "20", and the next
        // pass stops at the '#'.
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

bool parseFloat(std::string_view token, float& out) {
    float v = 0.f;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    // from_chars accepts "inf" and "nan", so finiteness is tested separately. out is written only
    // on success.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "2.5" fails because parsing stops at the dot, "-1" fails the sign test, and a value too big for
// int fails through ec. As with parseFloat, a failure leaves out as it was.
bool parseCount(std::string_view token, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size() || v < 0) return false;
    out = v;
    return true;
}

// arguments does not count the command word itself; usage is only shown in the log when a line is
// refused.
struct Syntax {
    std::string_view word;
    ScriptCommand::Kind kind;
    std::size_t arguments;
    const char* usage;
};

// A new row also needs a case in parseArguments, or its lines are refused as "unknown command".
constexpr Syntax kSyntax[] = {
    {"wait", ScriptCommand::Kind::Wait, 1, "wait FRAMES"},
    {"tap", ScriptCommand::Kind::Tap, 2, "tap X Y"},
    {"down", ScriptCommand::Kind::Down, 2, "down X Y"},
    {"move", ScriptCommand::Kind::Move, 2, "move X Y"},
    {"up", ScriptCommand::Kind::Up, 2, "up X Y"},
    {"drag", ScriptCommand::Kind::Drag, 5, "drag X1 Y1 X2 Y2 FRAMES"},
    {"key", ScriptCommand::Kind::Key, 1, "key back"},
    {"press", ScriptCommand::Kind::Press, 1, "press NAME"},
    {"shot", ScriptCommand::Kind::Shot, 1, "shot NAME"},
    {"state", ScriptCommand::Kind::State, 1, "state NAME"},
    {"quit", ScriptCommand::Kind::Quit, 0, "quit"},
};

// Fills cmd from the tokens after the command word; the reason on failure.
const char* parseArguments(const Syntax& syntax, const std::vector<std::string_view>& args,
                           ScriptCommand& cmd) {
    using Kind = ScriptCommand::Kind;
    // Must come first: the cases below index args without checking its size.
    if (args.size() != syntax.arguments) return "wrong number of arguments";
    switch (syntax.kind) {
        case Kind::Wait:
            if (!parseCount(args[0], cmd.frames)) return "FRAMES must be a whole number of 0 or more";
            return nullptr;
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            // "tap 10 y" stores 10 in point.x before it fails, so a command that comes back with a
            // reason is only partly filled and must be dropped, as parse does.
            if (!parseFloat(args[0], cmd.point.x) || !parseFloat(args[1], cmd.point.y))
                return "X and Y must be numbers";
            return nullptr;
        case Kind::Drag:
            if (!parseFloat(args[0], cmd.point.x) || !parseFloat(args[1], cmd.point.y) ||
                !parseFloat(args[2], cmd.to.x) || !parseFloat(args[3], cmd.to.y)) {
                return "X1 Y1 X2 Y2 must be numbers";
            }
            // parseCount lets 0 through, so a drag adds its own lower limit: "wait 0" is accepted,
            // a drag over 0 frames is not.
            if (!parseCount(args[4], cmd.frames) || cmd.frames < 1)
                return "FRAMES must be a whole number of 1 or more";
            return nullptr;
        case Kind::Key:
            cmd.key = Script::keyFromName(args[0]);
            if (cmd.key == KeyCode::None) return "unknown key";
            return nullptr;
        case Kind::Press:
            // Any name a node may have; the search happens when the line runs.
            cmd.name = std::string(args[0]);
            return nullptr;
        case Kind::Shot:
        case Kind::State:
            if (!Script::isValidName(args[0])) return "NAME may hold only letters, digits, '-', '_' and '.'";
            cmd.name = std::string(args[0]);
            return nullptr;
        case Kind::Quit:
            return nullptr;
    }
    // Reached only for a kind that has no case above.
    return "unknown command";
}

}  // namespace

namespace {
struct KeyEntry {
    std::string_view name;
    KeyCode key;
};
// Recordings store these names as well as scripts, so renaming a row makes existing recordings
// that use it fail with "unknown key".
constexpr KeyEntry kKeys[] = {
    {"back", KeyCode::Back}, {"menu", KeyCode::Menu},   {"enter", KeyCode::Enter}, {"space", KeyCode::Space},
    {"left", KeyCode::Left}, {"right", KeyCode::Right}, {"up", KeyCode::Up},       {"down", KeyCode::Down},
    {"tab", KeyCode::Tab},   {"pause", KeyCode::Pause},
};
}  // namespace

// The match is exact and case-sensitive. None doubles as the failure result, which both the script
// parser and the recording parser test for.
KeyCode Script::keyFromName(std::string_view name) {
    for (const KeyEntry& e : kKeys) {
        if (e.name == name) return e.key;
    }
    return KeyCode::None;
}

// Gives an empty view for a key with no row, so a key needs one in kKeys to survive being recorded
// and read back.
std::string_view Script::nameOfKey(KeyCode key) {
    for (const KeyEntry& e : kKeys) {
        if (e.key == key) return e.name;
    }
    return {};
}

// Accepts 1 to 128 characters. The ban on a leading dot rules out ".", ".." and ".a", while "a.b"
// passes; slashes and spaces fail the character test.
bool Script::isValidName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.size() > 128) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

Script Script::parse(std::string_view text, const std::string& sourceName) {
    Script script;
    script.sourceName_ = sourceName;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The <= gives an empty text one pass and a text ending in a newline one extra pass; both see
    // an empty line and add nothing. On the last line eol is text.size(), so pos moves past it and
    // the loop ends.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        // With CRLF line ends the '\r' would otherwise stick to the last token, and "wait 5\r"
        // would fail as a number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::vector<std::string_view> tokens = tokenize(line);
        // Blank and comment-only lines are not counted as bad, but they do advance lineNumber, so
        // logged numbers match the file.
        if (tokens.empty()) continue;

        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax) {
            if (s.word == tokens[0]) syntax = &s;
        }
        ScriptCommand cmd;
        cmd.line = lineNumber;
        // Stands when no row matched; otherwise parseArguments replaces it, with null meaning
        // success.
        const char* reason = "unknown command";
        if (syntax) {
            cmd.kind = syntax->kind;
            reason = parseArguments(*syntax, {tokens.begin() + 1, tokens.end()}, cmd);
        }
        if (reason) {
            ++script.badLines_;
            // Caps the echoed line at 80 bytes. The copy is also needed because a string_view has
            // no terminating null for %s.
            std::string shown(line.substr(0, 80));
            if (syntax) {
                log("%s:%d: %s (expected '%s'); skipped: %s", sourceName.c_str(), lineNumber, reason,
                    syntax->usage, shown.c_str());
            } else {
                log("%s:%d: %s; skipped: %s", sourceName.c_str(), lineNumber, reason, shown.c_str());
            }
            continue;
        }
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

Script Script::load(const std::string& path) {
    std::string text;
    // Scripts are a few pages of text.
    constexpr std::size_t kMaxScriptBytes = 4u << 20;
    // The limit works out at 4 * 1048576 = 4194304 bytes. An empty path is refused without trying
    // to read.
    if (path.empty() || !FileUtils::getInstance()->readFileAt(path, text, kMaxScriptBytes)) {
        // errno is used only when a read was tried, since for an empty path it would hold some
        // unrelated earlier error. Nothing that might change errno should be put between the read
        // and this call.
        log("script: cannot read '%s': %s", path.c_str(),
            path.empty() ? "no path" : FileUtils::describeReadError(errno));
        // Keeps the path as the source name and clears loaded_, which parse never touches, so a
        // failed read can be told from a file that merely holds no commands.
        Script empty;
        empty.sourceName_ = path;
        empty.loaded_ = false;
        return empty;
    }
    return parse(text, path);
}

}  // namespace quill

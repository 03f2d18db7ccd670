/*
 * Turns a recording into checksummed text and back, and plays one. serialize writes the header
 * lines and the events, then hashes that body into the end line; parse checks the hash before it
 * reads the body line by line. InputReplay walks the entries with one forward index, so it relies
 * on the ascending frames that parse enforces.
 */
#include "engine/script/InputRecording.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/script/InputPath.h"
#include "engine/script/Script.h"

namespace quill {

namespace {

constexpr const char* kMagic = "featherpop-replay";

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};
// Read in both directions, so each kind needs a row: without one serialize writes no word and
// parse refuses the line. Changing a word makes existing recordings fail as "unknown event".
constexpr KindName kKinds[] = {
    {InputEvent::Kind::TouchDown, "down"},
    {InputEvent::Kind::TouchMove, "move"},
    {InputEvent::Kind::TouchUp, "up"},
    {InputEvent::Kind::TouchCancel, "cancel"},
    {InputEvent::Kind::KeyDown, "key-down"},
    {InputEvent::Kind::KeyUp, "key-up"},
    {InputEvent::Kind::Background, "background"},
    {InputEvent::Kind::Foreground, "foreground"},
};

bool isTouch(InputEvent::Kind k) {
    return k == InputEvent::Kind::TouchDown || k == InputEvent::Kind::TouchMove ||
           k == InputEvent::Kind::TouchUp;
}

// For example, 0.1f is written as 0.100000001.
std::string number(float v) {
    // Nine significant digits bring back the very same float.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Succeeds only if the number uses up the whole text and fits T, so "", "12x", " 12" and "+12" all
// fail. With "12x", out already holds 12 when false comes back, so callers must drop it on
// failure.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // strtof leaves end at the start when it reads nothing, which for empty text is also the end,
    // hence the separate test.
    return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

// The XOR comes before the multiply, and the product wraps modulo 2^64 by design. Empty input
// returns the starting value. Changing either constant makes the checksums in existing recordings
// fail.
std::uint64_t InputRecording::fingerprint(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended into the upper bits
    // of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string InputRecording::serialize() const {
    std::ostringstream out;
    out << kMagic << ' ' << kFormat << '\n';
    out << "level " << level << '\n';
    out << "seed " << seed << '\n';
    out << "level-file " << levelFingerprint << '\n';
    // One line of JSON: the record's text, whatever it holds.
    out << "record " << nlohmann::json(playerRecord).dump() << '\n';
    // A touch down at (100, 40.5) before frame 12 becomes "12 down 100 40.5"; a cancel there is
    // just "12 cancel".
    for (const Entry& e : entries) {
        out << e.frame;
        for (const KindName& k : kKinds)
            if (k.kind == e.event.kind) out << ' ' << k.name;
        if (isTouch(e.event.kind)) out << ' ' << number(e.event.point.x) << ' ' << number(e.event.point.y);
        if (e.event.kind == InputEvent::Kind::KeyDown || e.event.kind == InputEvent::Kind::KeyUp)
            out << ' ' << Script::nameOfKey(e.event.key);
        out << '\n';
    }
    // The hashed range ends with the body's last newline; parse hashes the same range by cutting
    // where "end " starts.
    std::string body = out.str();
    return body + "end " + std::to_string(endFrame) + ' ' + std::to_string(fingerprint(body)) + '\n';
}

std::optional<InputRecording> InputRecording::parse(const std::string& text, std::string& error) {
    // Searching from the back means "end " inside the player record does no harm, and the newline
    // test makes sure the match starts a line.
    std::size_t endAt = text.rfind("end ");
    if (endAt == std::string::npos || (endAt > 0 && text[endAt - 1] != '\n')) {
        error = "it has no end line (cut short?)";
        return std::nullopt;
    }
    std::istringstream endLine(text.substr(endAt + 4));
    std::string frames, sum;
    endLine >> frames >> sum;
    InputRecording r;
    std::uint64_t expected = 0;
    // endFrame has to be known before the body is read, because it is the upper limit for each
    // entry's frame.
    if (!parseWhole(frames, r.endFrame) || !parseWhole(sum, expected) ||
        expected != fingerprint(text.substr(0, endAt))) {
        error = "its checksum does not match its contents (damaged)";
        return std::nullopt;
    }

    std::istringstream in(text.substr(0, endAt));
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of the
    // failure.
    auto bad = [&](const char* why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    std::uint64_t lastFrame = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (lineNo == 1) {
            int format = 0;
            std::string version;
            words >> version;
            if (head != kMagic) return bad("not a recorded play");
            if (!parseWhole(version, format) || format != kFormat)
                return bad("recorded by another version of the game");
            continue;
        }
        std::string a, b, c;
        words >> a;
        if (head == "level") {
            if (!parseWhole(a, r.level)) return bad("the level is not a number");
        } else if (head == "seed") {
            if (!parseWhole(a, r.seed)) return bad("the seed is not a number");
        } else if (head == "level-file") {
            if (!parseWhole(a, r.levelFingerprint))
                return bad("the level file's fingerprint is not a number");
        } else if (head == "record") {
            // Takes the rest of the raw line after "record ", since word splitting would break a
            // record that contains spaces. With exceptions off, bad JSON gives a discarded value,
            // which is not a string and so fails the next test.
            nlohmann::json j = nlohmann::json::parse(line.substr(7), nullptr, false);
            if (!j.is_string()) return bad("the player record is not a quoted text");
            r.playerRecord = j.get<std::string>();
        } else {
            Entry e;
            // Equal frames are allowed, as several events may land before one frame: 5, 5, 9
            // passes and 9, 5 fails. A frame equal to endFrame is accepted too.
            if (!parseWhole(head, e.frame) || e.frame < lastFrame || e.frame > r.endFrame)
                return bad("frames must be whole numbers in order");
            lastFrame = e.frame;
            const KindName* kind = nullptr;
            for (const KindName& k : kKinds)
                if (a == k.name) kind = &k;
            if (!kind) return bad("unknown event");
            e.event.kind = kind->kind;
            // Missing words leave b and c empty, which the float and key checks below then refuse.
            words >> b >> c;
            if (isTouch(e.event.kind)) {
                if (!parseFloat(b, e.event.point.x) || !parseFloat(c, e.event.point.y))
                    return bad("a touch needs X and Y");
            } else if (e.event.kind == InputEvent::Kind::KeyDown || e.event.kind == InputEvent::Kind::KeyUp) {
                e.event.key = Script::keyFromName(b);
                if (e.event.key == KeyCode::None) return bad("unknown key");
            }
            r.entries.push_back(e);
        }
    }
    if (lineNo == 0) return bad("empty");
    return r;
}

// Compares against the director's total frame count, not frames since the replay began. With
// endFrame 90 it returns true at count 89 and false at 90, though events stamped 90 are still
// delivered by that last call.
bool InputReplay::beforeFrame() {
    const std::uint64_t frame = Director::getInstance()->getTotalFrames();
    // Using <= lets one call catch up on entries whose frame has already passed, in recorded
    // order. The index advances before deliver runs, so an entry is not handed out twice even if a
    // handler calls back into this method.
    while (next_ < recording_.entries.size() && recording_.entries[next_].frame <= frame)
        InputPath::deliver(recording_.entries[next_++].event);
    return frame < recording_.endFrame;
}

}  // namespace quill

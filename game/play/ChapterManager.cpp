/*
 * Turns the JSON text of a level into the record's fields, checking each value before it is kept.
 * getJsonFromFile loads the text and passes it to getJsonFromString, which walks the stages in
 * order and appends their cells and launcher values. Both start from a cleared record, so a load
 * replaces the level before it. A stage lacking a required key ends the walk, while a bad cell or
 * launcher value is dropped or corrected and counted in Skipped, whose totals go into a single log
 * line.
 */
#include "game/play/ChapterManager.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

using nlohmann::json;

namespace {

constexpr int kLines = 100;
constexpr int kLists = 12;

// Level numbers are 32-bit integers. Floats, strings, booleans and integers
// out of range are not numbers a level can mean, so they read as absent.
bool readInt(const json& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    // Unsigned is tested first because the library also counts unsigned values as integers. Read
    // as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the range check
    // below. On a false return out keeps its old value.
    if (it->is_number_unsigned()) {
        std::uint64_t v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (it->is_number_integer()) {
        std::int64_t v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// The same reading for a value that has no key, such as an element of the "shootball" array.
bool readInt(const json& value, int& out) {
    if (value.is_number_unsigned()) {
        std::uint64_t v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        std::int64_t v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// What went wrong with single cells, reported together in one line per file
// so a hostile file cannot flood the log.
struct Skipped {
    int offBoard = 0;
    int unreadable = 0;
    int badCover = 0;
    int badShootBall = 0;
    // Address of the first off-board cell; it means something only when offBoard is above 0.
    int firstLine = 0, firstList = 0;
    bool any() const { return offBoard + unreadable + badCover + badShootBall > 0; }
};

}  // namespace

bool ChapterManager::isCellOnBoard(int line, int list) {
    if (line < 0 || line >= kLines || list < 0 || list >= kLists) return false;
    return !(line % 2 == 1 && list == kLists - 1);
}

void ChapterManager::clear() {
    leixingtype = 0;
    qiushu = 0;
    shijian = 0;
    map.clear();
    shootball.clear();
}

void ChapterManager::getJsonFromFile(const char* path) {
    clear();
    if (!path || !*path) {
        quill::log("chapter: no level file named; the board stays empty");
        return;
    }
    std::string text;
    if (!quill::FileUtils::getInstance()->readFileAt(path, text)) {
        quill::log("chapter: cannot read level file %s (%s); the board stays empty", path,
                   std::strerror(errno));
        return;
    }
    getJsonFromString(text, path);
}

void ChapterManager::getJsonFromString(const std::string& text, const std::string& source) {
    clear();
    const char* src = source.c_str();
    if (text.empty()) {
        quill::log("chapter: level file %s is empty; the board stays empty", src);
        return;
    }
    // Syntax errors come back as a discarded value, not as an exception; the catch below is for
    // whatever else may throw, such as running out of memory.
    try {
        json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) {
            quill::log("chapter: level file %s is not valid JSON; the board stays empty", src);
            return;
        }
        if (!root.is_object()) {
            quill::log("chapter: level file %s: the root is not an object; the board stays empty", src);
            return;
        }
        auto level = root.find("level");
        if (level == root.end() || !level->is_array()) {
            quill::log("chapter: level file %s has no \"level\" array; the board stays empty", src);
            return;
        }

        Skipped skipped;
        std::size_t index = 0;
        for (const json& stage : *level) {
            int kind = 0, balls = 0, seconds = 0;
            // A stage that is no object gets an empty iterator here. The condition below tests
            // is_object first and stops there, so that iterator is never compared.
            auto cells = stage.is_object() ? stage.find("map") : json::const_iterator();
            if (!stage.is_object() || !readInt(stage, "leixingtype", kind) ||
                !readInt(stage, "qiushu", balls) || !readInt(stage, "shijian", seconds) ||
                cells == stage.end() || !cells->is_array()) {
                quill::log(
                    "chapter: level file %s: stage %zu lacks an integer \"leixingtype\", \"qiushu\" or "
                    "\"shijian\" or "
                    "a \"map\" array; reading stops there",
                    src, index);
                break;
            }
            // Copied only once the required keys of the stage have been read, so a faulty stage
            // leaves the kind and limits of the one before it.
            leixingtype = kind;
            qiushu = balls;
            shijian = seconds;

            for (const json& cell : *cells) {
                MapType m;
                if (!cell.is_object() || !readInt(cell, "type", m.type) ||
                    !readInt(cell, "addtype", m.addtype) || !readInt(cell, "line", m.line) ||
                    !readInt(cell, "list", m.list)) {
                    ++skipped.unreadable;
                    continue;
                }
                if (!isCellOnBoard(m.line, m.list)) {
                    if (skipped.offBoard == 0) {
                        skipped.firstLine = m.line;
                        skipped.firstList = m.list;
                    }
                    ++skipped.offBoard;
                    continue;
                }
                if (m.addtype < 0 || m.addtype > 2) {
                    // An unknown cover would hide nothing and never break,
                    // leaving a ball no shot can clear.
                    ++skipped.badCover;
                    m.addtype = 0;
                }
                // A cell given twice is kept twice; PhysicsScene::setupBoard lets the later one
                // win.
                map.push_back(m);
            }

            auto order = stage.find("shootball");
            if (order != stage.end()) {
                if (!order->is_array()) {
                    ++skipped.badShootBall;
                } else {
                    for (const json& v : *order) {
                        int t = 0;
                        if (readInt(v, t)) {
                            shootball.push_back(t);
                        } else {
                            // A dropped value closes the gap: [1, "x", 3] becomes 1, 3, so 3 takes
                            // the second place in the launcher order.
                            ++skipped.badShootBall;
                        }
                    }
                }
            }
            ++index;
        }

        if (skipped.any()) {
            quill::log(
                "chapter: level file %s: %d cell(s) off the board skipped (first at line %d, list %d), "
                "%d cell(s) without integer fields skipped, %d unknown cover(s) read as plain, "
                "%d launcher value(s) that are not integers skipped",
                src, skipped.offBoard, skipped.firstLine, skipped.firstList, skipped.unreadable,
                skipped.badCover, skipped.badShootBall);
        }
    } catch (const std::exception& e) {
        // Stages read before the exception are thrown away too, so no half-read level is left.
        clear();
        quill::log("chapter: level file %s could not be read (%s); the board stays empty", src, e.what());
    }
}

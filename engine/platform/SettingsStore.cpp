/*
 * Keeps typed settings in a map and moves them to and from a JSON file. The public methods take
 * mutex_ and, apart from filePath and keepCopyAside, load the file on first use, while the private
 * helpers expect the lock to be held. Loading checks the document's frame, then decodes value by
 * value; a damaged file is moved aside and the previous copy tried. Two members link loading to
 * saving: writeBlocked_ forbids overwriting a file that could not be dealt with, and goodText_
 * holds the text that becomes the next previous copy.
 */
#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

using nlohmann::json;

// Written by flush and demanded by parseDocument, so raising it makes existing files count as
// damaged unless the older number is accepted too.
constexpr int kFormatVersion = 1;
// A player's settings are a few kilobytes; a bigger file is not one.
constexpr std::size_t kMaxFileBytes = 1u << 20;

bool isValidUtf8(const std::string& s) {
    // The JSON library's dump throws on bad UTF-8 in its default strict mode, which makes it the
    // validator here. flush uses the replacing mode instead.
    try {
        (void)json(s).dump();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The tagged form of one value, or why it cannot be used.
template <class Value>
bool decodeValue(const json& tagged, Value& out, const char*& why) {
    // The size test also makes the begin() below valid. On failure out is untouched and why points
    // at a string literal, so it needs no freeing.
    if (!tagged.is_object() || tagged.size() != 1) {
        why = "not an object with one type tag";
        return false;
    }
    auto member = tagged.begin();
    const std::string& tag = member.key();
    const json& v = member.value();
    if (tag == "i") {
        if (!v.is_number_integer()) {
            why = "\"i\" is not an integer";
            return false;
        }
        // Both signed and unsigned JSON integers land here; compare in the
        // widest type so 2^63 and above are rejected too.
        constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        // The library stores non-negative numbers as unsigned. 2147483648 is caught by the
        // unsigned comparison, -2147483649 by the signed one; reading 2^63 as signed first would
        // have made it look negative.
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                                   : v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi) {
            why = "\"i\" does not fit an int";
            return false;
        }
        out = static_cast<int>(v.get<std::int64_t>());
        return true;
    }
    if (tag == "b") {
        if (!v.is_boolean()) {
            why = "\"b\" is not a bool";
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    if (tag == "s") {
        if (!v.is_string()) {
            why = "\"s\" is not a string";
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    why = "unknown type tag";
    return false;
}

// Accepts only a whole decimal int: "-7" passes, while "42x" stops before the end, and " 42" and
// "+42" fail at the first character. After "42x" out already holds 42, so it must not be used when
// the result is false.
bool parseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && !s.empty();
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

std::string SettingsStore::filePath() const {
    const std::string& dir = FileUtils::getInstance()->getWritablePath();
    // No separator is added, so the writable path has to end with one. An empty path means there
    // is nowhere to save, which load and flush both test for.
    return dir.empty() ? "" : dir + kFileName;
}

void SettingsStore::ensureLoaded() {
    // load sets loaded_ even when it fails, so a bad file is tried and logged once, not at each
    // access; only reload tries again.
    if (!loaded_) load();
}

void SettingsStore::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    load();
}

namespace {

// The document, or why the frame is damaged ("" when it is not).
std::string parseDocument(const std::string& text, json& doc) {
    try {
        doc = json::parse(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    if (!doc.is_object()) return "top level is not an object";
    // The type is tested before get, since get throws on a string such as "1" and this line is
    // outside the try block.
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<std::int64_t>() != kFormatVersion)
        return "missing or unknown \"version\"";
    if (!doc.contains("values") || !doc["values"].is_object()) return "\"values\" is not an object";
    return "";
}

}  // namespace

std::string SettingsStore::previousPath(const std::string& path) {
    return path + kPreviousSuffix;
}

// Resets the whole state first, so each early return leaves an empty, usable store. Only the paths
// that could not save the old file set writeBlocked_.
void SettingsStore::load() {
    values_.clear();
    loaded_ = true;
    writeBlocked_ = false;
    goodText_.clear();
    const std::string path = filePath();
    if (path.empty()) return;

    std::string text;
    if (!FileUtils::getInstance()->readFileAt(path, text, kMaxFileBytes)) {
        // Relies on errno still being the one readFileAt left, so nothing may be called in
        // between. A missing file does not block writing, and the first flush creates it.
        if (errno == ENOENT) return;  // first run
        log("settings: cannot read %s (%s); starting empty and not saving over it", path.c_str(),
            FileUtils::describeReadError(errno));
        writeBlocked_ = true;
        return;
    }

    json doc;
    std::string damage = parseDocument(text, doc);
    if (!damage.empty()) {
        // The damaged file has to be out of the way first, because restorePrevious writes to the
        // same path. If the move failed, the restore is skipped so as not to destroy the player's
        // file.
        moveAside(path, damage);
        if (!writeBlocked_) restorePrevious(path);
        return;
    }
    goodText_ = text;
    loadValues(doc, path);
}

void SettingsStore::loadValues(const json& doc, const std::string& path) {
    bool skipped = false;
    for (const auto& [key, tagged] : doc["values"].items()) {
        Value v;
        const char* why = "";
        // One bad value costs only itself: it is logged and the loop goes on.
        if (decodeValue(tagged, v, why)) {
            values_.emplace(key, std::move(v));
        } else {
            log("settings: skipping \"%s\" in %s: %s", key.c_str(), path.c_str(), why);
            skipped = true;
        }
    }
    // The next save drops what was skipped; the copy keeps it.
    if (skipped) keepCopyLocked(path);
}

// Does nothing, without a log line, when the previous copy is missing or damaged too; the store
// then stays empty. goodText_ is set only once the text is back on disk. If that write fails it
// stays empty, and the next flush leaves the previous copy alone.
void SettingsStore::restorePrevious(const std::string& path) {
    const std::string previous = previousPath(path);
    std::string text;
    json doc;
    if (!FileUtils::getInstance()->readFileAt(previous, text, kMaxFileBytes) ||
        !parseDocument(text, doc).empty())
        return;
    log("settings: using the previous good copy %s", previous.c_str());
    loadValues(doc, previous);
    // Back in place at once, so a kill before the next save still finds it.
    if (FileUtils::getInstance()->writeStringToFile(text, path)) goodText_ = text;
}

void SettingsStore::keepCopyAside() {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string path = filePath();
    if (!path.empty()) keepCopyLocked(path);
}

// The original stays in place, unlike in moveAside. A failed copy is logged but does not block
// later saves.
void SettingsStore::keepCopyLocked(const std::string& path) {
    MovedAside copy = copyFileAside(path);
    if (copy.moved) {
        log("settings: kept the values as found in %s", copy.target.c_str());
    } else {
        log("settings: cannot keep a copy of %s (%s)", path.c_str(),
            copy.error ? std::strerror(copy.error) : "too many copies");
    }
}

void SettingsStore::moveAside(const std::string& path, const std::string& reason) {
    MovedAside aside = moveDamagedFileAside(path);
    if (aside.moved) {
        log("settings: %s is damaged (%s); moved it to %s and started empty", path.c_str(), reason.c_str(),
            aside.target.c_str());
        return;
    }
    // The damaged file is still at its path, so flush must not write there until a reload clears
    // this flag.
    writeBlocked_ = true;
    // An error of 0 with nothing moved means that no free name was left, not that a system call
    // failed.
    if (aside.error != 0) {
        log("settings: %s is damaged (%s) and cannot be moved aside (%s); starting empty and not saving "
            "over it",
            path.c_str(), reason.c_str(), std::strerror(aside.error));
        return;
    }
    log("settings: %s is damaged (%s) and too many damaged copies already exist; starting empty and not "
        "saving over it",
        path.c_str(), reason.c_str());
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const Value& v = it->second;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    int parsed = 0;
    // Neither int nor bool, so the variant must hold the string and std::get cannot throw.
    return parseInt(std::get<std::string>(v), parsed) ? parsed : defaultValue;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const Value& v = it->second;
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    const std::string& s = std::get<std::string>(v);
    // Text is stricter than numbers: the int 2 reads as true, but the string "2" or "TRUE" gives
    // the default.
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const Value& v = it->second;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return std::to_string(std::get<int>(v));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Loading has to come before the change: load clears values_, so a value set earlier would be
    // lost at the first read. The new value also replaces the stored type, so an int set over a
    // string is saved as an int.
    ensureLoaded();
    values_[key] = value;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    values_[key] = value;
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (!isValidUtf8(key) || !isValidUtf8(value)) {
        log("settings: \"%s\" is not valid UTF-8; it will be saved with replacement characters", key.c_str());
    }
    values_[key] = value;
}

bool SettingsStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    // True for a value of any type, so a getter may still return its default for this key if the
    // conversion fails.
    return values_.count(key) != 0;
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    values_.erase(key);
}

bool SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without this, a flush before any other access would write an empty store over the saved
    // file.
    ensureLoaded();
    const std::string path = filePath();
    if (path.empty()) {
        log("settings: no writable directory is set; cannot save");
        return false;
    }
    if (writeBlocked_) {
        log("settings: not saving over %s, which could not be loaded", path.c_str());
        return false;
    }
    std::string text;
    // The full text is built before any file is touched, so an encoding failure leaves the disk
    // unchanged.
    try {
        json out = json::object();
        out["version"] = kFormatVersion;
        json& values = out["values"] = json::object();
        for (const auto& [key, v] : values_) {
            if (auto* i = std::get_if<int>(&v)) {
                // The double braces make an object with one member, {"i": 5}, which is the form
                // decodeValue requires.
                values[key] = {{"i", *i}};
            } else if (auto* b = std::get_if<bool>(&v)) {
                values[key] = {{"b", *b}};
            } else {
                values[key] = {{"s", std::get<std::string>(v)}};
            }
        }
        text = out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        log("settings: cannot encode %s: %s", path.c_str(), e.what());
        return false;
    }
    // Saving A and then B leaves B in the file and A in the previous copy. Saving B again finds
    // goodText_ equal to text and skips the copy, so A is not replaced by a second B.
    FileUtils* files = FileUtils::getInstance();
    // The file being replaced loaded (or was written) whole: it becomes the
    // previous good copy a damaged file falls back to. A failure here is
    // logged and costs only that fallback.
    if (!goodText_.empty() && goodText_ != text)
        (void)files->writeStringToFile(goodText_, previousPath(path));
    if (!files->writeStringToFile(text, path)) return false;
    // Updated only after the write succeeded, since goodText_ must match what is on disk; after a
    // failure it still describes the old file.
    goodText_ = std::move(text);
    return true;
}

}  // namespace quill

#pragma once

// The player's settings and small progress values (lives, sound switches,
// name), kept in memory and saved to "settings.json" in the writable directory
// when flush() is called, and only then.
//
// File format, version 1: one JSON object; every value is tagged with its
// type so a number never turns into a bool by accident:
//
//   {
//     "version": 1,
//     "values": {
//       "pLife":       { "i": 5 },       // int (32-bit)
//       "musicSwitch": { "b": true },    // bool
//       "name":        { "s": "Pip" }    // string (UTF-8)
//     }
//   }
//
// Other top-level members are ignored. Loading is strict about the frame and
// lenient about the contents:
//  - A file that is not JSON (truncated, empty, binary), whose top level is
//    not an object, whose "version" is not the integer 1 or whose "values" is
//    not an object is damaged: it is moved aside to "settings.json.damaged"
//    (or ".damaged.1", ".damaged.2", ... if taken; earlier ones are never
//    overwritten), one line is logged and the store starts empty. A file from
//    a newer version counts as damaged too, which keeps it for a later
//    upgrade instead of overwriting it.
//  - Inside a valid file, a value that is not an object with exactly one of
//    "i" (an integer that fits an int), "b" (a bool) or "s" (a string) is
//    skipped with one log line; the others load.
//    When "settings.json.prev" (the file as it was before the last save) is
//    whole, its values are loaded instead and written back in place.
//  - Values that are skipped are kept in a copy of the file under the next
//    free ".damaged" name before anything is saved over them.
//  - If the file exists but cannot be read or moved aside, the store starts
//    empty and flush() refuses to write until a reload() succeeds, so the
//    player's old file is never replaced by an empty one.
//
// Reading a key stored with another type converts where the meaning is
// unambiguous and returns the default otherwise:
//   int    -> bool: non-zero is true;         int -> string: decimal ("-3")
//   bool   -> int: 1 or 0;                    bool -> string: "true" / "false"
//   string -> int: the whole string is a decimal int ("42", "-7"), else default
//   string -> bool: "true"/"1" and "false"/"0", else default
//
// Keys and strings should be UTF-8: a string that is not is kept in memory as
// it is but saved with U+FFFD in place of the bad bytes (one log line when
// it is set).
//
// Thread-safe; nothing throws.

#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>

namespace quill {

class SettingsStore {
public:
    static SettingsStore* getInstance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes every value atomically through FileUtils::writeStringToFile to
    // filePath(). false and one log line on failure; the values stay in memory
    // and the previous file stays as it was.
    bool flush();
    // (Re)reads the file from the current writable path, dropping unflushed
    // values. The store also loads by itself on first use.
    void reload();
    // settings.json in the current writable path; "" when there is none.
    std::string filePath() const;

    static constexpr const char* kFileName = "settings.json";
    // Beside it: the file as it was before the last save.
    static constexpr const char* kPreviousSuffix = ".prev";

    // Copies the file as it is on disk to the next free ".damaged" name (one
    // log line), for a caller about to correct values it found out of range:
    // the next save writes over them, the copy keeps them.
    void keepCopyAside();

private:
    using Value = std::variant<int, bool, std::string>;

    SettingsStore() = default;
    void ensureLoaded();  // callers hold mutex_
    void load();          // callers hold mutex_
    void moveAside(const std::string& path, const std::string& reason);
    void loadValues(const nlohmann::json& doc, const std::string& path);  // callers hold mutex_
    void restorePrevious(const std::string& path);                        // callers hold mutex_
    void keepCopyLocked(const std::string& path);                         // callers hold mutex_
    static std::string previousPath(const std::string& path);

    std::mutex mutex_;
    std::map<std::string, Value> values_;
    bool loaded_ = false;
    // Set when a file exists that we could neither read nor move aside.
    bool writeBlocked_ = false;
    // The content of the file on disk when it is known to load whole; "" when
    // there is none.
    std::string goodText_;
};

}  // namespace quill

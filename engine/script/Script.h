#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/script/ScriptCommand.h"

namespace quill {

// A scripted run as text: one command per line, '#' starts a comment, blank
// lines are ignored. docs/script.md describes the commands. A line that does
// not parse logs one line with its number and is skipped; the rest still run.
class Script {
public:
    [[nodiscard]] static Script parse(std::string_view text, const std::string& sourceName = "script");
    // Reads and parses a file. A file that cannot be read logs one line and
    // gives an empty script with isLoaded() false.
    [[nodiscard]] static Script load(const std::string& path);

    const std::vector<ScriptCommand>& getCommands() const { return commands_; }
    int getBadLineCount() const { return badLines_; }
    bool isLoaded() const { return loaded_; }
    // The file name (or the name given to parse), for messages.
    const std::string& getSourceName() const { return sourceName_; }

    // The key names `key` accepts ("back", "enter", ...); KeyCode::None for others.
    static KeyCode keyFromName(std::string_view name);
    // The other way round; "" for a key without a name.
    static std::string_view nameOfKey(KeyCode key);
    // Shot and state names become file names: letters, digits, '-', '_' and
    // '.', not starting with '.', so a script cannot write outside its folder.
    static bool isValidName(std::string_view name);

private:
    std::vector<ScriptCommand> commands_;
    std::string sourceName_;
    int badLines_ = 0;
    bool loaded_ = true;
};

}  // namespace quill

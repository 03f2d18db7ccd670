#pragma once

#include <regex>
#include <string>

#include "engine/platform/Log.h"

namespace quill::test {

// Declares that a warning line is expected while it is in scope:
//
//     quill::test::ExpectLog expect("is damaged");
//     loadTheDamagedFile();
//
// Any warning line during a test that no declaration in scope matches fails
// the test when it ends. A declaration whose line never came fails the test
// too, so one left behind after the code stopped logging does not linger.
// A fixture holds one as a member for a line every test of it produces.
// Debug lines (logDebug) never need one.
class ExpectLog {
public:
    // Where a declaration stands, so a line that never came is reported there.
    // (The builtins, not std::source_location: clang 14 over our standard
    // library has no std::source_location.)
    struct Where {
        const char* file;
        int line;
        static Where here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
            return {file, line};
        }
    };

    // Matches a line that contains `part`.
    explicit ExpectLog(std::string part, Where where = Where::here());
    // Matches like the first but is not required: for a line some tests of a
    // fixture produce and others do not (a trace that belongs in logDebug
    // but sits in code this change may not touch). Say why where it is used.
    // Once the line it allows comes as a debug line, it fails: remove it.
    static ExpectLog allowed(std::string part, Where where = Where::here());
    // Matches a line that `pattern` (ECMAScript) finds a match in.
    static ExpectLog regex(const std::string& pattern, Where where = Where::here());
    ~ExpectLog();

    ExpectLog(const ExpectLog&) = delete;
    ExpectLog& operator=(const ExpectLog&) = delete;

    bool matches(const std::string& line) const;
    // Called by the log check for each line this declaration matches.
    void markSeen(LogKind kind) { (kind == LogKind::Debug ? seenAsDebug_ : seen_) = true; }

private:
    enum class Kind { Part, Regex, Allowed };
    ExpectLog(Kind kind, std::string text, Where where);

    Kind kind_;
    std::string text_;
    std::regex regex_;
    Where where_;
    bool seen_ = false;
    bool seenAsDebug_ = false;  // the line has become a trace
};

}  // namespace quill::test

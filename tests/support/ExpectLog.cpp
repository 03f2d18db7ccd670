/*
 * Ties a declaration's lifetime to its registration with LogCheck, which marks it as matching
 * lines arrive. The destructor turns those marks into the verdict, reported at the place of the
 * declaration.
 */
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include "tests/support/LogCheck.h"

namespace quill::test {

ExpectLog::ExpectLog(std::string part, Where where) : ExpectLog(Kind::Part, std::move(part), where) {}

ExpectLog::ExpectLog(Kind kind, std::string text, Where where)
    : kind_(kind), text_(std::move(text)), where_(where) {
    if (kind_ == Kind::Regex) regex_ = std::regex(text_);
    // The check keeps this address, so the object must stay where it was built. The factories
    // below return it unnamed, which C++17 constructs directly in the caller's variable.
    LogCheck::expect(this);
}

ExpectLog ExpectLog::regex(const std::string& pattern, Where where) {
    return ExpectLog(Kind::Regex, pattern, where);
}

ExpectLog ExpectLog::allowed(std::string part, Where where) {
    return ExpectLog(Kind::Allowed, std::move(part), where);
}

ExpectLog::~ExpectLog() {
    // Unregistering comes first, so a line logged by another thread cannot change the marks while
    // they are read.
    LogCheck::unexpect(this);
    const std::string what =
        kind_ == Kind::Regex ? "matching /" + text_ + "/" : "containing \"" + text_ + "\"";
    if (kind_ == Kind::Allowed) {
        // A line that came both as a warning and as a debug line still needs its allowance, so it
        // passes.
        if (seenAsDebug_ && !seen_)
            ADD_FAILURE_AT(where_.file, where_.line)
                << "the line " << what << " this allows is a debug line now; remove the allowance";
        return;
    }
    if (!seen_)
        ADD_FAILURE_AT(where_.file, where_.line)
            << "expected a warning line " << what << ", but none came"
            << (seenAsDebug_ ? " (it came as a debug line, which needs no declaration)" : "");
}

bool ExpectLog::matches(const std::string& line) const {
    return kind_ == Kind::Regex ? std::regex_search(line, regex_) : line.find(text_) != std::string::npos;
}

}  // namespace quill::test

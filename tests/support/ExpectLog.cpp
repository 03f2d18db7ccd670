#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include "tests/support/LogCheck.h"

namespace quill::test {

ExpectLog::ExpectLog(std::string part) : text_(std::move(part)) {
    LogCheck::expect(this);
}

ExpectLog::ExpectLog(Regex, const std::string& pattern) : text_(pattern), isRegex_(true), regex_(pattern) {
    LogCheck::expect(this);
}

ExpectLog::ExpectLog(Allowed, std::string part) : text_(std::move(part)), required_(false) {
    LogCheck::expect(this);
}

ExpectLog ExpectLog::regex(const std::string& pattern) {
    return ExpectLog(Regex{}, pattern);
}

ExpectLog ExpectLog::allowed(std::string part) {
    return ExpectLog(Allowed{}, std::move(part));
}

ExpectLog::~ExpectLog() {
    LogCheck::unexpect(this);
    if (required_ && !seen_)
        ADD_FAILURE() << "expected a log line " << (isRegex_ ? "matching /" : "containing \"") << text_
                      << (isRegex_ ? "/" : "\"") << ", but none came";
}

bool ExpectLog::matches(const std::string& line) const {
    return isRegex_ ? std::regex_search(line, regex_) : line.find(text_) != std::string::npos;
}

}  // namespace quill::test

#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace quill::test {

class ExpectLog;

// Watches the log for the whole test program: every warning line during a
// test must match an ExpectLog in scope, or the test fails at its end. A test
// that fails gets its log lines (both kinds) printed after it; a green one
// prints none. FEATHERPOP_TEST_LOG=1 in the environment echoes lines as they
// come instead, for a test that crashes before it can report.
class LogCheck : public ::testing::EmptyTestEventListener {
public:
    // Installs the check as a listener (gtest owns it) and as the log's observer.
    static void install();

    static void expect(ExpectLog* e);
    static void unexpect(ExpectLog* e);

    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    void observe(LogKind kind, const std::string& line);

    static LogCheck* instance_;
    std::mutex mutex_;
    bool inTest_ = false;
    bool echo_ = false;
    std::vector<ExpectLog*> expected_;
    std::vector<std::string> lines_;       // every line of the test, marked by kind
    std::vector<std::string> unexpected_;  // the warning lines nobody declared
};

}  // namespace quill::test

/*
 * Receives each log line through the observer and decides at the end of a test whether the
 * undeclared warnings fail it. Lines are matched as they arrive, against the declarations
 * registered at that moment, so a declaration made after its line is too late. One mutex guards
 * the lists and the in-test flag, since lines may come from other threads.
 */
#include "tests/support/LogCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/ExpectLog.h"

namespace quill::test {

LogCheck* LogCheck::instance_ = nullptr;

void LogCheck::install() {
    auto* check = new LogCheck;
    const char* echo = std::getenv("FEATHERPOP_TEST_LOG");
    // Unset, empty and "0" all leave echoing off.
    check->echo_ = echo && *echo && std::strcmp(echo, "0") != 0;
    instance_ = check;
    ::testing::UnitTest::GetInstance()->listeners().Append(check);  // gtest deletes it
    setLogObserver([check](LogKind kind, const std::string& line) { check->observe(kind, line); });
}

void LogCheck::expect(ExpectLog* e) {
    if (!instance_) return;
    std::lock_guard<std::mutex> lock(instance_->mutex_);
    instance_->expected_.push_back(e);
}

void LogCheck::unexpect(ExpectLog* e) {
    if (!instance_) return;
    std::lock_guard<std::mutex> lock(instance_->mutex_);
    auto& v = instance_->expected_;
    v.erase(std::remove(v.begin(), v.end(), e), v.end());
}

void LogCheck::observe(LogKind kind, const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Between tests (start-up, exit) nothing checks the lines, so they show.
    if (!inTest_ || echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (!inTest_) return;
    lines_.push_back((kind == LogKind::Debug ? "  debug: " : "warning: ") + line);
    bool declared = false;
    // There is no early exit: every matching declaration is marked, so a fixture's and a test's
    // own for the same line are both satisfied.
    for (ExpectLog* e : expected_) {
        if (e->matches(line)) {
            e->markSeen(kind);
            declared = true;
        }
    }
    if (!declared && kind == LogKind::Warning) unexpected_.push_back(line);
}

void LogCheck::OnTestStart(const ::testing::TestInfo&) {
    std::lock_guard<std::mutex> lock(mutex_);
    inTest_ = true;
    lines_.clear();
    unexpected_.clear();
}

void LogCheck::OnTestEnd(const ::testing::TestInfo& info) {
    std::vector<std::string> unexpected, lines;
    {
        // The lists are moved out under the lock and reported after it is released. The mutex is
        // not recursive, so a line logged while reporting would otherwise block on it.
        std::lock_guard<std::mutex> lock(mutex_);
        inTest_ = false;
        unexpected.swap(unexpected_);
        lines.swap(lines_);
    }
    // This listener runs before the result printer, so the failure shows in
    // the test's own verdict.
    for (const std::string& line : unexpected)
        ADD_FAILURE()
            << "unexpected log line (declare it with quill::test::ExpectLog if the test causes it):\n  "
            << line;
    // With echo on, the lines have already been printed as they came.
    if (info.result()->Failed() && !echo_ && !lines.empty()) {
        std::fprintf(stderr, "log of %s.%s:\n", info.test_suite_name(), info.name());
        for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
    }
}

}  // namespace quill::test

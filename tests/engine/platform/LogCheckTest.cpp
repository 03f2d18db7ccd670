/*
 * Proves that the log check gives the right verdict on tests that should pass and on tests that
 * should fail. One table of probes serves two processes: the parent walks it and starts a child
 * per entry, and the child, told by an environment variable, registers the same entries as tests
 * and runs the one that the filter names. The verdict comes back as the exit status and the
 * combined output, which the parent compares with the table. Registration has to happen during
 * static initialisation, before the test framework picks what to run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/support/ExpectLog.h"

using quill::test::ExpectLog;

// The log check works at the end of a test, outside anything a test can
// assert on, so it is checked from the outside: this program runs itself on one
// probe test and reads the verdict. The probes exist only in that child.

namespace {

constexpr const char* kProbeVariable = "FEATHERPOP_LOG_PROBE";

// The name serves as both the registered test name and the filter, so it has to be unique and free
// of characters that the filter or the shell treats specially.
struct Probe {
    const char* name;
    std::function<void()> body;
    bool passes;
    const char* said;  // in the child's output
};

// A function-local static is built on first use, which makes it ready for the static initialiser
// below. It also lives as long as the program, so the references which the registered factories
// hold stay valid.
const std::vector<Probe>& probes() {
    static const std::vector<Probe> all = {
        {"anUndeclaredWarningFails", [] { quill::log("probe: nobody expects this"); }, false,
         "unexpected log line"},
        {"aCapturingSinkDoesNotHideAWarning",
         [] {
             // The sink refers to this local vector, so it has to be reset before the lambda
             // returns.
             std::vector<std::string> caught;
             quill::setLogSink([&](const std::string& l) { caught.push_back(l); });
             quill::log("probe: caught by the test");
             quill::setLogSink({});
             EXPECT_EQ(caught.size(), 1u);
         },
         false, "probe: caught by the test"},
        {"aWarningFromAnotherThreadCounts",
         [] { std::thread([] { quill::log("probe: from a worker"); }).join(); }, false,
         "probe: from a worker"},
        {"aDeclaredWarningPasses",
         [] {
             ExpectLog expect("is damaged");
             quill::log("probe: save.json is damaged; started empty");
         },
         true, ""},
        {"aRegexDeclarationMatchesPartOfTheLine",
         [] {
             auto expect = ExpectLog::regex("level[0-9]+\\.json");
             quill::log("probe: cannot read level12.json");
         },
         true, ""},
        {"aDeclarationOutOfScopeNoLongerCovers",
         [] {
             {
                 // The inner block ends this declaration, leaving the second line uncovered
                 // although its text matches too.
                 ExpectLog expect("probe: late");
                 quill::log("probe: late, once");
             }
             quill::log("probe: late, twice");
         },
         false, "probe: late, twice"},
        {"aDeclaredLineThatNeverComesFails", [] { ExpectLog expect("probe: never said"); }, false,
         "but none came"},
        {"anAllowedLineMayStayAway", [] { auto allowed = ExpectLog::allowed("probe: maybe"); }, true, ""},
        {"anAllowanceWhoseLineBecameADebugLineFails",
         [] {
             // The text matches, but it now arrives through logDebug, so the allowance no longer
             // serves a warning and has to be reported.
             auto allowed = ExpectLog::allowed("probe: landed at");
             quill::logDebug("probe: landed at line 3");
         },
         false, "is a debug line now"},
        {"debugLinesNeverFail", [] { quill::logDebug("probe: the shot landed at line 3"); }, true, ""},
        {"aFailingTestShowsItsLog",
         [] {
             quill::logDebug("probe: a trace before the fault");
             ADD_FAILURE() << "probe fault";
         },
         false, "debug: probe: a trace before the fault"},
    };
    return all;
}

class ProbeTest : public ::testing::Test {
public:
    explicit ProbeTest(const std::function<void()>& body) : body_(body) {}
    void TestBody() override { body_(); }

private:
    std::function<void()> body_;
};

// Registered before main runs, and only in the child.
const bool kProbesRegistered = [] {
    // The parent runs without the variable and registers nothing; otherwise the probes meant to
    // fail would fail the normal run.
    if (!std::getenv(kProbeVariable)) return false;
    for (const Probe& p : probes())
        ::testing::RegisterTest("LogProbe", p.name, nullptr, nullptr, __FILE__, __LINE__,
                                [&p]() -> ::testing::Test* { return new ProbeTest(p.body); });
    return true;
}();

// The status starts at -1, so a child that could not be started does not pass for a success.
struct Verdict {
    int status = -1;
    std::string output;
};

Verdict runProbe(const std::string& name) {
    // Read here: in the shell that popen starts, /proc/self/exe is the shell.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The quotes keep a path with spaces in one piece, and 2>&1 is needed because popen captures
    // standard output alone.
    std::string command =
        std::string(kProbeVariable) + "=1 '" + self + "' --gtest_filter=LogProbe." + name + " 2>&1";
    Verdict v;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return v;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) v.output.append(buf, n);
    // The output is read to its end first, since a child blocked on a full pipe would never exit.
    // pclose returns a wait status, which is 0 only for a normal exit with code 0.
    v.status = pclose(pipe);
    return v;
}

}  // namespace

TEST(LogCheck, failsATestOnAWarningItDidNotDeclareAndOnADeclarationThatRotted) {
    ASSERT_FALSE(kProbesRegistered);
    for (const Probe& p : probes()) {
        SCOPED_TRACE(p.name);
        Verdict v = runProbe(p.name);
        // A filter that matches nothing can still exit with 0, so the run line has to be seen
        // before the status means anything.
        ASSERT_NE(v.output.find("[ RUN      ] LogProbe."), std::string::npos) << v.output;
        EXPECT_EQ(v.status == 0, p.passes) << v.output;
        EXPECT_NE(v.output.find(p.said), std::string::npos) << v.output;
        // A green test prints none of its lines.
        if (p.passes) {
            EXPECT_EQ(v.output.find("probe: "), std::string::npos) << v.output;
        }
    }
}

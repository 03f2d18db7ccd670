#include <gtest/gtest.h>

#include "engine/platform/HostCalls.h"
#include "tests/game/app/RecordingHostCalls.h"
#include "tests/support/ExpectLog.h"

// The checks the call facility makes before the host sees a call. On a phone
// a wrong argument type or a stray byte in a name crashes the Java VM or
// reaches the wrong method, so the desktop and the tests must refuse the same
// calls the phone would.
namespace {

using app_test::HostFixture;
using quill::HostCalls;
using quill::HostValue;
using Args = std::vector<HostValue>;

constexpr const char* kClass = "com/vexol/jni/CppCallJava";

using HostCallsTest = HostFixture;

TEST_F(HostCallsTest, aWellFormedCallReachesTheHostWithItsArgumentsAndResult) {
    host->answer = [](const quill::HostCall& c) -> HostValue {
        if (c.method == "name") return std::string("Pip");
        if (c.method == "count") return 41 + std::get<int>(c.args[0]);
        if (c.method == "ready") return true;
        return {};
    };
    EXPECT_EQ(HostCalls::callString(kClass, "name", "(Ljava/lang/String;ZD)Ljava/lang/String;",
                                    {std::string("ünï 😀"), true, 2.5}),
              "Pip");
    EXPECT_EQ(HostCalls::callInt(kClass, "count", "(I)I", {1}), 42);
    EXPECT_TRUE(HostCalls::callBool(kClass, "ready", "()Z"));
    ASSERT_EQ(host->calls.size(), 3u);
    EXPECT_EQ(host->calls[0].args, (Args{std::string("ünï 😀"), true, 2.5}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(HostCallsTest, aCallThatDoesNotFitItsSignatureNeverReachesTheHost) {
    quill::test::ExpectLog expect("host calls: ");
    struct Case {
        const char* what;
        std::string classPath, method, signature;
        Args args;
    };
    const Case cases[] = {
        {"too few arguments", kClass, "sendEvent", "(I)V", {}},
        {"too many arguments", kClass, "sendEvent", "(I)V", {1, 2}},
        {"a string for an int", kClass, "sendEvent", "(I)V", {std::string("500")}},
        {"a bool for an int", kClass, "sendEvent", "(I)V", {true}},
        {"an int for a double", kClass, "buy", "(D)V", {3}},
        {"a type that does not cross", kClass, "sendEvent", "(J)V", {1}},
        {"another object type", kClass, "show", "(Ljava/lang/Object;)V", {std::string("x")}},
        {"no closing parenthesis", kClass, "sendEvent", "(I", {1}},
        {"no opening parenthesis", kClass, "sendEvent", "I)V", {1}},
        {"two results", kClass, "sendEvent", "(I)VV", {1}},
        {"no result", kClass, "sendEvent", "(I)", {1}},
        {"dots in the class path", "com.vexol.jni.CppCallJava", "sendEvent", "(I)V", {1}},
        {"a NUL in the class path",
         std::string("com/vexol/jni/CppCallJava\0x", 27),
         "sendEvent",
         "(I)V",
         {1}},
        {"a space in the method", kClass, "send Event", "(I)V", {1}},
        {"an empty method", kClass, "", "()V", {}},
        {"a trailing slash", "com/vexol/jni/", "sendEvent", "(I)V", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        HostValue result = HostCalls::call({c.classPath, c.method, c.signature, c.args});
        EXPECT_TRUE(std::holds_alternative<std::monostate>(result));
        EXPECT_TRUE(host->calls.empty());
        EXPECT_EQ(logLines.size(), 1u);
    }
}

TEST_F(HostCallsTest, eachHelperGivesItsDefaultWhenTheHostGivesNothingUsable) {
    quill::test::ExpectLog expect("host calls: ");
    // Nothing at all (a missing class or method, a method that threw).
    EXPECT_EQ(HostCalls::callInt(kClass, "count", "()I", {}, 7), 7);
    EXPECT_FALSE(HostCalls::callBool(kClass, "ready", "()Z"));
    EXPECT_EQ(HostCalls::callString(kClass, "name", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(logLines.empty()) << "a failed host call is the host's to report";

    // A value of another type than the signature promised.
    host->answer = [](const quill::HostCall&) -> HostValue { return std::string("42"); };
    EXPECT_EQ(HostCalls::callInt(kClass, "count", "()I", {}, 7), 7);
    EXPECT_EQ(logged("another type"), 1);

    // Asking for a type the method does not return does not call it.
    host->calls.clear();
    EXPECT_EQ(HostCalls::callInt(kClass, "sendEvent", "(I)V", {1}, 7), 7);
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(HostCallsTest, withoutAHostEveryCallGivesItsDefaultAndTheFirstSaysSo) {
    quill::test::ExpectLog expect("host calls: no host");
    HostCalls::setCurrent(nullptr);
    EXPECT_EQ(HostCalls::callInt(kClass, "count", "()I", {}, 5), 5);
    HostCalls::callVoid(kClass, "sendEvent", "(I)V", {500});
    EXPECT_EQ(HostCalls::callString(kClass, "name", "()Ljava/lang/String;"), "");
    EXPECT_EQ(logged("no host"), 1);
}

}  // namespace

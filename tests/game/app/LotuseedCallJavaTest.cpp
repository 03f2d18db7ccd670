/*
 * Checks that a mission, item or event report becomes exactly one host call with the right class
 * path, method, signature and arguments. A test makes a report, then takes the recorded call out
 * of the fixture's shared list with only(), which also empties that list, so several reports can
 * be checked in turn within one test. Log lines are not emptied this way: they pile up until the
 * test ends.
 */
#include <gtest/gtest.h>

#include "game/app/LotuseedCallJava.h"
#include "tests/game/app/RecordingHostCalls.h"
#include "tests/support/ExpectLog.h"

namespace {

using app_test::HostFixture;
using quill::HostValue;
using Args = std::vector<HostValue>;

struct LotuseedCallJavaTest : HostFixture {
    // The one call the host received.
    quill::HostCall only() {
        EXPECT_EQ(host->calls.size(), 1u);
        // An empty list gives a default call, so a missing report fails the comparisons that
        // follow instead of reading front() of an empty vector.
        quill::HostCall c = host->calls.empty() ? quill::HostCall{} : host->calls.front();
        host->calls.clear();
        return c;
    }
};

TEST_F(LotuseedCallJavaTest, eachReportReachesTheAnalyticsClassWithItsTexts) {
    const std::string s = "Ljava/lang/String;";
    struct Case {
        const char* what;
        std::function<void()> report;
        const char* method;
        std::string signature;
        Args args;
    };
    // Mission numbers travel as decimal text while counts and prices keep their own types:
    // onPurchaseItem("6", 5, 12.5) is expected as one String, an int and a double, hence "ID"
    // after the text in its signature.
    const Case cases[] = {
        {"begin", [] { LotuseedCallJava::onMissionBegin(7); }, "onMissionBegin", "(" + s + ")V", {"7"}},
        {"end", [] { LotuseedCallJava::onMissionEnd(102); }, "onMissionEnd", "(" + s + ")V", {"102"}},
        {"failed",
         [] { LotuseedCallJava::onMissionFailed(7, "Failed"); },
         "onMissionFailed",
         "(" + s + s + ")V",
         {"7", "Failed"}},
        {"exit",
         [] { LotuseedCallJava::onMissionFailed(7, "Exit"); },
         "onMissionFailed",
         "(" + s + s + ")V",
         {"7", "Exit"}},
        {"use", [] { LotuseedCallJava::onUseItem("3", 1); }, "onUseItem", "(" + s + "I)V", {"3", 1}},
        {"purchase",
         [] { LotuseedCallJava::onPurchaseItem("6", 5, 12.5); },
         "onPurchaseItem",
         "(" + s + "ID)V",
         {"6", 5, 12.5}},
        {"pet",
         [] { LotuseedCallJava::onEventInfo("UsePet", "Pet2"); },
         "onEventInfo",
         "(" + s + s + ")V",
         {"UsePet", "Pet2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.report();
        quill::HostCall call = only();
        EXPECT_EQ(call.classPath, "com/lantern/moth/talkingdata/TalkingDataEventRC");
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        EXPECT_EQ(call.args, c.args);
    }
    EXPECT_EQ(logLines.size(), 0u) << "every report was well formed";
}

TEST_F(LotuseedCallJavaTest, theGoldCoinModeEndsMission999WhateverLevelIsPassed) {
    GameData::shared()->jinBiMoShi = 1;
    LotuseedCallJava::onMissionEnd(12);
    EXPECT_EQ(only().args, Args{"999"});
    LotuseedCallJava::onMissionEnd(LotuseedCallJava::kGoldModeMission);
    EXPECT_EQ(only().args, Args{"999"});
    // Only the end is renamed; the other reports keep the number given.
    LotuseedCallJava::onMissionFailed(12, "Failed");
    EXPECT_EQ(only().args, (Args{"12", "Failed"}));

    // The mode is looked up at each report, so clearing it is enough to bring the passed number
    // back.
    GameData::shared()->jinBiMoShi = 0;
    LotuseedCallJava::onMissionEnd(12);
    EXPECT_EQ(only().args, Args{"12"});
}

TEST_F(LotuseedCallJavaTest, aNullTextIsSentEmptyAndLogged) {
    quill::test::ExpectLog expect("got a null text");
    LotuseedCallJava::onMissionFailed(3, nullptr);
    EXPECT_EQ(only().args, (Args{"3", ""}));
    LotuseedCallJava::onEventInfo(nullptr, "Pet1");
    EXPECT_EQ(only().args, (Args{"", "Pet1"}));
    // One line for each null, whichever of the two texts it was.
    EXPECT_EQ(logged("null text"), 2);
}

}  // namespace

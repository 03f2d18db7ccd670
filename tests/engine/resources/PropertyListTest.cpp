/*
 * Feeds property list XML to PropertyList::parse and reads the result back through chained lookups
 * and typed getters. Good input checks values and fallbacks; broken input must set the ok flag to
 * false, return an empty value and log one line, which LogCapture counts by standing in as the log
 * sink.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/platform/Log.h"
#include "engine/resources/PropertyList.h"
#include "tests/support/ExpectLog.h"

using namespace quill;

namespace {
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        // The sink holds this, so a capture must stay where it was built until its destructor
        // unsets the sink.
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink(nullptr); }
};
}  // namespace

TEST(PropertyList, readsNestedDictsArraysAndScalars) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>x</key><integer>3</integer><key>rotated</key><true/></dict>
  </dict>
  <key>list</key><array><string>one</string><real>2.5</real><false/></array>
  <key>count</key><string>12</string>
  <key>dangling</key>
</dict></plist>)";
    bool ok = false;
    PlistValue v = PropertyList::parse(xml, "test", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(v["frames"]["a.png"]["x"].asInt(), 3);
    EXPECT_TRUE(v["frames"]["a.png"]["rotated"].asBool());
    ASSERT_EQ(v["list"].asArray().size(), 3u);
    EXPECT_EQ(v["list"].asArray()[0].asString(), "one");
    EXPECT_DOUBLE_EQ(v["list"].asArray()[1].asDouble(), 2.5);
    // Passing true as the fallback proves that the stored false was read and not the default.
    EXPECT_FALSE(v["list"].asArray()[2].asBool(true));
    EXPECT_EQ(v["count"].asInt(), 12);  // numbers written as strings still read
    EXPECT_TRUE(v.has("dangling"));
    EXPECT_TRUE(v["dangling"].isNone());
    // A missing key gives a value that can be indexed again, so the chain ends in the fallback 7.
    EXPECT_EQ(v["missing"]["deeper"].asInt(7), 7);
}

TEST(PropertyList, brokenInputGivesAnEmptyValueAndOneLogLine) {
    quill::test::ExpectLog expect("is not a readable property list");
    // Well-formed XML, 200 arrays deep, so it is the nesting that gets it refused.
    std::string deep = "<plist>";
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    deep += "</plist>";
    const std::string cases[] = {
        "",
        "<plist><dict><key>a</key><integer>1</integer>",  // truncated
        "not xml at all \x01\x02",
        "<html><body/></html>",  // no plist element
        deep,
    };
    for (const std::string& text : cases) {
        LogCapture cap;
        // Starts as true so that parse has to write the failure itself.
        bool ok = true;
        PlistValue v = PropertyList::parse(text, "bad.plist", &ok);
        EXPECT_FALSE(ok) << text.substr(0, 40);
        EXPECT_TRUE(v.isNone());
        EXPECT_EQ(cap.lines.size(), 1u) << text.substr(0, 40);
    }
}

TEST(PropertyList, realsBeyondAnyIntegerReadAsTheNearestEnd) {
    PlistValue v = PropertyList::parse(
        "<plist><dict><key>big</key><real>1e300</real><key>small</key><real>-1e300</real>"
        "<key>nan</key><real>nan</real><key>edge</key><real>-9223372036854775808</real></dict></plist>",
        "numbers");
    EXPECT_EQ(v["big"].asInt(), INT64_MAX);
    EXPECT_EQ(v["small"].asInt(), INT64_MIN);
    // NaN has no nearest end, so the caller's fallback comes back.
    EXPECT_EQ(v["nan"].asInt(-4), -4);
    EXPECT_EQ(v["edge"].asInt(), INT64_MIN);
}

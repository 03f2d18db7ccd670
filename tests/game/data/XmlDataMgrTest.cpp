#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/data/XmlDataMgr.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/ExpectLog.h"

using data_test::DataFixture;

namespace {

// The shipped tables first; a per-test directory (the writable one) can
// shadow single files. Every test ends with a clean load of the shipped ones.
struct XmlDataMgrTest : DataFixture {
    XmlDataMgr* texts = XmlDataMgr::getInstance();
    std::vector<std::string> savedSearchPaths;

    void SetUp() override {
        DataFixture::SetUp();
        savedSearchPaths = quill::FileUtils::getInstance()->getSearchPaths();
        useSearchPaths({});
    }
    void TearDown() override {
        useSearchPaths({});
        texts->initXmlData();
        quill::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        DataFixture::TearDown();
    }
    void useSearchPaths(std::vector<std::string> front) {
        front.push_back(FEATHERPOP_SOURCE_DIR "/assets/");
        quill::FileUtils::getInstance()->setSearchPaths(front);
    }
    // A replacement for one table file in a directory searched first.
    std::string shadow(const std::string& name, const std::string& body) {
        std::string root = dir() + "shadow/";
        std::filesystem::create_directories(root + "fonts");
        writeFile(root + "fonts/" + name, body);
        useSearchPaths({root});
        return root;
    }
    std::string text(int index, int table) {
        const char* t = texts->getPropValue(index, table);
        return t ? t : "<null>";
    }
};

struct Entry {
    int table, index;
};

// Every entry some screen shows.
const Entry kShown[] = {
    {0, 0}, {0, 1},  {0, 2},  {0, 3}, {0, 4},           // stage goals, "ChooseProps"
    {1, 5}, {1, 6},  {1, 7},  {1, 8}, {1, 9}, {1, 10},  // tutorial spotlights
    {2, 0}, {2, 1},  {2, 2},  {2, 3}, {2, 4}, {2, 5},  {2, 6}, {2, 7}, {2, 8},
    {2, 9}, {2, 10}, {2, 11}, {3, 1}, {3, 2}, {3, 3},  {3, 4}, {3, 6},  // shop messages
    {4, 0}, {4, 1},  {4, 2},                                            // pet names
    {5, 1}, {5, 2},  {5, 3},  {5, 4}, {5, 5}, {5, 6},  {5, 7},          // prop titles
    {6, 1}, {6, 2},  {6, 3},  {6, 4}, {6, 5}, {6, 6},  {6, 7},          // prop descriptions
    {7, 2},                                                             // gold mode used up
};

}  // namespace

TEST_F(XmlDataMgrTest, shippedTablesHaveATextForEveryShownEntry) {
    texts->initXmlData();
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    for (const Entry& e : kShown) {
        std::string t = text(e.index, e.table);
        EXPECT_FALSE(t.empty()) << "table " << e.table << " index " << e.index;
        EXPECT_LE(t.size(), 80u) << t;
    }
    // Texts the game never shows are still loaded.
    EXPECT_FALSE(text(0, 1).empty());
    EXPECT_FALSE(text(5, 3).empty());
}

TEST_F(XmlDataMgrTest, lookupsByTableAndIndex) {
    texts->initXmlData();
    // Titles and descriptions come from one file, by PROPS_TYPE.
    EXPECT_EQ(text(3, 5), "Bomb");
    EXPECT_NE(text(3, 6).find("bomb"), std::string::npos);
    EXPECT_EQ(text(0, 5), "");
    EXPECT_EQ(text(0, 6), "");
    EXPECT_NE(text(2, 7).find("tomorrow"), std::string::npos);
    EXPECT_NE(text(6, 3).find("lives"), std::string::npos);  // "NoLife"
    EXPECT_EQ(text(0, 4), "Boomer");
    // Slots without a key, and indices past a table, read as empty text.
    EXPECT_EQ(text(0, 3), "");
    EXPECT_EQ(text(0, 7), "");
    EXPECT_EQ(text(11, 1), "");
    EXPECT_EQ(text(-1, 0), "");
    // Unknown tables have no text at all.
    EXPECT_EQ(texts->getPropValue(0, 8), nullptr);
    EXPECT_EQ(texts->getPropValue(0, -1), nullptr);
}

TEST_F(XmlDataMgrTest, reloadingGivesTheSameTexts) {
    texts->initXmlData();
    std::vector<std::string> first;
    for (const Entry& e : kShown) first.push_back(text(e.index, e.table));
    texts->initXmlData();
    for (std::size_t i = 0; i < std::size(kShown); ++i)
        EXPECT_EQ(text(kShown[i].index, kShown[i].table), first[i]);
}

TEST_F(XmlDataMgrTest, numbersAndBooleansReadAsText) {
    shadow("BuyInfo.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>BuySuccess</key><integer>5</integer>
  <key>BuyFailed</key><true/>
  <key>NotEnoughCoin</key><string>Q</string>
  <key>NoCoin</key><string>C</string>
  <key>NoDiamond</key><string>D</string>
  <key>NoLife</key><string>L</string>
</dict></plist>)");
    texts->initBuyInfoData();
    EXPECT_EQ(text(1, 3), "5");
    EXPECT_EQ(text(2, 3), "true");
    EXPECT_EQ(text(6, 3), "L");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(XmlDataMgrTest, brokenOrIncompleteFilesLeaveEmptyTextsAndOneLogLine) {
    auto expect = quill::test::ExpectLog::regex("^(text table |plist: )fonts/");
    texts->initXmlData();
    ASSERT_FALSE(text(0, 4).empty());

    shadow("BirdName.xml",
           R"(<plist version="1.0"><dict><key>namePet1</key><string>Pip</string></dict></plist>)");
    texts->initBirdNameInfoData();
    EXPECT_EQ(text(0, 4), "Pip");
    EXPECT_EQ(text(1, 4), "");  // not the old name: texts of two files never mix
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("namePet2, namePet3"), std::string::npos) << logLines[0];

    logLines.clear();
    shadow("BirdName.xml", "<plist><dict><key>namePet1</key><string>cut sh");
    texts->initBirdNameInfoData();
    EXPECT_EQ(text(0, 4), "");
    EXPECT_EQ(logLines.size(), 1u);

    logLines.clear();
    shadow("BirdName.xml", "<plist><array><string>a</string></array></plist>");
    texts->initBirdNameInfoData();
    EXPECT_EQ(text(0, 4), "");
    EXPECT_EQ(logLines.size(), 1u);

    // Without the shipped assets nothing is found: empty texts, no crash.
    logLines.clear();
    quill::FileUtils::getInstance()->setSearchPaths({dir() + "nowhere/"});
    texts->initXmlData();
    EXPECT_EQ(text(2, 7), "");
    EXPECT_EQ(logLines.size(), 7u);  // one per file
}

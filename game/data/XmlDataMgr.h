#pragma once

#include <array>
#include <string>
#include <vector>

// Every sentence the player reads that is not drawn into an image: stage-kind
// goals, tutorial lines, shop messages, pet names and descriptions, prop
// titles and descriptions, tips. They come from seven property-list files
// under fonts/ so the texts can change without touching code.
//
// Table codes for getPropValue:
//   0 fonts/StageInfo.xml      stage-kind goals and level-info labels
//   1 fonts/GuideInfo.xml      tutorial lines
//   2 fonts/BirdInfo.xml       four description lines per pet
//   3 fonts/BuyInfo.xml        shop and resource messages
//   4 fonts/BirdName.xml       pet names
//   5 fonts/PropsItemInfo.xml  prop titles, by PROPS_TYPE
//   6 fonts/PropsItemInfo.xml  prop descriptions, by PROPS_TYPE
//   7 fonts/TipsInfo.xml       tips
class XmlDataMgr {
public:
    enum Table {
        kStageInfo = 0,
        kGuideInfo = 1,
        kBirdInfo = 2,
        kBuyInfo = 3,
        kBirdName = 4,
        kPropsTitle = 5,
        kPropsDesc = 6,
        kTipsInfo = 7,
        kTableCount = 8,
    };

    static XmlDataMgr* getInstance();

    // Loads (or reloads) all seven files. A file that is missing or broken
    // leaves its texts empty, a missing key leaves its slot empty; each is
    // reported with one log line.
    void initXmlData();
    void initStageInfoData();
    void initBirdInfoData();
    void initGuideInfoData();
    void initBuyInfoData();
    void initBirdNameInfoData();
    void initPropsItemData();
    void initTipsItemData();

    // The text at index in table. An index the table does not have gives "";
    // an unknown table gives null. Valid until the next load.
    const char* getPropValue(int index, int table) const;

private:
    XmlDataMgr();
    XmlDataMgr(const XmlDataMgr&) = delete;
    XmlDataMgr& operator=(const XmlDataMgr&) = delete;

    std::array<std::vector<std::string>, kTableCount> m_tables;
};

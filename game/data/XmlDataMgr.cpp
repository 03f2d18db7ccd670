/*
 * Loads the game's texts from property lists into a fixed set of string tables and hands them out
 * by number. Every table gets its full size in the constructor, so a lookup is valid before the
 * first load and finds empty strings. Each init method passes one file and its list of slots to
 * loadSlots, which clears those slots and then refills what it can. Since getPropValue returns
 * pointers into the same strings, nobody may hold on to a text across a reload.
 */
#include "game/data/XmlDataMgr.h"

#include <initializer_list>

#include "engine/platform/Log.h"
#include "engine/resources/PropertyList.h"

namespace {

// Ties one key of a file to the place its text is stored in: m_tables[table][index].
struct Slot {
    int table;
    int index;
    const char* key;
};

// Sizes in the order of the Table enum. Each must exceed the highest index its slots use, because
// loadSlots does not check: kBuyInfo uses 1..6 and so needs 7. A new slot at the end of a table
// means a larger number here.
constexpr int kTableSize[XmlDataMgr::kTableCount] = {5, 11, 12, 7, 3, 8, 8, 3};

}  // namespace

XmlDataMgr* XmlDataMgr::getInstance() {
    static XmlDataMgr instance;
    return &instance;
}

XmlDataMgr::XmlDataMgr() {
    for (int t = 0; t < kTableCount; ++t) m_tables[t].assign(kTableSize[t], std::string());
}

// Reads one file into its slots. Slots are cleared first, so a reload never
// mixes texts of two versions of a file.
static void loadSlots(std::array<std::vector<std::string>, XmlDataMgr::kTableCount>& tables, const char* file,
                      std::initializer_list<Slot> slots) {
    // This comes before the read, so a file that fails to load leaves empty texts and not the old
    // ones.
    for (const Slot& s : slots) tables[s.table][s.index].clear();

    bool ok = false;
    quill::PlistValue root = quill::PropertyList::load(file, &ok);
    if (!ok) return;  // the reader has logged why
    if (!root.isDict()) {
        quill::log("text table %s: the root is not a dictionary; its texts stay empty", file);
        return;
    }
    std::string missing;
    for (const Slot& s : slots) {
        // A missing key fails the test below just as a nested array or dictionary does. Numbers
        // and booleans pass and are stored in their text form.
        const quill::PlistValue& v = root[s.key];
        bool scalar = v.type() == quill::PlistValue::Type::String ||
                      v.type() == quill::PlistValue::Type::Integer ||
                      v.type() == quill::PlistValue::Type::Real || v.type() == quill::PlistValue::Type::Bool;
        if (!scalar) {
            // The keys are gathered first so that one file gives one line, such as "NoCoin,
            // NoLife".
            missing += missing.empty() ? "" : ", ";
            missing += s.key;
            continue;
        }
        tables[s.table][s.index] = v.asString();
    }
    if (!missing.empty()) quill::log("text table %s: no text for %s; shown empty", file, missing.c_str());
}

// The order is free, as no two of these loaders write to the same table.
void XmlDataMgr::initXmlData() {
    initStageInfoData();
    initBirdInfoData();
    initGuideInfoData();
    initBuyInfoData();
    initBirdNameInfoData();
    initPropsItemData();
    initTipsItemData();
}

// The slot numbers are what callers pass to getPropValue as the index, so a text may move within
// the file but not to another number here.
void XmlDataMgr::initStageInfoData() {
    loadSlots(m_tables, "fonts/StageInfo.xml",
              {{kStageInfo, 0, "StageTypeSprite"},
               {kStageInfo, 1, "StageTypeTime"},
               {kStageInfo, 2, "StageTypeSpeed"},
               {kStageInfo, 3, "StageTypeZhengJiuChongWu"},
               {kStageInfo, 4, "ChooseProps"}});
}

// Line n of pet p, both counted from 0, sits at 4 * p + n: Bird2InfoLine3 is 4 * 1 + 2 = 6.
void XmlDataMgr::initBirdInfoData() {
    loadSlots(m_tables, "fonts/BirdInfo.xml",
              {{kBirdInfo, 0, "Bird1InfoLine1"},
               {kBirdInfo, 1, "Bird1InfoLine2"},
               {kBirdInfo, 2, "Bird1InfoLine3"},
               {kBirdInfo, 3, "Bird1InfoLine4"},
               {kBirdInfo, 4, "Bird2InfoLine1"},
               {kBirdInfo, 5, "Bird2InfoLine2"},
               {kBirdInfo, 6, "Bird2InfoLine3"},
               {kBirdInfo, 7, "Bird2InfoLine4"},
               {kBirdInfo, 8, "Bird3InfoLine1"},
               {kBirdInfo, 9, "Bird3InfoLine2"},
               {kBirdInfo, 10, "Bird3InfoLine3"},
               {kBirdInfo, 11, "Bird3InfoLine4"}});
}

void XmlDataMgr::initGuideInfoData() {
    loadSlots(m_tables, "fonts/GuideInfo.xml",
              {{kGuideInfo, 0, "GuideInfo_MiaoZhun"},
               {kGuideInfo, 1, "GuideInfo_GuanKa_QiuShu"},
               {kGuideInfo, 2, "GuideInfo_GuanKa_ShiJian"},
               {kGuideInfo, 3, "GuideInfo_GuanKa_SuDu"},
               {kGuideInfo, 4, "GuideInfo_GuanKa_HuanQiu"},
               {kGuideInfo, 5, "GuideInfo_LaQiu1"},
               {kGuideInfo, 6, "GuideInfo_LaQiu2"},
               {kGuideInfo, 7, "GuideInfo_NuQi1"},
               {kGuideInfo, 8, "GuideInfo_NuQi2"},
               {kGuideInfo, 9, "GuideInfo_HuanQiu"},
               {kGuideInfo, 10, "GuideInfo_DaoJu"}});
}

void XmlDataMgr::initBuyInfoData() {
    // Index 0 has no text.
    loadSlots(m_tables, "fonts/BuyInfo.xml",
              {{kBuyInfo, 1, "BuySuccess"},
               {kBuyInfo, 2, "BuyFailed"},
               {kBuyInfo, 3, "NotEnoughCoin"},
               {kBuyInfo, 4, "NoCoin"},
               {kBuyInfo, 5, "NoDiamond"},
               {kBuyInfo, 6, "NoLife"}});
}

void XmlDataMgr::initBirdNameInfoData() {
    loadSlots(m_tables, "fonts/BirdName.xml",
              {{kBirdName, 0, "namePet1"}, {kBirdName, 1, "namePet2"}, {kBirdName, 2, "namePet3"}});
}

// Titles and descriptions share a file, so one call fills both tables and reads it only once.
void XmlDataMgr::initPropsItemData() {
    // Indexed by PROPS_TYPE 1..7; index 0 stays empty in both tables.
    loadSlots(m_tables, "fonts/PropsItemInfo.xml",
              {{kPropsTitle, 1, "ItemTitle1"},
               {kPropsTitle, 2, "ItemTitle2"},
               {kPropsTitle, 3, "ItemTitle3"},
               {kPropsTitle, 4, "ItemTitle4"},
               {kPropsTitle, 5, "ItemTitle5"},
               {kPropsTitle, 6, "ItemTitle6"},
               {kPropsTitle, 7, "ItemTitle7"},
               {kPropsDesc, 1, "ItemDesc1"},
               {kPropsDesc, 2, "ItemDesc2"},
               {kPropsDesc, 3, "ItemDesc3"},
               {kPropsDesc, 4, "ItemDesc4"},
               {kPropsDesc, 5, "ItemDesc5"},
               {kPropsDesc, 6, "ItemDesc6"},
               {kPropsDesc, 7, "ItemDesc7"}});
}

// The map's top bar asks for index 2 when the day's gold-coin entries are used up.
void XmlDataMgr::initTipsItemData() {
    // Indices 0 and 1 have no text.
    loadSlots(m_tables, "fonts/TipsInfo.xml", {{kTipsInfo, 2, "JinBiMoShiCiShuYongWan"}});
}

// Callers can draw the result for any index without a check, but must expect null for a bad table.
// In kBuyInfo, index 0 gives "" because no slot fills it and index 7 because the table ends at 6;
// table 8 gives null.
const char* XmlDataMgr::getPropValue(int index, int table) const {
    if (table < 0 || table >= kTableCount) return nullptr;
    const std::vector<std::string>& texts = m_tables[table];
    if (index < 0 || index >= static_cast<int>(texts.size())) return "";
    return texts[index].c_str();
}

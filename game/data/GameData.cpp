/*
 * Keeps one player record in memory, loads it from the settings store on first use and writes it
 * back on request, while per-level results go through DBUtil into a SQLite table. shared() builds
 * the record, and its constructor makes sure of the table before init() applies defaults, then
 * stored values, then the play-scoped reset. Saves pass their result through noteSave(), which
 * tells a registered handler about the first failure. Stage queries build SQL text from integers
 * and turn the text rows back into StageInfo values. The star total is derived from that table at
 * load, so the table must exist before readData() runs.
 */
#include "game/data/GameData.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/DBUtil.h"
#include "game/data/Tools.h"

namespace {

// These two keys are missing from the field tables below, so saveData() does not rewrite them and
// writeState() does not show them.
constexpr const char* kSaveMarkerKey = "isHaveSaveFileXml";
constexpr const char* kFirstWinDayKey = "firstWinDay";

constexpr const char* kStageTable = "stageInfo";
// The column names must match those in stageInfoFromRow() and the queries below. DBUtil moves
// aside a file whose table differs from this text, so changing a column here makes existing
// players start with no stage results.
constexpr const char* kCreateStageTable =
    "create table stageInfo(ID integer primary key autoincrement,stageNum integer,stars integer, "
    "maxScore integer, opened integer)";
// The first column must stay ID, because searchDataCount() reads the first column of the last row.
constexpr const char* kSelectAll = "select * from stageInfo";
constexpr const char* kSelectColumns = "select stageNum, stars, maxScore, opened from stageInfo";

quill::SettingsStore* store() {
    return quill::SettingsStore::getInstance();
}

// Callers widen to long long before adding, so the sum itself cannot overflow: 2147483647 + 10
// becomes 2147483657 there and comes back as 2147483647.
int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Empty text, which is how DBUtil hands over a SQL NULL, gives 0.
int toInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Matches columns by name, so their order in the query does not matter. A column that is absent
// leaves the StageInfo default in place.
StageInfo stageInfoFromRow(const DBUtil::Row& row) {
    StageInfo info;
    for (const auto& [column, text] : row) {
        if (column == "stageNum")
            info.stageNum = toInt(text);
        else if (column == "stars")
            info.stars = toInt(text);
        else if (column == "maxScore")
            info.maxScore = toInt(text);
        else if (column == "opened")
            info.opened = toInt(text);
    }
    return info;
}

// The stage queries below test "does the table have any row" first; the
// count is the ID of the last row, which starts at 1.
bool stageTableHasRows() {
    return DBUtil::getInstance()->searchDataCount(kSelectAll) > 0;
}

}  // namespace

// The pet values are flags, so index + 1 would not do: index 2 must give PET_3, which is 4.
PET_TYPE petTypeForIndex(int index) {
    switch (index) {
        case 1:
            return PET_2;
        case 2:
            return PET_3;
        default:
            return PET_1;
    }
}

int petOrdinal(PET_TYPE pet) {
    switch (pet) {
        case PET_2:
            return 2;
        case PET_3:
            return 3;
        default:
            return 1;
    }
}

GameData* GameData::m_pSingleInstance = nullptr;

namespace {
std::function<void()> gSaveFailureHandler;
bool gSaveFailureTold = false;  // once per run
}  // namespace

void GameData::setSaveFailureHandler(std::function<void()> handler) {
    gSaveFailureHandler = std::move(handler);
    // A newly set handler gets its own notice, even if an earlier one was already told.
    gSaveFailureTold = false;
}

// Hands ok back unchanged so a caller can return it directly. A failure while no handler is set
// does not use up the single notice.
bool GameData::noteSave(bool ok) {
    if (!ok && !gSaveFailureTold && gSaveFailureHandler) {
        // Set before the call, so a save that fails inside the handler does not call it again.
        gSaveFailureTold = true;
        gSaveFailureHandler();
    }
    return ok;
}

GameData* GameData::shared() {
    if (!m_pSingleInstance) {
        GameData* data = new GameData();
        // Set before init(), so a failure handler that runs during the first save and calls
        // shared() gets this record instead of creating a second one.
        m_pSingleInstance = data;
        data->init();
    }
    return m_pSingleInstance;
}

void GameData::destroyInstance() {
    delete m_pSingleInstance;
    m_pSingleInstance = nullptr;
    // The wrapper goes too, so the next shared() starts with a new one and checks the table again.
    // The failure handler and its told flag stay as they are.
    DBUtil::destoryInstance();
}

GameData::GameData() {
    // Every stage query assumes the table is there.
    DBUtil::getInstance()->createTable(kCreateStageTable, kStageTable);
}

// These values are also the fallbacks readData() uses for keys the store lacks, so they must be
// set before it runs. Keep them equal to the initialisers in the header.
void GameData::setDefaults() {
    pUnlockLevel = 0;
    pLifeNumber = 30;
    pJinbiNumber = 200;
    pZuanshiNumber = 20;
    pAllStarsNumber = 0;
    pChoosePet = 0;
    pRestoreLifeStartTime = 0;
    pPropsNum_ChuanChi = 1;
    pPropsNum_ZhunXin = 1;
    pPropsNum_ZhaDan = 1;
    pPropsNum_QiCai = 1;
    pPropsNum_TongSe = 1;
    pPropsNum_BuShu5 = 1;
    pPropsNum_ShiJian10 = 1;
    pCollectStarLevel = 0;
    musicSwitch = true;
    voiceSwitch = true;
    pGuide = true;
    pGuideBaoQi = true;
    pGuideZhaDan = true;
    pGuideMiaoZhun = true;
    pGuideHuanQiu = true;
    pMeiRiJinBiMoShiDay = 0;
    pMeiRiJinBiMoShiChances = 0;
}

// Must run after the record is loaded, because the starting level is copied from pUnlockLevel.
void GameData::resetPlayFields() {
    curLevelIndex = pUnlockLevel;  // the map opens on the newest level
    shengYuQiuShu = 0;
    shengYuTimes = 0;
    gameType = 0;
    goNextLevel = false;
    continueCleanTimes = 0;
    maxContinueCleanTimes = 0;
    ballCoin = 0;
    winStars = 0;
    guideShown = false;
    jinBiMoShi = 0;
    jinBiMoShiLevelFile[0] = '\0';
}

void GameData::init() {
    setDefaults();
    if (isHaveSaveFile()) {
        readData();
    } else {
        saveData();
    }
    resetPlayFields();
}

bool GameData::isHaveSaveFile() {
    if (store()->getBoolForKey(kSaveMarkerKey, false)) return true;
    // The marker is flushed before the record itself. If the run ends in between, the next one
    // goes to readData(), finds no keys and keeps the defaults, so the result is the same.
    store()->setBoolForKey(kSaveMarkerKey, true);
    noteSave(store()->flush());
    return false;
}

namespace {
// The persistent whole-number and switch fields, by settings key. Saving and
// the scripted state dump walk the same list, so a new field is added once.
struct IntField {
    const char* key;
    int GameData::*member;
};
struct BoolField {
    const char* key;
    bool GameData::*member;
};
// readData() and setDefaults() name their fields one by one, so a new entry here needs a line in
// each of them too. pAllStarsNumber is written from this list but not read back, since loading
// recomputes it.
const IntField kIntFields[] = {
    {"pUnlockLevel", &GameData::pUnlockLevel},
    {"pLifeNumber", &GameData::pLifeNumber},
    {"pJinbiNumber", &GameData::pJinbiNumber},
    {"pZuanshiNumber", &GameData::pZuanshiNumber},
    {"pAllStarsNumber", &GameData::pAllStarsNumber},
    {"pChoosePet", &GameData::pChoosePet},
    {"pPropsNum_ChuanChi", &GameData::pPropsNum_ChuanChi},
    {"pPropsNum_ZhunXin", &GameData::pPropsNum_ZhunXin},
    {"pPropsNum_ZhaDan", &GameData::pPropsNum_ZhaDan},
    {"pPropsNum_QiCai", &GameData::pPropsNum_QiCai},
    {"pPropsNum_TongSe", &GameData::pPropsNum_TongSe},
    {"pPropsNum_BuShu5", &GameData::pPropsNum_BuShu5},
    {"pPropsNum_ShiJian10", &GameData::pPropsNum_ShiJian10},
    {"pCollectStarLevel", &GameData::pCollectStarLevel},
    {"pMeiRiJinBiMoShiDay", &GameData::pMeiRiJinBiMoShiDay},
    {"pMeiRiJinBiMoShiChances", &GameData::pMeiRiJinBiMoShiChances},
};
const BoolField kBoolFields[] = {
    {"musicSwitch", &GameData::musicSwitch},
    {"voiceSwitch", &GameData::voiceSwitch},
    {"pGuide", &GameData::pGuide},
    {"pGuideBaoQi", &GameData::pGuideBaoQi},
    {"pGuideZhaDan", &GameData::pGuideZhaDan},
    {"pGuideMiaoZhun", &GameData::pGuideMiaoZhun},
    {"pGuideHuanQiu", &GameData::pGuideHuanQiu},
};
}  // namespace

void GameData::saveData() {
    quill::SettingsStore* s = store();
    for (const IntField& f : kIntFields) s->setIntegerForKey(f.key, this->*f.member);
    for (const BoolField& f : kBoolFields) s->setBoolForKey(f.key, this->*f.member);
    char time[32];
    // The time is a long, which can be wider than the store's integers, so it is kept as text. A
    // 64-bit long needs at most 20 characters plus the terminator.
    std::snprintf(time, sizeof time, "%ld", pRestoreLifeStartTime);
    s->setStringForKey("pRestoreLifeStartTime", time);
    noteSave(s->flush());
}

// Adds to out and replaces keys of the same name. out must be null or a JSON object, since
// indexing another JSON type by key throws.
void GameData::writeState(nlohmann::json& out) const {
    for (const IntField& f : kIntFields) out[f.key] = this->*f.member;
    for (const BoolField& f : kBoolFields) out[f.key] = this->*f.member;
    out["pRestoreLifeStartTime"] = std::to_string(pRestoreLifeStartTime);
    out["curLevelIndex"] = curLevelIndex;
    // What play keeps in the record while a level runs.
    out["shengYuQiuShu"] = shengYuQiuShu;
    out["shengYuTimes"] = shengYuTimes;
    out["gameType"] = gameType;
    out["continueCleanTimes"] = continueCleanTimes;
    out["maxContinueCleanTimes"] = maxContinueCleanTimes;
    out["winStars"] = winStars;
    out["guideShown"] = guideShown;
}

void GameData::readData() {
    quill::SettingsStore* s = store();
    pUnlockLevel = s->getIntegerForKey("pUnlockLevel", pUnlockLevel);
    pLifeNumber = s->getIntegerForKey("pLifeNumber", pLifeNumber);
    pJinbiNumber = s->getIntegerForKey("pJinbiNumber", pJinbiNumber);
    pZuanshiNumber = s->getIntegerForKey("pZuanshiNumber", pZuanshiNumber);
    pChoosePet = s->getIntegerForKey("pChoosePet", pChoosePet);

    char fallback[32];
    // The current value in stored form, so a missing key parses back to the same number.
    std::snprintf(fallback, sizeof fallback, "%ld", pRestoreLifeStartTime);
    std::string time = s->getStringForKey("pRestoreLifeStartTime", fallback);
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good value.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(time.c_str(), &end, 10);
    // Accepts the text only if a number was read, nothing follows it and it fits a long: "" fails
    // the first test, "12x" the second, and a number of 30 digits the third.
    if (end != time.c_str() && *end == '\0' && errno == 0) {
        pRestoreLifeStartTime = parsed;
    } else {
        quill::log("player record: pRestoreLifeStartTime \"%s\" is not a time; keeping %ld", time.c_str(),
                   pRestoreLifeStartTime);
    }

    pPropsNum_ChuanChi = s->getIntegerForKey("pPropsNum_ChuanChi", pPropsNum_ChuanChi);
    pPropsNum_ZhunXin = s->getIntegerForKey("pPropsNum_ZhunXin", pPropsNum_ZhunXin);
    pPropsNum_ZhaDan = s->getIntegerForKey("pPropsNum_ZhaDan", pPropsNum_ZhaDan);
    pPropsNum_QiCai = s->getIntegerForKey("pPropsNum_QiCai", pPropsNum_QiCai);
    pPropsNum_TongSe = s->getIntegerForKey("pPropsNum_TongSe", pPropsNum_TongSe);
    pPropsNum_BuShu5 = s->getIntegerForKey("pPropsNum_BuShu5", pPropsNum_BuShu5);
    pPropsNum_ShiJian10 = s->getIntegerForKey("pPropsNum_ShiJian10", pPropsNum_ShiJian10);
    pCollectStarLevel = s->getIntegerForKey("pCollectStarLevel", pCollectStarLevel);
    musicSwitch = s->getBoolForKey("musicSwitch", musicSwitch);
    voiceSwitch = s->getBoolForKey("voiceSwitch", voiceSwitch);
    pGuide = s->getBoolForKey("pGuide", pGuide);
    pGuideBaoQi = s->getBoolForKey("pGuideBaoQi", pGuideBaoQi);
    pGuideZhaDan = s->getBoolForKey("pGuideZhaDan", pGuideZhaDan);
    pGuideMiaoZhun = s->getBoolForKey("pGuideMiaoZhun", pGuideMiaoZhun);
    pGuideHuanQiu = s->getBoolForKey("pGuideHuanQiu", pGuideHuanQiu);
    pMeiRiJinBiMoShiDay = s->getIntegerForKey("pMeiRiJinBiMoShiDay", pMeiRiJinBiMoShiDay);
    pMeiRiJinBiMoShiChances = s->getIntegerForKey("pMeiRiJinBiMoShiChances", pMeiRiJinBiMoShiChances);

    // The map has nodes for levels 0..101 only, and the shops assume the
    // currencies are never negative; a hand-edited file must not break them.
    bool corrected = false;
    // A stored 150 becomes 101 and -3 becomes 0.
    int unlock = std::clamp(pUnlockLevel, 0, kMaxLevelIndex);
    if (unlock != pUnlockLevel) {
        quill::log("player record: pUnlockLevel %d is outside 0..%d; using %d", pUnlockLevel, kMaxLevelIndex,
                   unlock);
        pUnlockLevel = unlock;
        corrected = true;
    }
    if (pJinbiNumber < 0 || pZuanshiNumber < 0 || pLifeNumber < 0) {
        quill::log("player record: negative coins (%d), diamonds (%d) or lives (%d); using 0", pJinbiNumber,
                   pZuanshiNumber, pLifeNumber);
        // Values that were already valid pass through: coins -5 with lives 12 become 0 and 12.
        pJinbiNumber = std::max(0, pJinbiNumber);
        pZuanshiNumber = std::max(0, pZuanshiNumber);
        pLifeNumber = std::max(0, pLifeNumber);
        corrected = true;
    }
    // The next save writes the corrected values; the player's file as found
    // stays beside it.
    if (corrected) s->keepCopyAside();

    pAllStarsNumber = getAllStarNum();
}

// Writes this key alone and leaves the matching member untouched; other changed fields wait for
// saveData().
void GameData::saveIntData(const char* key, int value) {
    store()->setIntegerForKey(key, value);
    noteSave(store()->flush());
}

// saveData() later writes the member under the same key, so a member left at its old value would
// undo this.
void GameData::saveStarCollectLevel(int value) {
    saveIntData("pCollectStarLevel", value);
}

void GameData::appendJinbi(int delta, bool save) {
    // Spending more than is owned stops at zero: 200 coins with delta -250 gives -50, stored as 0.
    pJinbiNumber = std::max(0, clampToInt(static_cast<long long>(pJinbiNumber) + delta));
    if (save) saveIntData("pJinbiNumber", pJinbiNumber);
}

void GameData::appendLife(int delta) {
    pLifeNumber = std::max(0, clampToInt(static_cast<long long>(pLifeNumber) + delta));
}

void GameData::appendZuanshi(int delta) {
    pZuanshiNumber = std::max(0, clampToInt(static_cast<long long>(pZuanshiNumber) + delta));
}

// nullptr means the type has no prop counter; callers then test for the two currencies themselves.
const int* GameData::propsCounter(int type) const {
    switch (type) {
        case PROPS_QICAI:
            return &pPropsNum_QiCai;
        case PROPS_ZHUNXIN:
            return &pPropsNum_ZhunXin;
        case PROPS_ZHADAN:
            return &pPropsNum_ZhaDan;
        case PROPS_CHUANCHI:
            return &pPropsNum_ChuanChi;
        case PROPS_TONGSE:
            return &pPropsNum_TongSe;
        case PROPS_BUSHU5:
            return &pPropsNum_BuShu5;
        case PROPS_SHIJIAN10:
            return &pPropsNum_ShiJian10;
        default:
            return nullptr;
    }
}

int* GameData::propsCounter(int type) {
    // Casting const away is allowed here because this overload is only reached through a non-const
    // object, and it keeps the switch in one place.
    return const_cast<int*>(static_cast<const GameData*>(this)->propsCounter(type));
}

void GameData::appendSkillItem(int type, int count) {
    if (int* counter = propsCounter(type)) {
        *counter = clampToInt(static_cast<long long>(*counter) + count);
    } else if (type == PROPS_JINBI) {
        // Passes false so that coins, like the other items, wait for the caller's saveData().
        appendJinbi(count, false);
    } else if (type == PROPS_ZUANSHI) {
        appendZuanshi(count);
    }
}

int GameData::getSkillItemCount(int type) const {
    if (const int* counter = propsCounter(type)) return *counter;
    if (type == PROPS_JINBI) return pJinbiNumber;
    if (type == PROPS_ZUANSHI) return pZuanshiNumber;
    return 0;
}

// Works from the arguments, not the members of the same name, and drops the fraction. With 3
// stars, score 5000, ballCoin 10 and continueCleanTimes 4, the base is 14 and the bonus 3 * 0.33 *
// 5 = 4.95, so 18.95 pays 18.
int GameData::computeCoinValue(int stars, int score, int ballCoin, int continueCleanTimes) {
    float ratio = static_cast<float>(score) / 1000.0f;
    float base = static_cast<float>(ballCoin + continueCleanTimes);
    return static_cast<int>(base + static_cast<float>(stars) * 0.33f * ratio);
}

bool GameData::hasFirstWin() {
    return Tools::getNowTimeTm()->tm_yday == store()->getIntegerForKey(kFirstWinDayKey, 0);
}

// Stores the zero-based day of the year, 31 for 1 February, which hasFirstWin() compares with the
// current day.
void GameData::setFirstWin() {
    store()->setIntegerForKey(kFirstWinDayKey, Tools::getNowTimeTm()->tm_yday);
    noteSave(store()->flush());
}

bool GameData::saveStageInfo(int stageNum, int stars, int maxScore) {
    // One write transaction for the check and the change: a separate count
    // that failed (a busy file) used to read as "no row" and insert a second
    // row for the level. Keep the best result: replaying a 3-star level for 1
    // star must not take stars off the map or the star total.
    char sql[512];
    // The update must come first, and the insert adds a row only if none exists. Replaying a level
    // stored as 3 stars and 9000 points for 1 star and 12000 leaves 3 and 12000, and the insert
    // does nothing; for a new level the update matches nothing and the insert adds it. The ten
    // arguments follow the placeholders in order, and at full integer width the text still fits
    // the buffer.
    std::snprintf(sql, sizeof sql,
                  "update stageInfo set stageNum=%d, stars=max(stars, %d), maxScore=max(maxScore, %d), "
                  "opened=%d where stageNum=%d; "
                  "insert into stageInfo (stageNum, stars, maxScore, opened) select %d, %d, %d, %d "
                  "where not exists (select 1 from stageInfo where stageNum=%d)",
                  stageNum, stars, maxScore, 1, stageNum, stageNum, stars, maxScore, 1, stageNum);
    return noteSave(DBUtil::getInstance()->updateData(sql) == 0);
}

StageInfo GameData::searchStageInfoByNum(int stageNum) {
    StageInfo info;
    if (!stageTableHasRows()) return info;
    std::string sql = std::string(kSelectColumns) + " where stageNum=" + std::to_string(stageNum);
    std::vector<DBUtil::Row> rows = DBUtil::getInstance()->searchData(sql);
    // Without a matching row, or after a failed query, the default StageInfo is returned.
    if (!rows.empty()) info = stageInfoFromRow(rows.front());
    return info;
}

std::vector<StageInfo> GameData::searchStageInfo(int stars, bool lessOrEqual, int limit) {
    std::vector<StageInfo> result;
    if (!stageTableHasRows()) return result;
    std::string sql = kSelectColumns;
    // SQL needs the clauses in the order where, order by, limit. Stars 2 with lessOrEqual and
    // limit 5 gives "where stars<=2 order by stageNum limit 5".
    if (stars != -1) sql += (lessOrEqual ? " where stars<=" : " where stars=") + std::to_string(stars);
    sql += " order by stageNum";
    if (limit != -1) sql += " limit " + std::to_string(limit);
    for (const DBUtil::Row& row : DBUtil::getInstance()->searchData(sql))
        result.push_back(stageInfoFromRow(row));
    return result;
}

int GameData::getAllStarNum() {
    if (!stageTableHasRows()) return 0;
    std::vector<DBUtil::Row> rows = DBUtil::getInstance()->searchData("select sum(stars) from stageInfo");
    if (rows.empty() || rows.front().empty()) return 0;
    // The query has one column, so the first map entry is the sum, whatever name SQLite gives it.
    return toInt(rows.front().begin()->second);
}

int GameData::searchMaxStageNum() {
    // Gives a row ID, not a stageNum: with levels 0, 1 and 2 recorded the result is 3. An empty
    // table or a failed query gives 0.
    return DBUtil::getInstance()->searchDataCount(kSelectAll);
}

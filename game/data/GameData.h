#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "game/data/StageInfo.h"

// Props (boosters) by number, and the two currencies when they are handed out
// as reward items. Any other value names nothing.
enum PROPS_TYPE {
    PROPS_QICAI = 1,      // rainbow ball
    PROPS_ZHUNXIN = 2,    // aim (sight)
    PROPS_ZHADAN = 3,     // bomb
    PROPS_CHUANCHI = 4,   // pierce ball
    PROPS_TONGSE = 5,     // same colour
    PROPS_BUSHU5 = 6,     // five more balls
    PROPS_SHIJIAN10 = 7,  // ten more seconds
    PROPS_JINBI = 8,      // gold coins (reward item only)
    PROPS_ZUANSHI = 9,    // diamonds (reward item only)
};

// The three pets (birds on the launcher). The values are flags, not indices:
// the player record stores the chosen pet as an index 0..2 ("pChoosePet").
enum PET_TYPE {
    PET_1 = 1,
    PET_2 = 2,
    PET_3 = 4,
};

// Index 0..2 -> pet, and pet -> the ordinal 1..3 used in its skeleton file
// names ("spine/niao00%d.json"). An unknown index gives PET_1, an unknown pet 1.
PET_TYPE petTypeForIndex(int index);
int petOrdinal(PET_TYPE pet);

// The player record: everything the player owns and has done, kept in the
// settings store, plus a few values that only live while a level is played.
//
// Callers change the public fields directly and then call saveData(), which
// writes every key and flushes once. Only the operations documented as
// writing touch the store by themselves. Main thread only.
//
// Per-level results are not kept here but in the stage records database;
// the star total is recomputed from it at load.
class GameData {
public:
    // The one record, created and loaded on first use.
    static GameData* shared();
    // Tests only: forget the record (and the database wrapper) so the next
    // shared() loads again from the current writable directory. Anything
    // still pointing at the old record is left dangling.
    static void destroyInstance();

    // Defaults, then the stored record over them (or the defaults written on
    // the first run), then the play-scoped fields reset.
    void init();

    // Has a record been written before? On the first run marks it as
    // written (and flushes) but still answers false.
    bool isHaveSaveFile();
    // Writes every persistent field under its key, then flushes once.
    void saveData();
    // Every persistent key with its value (and the level being played), for
    // the state dumps of scripted runs.
    void writeState(nlohmann::json& out) const;
    // Reads every persistent field, each with its current value as fallback;
    // the star total comes from the stage records instead.
    void readData();

    // One integer key, flushed at once.
    void saveIntData(const char* key, int value);
    // "pCollectStarLevel" = value, flushed; the caller updates the field.
    void saveStarCollectLevel(int value);

    // Coins never go below 0. With save, "pJinbiNumber" is written and flushed.
    void appendJinbi(int delta, bool save);
    // Diamonds never go below 0. Not written: callers follow with saveData().
    void appendZuanshi(int delta);
    // Adds delta lives, kept within 0..INT_MAX like the currencies; does not
    // save.
    void appendLife(int delta);
    // Adds count to the prop counter of type 1..7 (not clamped: spenders
    // check for at least 1 first), to coins for 8, to diamonds for 9; any
    // other type does nothing. Not written: callers follow with saveData().
    void appendSkillItem(int type, int count);
    // The count of a PROPS_TYPE (coins for 8, diamonds for 9); 0 for any
    // other value.
    int getSkillItemCount(int type) const;

    // Base coin reward of a won level, before the pet and first-win bonuses.
    int computeCoinValue(int stars, int score, int ballCoin, int continueCleanTimes);

    // Has today's first-win bonus already been paid? Day of the year only,
    // so the same date a year later counts as the same day.
    static bool hasFirstWin();
    static void setFirstWin();

    // Stage records (level indices are 0-based).
    // Keeps the best stars and the best score a level has ever had. false
    // when the database could not be written.
    bool saveStageInfo(int stageNum, int stars, int maxScore);
    // All zeros for a level without a record.
    StageInfo searchStageInfoByNum(int stageNum);
    // Records ordered by level; stars -1 means any, otherwise exactly stars
    // (or at most, with lessOrEqual); limit -1 means all.
    std::vector<StageInfo> searchStageInfo(int stars, bool lessOrEqual, int limit);
    static int getAllStarNum();
    // The ID of the last row, which is the number of records since none is
    // ever deleted.
    static int searchMaxStageNum();

    static constexpr int kMaxLevelIndex = 101;  // 102 levels

    // Told the first time in a run that a save fails (a read-only folder, a
    // full disk), so the player hears about it; the game keeps running and
    // every failure is logged where it happens. An empty handler stops the
    // telling.
    static void setSaveFailureHandler(std::function<void()> handler);

    // --- Persistent fields, stored under keys of the same name. ---
    int pUnlockLevel = 0;  // highest unlocked level index, 0..101
    int pLifeNumber = 30;  // 30 is the cap of the timed restore
    int pJinbiNumber = 200;
    int pZuanshiNumber = 20;
    int pAllStarsNumber = 0;         // recomputed from the stage records at load
    int pChoosePet = 0;              // index 0..2, see petTypeForIndex
    long pRestoreLifeStartTime = 0;  // epoch seconds; stored as a decimal string
    int pPropsNum_ChuanChi = 1;
    int pPropsNum_ZhunXin = 1;
    int pPropsNum_ZhaDan = 1;
    int pPropsNum_QiCai = 1;
    int pPropsNum_TongSe = 1;
    int pPropsNum_BuShu5 = 1;
    int pPropsNum_ShiJian10 = 1;
    int pCollectStarLevel = 0;  // next star-collection reward to claim
    bool musicSwitch = true;
    bool voiceSwitch = true;
    bool pGuide = true;
    bool pGuideBaoQi = true;
    bool pGuideZhaDan = true;
    bool pGuideMiaoZhun = true;
    bool pGuideHuanQiu = true;
    int pMeiRiJinBiMoShiDay = 0;      // day of the year of the last refill
    int pMeiRiJinBiMoShiChances = 0;  // daily gold-coin-mode entries left

    // --- Play-scoped fields, never stored. ---
    int curLevelIndex = 0;  // level picked on the map, then played
    int shengYuQiuShu = 0;  // balls left
    int shengYuTimes = 0;   // seconds left
    int gameType = 0;       // stage kind of the level being played
    bool goNextLevel = false;
    int continueCleanTimes = 0;
    int maxContinueCleanTimes = 0;
    int ballCoin = 0;  // balls or seconds left at the win (-1 on speed stages)
    int winStars = 0;
    bool guideShown = false;
    int jinBiMoShi = 0;  // 1 while the daily gold-coin mode is played
    char jinBiMoShiLevelFile[100] = {};

private:
    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    void setDefaults();
    void resetPlayFields();
    const int* propsCounter(int type) const;
    int* propsCounter(int type);

    static GameData* m_pSingleInstance;
    // Counts the save as failed when ok is false.
    static bool noteSave(bool ok);
};

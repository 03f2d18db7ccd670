/*
 * Checks the player record in GameData against the settings store behind it: first-run defaults,
 * saving, clamping, daily bonus and recovery from bad data. Tests change the record or the stored
 * keys, then compare the fields in memory with what the store holds, calling reload() first where
 * a value must have reached the disk. relaunch() stands for closing and starting the game, so
 * whatever was not saved before it is gone afterwards. Stage results live in a separate database
 * and are touched here only to show that damaged settings leave them alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/SettingsStore.h"
#include "game/data/GameData.h"
#include "game/data/Tools.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/ExpectLog.h"

using data_test::DataFixture;
using quill::SettingsStore;

namespace {

struct GameDataTest : DataFixture {
    // Set while the fixture is constructed, before SetUp runs. Tests go on using this pointer
    // after relaunch() and reload(), so they rely on the store staying the same object.
    SettingsStore* store = SettingsStore::getInstance();
};

}  // namespace

TEST_F(GameDataTest, firstRunWritesTheDefaultsAtOnce) {
    // Guards the premise: with this key already stored, shared() would not be looking at a first
    // run.
    ASSERT_FALSE(store->hasKey("isHaveSaveFileXml"));
    GameData* d = GameData::shared();

    // What a new player starts with, in memory...
    EXPECT_EQ(d->pLifeNumber, 30);
    EXPECT_EQ(d->pJinbiNumber, 200);
    EXPECT_EQ(d->pZuanshiNumber, 20);
    EXPECT_EQ(d->pUnlockLevel, 0);
    EXPECT_EQ(d->pChoosePet, 0);
    EXPECT_EQ(petTypeForIndex(d->pChoosePet), PET_1);
    // Counts on the prop types being consecutive numbers, 1 to 7, with one counter each.
    for (int type = PROPS_QICAI; type <= PROPS_SHIJIAN10; ++type)
        EXPECT_EQ(d->getSkillItemCount(type), 1) << type;
    EXPECT_TRUE(d->musicSwitch);
    EXPECT_TRUE(d->voiceSwitch);
    EXPECT_TRUE(d->pGuide && d->pGuideBaoQi && d->pGuideZhaDan && d->pGuideMiaoZhun && d->pGuideHuanQiu);

    // ...and on disk, not only after the first saveData some screen makes.
    store->reload();
    // The fallbacks here differ from the expected values (false against true, -1 against 30), so a
    // key that was never written fails the check instead of passing by default.
    EXPECT_TRUE(store->getBoolForKey("isHaveSaveFileXml", false));
    EXPECT_EQ(store->getIntegerForKey("pLifeNumber", -1), 30);
    EXPECT_EQ(store->getIntegerForKey("pJinbiNumber", -1), 200);
    EXPECT_EQ(store->getIntegerForKey("pZuanshiNumber", -1), 20);
    EXPECT_EQ(store->getIntegerForKey("pPropsNum_ShiJian10", -1), 1);
    // The start time is kept as text, unlike the other numbers, so it has to be read with
    // getStringForKey.
    EXPECT_EQ(store->getStringForKey("pRestoreLifeStartTime", "?"), "0");
    EXPECT_TRUE(store->getBoolForKey("musicSwitch", false));
    EXPECT_FALSE(store->hasKey("firstWinDay"));  // written only by a first win
}

TEST_F(GameDataTest, everyFieldSurvivesARelaunchAndPlayFieldsStartOver) {
    GameData* d = GameData::shared();
    // The values saved from here on differ from the first-run defaults, so a field that was
    // skipped by saving or loading shows up as its default.
    d->pUnlockLevel = 17;
    d->pLifeNumber = 12;
    d->pJinbiNumber = 4321;
    d->pZuanshiNumber = 3;
    d->pChoosePet = 2;
    d->pRestoreLifeStartTime = 4102444800L;  // 2100: past 32 bits
    // The seven counters get seven different numbers, so two swapped keys cannot cancel out.
    d->pPropsNum_ChuanChi = 2;
    d->pPropsNum_ZhunXin = 3;
    d->pPropsNum_ZhaDan = 4;
    d->pPropsNum_QiCai = 5;
    d->pPropsNum_TongSe = 6;
    d->pPropsNum_BuShu5 = 7;
    d->pPropsNum_ShiJian10 = 8;
    d->pCollectStarLevel = 4;
    d->musicSwitch = false;
    d->voiceSwitch = false;
    d->pGuide = false;
    d->pGuideBaoQi = false;
    d->pGuideZhaDan = false;
    d->pGuideMiaoZhun = false;
    d->pGuideHuanQiu = false;
    d->pMeiRiJinBiMoShiDay = 68;
    d->pMeiRiJinBiMoShiChances = 2;
    // These three belong to the current play. They are set to non-zero values so that the checks
    // after the relaunch can tell a reset from a value that was never touched.
    d->curLevelIndex = 5;
    d->winStars = 3;
    d->jinBiMoShi = 1;
    d->saveData();

    GameData* e = relaunch();
    EXPECT_EQ(e->pUnlockLevel, 17);
    EXPECT_EQ(e->pLifeNumber, 12);
    EXPECT_EQ(e->pJinbiNumber, 4321);
    EXPECT_EQ(e->pZuanshiNumber, 3);
    EXPECT_EQ(e->pChoosePet, 2);
    EXPECT_EQ(e->pRestoreLifeStartTime, 4102444800L);
    EXPECT_EQ(store->getStringForKey("pRestoreLifeStartTime"), "4102444800");
    for (int type = PROPS_QICAI; type <= PROPS_SHIJIAN10; ++type) {
        // Slot 0 is padding because prop types start at 1. The order is that of the types, not of
        // the assignments above: type 3 is the bomb, so expected[3] is 4.
        const int expected[] = {0, 5, 3, 4, 2, 6, 7, 8};  // counters by PROPS_TYPE
        EXPECT_EQ(e->getSkillItemCount(type), expected[type]) << type;
    }
    EXPECT_EQ(e->pCollectStarLevel, 4);
    // One switch that comes back as true makes the whole expression true and fails the check.
    EXPECT_FALSE(e->musicSwitch || e->voiceSwitch || e->pGuide || e->pGuideBaoQi || e->pGuideZhaDan ||
                 e->pGuideMiaoZhun || e->pGuideHuanQiu);
    EXPECT_EQ(e->pMeiRiJinBiMoShiDay, 68);
    EXPECT_EQ(e->pMeiRiJinBiMoShiChances, 2);
    // The map opens on the newest level; nothing of the last play lingers.
    EXPECT_EQ(e->curLevelIndex, 17);
    EXPECT_EQ(e->winStars, 0);
    EXPECT_EQ(e->jinBiMoShi, 0);
    EXPECT_STREQ(e->jinBiMoShiLevelFile, "");
}

TEST_F(GameDataTest, coinsAndDiamondsNeverGoNegative) {
    GameData* d = GameData::shared();
    // 200 - 500 would be -300; the balance stops at 0 instead.
    d->appendJinbi(-500, false);
    EXPECT_EQ(d->pJinbiNumber, 0);
    EXPECT_EQ(store->getIntegerForKey("pJinbiNumber", -1), 200) << "save=false must not write";

    // Back to 200 so that the saving call crosses zero as well, rather than starting from 0.
    d->pJinbiNumber = 200;
    d->appendJinbi(-500, true);
    EXPECT_EQ(d->pJinbiNumber, 0);
    store->reload();  // written and flushed, not just set in memory
    EXPECT_EQ(store->getIntegerForKey("pJinbiNumber", -1), 0);

    // The missing 300 coins are not remembered as a debt: 0 + 75 gives 75.
    d->appendJinbi(75, false);
    EXPECT_EQ(d->pJinbiNumber, 75);

    // One more than the 20 diamonds owned, the smallest step that would go below zero.
    d->appendZuanshi(-21);
    EXPECT_EQ(d->pZuanshiNumber, 0);
    d->appendZuanshi(4);
    EXPECT_EQ(d->pZuanshiNumber, 4);
    EXPECT_EQ(store->getIntegerForKey("pZuanshiNumber", -1), 20) << "appendZuanshi never writes";
}

TEST_F(GameDataTest, appendSkillItemRoutesByPropType) {
    // The last three numbers are the whole expected state after the call, not the change, counted
    // from the defaults of 1 bomb, 200 coins and 20 diamonds. So 2 more bombs give 3, and 5 fewer
    // give -4.
    struct Case {
        int type, count;
        int bombs, coins, diamonds;
    };
    const Case cases[] = {
        {PROPS_ZHADAN, 2, 3, 200, 20},    // a prop counter
        {PROPS_ZHADAN, -5, -4, 200, 20},  // not clamped: spenders check for 1 first
        {0, 5, 1, 200, 20},               // names nothing
        {PROPS_JINBI, 8, 1, 208, 20},     // coins, clamped like appendJinbi
        {PROPS_JINBI, -900, 1, 0, 20},
        {PROPS_ZUANSHI, 10, 1, 200, 30},
        {PROPS_ZUANSHI, -99, 1, 200, 0},
        {10, 5, 1, 200, 20},  // names nothing
    };
    for (const Case& c : cases) {
        GameData* d = relaunch();  // the stored defaults again, since nothing here saves
        d->appendSkillItem(c.type, c.count);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count);
        EXPECT_EQ(d->pPropsNum_ZhaDan, c.bombs);
        EXPECT_EQ(d->pJinbiNumber, c.coins);
        EXPECT_EQ(d->pZuanshiNumber, c.diamonds);
        // The other six counters must still hold their default of 1, which shows that nothing was
        // added to the wrong prop.
        for (int other :
             {PROPS_QICAI, PROPS_ZHUNXIN, PROPS_CHUANCHI, PROPS_TONGSE, PROPS_BUSHU5, PROPS_SHIJIAN10})
            EXPECT_EQ(d->getSkillItemCount(other), 1) << other;
        // getSkillItemCount also answers for the coin and diamond types, with the balance. For a
        // type that names nothing it gives 0.
        EXPECT_EQ(d->getSkillItemCount(c.type), c.type == PROPS_ZHADAN    ? c.bombs
                                                : c.type == PROPS_JINBI   ? c.coins
                                                : c.type == PROPS_ZUANSHI ? c.diamonds
                                                                          : 0);
    }
}

TEST_F(GameDataTest, coinValueOfAWin) {
    // The expected values fit the sum of the last two arguments plus 0.33 coins per thousand
    // points, times the first argument: 5 + 4 + 0.33 * 12 * 3 = 20.88, cut to 20. In the last case
    // the score counts for nothing because the first argument is 0, leaving -1 + 3 = 2.
    GameData* d = GameData::shared();
    EXPECT_EQ(d->computeCoinValue(3, 12000, 5, 4), 20);  // 9 + 11.88
    EXPECT_EQ(d->computeCoinValue(3, 12000, 4, 5), 20);
    EXPECT_EQ(d->computeCoinValue(1, 999, 0, 0), 0);     // 0.33: truncated, not rounded
    EXPECT_EQ(d->computeCoinValue(2, 12500, 0, 0), 8);   // fraction of a thousand counts: 8.25
    EXPECT_EQ(d->computeCoinValue(0, 50000, -1, 3), 2);  // speed stage: ballCoin -1
}

TEST_F(GameDataTest, firstWinIsOncePerDayOfTheYear) {
    // Starting at noon leaves twelve hours on either side, so steps of 86400 seconds move the date
    // by exactly one day even if local time shifts by an hour.
    startHarness(data_test::localNoon(2026, 1, 1));  // day 0
    // No first win stored reads as day 0, so on 1 January the bonus is
    // already taken.
    EXPECT_TRUE(GameData::hasFirstWin());

    harness->clock().advance(86400);  // day 1
    EXPECT_FALSE(GameData::hasFirstWin());
    GameData::setFirstWin();
    EXPECT_TRUE(GameData::hasFirstWin());
    SettingsStore::getInstance()->reload();  // flushed by setFirstWin itself
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("firstWinDay", -1), 1);

    harness->clock().advance(86400);  // day 2
    EXPECT_FALSE(GameData::hasFirstWin());

    // 2 January 2027: the day of the year matches again, the year is not kept.
    harness->clock().advance(364.0 * 86400);
    // tm_year counts from 1900. Day 2 plus 364 days is day 366, and 2026 has 365 days, so this is
    // day 1 of 2027, the same number that setFirstWin stored.
    EXPECT_EQ(Tools::getNowTimeTm()->tm_year, 127);
    EXPECT_TRUE(GameData::hasFirstWin());
}

TEST_F(GameDataTest, singleKeyWritesFlushAtOnce) {
    GameData* d = GameData::shared();
    // Takes the settings key itself as its first argument. No saveData follows, so the reload
    // below would bring back 30 if the call had not flushed.
    d->saveIntData("pLifeNumber", 7);
    d->saveStarCollectLevel(3);
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("pLifeNumber", -1), 7);
    EXPECT_EQ(store->getIntegerForKey("pCollectStarLevel", -1), 3);
}

TEST_F(GameDataTest, damagedSettingsFileIsMovedAsideAndThePreviousGoodOneLoaded) {
    quill::test::ExpectLog expect("is damaged");
    quill::test::ExpectLog previous("settings: using the previous good copy");
    GameData* d = GameData::shared();
    // Two saves in a row leave 41 in the settings file and 40 in the copy beside it. A later load
    // that yields 40 can therefore only have come from the copy.
    d->pUnlockLevel = 40;
    d->pJinbiNumber = 9999;
    d->saveData();
    d->pUnlockLevel = 41;
    d->saveData();
    // Goes into the stage database, not the settings, and gives the loop its 3 stars to look for.
    ASSERT_TRUE(d->saveStageInfo(0, 3, 5000));
    const std::string file = dir() + "settings.json";
    std::string good = readFile(file);
    const std::string truncated = good.substr(0, good.size() / 2);  // a write cut short

    struct Case {
        const char* what;
        bool withPrevious;
        int unlock, coins;
    };
    for (const Case& c : {Case{"one save behind", true, 40, 9999}, Case{"no previous copy", false, 0, 200}}) {
        SCOPED_TRACE(c.what);
        writeFile(file, truncated);
        // With the copy gone as well there is nothing to fall back on, so the first-run defaults
        // of level 0 and 200 coins are expected.
        if (!c.withPrevious) std::remove((file + ".prev").c_str());
        // The old record has to go before the reload, so that shared() builds a new one from the
        // damaged file.
        GameData::destroyInstance();
        // Without this, the line about the previous copy from the first round would still be found
        // in the second, where it must be absent.
        logLines.clear();
        SettingsStore::getInstance()->reload();  // what the next launch does first
        GameData* e = GameData::shared();

        EXPECT_TRUE(logged("settings.json is damaged")) << "the reset must not be silent";
        EXPECT_EQ(logged("previous good copy"), c.withPrevious);
        EXPECT_EQ(e->pUnlockLevel, c.unlock);
        EXPECT_EQ(e->pJinbiNumber, c.coins);
        store->reload();
        EXPECT_TRUE(store->getBoolForKey("isHaveSaveFileXml", false));
        EXPECT_EQ(store->getIntegerForKey("pJinbiNumber", -1), c.coins) << "written back in place";
        // Stage results live apart from the settings and are still there.
        EXPECT_EQ(GameData::getAllStarNum(), 3);
    }
    // Both rounds damaged the file, and the second did not overwrite what the first had put aside:
    // it took the next free name.
    EXPECT_EQ(readFile(file + ".damaged"), truncated) << "the old record is kept for recovery";
    EXPECT_EQ(readFile(file + ".damaged.1"), truncated);
}

TEST_F(GameDataTest, outOfRangeStoredValuesAreBroughtBackWithALogLine) {
    quill::test::ExpectLog expect("player record: ");
    quill::test::ExpectLog kept("settings: kept the values as found in");
    // Writes a complete default record first, so only the keys changed below are wrong.
    GameData::shared();
    // Set directly in the store, past GameData, because the limits are to be tested at load time.
    store->setIntegerForKey("pLifeNumber", -3);
    store->setIntegerForKey("pUnlockLevel", 250);
    store->setIntegerForKey("pJinbiNumber", -40);
    store->setStringForKey("pRestoreLifeStartTime", "soon");
    store->setIntegerForKey("pAllStarsNumber", 77);  // stale: the database is the truth
    store->flush();

    GameData* d = relaunch();
    EXPECT_EQ(d->pUnlockLevel, GameData::kMaxLevelIndex);
    // The map position follows the corrected level, not the stored 250.
    EXPECT_EQ(d->curLevelIndex, GameData::kMaxLevelIndex);
    EXPECT_EQ(d->pJinbiNumber, 0);
    EXPECT_EQ(d->pRestoreLifeStartTime, 0);
    // No stage was won here, so the recomputed total is 0 whatever was stored.
    EXPECT_EQ(d->pAllStarsNumber, 0);
    EXPECT_TRUE(logged("pUnlockLevel 250"));
    EXPECT_TRUE(logged("pRestoreLifeStartTime"));
    EXPECT_EQ(d->pLifeNumber, 0);
    d->saveData();
    // The corrected values are saved; the player's own stay in the copy.
    const std::string copy = readFile(dir() + "settings.json.damaged");
    EXPECT_NE(copy.find("250"), std::string::npos) << copy;
    EXPECT_NE(copy.find("-40"), std::string::npos) << copy;
    EXPECT_EQ(readFile(dir() + "settings.json").find("250"), std::string::npos);
}

// A pet has three numberings that must not be mixed: the stored index counts from 0, the ordinal
// from 1, and the type has its own value. Index 2 is PET_3, whose value is 4 and whose ordinal is
// 3.
TEST(PetType, indicesOrdinalsAndFlags) {
    EXPECT_EQ(petTypeForIndex(0), PET_1);
    EXPECT_EQ(petTypeForIndex(1), PET_2);
    EXPECT_EQ(petTypeForIndex(2), PET_3);
    EXPECT_EQ(static_cast<int>(PET_3), 4);
    EXPECT_EQ(petOrdinal(PET_1), 1);
    EXPECT_EQ(petOrdinal(PET_2), 2);
    EXPECT_EQ(petOrdinal(PET_3), 3);
}

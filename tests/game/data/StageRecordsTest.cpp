/*
 * Checks the stage results kept in game.db: one row per level, holding the best stars and the best
 * score. Tests save through GameData and read back through its queries or through a separate
 * SQLite connection, which shows what is really in the file. GameData::shared() opens the database
 * and creates the table, so it comes before direct reads, while a file prepared to be damaged must
 * be in place before it. The later tests cover unusable files, a second writer competing for the
 * lock, and the error results of DBUtil.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "game/data/DBUtil.h"
#include "game/data/GameData.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/ExpectLog.h"

using data_test::DataFixture;

namespace {

using Row = std::tuple<int, int, int, int>;  // stageNum, stars, maxScore, opened

// A tuple lets one check compare and print the whole row.
Row asRow(const StageInfo& s) {
    return {s.stageNum, s.stars, s.maxScore, s.opened};
}

// Keeps the order of the list, so comparing the result checks the sorting of a query along with
// its filter.
std::vector<int> levels(const std::vector<StageInfo>& list) {
    std::vector<int> out;
    for (const StageInfo& s : list) out.push_back(s.stageNum);
    return out;
}

struct StageRecordsTest : DataFixture {
    std::string dbPath() const { return dir() + "game.db"; }

    // Reads the file directly, past our wrapper.
    std::vector<std::string> sqlite(const std::string& sql) {
        // Gives one string per result row, with the columns joined by "|" and SQL nulls written as
        // NULL. A row of 1, 4, 2, 100, 1 becomes "1|4|2|100|1".
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        // Read-only mode does not create a missing file, so the check fails if the game has not
        // made its database yet.
        EXPECT_EQ(sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_exec(
            db, sql.c_str(),
            [](void* p, int argc, char** argv, char**) {
                std::string line;
                for (int i = 0; i < argc; ++i)
                    line += (i ? "|" : "") + std::string(argv[i] ? argv[i] : "NULL");
                // The callback must convert to a plain C function pointer and so cannot capture
                // anything; the vector comes in through the void pointer, which is the &out passed
                // below.
                static_cast<std::vector<std::string>*>(p)->push_back(line);
                // Any other value would make sqlite3_exec stop after this row.
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }
};

}  // namespace

TEST_F(StageRecordsTest, firstRunCreatesExactlyTheStageTable) {
    GameData::shared();
    // SQLite keeps the statement as given, except for the leading keywords.
    EXPECT_EQ(sqlite("select type, name, sql from sqlite_master where name not like 'sqlite_%'"),
              std::vector<std::string>{
                  "table|stageInfo|CREATE TABLE stageInfo(ID integer primary key autoincrement,stageNum "
                  "integer,stars integer, maxScore integer, opened integer)"});
    // A second launch finds the table and leaves it alone.
    GameData* d = relaunch();
    EXPECT_TRUE(d->saveStageInfo(4, 2, 100));
    relaunch();
    EXPECT_EQ(sqlite("select count(*) from sqlite_master where name = 'stageInfo'"),
              std::vector<std::string>{"1"});
    // In column order: ID 1, level 4, 2 stars, score 100, opened. The row has survived the
    // relaunch unchanged.
    EXPECT_EQ(sqlite("select * from stageInfo"), std::vector<std::string>{"1|4|2|100|1"});
}

TEST_F(StageRecordsTest, emptyTableGivesZerosAndEmptyLists) {
    GameData* d = GameData::shared();
    EXPECT_EQ(GameData::getAllStarNum(), 0);
    // A level without a row reads as all zeros, including stageNum, which is also the number of
    // the first level. The opened column tells them apart: it is 1 in a saved row.
    EXPECT_EQ(asRow(d->searchStageInfoByNum(5)), Row(0, 0, 0, 0));
    EXPECT_TRUE(d->searchStageInfo(2, true, 8).empty());
    EXPECT_TRUE(d->searchStageInfo(-1, false, -1).empty());
    EXPECT_EQ(GameData::searchMaxStageNum(), 0);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(StageRecordsTest, laterWinsKeepTheBestStarsAndTheBestScore) {
    GameData* d = GameData::shared();
    struct Win {
        int stars, score;
        Row stored;
    };
    // Stars and score are kept separately, each at its own best. After the fourth win the row
    // holds 3 stars and 9500 points, a pair that no single win had.
    const Win wins[] = {
        {2, 5400, {0, 2, 5400, 1}},  // first win inserts
        {3, 9000, {0, 3, 9000, 1}},  // better on both
        {1, 3000, {0, 3, 9000, 1}},  // worse on both: nothing is lost
        {2, 9500, {0, 3, 9500, 1}},  // better score only
        {3, 100, {0, 3, 9500, 1}},
    };
    for (const Win& w : wins) {
        EXPECT_TRUE(d->saveStageInfo(0, w.stars, w.score));
        EXPECT_EQ(asRow(d->searchStageInfoByNum(0)), w.stored) << w.stars << " stars, " << w.score;
    }
    // Adding up the wins would give 11; only the best result of the level counts.
    EXPECT_EQ(GameData::getAllStarNum(), 3);
    EXPECT_EQ(sqlite("select count(*) from stageInfo"), std::vector<std::string>{"1"}) << "one row per level";
    // Level 0 alone gives 1, so the result is not simply the largest stageNum stored.
    EXPECT_EQ(GameData::searchMaxStageNum(), 1);
}

TEST_F(StageRecordsTest, searchFiltersOrderAndTotal) {
    GameData* d = GameData::shared();
    // Indexed by level. The ten values add up to the 21 stars expected below.
    const int stars[] = {3, 2, 1, 3, 2, 2, 3, 1, 2, 2};
    // Won out of order, so the order of the answers comes from the query.
    for (int level : {9, 0, 5, 1, 2, 8, 3, 4, 7, 6})
        ASSERT_TRUE(d->saveStageInfo(level, stars[level], 1000 * level));

    std::vector<StageInfo> weak = d->searchStageInfo(2, true, 8);
    // With true, the first argument is an upper limit: seven levels have 2 stars or fewer, which
    // is within the limit of 8 rows.
    EXPECT_EQ(levels(weak), (std::vector<int>{1, 2, 4, 5, 7, 8, 9}));
    EXPECT_EQ(asRow(weak[2]), Row(4, 2, 4000, 1));
    // The limit cuts the sorted list, so the lowest levels remain.
    EXPECT_EQ(levels(d->searchStageInfo(2, true, 3)), (std::vector<int>{1, 2, 4}));
    // With false the stars must match exactly, which drops levels 2 and 7 with their single star.
    // A row limit of -1 means no limit.
    EXPECT_EQ(levels(d->searchStageInfo(2, false, -1)), (std::vector<int>{1, 4, 5, 8, 9}));
    // Stars of -1 switch the filter off.
    EXPECT_EQ(levels(d->searchStageInfo(-1, false, -1)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(GameData::getAllStarNum(), 21);
    EXPECT_EQ(GameData::searchMaxStageNum(), 10);
    EXPECT_EQ(asRow(d->searchStageInfoByNum(7)), Row(7, 1, 7000, 1));
    EXPECT_EQ(asRow(d->searchStageInfoByNum(10)), Row(0, 0, 0, 0));

    // The record's star total is recomputed from here at load, never trusted.
    EXPECT_EQ(relaunch()->pAllStarsNumber, 21);
}

TEST_F(StageRecordsTest, damagedDatabaseIsMovedAsideAndANewOneStarted) {
    quill::test::ExpectLog expect("and started a new one");
    // Lacks the header that every SQLite file starts with, hence the "not a database" reason in
    // the log.
    const std::string junk(4096, 'x');
    writeFile(dbPath(), junk);
    // Occupies the first name, so the junk has to go to .damaged.1 and this file must stay as it
    // is.
    writeFile(dbPath() + ".damaged", "an earlier one");

    GameData* d = GameData::shared();
    EXPECT_EQ(d->pAllStarsNumber, 0);
    EXPECT_TRUE(
        logged("game.db is damaged (file is not a database); moved it to " + dbPath() + ".damaged.1"));
    EXPECT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
    EXPECT_EQ(readFile(dbPath() + ".damaged.1"), junk);
    EXPECT_EQ(readFile(dbPath() + ".damaged"), "an earlier one");

    EXPECT_TRUE(d->saveStageInfo(0, 3, 9000));
    EXPECT_EQ(relaunch()->pAllStarsNumber, 3);
    EXPECT_EQ(sqlite("select * from stageInfo"), std::vector<std::string>{"1|0|3|9000|1"});
}

TEST_F(StageRecordsTest, aDatabaseTheGameCannotSaveIntoIsMovedAsideToo) {
    quill::test::ExpectLog expect("and started a new one");
    struct Case {
        const char* what;
        const char* sql;  // run on a fresh file
        const char* why;  // in the log line
    };
    // Unlike plain junk, these start as valid SQLite files. The first lacks two columns, the
    // second has the right columns but refuses inserts, and the last two have the right table and
    // are spoiled through header bytes below.
    const Case cases[] = {
        {"other columns", "create table stageInfo(ID integer primary key, stageNum integer, stars integer)",
         "other columns"},
        {"a trigger that refuses saves",
         "create table stageInfo(ID integer primary key autoincrement,stageNum integer,stars integer, "
         "maxScore "
         "integer, opened integer); create trigger no before insert on stageInfo begin select raise(abort, "
         "'no'); end",
         "trigger no"},
        {"a header this SQLite cannot read",
         "create table stageInfo(ID integer primary key autoincrement,stageNum integer,stars integer, "
         "maxScore "
         "integer, opened integer)",
         "unsupported"},
        {"a write version this SQLite cannot write",
         "create table stageInfo(ID integer primary key autoincrement,stageNum integer,stars integer, "
         "maxScore "
         "integer, opened integer)",
         "not ours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the record of the previous round, so that shared() below has to open the newly
        // prepared file.
        GameData::destroyInstance();
        std::remove(dbPath().c_str());
        // Removed too, so that the copy found at the end of the round can only come from this case
        // and goes under this name.
        std::remove((dbPath() + ".damaged").c_str());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        if (std::string(c.why) == "not ours") {
            // Byte 18, the write version, one this SQLite does not know: the
            // file would open read-only and never take a save.
            std::string bytes = readFile(dbPath());
            bytes[18] = 3;
            writeFile(dbPath(), bytes);
        }
        if (std::string(c.why) == "unsupported") {
            // The schema format number (bytes 44..47) past what any SQLite
            // knows.
            std::string bytes = readFile(dbPath());
            // The field is big-endian, so byte 47 is its lowest and the number becomes 9.
            bytes[47] = 9;
            writeFile(dbPath(), bytes);
        }
        logLines.clear();
        GameData* d = GameData::shared();
        EXPECT_TRUE(logged(c.why)) << testing::PrintToString(logLines);
        EXPECT_TRUE(d->saveStageInfo(2, 3, 700));
        EXPECT_EQ(relaunch()->pAllStarsNumber, 3);
        EXPECT_FALSE(readFile(dbPath() + ".damaged").empty());
    }
}

TEST_F(StageRecordsTest, aSecondWriterHoldingTheFileNeitherLosesNorDoublesResults) {
    GameData* d = GameData::shared();
    // Levels 0 to 19 already have a row, so the rounds below mix updates with the inserts for
    // levels 20 to 39.
    for (int level = 0; level < 20; ++level) ASSERT_TRUE(d->saveStageInfo(level, 1, 10));

    // Another process takes the write lock over and over, as a second copy
    // of the game or a backup tool would.
    std::atomic<bool> stop{false};
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open(dbPath().c_str(), &db);
        // Lets this side wait for the lock as well, instead of failing whenever the game is
        // writing.
        sqlite3_busy_timeout(db, 5000);
        while (!stop) {
            // "begin exclusive" takes the lock at once, and the transaction stays open through the
            // sleep until the commit.
            sqlite3_exec(db, "begin exclusive; update stageInfo set opened=1;", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
            // A gap the game's writer can take even on a loaded machine: with
            // a shorter one the busy wait could starve for its whole timeout.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        sqlite3_close(db);
    });
    // Collected here and checked only after the join: leaving the test early with the thread still
    // running would end the whole program. The save stands to the left of &&, so it is still
    // called after a failure.
    bool allSaved = true;
    for (int round = 0; round < 2; ++round)
        for (int level = 0; level < 40; ++level)
            allSaved = d->saveStageInfo(level, 2, 20 + round) && allSaved;
    // Has to come before join(), or the other thread would loop forever.
    stop = true;
    other.join();

    EXPECT_TRUE(allSaved);
    // 40 rows for 40 different levels, 40 * 2 = 80 stars, and 21 as the best score, from the
    // second round (20 + 1).
    EXPECT_EQ(sqlite("select count(*), count(distinct stageNum), sum(stars), max(maxScore) from stageInfo"),
              std::vector<std::string>{"40|40|80|21"});
    EXPECT_TRUE(logLines.empty()) << testing::PrintToString(logLines);
}

TEST_F(StageRecordsTest, wrapperReportsFailuresAndRollsBack) {
    quill::test::ExpectLog expect("失败，错误码:1，错误原因:no such table");
    GameData::shared();
    DBUtil* db = DBUtil::getInstance();
    EXPECT_EQ(db->insertData("insert into stageInfo (stageNum, stars, maxScore, opened) values(1, 1, 1, 1)"),
              0);
    EXPECT_NE(db->insertData("insert into noSuchTable values(1)"), 0);
    EXPECT_TRUE(logged("插入记录失败，错误码:1，错误原因:no such table: noSuchTable"));
    // The first statement is valid and the second fails. Both must be undone, so the row inserted
    // above keeps 1 star instead of 9.
    EXPECT_NE(db->updateData("update stageInfo set stars=9; select nonsense from nowhere"), 0);
    EXPECT_EQ(GameData::getAllStarNum(), 1) << "the failed update was rolled back";
    // The first value of the result is cut to an integer, and null counts as 0.
    EXPECT_EQ(db->searchDataCount("select 7.9"), 7);
    EXPECT_EQ(db->searchDataCount("select null"), 0);
    // Null arrives as empty text, so callers cannot tell it from an empty string.
    EXPECT_EQ(db->searchData("select null as n").at(0).at("n"), "");

    // A name with a quote is data, not SQL.
    ASSERT_TRUE(db->openDBWithName(DBUtil::kDatabaseName));
    EXPECT_TRUE(db->isExistTableByName("stageInfo"));
    // Pasted into the query as it is, this name would make the condition true for every row.
    EXPECT_FALSE(db->isExistTableByName("x' or '1'='1"));
    EXPECT_EQ(db->closeDB(), 0);
    EXPECT_FALSE(db->isExistTableByName("stageInfo")) << "no connection is open";
    // Closing again with nothing open still reports success.
    EXPECT_EQ(db->closeDB(), 0);
}

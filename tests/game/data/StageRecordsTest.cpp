#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/data/DBUtil.h"
#include "game/data/GameData.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/ExpectLog.h"

using data_test::DataFixture;

namespace {

using Row = std::tuple<int, int, int, int>;  // stageNum, stars, maxScore, opened

Row asRow(const StageInfo& s) {
    return {s.stageNum, s.stars, s.maxScore, s.opened};
}

std::vector<int> levels(const std::vector<StageInfo>& list) {
    std::vector<int> out;
    for (const StageInfo& s : list) out.push_back(s.stageNum);
    return out;
}

struct StageRecordsTest : DataFixture {
    std::string dbPath() const { return dir() + "game.db"; }

    // Reads the file directly, past our wrapper.
    std::vector<std::string> sqlite(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_exec(
            db, sql.c_str(),
            [](void* p, int argc, char** argv, char**) {
                std::string line;
                for (int i = 0; i < argc; ++i)
                    line += (i ? "|" : "") + std::string(argv[i] ? argv[i] : "NULL");
                static_cast<std::vector<std::string>*>(p)->push_back(line);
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
    EXPECT_EQ(sqlite("select * from stageInfo"), std::vector<std::string>{"1|4|2|100|1"});
}

TEST_F(StageRecordsTest, emptyTableGivesZerosAndEmptyLists) {
    GameData* d = GameData::shared();
    EXPECT_EQ(GameData::getAllStarNum(), 0);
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
    EXPECT_EQ(GameData::getAllStarNum(), 3);
    EXPECT_EQ(sqlite("select count(*) from stageInfo"), std::vector<std::string>{"1"}) << "one row per level";
    EXPECT_EQ(GameData::searchMaxStageNum(), 1);
}

TEST_F(StageRecordsTest, searchFiltersOrderAndTotal) {
    GameData* d = GameData::shared();
    const int stars[] = {3, 2, 1, 3, 2, 2, 3, 1, 2, 2};
    // Won out of order, so the order of the answers comes from the query.
    for (int level : {9, 0, 5, 1, 2, 8, 3, 4, 7, 6})
        ASSERT_TRUE(d->saveStageInfo(level, stars[level], 1000 * level));

    std::vector<StageInfo> weak = d->searchStageInfo(2, true, 8);
    EXPECT_EQ(levels(weak), (std::vector<int>{1, 2, 4, 5, 7, 8, 9}));
    EXPECT_EQ(asRow(weak[2]), Row(4, 2, 4000, 1));
    EXPECT_EQ(levels(d->searchStageInfo(2, true, 3)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(levels(d->searchStageInfo(2, false, -1)), (std::vector<int>{1, 4, 5, 8, 9}));
    EXPECT_EQ(levels(d->searchStageInfo(-1, false, -1)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(GameData::getAllStarNum(), 21);
    EXPECT_EQ(GameData::searchMaxStageNum(), 10);
    EXPECT_EQ(asRow(d->searchStageInfoByNum(7)), Row(7, 1, 7000, 1));
    EXPECT_EQ(asRow(d->searchStageInfoByNum(10)), Row(0, 0, 0, 0));

    // The record's star total is recomputed from here at load, never trusted.
    EXPECT_EQ(relaunch()->pAllStarsNumber, 21);
}

TEST_F(StageRecordsTest, damagedDatabaseIsLoggedKeptAndReadsAsEmpty) {
    quill::test::ExpectLog expect("失败，错误码:26");
    const std::string junk(4096, 'x');
    writeFile(dbPath(), junk);

    GameData* d = GameData::shared();
    EXPECT_EQ(d->pAllStarsNumber, 0);
    for (int level = 0; level <= GameData::kMaxLevelIndex; ++level)  // the map's pass over its nodes
        EXPECT_EQ(asRow(d->searchStageInfoByNum(level)), Row(0, 0, 0, 0));
    EXPECT_TRUE(d->searchStageInfo(2, true, 8).empty());
    EXPECT_FALSE(d->saveStageInfo(0, 3, 9000)) << "a lost result must not be reported as saved";

    EXPECT_TRUE(logged("查询记录条数失败，错误码:26，错误原因:file is not a database"));
    EXPECT_TRUE(logged("创建表失败，错误码:26"));
    EXPECT_TRUE(logged("插入记录失败，错误码:26"));
    // The map's 102 lookups fail the same way; they are reported once:
    // table check, create, count, insert.
    EXPECT_EQ(logLines.size(), 4u) << testing::PrintToString(logLines);
    // SQLite never writes over a file it cannot read.
    EXPECT_EQ(readFile(dbPath()), junk);
}

TEST_F(StageRecordsTest, wrapperReportsFailuresAndRollsBack) {
    quill::test::ExpectLog expect("失败，错误码:1，错误原因:no such table");
    GameData::shared();
    DBUtil* db = DBUtil::getInstance();
    EXPECT_EQ(db->insertData("insert into stageInfo (stageNum, stars, maxScore, opened) values(1, 1, 1, 1)"),
              0);
    EXPECT_NE(db->insertData("insert into noSuchTable values(1)"), 0);
    EXPECT_TRUE(logged("插入记录失败，错误码:1，错误原因:no such table: noSuchTable"));
    EXPECT_NE(db->updateData("update stageInfo set stars=9; select nonsense from nowhere"), 0);
    EXPECT_EQ(GameData::getAllStarNum(), 1) << "the failed update was rolled back";
    EXPECT_EQ(db->searchDataCount("select 7.9"), 7);
    EXPECT_EQ(db->searchDataCount("select null"), 0);
    EXPECT_EQ(db->searchData("select null as n").at(0).at("n"), "");

    // A name with a quote is data, not SQL.
    ASSERT_TRUE(db->openDBWithName(DBUtil::kDatabaseName));
    EXPECT_TRUE(db->isExistTableByName("stageInfo"));
    EXPECT_FALSE(db->isExistTableByName("x' or '1'='1"));
    EXPECT_EQ(db->closeDB(), 0);
    EXPECT_FALSE(db->isExistTableByName("stageInfo")) << "no connection is open";
    EXPECT_EQ(db->closeDB(), 0);
}

#include "game/data/DBUtil.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/platform/DamagedFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace {

// Kept word for word: support searches device logs for these lines.
constexpr const char* kLogOpen = "打开数据库失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogTableCheck = "查询表是否存在失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogCreate = "创建表失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogCount = "查询记录条数失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogBegin = "开始事务记录失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogRollback = "回滚事务记录失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogCommit = "提交事务记录失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogInsert = "插入记录失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogDelete = "删除记录失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogUpdate = "修改记录失败，错误码:%d，错误原因:%s\n";
constexpr const char* kLogSearch = "查询失败，错误码:%d，错误原因:%s\n";

// How long a statement waits for another connection (a second copy of the
// game, a backup tool) to let go of the file before it gives up.
constexpr int kBusyTimeoutMs = 3000;

struct TableCheck {
    bool gotRow = false;
    bool exists = false;
};

}  // namespace

// Row callbacks: each always returns 0 so a statement is never cut short.
static int isExistTableCallback(void* data, int argc, char** argv, char** /*columns*/) {
    auto* check = static_cast<TableCheck*>(data);
    check->gotRow = true;
    check->exists = argc > 0 && argv[0] != nullptr && argv[0][0] != '0';
    return 0;
}

static int searchDataCountCallback(void* data, int argc, char** argv, char** /*columns*/) {
    int* count = static_cast<int*>(data);
    double v = (argc > 0 && argv[0] != nullptr) ? std::strtod(argv[0], nullptr) : 0.0;
    // Truncate toward zero like a C cast, without the undefined behaviour of
    // casting a value that does not fit.
    if (std::isnan(v)) v = 0.0;
    if (v >= static_cast<double>(INT_MAX)) {
        *count = INT_MAX;
    } else if (v <= static_cast<double>(INT_MIN)) {
        *count = INT_MIN;
    } else {
        *count = static_cast<int>(v);
    }
    return 0;
}

static int searchDataCallback(void* data, int argc, char** argv, char** columns) {
    auto* rows = static_cast<std::vector<DBUtil::Row>*>(data);
    DBUtil::Row row;
    for (int i = 0; i < argc; ++i) row[columns[i] ? columns[i] : ""] = argv[i] ? argv[i] : "";
    rows->push_back(std::move(row));
    return 0;
}

DBUtil* DBUtil::s_pInstance = nullptr;

DBUtil* DBUtil::getInstance() {
    if (!s_pInstance) s_pInstance = new DBUtil();
    return s_pInstance;
}

void DBUtil::destoryInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

DBUtil::~DBUtil() {
    closeDB();
}

void DBUtil::logFailure(const char* format, int code, const char* message) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, format, code, message ? message : "");
    std::string line(buf);
    if (line == m_lastFailure) return;
    m_lastFailure = line;
    quill::log("%s", line.c_str());
}

bool DBUtil::openDBWithName(const std::string& name) {
    closeDB();
    const std::string& dir = quill::FileUtils::getInstance()->getWritablePath();
    if (dir.empty()) {
        // Without this the file would land in whatever the working directory is.
        logFailure(kLogOpen, SQLITE_CANTOPEN, "no writable directory");
        return false;
    }
    std::string path = dir + name;
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc != SQLITE_OK) {
        logFailure(kLogOpen, rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);  // a handle is returned even on failure
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    m_pDataBase = db;
    return true;
}

// On the open connection: the reason the file cannot be used as a database,
// or "" when it can. A file another process holds locked is not damaged.
static int integrityCallback(void* data, int argc, char** argv, char** /*columns*/) {
    auto* verdict = static_cast<std::string*>(data);
    if (argc > 0 && argv[0] && verdict->empty()) *verdict = argv[0];
    return 0;
}

// Column names and declared types of a table, "" when there is none.
static std::string columnsOf(sqlite3* db, const std::string& table) {
    std::string columns;
    char* sql = sqlite3_mprintf("pragma table_info('%q')", table.c_str());
    if (!sql) return columns;
    sqlite3_exec(
        db, sql,
        [](void* out, int argc, char** argv, char**) {
            auto* text = static_cast<std::string*>(out);
            for (int i = 1; i < argc && i < 3; ++i) *text += std::string(argv[i] ? argv[i] : "") + ",";
            return 0;
        },
        &columns, nullptr);
    sqlite3_free(sql);
    return columns;
}

// Why the file holds something other than our one table made by
// createSql (other tables, views, triggers, other columns), or "".
static std::string foreignSchemaReason(sqlite3* db, const std::string& createSql, const std::string& table) {
    std::string other;
    char* sql = sqlite3_mprintf(
        "select type || ' ' || name from sqlite_master where name <> '%q' and name <> 'sqlite_sequence' "
        "and name not like 'sqlite_autoindex_%%' limit 1",
        table.c_str());
    if (!sql) return "";
    int rc = sqlite3_exec(db, sql, integrityCallback, &other, nullptr);
    sqlite3_free(sql);
    if (rc != SQLITE_OK) return "";  // the quick check already judged the file
    if (!other.empty()) return "it holds " + other + ", which the game never made";
    std::string found = columnsOf(db, table);
    if (found.empty()) return "";
    sqlite3* fresh = nullptr;
    std::string expected;
    if (sqlite3_open(":memory:", &fresh) == SQLITE_OK &&
        sqlite3_exec(fresh, createSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        expected = columnsOf(fresh, table);
    sqlite3_close(fresh);
    return !expected.empty() && found != expected ? "table " + table + " has other columns than the game's"
                                                  : "";
}

std::string DBUtil::damageReason(const std::string& createSql, const std::string& table) {
    std::string verdict;
    char* err = nullptr;
    int rc = sqlite3_exec(m_pDataBase, "pragma quick_check", integrityCallback, &verdict, &err);
    std::string reason;
    // SQLITE_ERROR here is a header this SQLite cannot read ("unsupported
    // file format"); busy, locked and I/O errors say nothing about the file.
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_ERROR || rc == SQLITE_FORMAT) {
        reason = err ? err : sqlite3_errstr(rc);
    } else if (rc == SQLITE_OK && verdict != "ok") {
        reason = verdict;
    } else if (rc == SQLITE_OK) {
        reason = foreignSchemaReason(m_pDataBase, createSql, table);
    }
    sqlite3_free(err);
    return reason;
}

// A header whose write version (byte 18: 1 rollback journal, 2 WAL) is one
// this SQLite does not know opens read-only: readable, but never saved into.
static bool writeVersionUnknown(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[19] = {};
    if (!in.read(header, sizeof header)) return false;
    return std::memcmp(header, "SQLite format 3", 16) == 0 && (header[18] < 1 || header[18] > 2);
}

bool DBUtil::replaceIfDamaged(const std::string& name, const std::string& createSql,
                              const std::string& table) {
    const std::string path = quill::FileUtils::getInstance()->getWritablePath() + name;
    std::string reason = writeVersionUnknown(path) ? "written by a version of SQLite that is not ours"
                                                   : damageReason(createSql, table);
    if (reason.empty()) return true;
    return moveAsideAndReopen(name, reason);
}

bool DBUtil::moveAsideAndReopen(const std::string& name, const std::string& reason) {
    const std::string path = quill::FileUtils::getInstance()->getWritablePath() + name;
    closeDB();
    quill::MovedAside aside = quill::moveDamagedFileAside(path);
    if (!aside.moved) {
        // Nothing is written over a file we could not keep; every query then
        // fails and logs on its own.
        quill::log("stages: %s is damaged (%s) and cannot be moved aside; keeping it", path.c_str(),
                   reason.c_str());
        return openDBWithName(name);
    }
    // A rollback journal belongs to the file it was written for; left behind
    // it would be played into the new database.
    const std::string journal = path + "-journal";
    if (quill::FileUtils::getInstance()->isFileExist(journal))
        quill::FileUtils::getInstance()->renameFile(journal, aside.target + "-journal");
    quill::log("stages: %s is damaged (%s); moved it to %s and started a new one", path.c_str(),
               reason.c_str(), aside.target.c_str());
    return openDBWithName(name);
}

int DBUtil::closeDB() {
    if (!m_pDataBase) return SQLITE_OK;
    int rc = sqlite3_close(m_pDataBase);
    m_pDataBase = nullptr;
    return rc;
}

int DBUtil::exec(const std::string& sql, Callback callback, void* data, const char* failFormat) {
    if (!m_pDataBase) return SQLITE_CANTOPEN;  // the open already logged why
    char* err = nullptr;
    int rc = sqlite3_exec(m_pDataBase, sql.c_str(), callback, data, &err);
    if (rc != SQLITE_OK) {
        logFailure(failFormat, rc, err ? err : sqlite3_errstr(rc));
    } else {
        m_lastFailure.clear();
    }
    sqlite3_free(err);
    return rc;
}

bool DBUtil::isExistTableByName(const std::string& name) {
    if (!m_pDataBase) return false;
    char* sql = sqlite3_mprintf("select count(type) from sqlite_master where type = 'table' and name = '%q'",
                                name.c_str());
    if (!sql) {
        logFailure(kLogTableCheck, SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM));
        return false;
    }
    TableCheck check;
    int rc = exec(sql, isExistTableCallback, &check, kLogTableCheck);
    sqlite3_free(sql);
    return rc == SQLITE_OK && check.gotRow && check.exists;
}

int DBUtil::createTable(const std::string& sql, const std::string& name) {
    m_tableSql = sql;
    m_tableName = name;
    if (!openDBWithName(kDatabaseName)) return SQLITE_CANTOPEN;
    if (!replaceIfDamaged(kDatabaseName, sql, name)) return SQLITE_CANTOPEN;
    int rc = SQLITE_OK;
    if (!isExistTableByName(name)) rc = exec(sql, nullptr, nullptr, kLogCreate);
    int closed = closeDB();
    return rc != SQLITE_OK ? rc : closed;
}

int DBUtil::deleteTable(const std::string& sql, const std::string& name) {
    if (!openDBWithName(kDatabaseName)) return SQLITE_CANTOPEN;
    int begun = beginTransaction();
    int rc = isExistTableByName(name) ? exec(sql, nullptr, nullptr, kLogDelete) : SQLITE_OK;
    int committed = comitTransaction(rc);
    closeDB();
    if (rc != SQLITE_OK) return rc;
    return begun == SQLITE_OK ? committed : SQLITE_OK;
}

int DBUtil::runWrite(const std::string& sql, const char* failFormat) {
    int rc = runWriteOnce(sql, failFormat);
    // Damage the start-up check missed shows when a page is written. The
    // file is kept aside like any damaged one and the write tried again on a
    // new one, so the player's newest result is not lost with the old ones.
    if ((rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) && !m_tableSql.empty()) {
        if (openDBWithName(kDatabaseName)) {
            bool replaced = moveAsideAndReopen(kDatabaseName, sqlite3_errstr(rc));
            closeDB();
            if (replaced && createTable(m_tableSql, m_tableName) == SQLITE_OK)
                rc = runWriteOnce(sql, failFormat);
        }
    }
    return rc;
}

int DBUtil::runWriteOnce(const std::string& sql, const char* failFormat) {
    if (!openDBWithName(kDatabaseName)) return SQLITE_CANTOPEN;
    int begun = beginTransaction();
    int rc = exec(sql, nullptr, nullptr, failFormat);
    int committed = comitTransaction(rc);
    closeDB();
    if (rc != SQLITE_OK) return rc;
    // A failed commit loses the change (closing rolls the open transaction
    // back), so it must not be reported as saved. Without a transaction the
    // statement was already autocommitted and the commit's complaint is moot.
    return begun == SQLITE_OK ? committed : SQLITE_OK;
}

int DBUtil::insertData(const std::string& sql) {
    return runWrite(sql, kLogInsert);
}
int DBUtil::updateData(const std::string& sql) {
    return runWrite(sql, kLogUpdate);
}
int DBUtil::deleteData(const std::string& sql) {
    return runWrite(sql, kLogDelete);
}

std::vector<DBUtil::Row> DBUtil::searchData(const std::string& sql) {
    std::vector<Row> rows;
    if (!openDBWithName(kDatabaseName)) return rows;
    exec(sql, searchDataCallback, &rows, kLogSearch);
    closeDB();
    return rows;
}

int DBUtil::searchDataCount(const std::string& sql) {
    int count = 0;
    if (!openDBWithName(kDatabaseName)) return 0;
    if (exec(sql, searchDataCountCallback, &count, kLogCount) != SQLITE_OK) count = 0;
    closeDB();
    return count;
}

int DBUtil::beginTransaction() {
    // Immediate: the write lock is taken (waiting out the busy timeout) before
    // anything is read, so a read-then-write can never be refused half way by
    // another writer.
    return exec("begin immediate transaction", nullptr, nullptr, kLogBegin);
}

int DBUtil::comitTransaction(int result) {
    if (result != SQLITE_OK) return exec("rollback transaction", nullptr, nullptr, kLogRollback);
    return exec("commit transaction", nullptr, nullptr, kLogCommit);
}

#pragma once

#include <map>
#include <string>
#include <vector>

struct sqlite3;

// Thin wrapper over the stage records database "game.db" in the writable
// directory. Every operation opens the file, runs one statement (inside a
// transaction for writes) and closes it again, so no connection is left open
// between frames and a crash can never leave a half-written transaction
// behind.
//
// SQL reaches this class only as fixed text plus integers built by GameData;
// the one name that is spliced in (the table check) is quoted by SQLite.
//
// Failures never reach the caller except through the returned value: each
// failing SQLite call writes one log line with the error code and message.
// Every connection waits up to a few seconds for a lock another process
// holds, and write transactions take the write lock before they read.
// The same failure repeated back to back (the map asks once per level node)
// is logged once, until a statement succeeds again.
class DBUtil {
public:
    using Row = std::map<std::string, std::string>;  // column name -> text

    static constexpr const char* kDatabaseName = "game.db";

    // The one instance, created (with no connection) on first call.
    static DBUtil* getInstance();
    // Deletes the instance, closing a connection left open; the next
    // getInstance makes a new one. Tests call it when the writable
    // directory changes.
    static void destoryInstance();

    virtual ~DBUtil();

    // Opens the writable path followed by name. false (logged) when the file
    // cannot be opened; the connection is then null.
    [[nodiscard]] bool openDBWithName(const std::string& name);
    // Closes the connection if one is open; the close result, 0 when nothing
    // was open.
    int closeDB();

    // On the already open connection: does a table of that name exist?
    // false when nothing is open or the check fails.
    bool isExistTableByName(const std::string& name);

    // Runs sql unless the table already exists. A file that is not a
    // database, fails SQLite's quick check, or holds anything but the table
    // sql makes (other columns, other tables, views or triggers), is first
    // moved aside to
    // "game.db.damaged" (".damaged.1", ... when taken) with one log line and a
    // new one is started, so a damaged file costs the stage results but never
    // the game's ability to save new ones.
    // 0 when the table is there
    // afterwards; otherwise the failing SQLite result code.
    // may be dropped: a failure is logged, and every later query reports its own.
    int createTable(const std::string& sql, const std::string& name);
    // Runs sql in a transaction when the table exists (a missing table counts
    // as success). 0 on success, else the failing result code.
    int deleteTable(const std::string& sql, const std::string& name);

    // One statement in a transaction, rolled back when it fails. 0 when the
    // change was committed, else the failing SQLite result code.
    int insertData(const std::string& sql);
    int updateData(const std::string& sql);
    int deleteData(const std::string& sql);

    // One map per result row. A SQL NULL reads as an empty string. A failed
    // query gives the rows collected before it failed.
    std::vector<Row> searchData(const std::string& sql);
    // The first column of the last result row, read as a number and
    // truncated to int; 0 when there is no row, the value is NULL or the
    // query fails.
    int searchDataCount(const std::string& sql);

    // On the open connection; return the SQLite result code.
    int beginTransaction();
    // Rolls back when result is non-zero, else commits.
    int comitTransaction(int result);

private:
    DBUtil() = default;
    DBUtil(const DBUtil&) = delete;
    DBUtil& operator=(const DBUtil&) = delete;

    using Callback = int (*)(void*, int, char**, char**);
    int exec(const std::string& sql, Callback callback, void* data, const char* failFormat);
    int runWrite(const std::string& sql, const char* failFormat);
    void logFailure(const char* format, int code, const char* message);
    std::string damageReason(const std::string& createSql, const std::string& table);
    // Moves a damaged file, or one whose schema is not the table createSql
    // makes, aside (one log line) and opens a new, empty one in its place;
    // false when nothing could be opened.
    bool replaceIfDamaged(const std::string& name, const std::string& createSql, const std::string& table);
    // The moving aside itself; reason goes into the log line. false when
    // the file had to be kept (nothing is written over it) and nothing
    // could be opened.
    bool moveAsideAndReopen(const std::string& name, const std::string& reason);
    int runWriteOnce(const std::string& sql, const char* failFormat);

    sqlite3* m_pDataBase = nullptr;
    std::string m_lastFailure;
    // The table createTable last made sure of, to start a new file with.
    std::string m_tableSql, m_tableName;  // last line logged, to skip immediate repeats

    static DBUtil* s_pInstance;
};

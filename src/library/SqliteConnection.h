#pragma once

#include <map>
#include <string>

#include "library/LibraryConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace varelo {

// A store in one SQLite file, in write-ahead-log mode: readers never wait, and a writer waits
// for another process's write lock rather than failing with "database is locked".
class SqliteConnection : public LibraryConnection {
public:
    ~SqliteConnection() override;
    // Opens the file, or creates it and its folder when create; false with the engine's
    // reason.
    bool Open(const std::string& path, bool create = true);

    SqlDialect Dialect() const override { return SqlDialect::kSqlite; }
    bool Execute(std::string_view sql, std::span<const SqlValue> params = {}) override;
    bool Query(std::string_view sql, std::span<const SqlValue> params,
               std::vector<SqlRow>& rows) override;
    bool InsertRows(std::string_view table, std::span<const std::string> columns,
                    std::span<const SqlRow> rows) override;
    bool BeginWrite() override;
    bool BeginExclusive() override { return BeginWrite(); }
    bool Commit() override;
    void Rollback() override;

private:
    // The prepared statement of a text, kept for the connection's life, reset and bound.
    sqlite3_stmt* Prepare(std::string_view sql, std::span<const SqlValue> params);
    // Steps a statement through; each row to rows when given.
    bool Run(sqlite3_stmt* statement, std::vector<SqlRow>* rows);
    // A statement that takes no parameters, run again while another process holds the lock.
    bool ExecuteWaiting(const char* sql);
    bool Fail();

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace varelo

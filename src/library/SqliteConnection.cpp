#include "library/SqliteConnection.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

namespace varelo {

namespace {

// How long one statement waits for another process's lock before the engine gives up, and
// how often a whole lock request is tried again after that.
constexpr int kBusyTimeoutMs = 30000;
constexpr int kBusyRetries = 20;

// "$1" in the shared statements is "?1" to SQLite.
std::string SqliteParameters(std::string_view sql) {
    std::string out(sql);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '$' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) out[i] = '?';
    }
    return out;
}

bool IsBusy(int code) {
    // Masking with 0xff reduces an extended result code to its primary code, so the extended busy
    // and locked variants count as well.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

}  // namespace

SqliteConnection::~SqliteConnection() {
    // Each cached statement must be finalized before the database is closed.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    if (db_) sqlite3_close(db_);
}

bool SqliteConnection::Fail() {
    error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
}

bool SqliteConnection::Open(const std::string& path, bool create) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Only when creating does it make the missing parent folders. A failure there is ignored and
    // then shows up as a failed open.
    if (create && !parent.empty()) std::filesystem::create_directories(parent, ignored);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return Fail();
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return ExecuteWaiting("PRAGMA journal_mode=WAL") &&
           ExecuteWaiting("PRAGMA synchronous=NORMAL") && ExecuteWaiting("PRAGMA foreign_keys=ON");
}

bool SqliteConnection::ExecuteWaiting(const char* sql) {
    int code = SQLITE_OK;
    // Each busy attempt sleeps 50 ms times its attempt number, up to 20 times, adding about 10.5 s
    // of sleeping on top of the engine's own 30 s busy wait.
    for (int attempt = 0; attempt < kBusyRetries; ++attempt) {
        code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (!IsBusy(code)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * (attempt + 1)));
    }
    return code == SQLITE_OK || Fail();
}

sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql, std::span<const SqlValue> params) {
    // The cache is keyed by the "$n" text the caller passed, so the same statement text reuses one
    // prepared statement.
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        const std::string text = SqliteParameters(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK) {
            Fail();
            return nullptr;
        }
        found = statements_.emplace(std::string(sql), statement).first;
    }
    sqlite3_stmt* statement = found->second;
    // Resetting and clearing the bindings drops whatever was left from the previous use of this
    // cached statement.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < params.size(); ++i) {
        const int n = int(i + 1);
        const SqlValue& v = params[i];
        int code = SQLITE_OK;
        if (auto* whole = std::get_if<long long>(&v))
            code = sqlite3_bind_int64(statement, n, *whole);
        else if (auto* real = std::get_if<double>(&v))
            code = sqlite3_bind_double(statement, n, *real);
        else if (auto* text = std::get_if<std::string>(&v))
            code = sqlite3_bind_text(statement, n, text->data(), int(text->size()), SQLITE_STATIC);
        else
            code = sqlite3_bind_null(statement, n);
        if (code != SQLITE_OK) {
            Fail();
            return nullptr;
        }
    }
    return statement;
}

bool SqliteConnection::Run(sqlite3_stmt* statement, std::vector<SqlRow>* rows) {
    if (!statement) return false;
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            Fail();
            // Resetting after an error leaves the cached statement ready for its next use.
            sqlite3_reset(statement);
            return false;
        }
        if (!rows) continue;
        SqlRow& row = rows->emplace_back();
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER: row.emplace_back(sqlite3_column_int64(statement, c)); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(statement, c)); break;
                case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
                default:
                    // Text and blob columns are both copied out as strings of their reported byte
                    // length.
                    row.emplace_back(std::string(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                        size_t(sqlite3_column_bytes(statement, c))));
            }
        }
    }
    sqlite3_reset(statement);
    return true;
}

bool SqliteConnection::Execute(std::string_view sql, std::span<const SqlValue> params) {
    return Run(Prepare(sql, params), nullptr);
}

bool SqliteConnection::Query(std::string_view sql, std::span<const SqlValue> params,
                             std::vector<SqlRow>& rows) {
    rows.clear();
    return Run(Prepare(sql, params), &rows);
}

bool SqliteConnection::InsertRows(std::string_view table, std::span<const std::string> columns,
                                  std::span<const SqlRow> rows) {
    // Builds, for example, "INSERT INTO t (a, b) VALUES ($1, $2)" and runs it once per row. The
    // cache makes this a single prepared statement, and the first failing row stops the loop.
    std::string sql = "INSERT INTO " + std::string(table) + " (";
    std::string values;
    for (size_t c = 0; c < columns.size(); ++c) {
        sql += (c ? ", " : "") + columns[c];
        values += (c ? ", $" : "$") + std::to_string(c + 1);
    }
    sql += ") VALUES (" + values + ")";
    for (const SqlRow& row : rows) {
        if (!Execute(sql, row)) return false;
    }
    return true;
}

bool SqliteConnection::BeginWrite() {
    // IMMEDIATE takes the write lock at the start, so contention shows up here, where it is
    // retried, rather than at a later write.
    return ExecuteWaiting("BEGIN IMMEDIATE");
}

bool SqliteConnection::Commit() {
    return ExecuteWaiting("COMMIT");
}

void SqliteConnection::Rollback() {
    // The result of ROLLBACK is ignored.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace varelo

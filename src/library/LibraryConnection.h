#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varelo {

// A value bound to a statement or read from a result: NULL, a whole number, a real or a text.
using SqlValue = std::variant<std::monostate, long long, double, std::string>;
using SqlRow = std::vector<SqlValue>;

long long SqlInt(const SqlValue& value);
double SqlReal(const SqlValue& value);
std::string SqlText(const SqlValue& value);
bool SqlIsNull(const SqlValue& value);

// The SQL dialects the library store speaks.
enum class SqlDialect { kSqlite, kPostgres };

// One connection to a measurement library store. Statements are written once for both back
// ends, with parameters $1, $2, ... Every failure keeps the engine's error text.
class LibraryConnection {
public:
    virtual ~LibraryConnection() = default;

    virtual SqlDialect Dialect() const = 0;
    // A statement without a result, or with one that is not wanted.
    virtual bool Execute(std::string_view sql, std::span<const SqlValue> params = {}) = 0;
    // A statement whose rows are wanted; rows is replaced.
    virtual bool Query(std::string_view sql, std::span<const SqlValue> params,
                       std::vector<SqlRow>& rows) = 0;
    // Many rows into one table, inside the caller's transaction.
    virtual bool InsertRows(std::string_view table, std::span<const std::string> columns,
                            std::span<const SqlRow> rows) = 0;
    // A transaction that writes: it holds the store's write lock (SQLite) from its start, so
    // two writers never deadlock on upgrading a read lock. A lock held by another process is
    // waited for.
    virtual bool BeginWrite() = 0;
    // The same, serialised against every other writer of the store (PostgreSQL: an advisory
    // lock); the schema is created and migrated under it.
    virtual bool BeginExclusive() = 0;
    virtual bool Commit() = 0;
    // Ends a failed transaction; its own failure is of no interest.
    virtual void Rollback() = 0;

    const std::string& ErrorText() const { return error_; }
    // The store cannot be reached any more (a server that went away): every further statement
    // would fail the same way.
    virtual bool Lost() const { return false; }

protected:
    std::string error_;
};

// Whether a store may be made where there is none (adding), or must exist (answering).
enum class StoreOpening { kCreate, kExisting };

// The connection a store address names: "postgresql://..." or "postgres://..." a PostgreSQL
// server through libpq, anything else the path of an SQLite file (created with its folder
// when opening kCreate). None, with the reason in error, when it cannot be opened; an address
// of a store that vanishes with the program (empty, ":memory:") is refused.
std::unique_ptr<LibraryConnection> OpenLibraryConnection(
    const std::string& address, std::string& error, StoreOpening opening = StoreOpening::kCreate);

bool IsPostgresAddress(std::string_view address);
// An address whose store would be thrown away when the program ends: nothing added there is
// kept.
bool IsThrowawayAddress(std::string_view address);
// The address as it may be shown: a PostgreSQL URL without its password.
std::string ShownAddress(const std::string& address);

}  // namespace varelo

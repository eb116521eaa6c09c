/*
 * Declares the PostgreSQL store: one libpq connection that is opened by URL and then serves the
 * shared statement, bulk insert and transaction calls of LibraryConnection. Open must succeed
 * before any other call is made.
 */
#pragma once

#include <string>

#include "library/LibraryConnection.h"

// libpq's PGconn is this struct, so the header can hold the handle without including libpq.
struct pg_conn;

namespace varelo {

// A store on a PostgreSQL server through libpq, addressed by a connection URL.
class PostgresConnection : public LibraryConnection {
public:
    ~PostgresConnection() override;
    bool Open(const std::string& url);

    bool Lost() const override;
    SqlDialect Dialect() const override { return SqlDialect::kPostgres; }
    bool Execute(std::string_view sql, std::span<const SqlValue> params = {}) override;
    bool Query(std::string_view sql, std::span<const SqlValue> params,
               std::vector<SqlRow>& rows) override;
    bool InsertRows(std::string_view table, std::span<const std::string> columns,
                    std::span<const SqlRow> rows) override;
    bool BeginWrite() override;
    bool BeginExclusive() override;
    bool Commit() override;
    void Rollback() override;

private:
    bool Fail();
    bool Run(std::string_view sql, std::span<const SqlValue> params, std::vector<SqlRow>* rows);

    // Owned by this object and closed with PQfinish in the destructor, even after a failed Open.
    pg_conn* connection_ = nullptr;
};

}  // namespace varelo

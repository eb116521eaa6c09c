#include "library/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <memory>

namespace varelo {

namespace {

// Type numbers of the server's result columns that are read as numbers.
constexpr Oid kInt2 = 21, kInt4 = 23, kInt8 = 20, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// Parameters per statement stay well below the protocol's limit of 65535.
constexpr size_t kParametersPerInsert = 30000;

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

std::string ParameterText(const SqlValue& value) {
    if (auto* real = std::get_if<double>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", *real);
        return text;
    }
    return SqlText(value);
}

SqlValue Cell(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return std::monostate{};
    const char* text = PQgetvalue(result, row, column);
    const std::string_view view(text, size_t(PQgetlength(result, row, column)));
    switch (PQftype(result, column)) {
        case kInt2:
        case kInt4:
        case kInt8: {
            long long whole = 0;
            std::from_chars(view.data(), view.data() + view.size(), whole);
            return whole;
        }
        case kFloat4:
        case kFloat8:
        case kNumeric: return std::strtod(text, nullptr);
        default: return std::string(view);
    }
}

}  // namespace

PostgresConnection::~PostgresConnection() {
    if (connection_) PQfinish(connection_);
}

bool PostgresConnection::Open(const std::string& url) {
    connection_ = PQconnectdb(url.c_str());
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
        error_ = connection_ ? PQerrorMessage(connection_) : "out of memory";
        while (!error_.empty() && (error_.back() == '\n' || error_.back() == ' '))
            error_.pop_back();
        return false;
    }
    // Notices of "IF NOT EXISTS" and the like are no news to the user.
    return Execute("SET client_min_messages = warning");
}

bool PostgresConnection::Run(std::string_view sql, std::span<const SqlValue> params,
                             std::vector<SqlRow>* rows) {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const SqlValue& p : params)
        texts.push_back(ParameterText(p));
    for (size_t i = 0; i < params.size(); ++i)
        values.push_back(SqlIsNull(params[i]) ? nullptr : texts[i].c_str());
    const std::string text(sql);
    Result result(PQexecParams(connection_, text.c_str(), int(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        error_ = PQerrorMessage(connection_);
        while (!error_.empty() && error_.back() == '\n')
            error_.pop_back();
        return false;
    }
    if (!rows) return true;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows->reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        SqlRow& row = rows->emplace_back();
        for (int c = 0; c < columns; ++c)
            row.push_back(Cell(result.get(), r, c));
    }
    return true;
}

bool PostgresConnection::Execute(std::string_view sql, std::span<const SqlValue> params) {
    return Run(sql, params, nullptr);
}

bool PostgresConnection::Query(std::string_view sql, std::span<const SqlValue> params,
                               std::vector<SqlRow>& rows) {
    rows.clear();
    return Run(sql, params, &rows);
}

// Many rows per statement: one round trip to the server per few thousand rows.
bool PostgresConnection::InsertRows(std::string_view table, std::span<const std::string> columns,
                                    std::span<const SqlRow> rows) {
    if (columns.empty()) return true;
    const size_t perStatement = std::max<size_t>(1, kParametersPerInsert / columns.size());
    std::string head = "INSERT INTO " + std::string(table) + " (";
    for (size_t c = 0; c < columns.size(); ++c)
        head += (c ? ", " : "") + columns[c];
    head += ") VALUES ";
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        const size_t count = std::min(perStatement, rows.size() - first);
        std::string sql = head;
        std::vector<SqlValue> params;
        params.reserve(count * columns.size());
        for (size_t r = 0; r < count; ++r) {
            sql += r ? ", (" : "(";
            for (size_t c = 0; c < columns.size(); ++c) {
                params.push_back(rows[first + r][c]);
                sql += (c ? ", $" : "$") + std::to_string(params.size());
            }
            sql += ')';
        }
        if (!Execute(sql, params)) return false;
    }
    return true;
}

bool PostgresConnection::BeginWrite() {
    return Execute("BEGIN");
}

bool PostgresConnection::BeginExclusive() {
    // Any fixed number shared by every program that writes the store.
    return Execute("BEGIN") && Execute("SELECT pg_advisory_xact_lock(5846271)");
}

bool PostgresConnection::Commit() {
    return Execute("COMMIT");
}

void PostgresConnection::Rollback() {
    PQclear(PQexec(connection_, "ROLLBACK"));
}

}  // namespace varelo

/*
 * Implements the library connection over libpq. Parameters go to PQexecParams as text, with NULLs
 * passed as null pointers, and result cells come back typed by the column's type number. Bulk rows
 * travel in a single COPY. Every failure records the server's message in error_, and the passwords
 * in connection errors are masked. A write transaction is BEGIN, optionally followed by an
 * advisory lock that is held until COMMIT or ROLLBACK.
 */
#include "library/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <memory>

namespace varelo {

namespace {

// Type numbers of the server's result columns that are read as numbers.
constexpr Oid kInt2 = 21, kInt4 = 23, kInt8 = 20, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Seventeen significant digits let a double survive the round trip through text unchanged; every
// other value uses its shared SQL text form.
std::string ParameterText(const SqlValue& value) {
    if (auto* real = std::get_if<double>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", *real);
        return text;
    }
    return SqlText(value);
}

// A value in COPY's text form: backslash, tab and line breaks escaped.
void AppendCopyText(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// NULL becomes monostate, the integer types are parsed as whole numbers and the floating and
// numeric types as double. Every other type, including text, stays as a string of the reported
// length.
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

// The password an address carries, as libpq reads it; empty when it has none.
std::string PasswordOf(const std::string& url) {
    std::string password;
    // A malformed address parses to null, and the loop then finds no password.
    PQconninfoOption* options = PQconninfoParse(url.c_str(), nullptr);
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::string_view(o->keyword) == "password" && o->val) password = o->val;
    PQconninfoFree(options);
    return password;
}

// Messages are shown and logged: the password never goes with them.
void HidePassword(std::string& text, const std::string& password) {
    if (password.empty()) return;
    // Searching resumes after the inserted "***", so the replacement itself is never searched
    // again.
    for (size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 3))
        text.replace(at, password.size(), "***");
}

}  // namespace

PostgresConnection::~PostgresConnection() {
    if (connection_) PQfinish(connection_);
}

bool PostgresConnection::Lost() const {
    return connection_ && PQstatus(connection_) == CONNECTION_BAD;
}

bool PostgresConnection::Open(const std::string& url) {
    connection_ = PQconnectdb(url.c_str());
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
        // A null handle from PQconnectdb means libpq could not allocate one. The handle of a
        // failed connection is kept and released by the destructor.
        error_ = connection_ ? PQerrorMessage(connection_) : "out of memory";
        while (!error_.empty() && (error_.back() == '\n' || error_.back() == ' '))
            error_.pop_back();
        HidePassword(error_, PasswordOf(url));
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
    // Parameter types are left to the server to infer, and results are asked for in text form,
    // which Cell then parses.
    Result result(PQexecParams(connection_, text.c_str(), int(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return Fail();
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

// Rows go through COPY in its text form: one line per row, columns by tabs, \\N for NULL.
bool PostgresConnection::InsertRows(std::string_view table, std::span<const std::string> columns,
                                    std::span<const SqlRow> rows) {
    // With no rows, no COPY is started at all.
    if (rows.empty()) return true;
    std::string sql = "COPY " + std::string(table) + " (";
    for (size_t c = 0; c < columns.size(); ++c)
        sql += (c ? ", " : "") + columns[c];
    sql += ") FROM STDIN";
    Result started(PQexec(connection_, sql.c_str()));
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) return Fail();
    std::string data;
    for (const SqlRow& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) data += '\t';
            if (SqlIsNull(row[c]))
                data += "\\N";
            else
                AppendCopyText(data, ParameterText(row[c]));
        }
        data += '\n';
    }
    const bool sent = PQputCopyData(connection_, data.data(), int(data.size())) == 1 &&
                      PQputCopyEnd(connection_, nullptr) == 1;
    // After the end of the data, the first result reports whether COPY succeeded. Any further
    // results are drained until none is left, so the connection can take the next command.
    Result finished(PQgetResult(connection_));
    const bool ok = sent && finished && PQresultStatus(finished.get()) == PGRES_COMMAND_OK;
    while (Result rest{PQgetResult(connection_)}) {
    }
    return ok || Fail();
}

bool PostgresConnection::Fail() {
    error_ = PQerrorMessage(connection_);
    while (!error_.empty() && error_.back() == '\n')
        error_.pop_back();
    return false;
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
    // The outcome of ROLLBACK is discarded; only the result object is freed.
    PQclear(PQexec(connection_, "ROLLBACK"));
}

}  // namespace varelo

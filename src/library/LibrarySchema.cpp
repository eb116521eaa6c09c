#include "library/LibrarySchema.h"

#include <vector>

#include "library/LibraryConnection.h"
#include "library/TrendChannels.h"

namespace varelo {

namespace {

// The key column of a table with a number the store gives.
std::string KeyColumn(SqlDialect dialect) {
    return dialect == SqlDialect::kSqlite ? "id INTEGER PRIMARY KEY"
                                          : "id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
}

std::string TrendTable() {
    std::string sql =
        "CREATE TABLE trend (measurement_id BIGINT NOT NULL REFERENCES measurement (id), "
        "time TEXT NOT NULL";
    for (int channel : TrendChannels())
        sql += ", " + TrendColumn(channel) + " DOUBLE PRECISION";
    return sql + ", PRIMARY KEY (measurement_id, time))";
}

// Version 1: measurements, their evaluations per limit set with one verdict per criterion and
// phase and one row per criterion, their events and their key values per interval. Times are ISO
// 8601 texts, which sort as times in both back ends.
std::vector<std::string> Version1(SqlDialect dialect) {
    std::string measurement = "CREATE TABLE measurement (" + KeyColumn(dialect) +
                              ", sha256 TEXT NOT NULL UNIQUE, file_name TEXT NOT NULL, "
                              "file_path TEXT NOT NULL, logger_serial TEXT, logger_type TEXT, "
                              "logger_designation TEXT";
    for (int n = 1; n <= 6; ++n)
        measurement +=
            ", caption" + std::to_string(n) + " TEXT, text" + std::to_string(n) + " TEXT";
    measurement +=
        ", site TEXT NOT NULL, function TEXT, nominal_voltage DOUBLE PRECISION, "
        "nominal_frequency INTEGER, interval_seconds INTEGER, measured_start TEXT, "
        "measured_end TEXT, period_start TEXT, period_end TEXT, intervals INTEGER, gaps INTEGER, "
        "events INTEGER, added TEXT NOT NULL)";
    return {
        measurement,
        "CREATE INDEX measurement_site ON measurement (site)",
        "CREATE INDEX measurement_period ON measurement (period_start, period_end)",
        "CREATE TABLE evaluation (" + KeyColumn(dialect) +
            ", measurement_id BIGINT NOT NULL REFERENCES measurement (id), limit_sha256 TEXT NOT "
            "NULL, limit_name TEXT NOT NULL, passed INTEGER NOT NULL, "
            "UNIQUE (measurement_id, limit_sha256))",
        "CREATE TABLE verdict (evaluation_id BIGINT NOT NULL REFERENCES evaluation (id), "
        "row_index INTEGER NOT NULL, phase_index INTEGER NOT NULL, criterion TEXT NOT NULL, "
        "unit TEXT NOT NULL, limit_text TEXT NOT NULL, header INTEGER NOT NULL, phase TEXT NOT "
        "NULL, maximum TEXT NOT NULL, maximum_reached INTEGER NOT NULL, share TEXT NOT NULL, "
        "share_reached INTEGER NOT NULL, passed INTEGER NOT NULL, "
        "PRIMARY KEY (evaluation_id, row_index, phase_index))",
        // The report's rows: per evaluation and criterion whether every phase passed, with the
        // site the measurement names, so that the report reads one index in its order.
        "CREATE TABLE criterion (evaluation_id BIGINT NOT NULL REFERENCES evaluation (id), "
        "row_index INTEGER NOT NULL, site TEXT NOT NULL, name TEXT NOT NULL, passed INTEGER NOT "
        "NULL, PRIMARY KEY (evaluation_id, row_index))",
        "CREATE INDEX criterion_report ON criterion (site, name, passed, row_index)",
        "CREATE TABLE event (measurement_id BIGINT NOT NULL REFERENCES measurement (id), "
        "event_index INTEGER NOT NULL, start_time TEXT, end_time TEXT, phase INTEGER NOT NULL, "
        "kind INTEGER NOT NULL, volts DOUBLE PRECISION, duration_ms BIGINT, iti TEXT, "
        "semi_f47 TEXT, PRIMARY KEY (measurement_id, event_index))",
        TrendTable(),
    };
}

// Version 2: verdicts by the standards' rules, per week and over the whole period, replace the
// table summary's marks. Evaluations stored by version 1 keep their measurement but lose their
// verdict (NULL); adding their file again judges them anew.
std::vector<std::string> Version2() {
    return {
        "ALTER TABLE evaluation ADD COLUMN rules TEXT",
        "ALTER TABLE evaluation ADD COLUMN verdict TEXT",
        "ALTER TABLE evaluation ADD COLUMN weeks INTEGER",
        "ALTER TABLE evaluation ADD COLUMN judged_weeks INTEGER",
        "UPDATE evaluation SET passed = 0",
        "DROP TABLE verdict",
        "DROP TABLE criterion",
        "CREATE TABLE window_verdict (evaluation_id BIGINT NOT NULL REFERENCES evaluation (id), "
        "window_index INTEGER NOT NULL, start_time TEXT, end_time TEXT, whole_period INTEGER NOT "
        "NULL, status TEXT NOT NULL, expected BIGINT NOT NULL, present BIGINT NOT NULL, flagged "
        "BIGINT NOT NULL, used BIGINT NOT NULL, PRIMARY KEY (evaluation_id, window_index))",
        "CREATE TABLE criterion_verdict (evaluation_id BIGINT NOT NULL REFERENCES evaluation "
        "(id), window_index INTEGER NOT NULL, criterion_index INTEGER NOT NULL, cell_index "
        "INTEGER NOT NULL, key TEXT NOT NULL, label TEXT NOT NULL, unit TEXT NOT NULL, statistic "
        "INTEGER NOT NULL, share DOUBLE PRECISION NOT NULL, limit_value DOUBLE PRECISION, "
        "lower_limit DOUBLE PRECISION NOT NULL, limit_text TEXT NOT NULL, clause TEXT NOT NULL, "
        "criterion_status TEXT NOT NULL, phase_index INTEGER NOT NULL, status TEXT NOT NULL, "
        "value DOUBLE PRECISION, minimum DOUBLE PRECISION, maximum DOUBLE PRECISION, "
        "value_count BIGINT NOT NULL, PRIMARY KEY (evaluation_id, window_index, "
        "criterion_index, cell_index))",
        // The report's index: per evaluation and criterion its verdict over all windows.
        "CREATE TABLE criterion (evaluation_id BIGINT NOT NULL REFERENCES evaluation (id), "
        "place INTEGER NOT NULL, site TEXT NOT NULL, limit_sha256 TEXT NOT NULL, key TEXT NOT "
        "NULL, name TEXT NOT NULL, status TEXT NOT NULL, PRIMARY KEY (evaluation_id, key))",
        "CREATE INDEX criterion_report ON criterion (limit_sha256, site, key, status)",
    };
}

bool Fail(LibraryConnection& connection, std::string& error, std::string reason) {
    error = std::move(reason);
    connection.Rollback();
    return false;
}

}  // namespace

bool MigrateLibrarySchema(LibraryConnection& connection, std::string& error) {
    if (!connection.BeginExclusive()) return Fail(connection, error, connection.ErrorText());
    std::vector<SqlRow> rows;
    if (!connection.Execute(
            "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)") ||
        !connection.Query("SELECT MAX(version) FROM schema_version", {}, rows))
        return Fail(connection, error, connection.ErrorText());
    const int version = rows.empty() ? 0 : int(SqlInt(rows[0][0]));
    if (version > kLibrarySchemaVersion)
        return Fail(connection, error,
                    "the store has schema version " + std::to_string(version) +
                        ", newer than this program's " + std::to_string(kLibrarySchemaVersion));
    std::vector<std::string> statements;
    if (version < 1) statements = Version1(connection.Dialect());
    if (version < 2) {
        for (std::string& statement : Version2())
            statements.push_back(std::move(statement));
    }
    for (const std::string& statement : statements) {
        if (!connection.Execute(statement)) return Fail(connection, error, connection.ErrorText());
    }
    if (version < kLibrarySchemaVersion) {
        const SqlValue now[] = {(long long)kLibrarySchemaVersion};
        if (!connection.Execute("DELETE FROM schema_version") ||
            !connection.Execute("INSERT INTO schema_version (version) VALUES ($1)", now))
            return Fail(connection, error, connection.ErrorText());
    }
    if (!connection.Commit()) return Fail(connection, error, connection.ErrorText());
    return true;
}

}  // namespace varelo

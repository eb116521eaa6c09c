#include "library/MeasurementLibrary.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <set>

#include "library/LibrarySchema.h"
#include "library/MeasurementRecord.h"
#include "library/TrendChannels.h"
#include "measurement/TimeJson.h"
#include "platform/CaseFolding.h"

namespace varelo {

namespace {

SqlValue Time(const CTimeStamp& t) {
    if (auto text = IsoTime(t)) return *text;
    return std::monostate{};
}

SqlValue Real(double value) {
    if (std::isnan(value)) return std::monostate{};
    return value;
}

SqlValue TextOrNull(const std::string& text) {
    SqlValue value;
    if (!text.empty()) value.emplace<std::string>(text);
    return value;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Appends "AND condition $n suffix" (or WHERE) with its parameter.
void AddCondition(std::string& where, std::vector<SqlValue>& params, const std::string& condition,
                  SqlValue value, const char* suffix = "") {
    params.push_back(std::move(value));
    where += (where.empty() ? " WHERE " : " AND ") + condition + "$" +
             std::to_string(params.size()) + suffix;
}

// The conditions of a filter on measurement m and its evaluation e; sites are those the
// filter's site text matches.
std::string Where(const LibraryFilter& filter, const std::vector<std::string>& sites,
                  std::vector<SqlValue>& params) {
    std::string where;
    if (!filter.site.empty()) {
        std::string in;
        for (const std::string& site : sites) {
            params.push_back(site);
            in += (in.empty() ? "$" : ", $") + std::to_string(params.size());
        }
        where = in.empty() ? " WHERE 1 = 0" : " WHERE m.site IN (" + in + ")";
    }
    if (filter.from) AddCondition(where, params, "m.period_end >= ", Time(*filter.from));
    if (filter.to) AddCondition(where, params, "m.period_start <= ", Time(*filter.to));
    if (filter.failingOnly)
        where += (where.empty() ? " WHERE " : " AND ") + std::string("e.passed = 0");
    return where;
}

const std::string kVerdictColumns[] = {
    "evaluation_id", "row_index",     "phase_index", "criterion", "unit",
    "limit_text",    "header",        "phase",       "maximum",   "maximum_reached",
    "share",         "share_reached", "passed"};
const std::string kCriterionColumns[] = {"evaluation_id", "row_index", "site", "name", "passed"};
const std::string kEventColumns[] = {
    "measurement_id", "event_index", "start_time",  "end_time", "phase",
    "kind",           "volts",       "duration_ms", "iti",      "semi_f47"};

// The criteria of an evaluation by name: a row's label, led by its group's header where the
// label stood already (a report counts each criterion once per measurement). Header rows are
// no criteria.
std::vector<SqlRow> CriterionRows(const MeasurementRecord& r, long long evaluationId) {
    std::vector<SqlRow> rows;
    std::set<std::string> names;
    std::string group;
    const std::string site = r.Site();
    for (size_t row = 0; row < r.verdicts.size(); ++row) {
        const VerdictRow& v = r.verdicts[row];
        if (v.header) {
            group = v.label;
            continue;
        }
        std::string name = v.label;
        for (int n = 2; !names.insert(name).second; ++n)
            name = group + " / " + v.label + (n > 2 ? " " + std::to_string(n) : "");
        rows.push_back({evaluationId, (long long)row, site, name, (long long)v.Passed()});
    }
    return rows;
}

}  // namespace

MeasurementLibrary::MeasurementLibrary(std::unique_ptr<LibraryConnection> connection)
    : connection_(std::move(connection)) {}

std::unique_ptr<MeasurementLibrary> MeasurementLibrary::Open(const std::string& address,
                                                             std::string& error,
                                                             StoreOpening opening) {
    std::unique_ptr<LibraryConnection> connection = OpenLibraryConnection(address, error, opening);
    if (!connection || !MigrateLibrarySchema(*connection, error)) return nullptr;
    return std::unique_ptr<MeasurementLibrary>(new MeasurementLibrary(std::move(connection)));
}

bool MeasurementLibrary::Fail() {
    error_ = connection_->ErrorText();
    return false;
}

std::optional<bool> MeasurementLibrary::Contains(const std::string& sha256,
                                                 const std::string& limitSha256) {
    std::vector<SqlRow> rows;
    const SqlValue params[] = {sha256, limitSha256};
    if (!connection_->Query("SELECT 1 FROM measurement m JOIN evaluation e ON e.measurement_id = "
                            "m.id WHERE m.sha256 = $1 AND e.limit_sha256 = $2",
                            params, rows)) {
        Fail();
        return std::nullopt;
    }
    return !rows.empty();
}

MeasurementLibrary::AddResult MeasurementLibrary::Add(const MeasurementRecord& record) {
    bool added = false;
    if (!connection_->BeginWrite() || !Store(record, added) || !connection_->Commit()) {
        Fail();
        connection_->Rollback();
        return AddResult::kFailed;
    }
    return added ? AddResult::kAdded : AddResult::kAlreadyStored;
}

// The measurement row, or the one another writer stored first; then the evaluation unless
// the store has it already.
bool MeasurementLibrary::Store(const MeasurementRecord& r, bool& added) {
    std::vector<SqlValue> m = {r.sha256,       r.fileName,   r.filePath,
                               r.loggerSerial, r.loggerType, r.loggerDesignation};
    std::string columns =
        "sha256, file_name, file_path, logger_serial, logger_type, logger_designation";
    for (size_t n = 0; n < r.texts.size(); ++n) {
        columns += ", caption" + std::to_string(n + 1) + ", text" + std::to_string(n + 1);
        m.push_back(r.captions[n]);
        m.push_back(r.texts[n]);
    }
    columns +=
        ", site, function, nominal_voltage, nominal_frequency, interval_seconds, "
        "measured_start, measured_end, period_start, period_end, intervals, gaps, events, added";
    for (SqlValue v :
         {SqlValue(r.Site()), SqlValue(r.function), Real(r.nominalVoltage),
          SqlValue((long long)r.nominalFrequency), SqlValue((long long)r.intervalSeconds),
          Time(r.measuredStart), Time(r.measuredEnd), Time(r.periodStart), Time(r.periodEnd),
          SqlValue(r.intervals), SqlValue(r.gaps), SqlValue(r.events), SqlValue(UtcNow())})
        m.push_back(std::move(v));
    std::string values;
    for (size_t i = 0; i < m.size(); ++i)
        values += (i ? ", $" : "$") + std::to_string(i + 1);
    std::vector<SqlRow> rows;
    if (!connection_->Query("INSERT INTO measurement (" + columns + ") VALUES (" + values +
                                ") ON CONFLICT (sha256) DO NOTHING RETURNING id",
                            m, rows))
        return false;
    const bool newMeasurement = !rows.empty();
    if (!newMeasurement) {
        const SqlValue sha[] = {r.sha256};
        if (!connection_->Query("SELECT id FROM measurement WHERE sha256 = $1", sha, rows) ||
            rows.empty())
            return false;
    }
    const long long id = SqlInt(rows[0][0]);
    const SqlValue evaluation[] = {id, r.limitSha256, r.limitName,
                                   (long long)AllPassed(r.verdicts)};
    if (!connection_->Query("INSERT INTO evaluation (measurement_id, limit_sha256, limit_name, "
                            "passed) VALUES ($1, $2, $3, $4) ON CONFLICT (measurement_id, "
                            "limit_sha256) DO NOTHING RETURNING id",
                            evaluation, rows))
        return false;
    if (rows.empty()) return true;  // stored by another writer meanwhile
    const long long evaluationId = SqlInt(rows[0][0]);
    std::vector<SqlRow> verdicts;
    for (size_t row = 0; row < r.verdicts.size(); ++row) {
        const VerdictRow& v = r.verdicts[row];
        for (size_t p = 0; p < v.cells.size(); ++p) {
            const VerdictCell& c = v.cells[p];
            verdicts.push_back({evaluationId, (long long)row, (long long)p, v.label, v.unit,
                                v.limit, (long long)v.header, c.phase, c.maximum,
                                (long long)c.maximumReached, c.share, (long long)c.shareReached,
                                (long long)c.Passed()});
        }
    }
    if (!connection_->InsertRows("verdict", kVerdictColumns, verdicts) ||
        !connection_->InsertRows("criterion", kCriterionColumns, CriterionRows(r, evaluationId)))
        return false;
    if (newMeasurement && !StoreDetails(r, id)) return false;
    added = true;
    return true;
}

bool MeasurementLibrary::StoreDetails(const MeasurementRecord& r, long long measurementId) {
    std::vector<SqlRow> events;
    events.reserve(r.eventRows.size());
    for (size_t i = 0; i < r.eventRows.size(); ++i) {
        const StoredEvent& e = r.eventRows[i];
        events.push_back({measurementId, (long long)i, Time(e.start), Time(e.end),
                          (long long)e.phase, (long long)e.kind, Real(e.volts), e.durationMs,
                          TextOrNull(e.iti), TextOrNull(e.semiF47)});
    }
    if (!connection_->InsertRows("event", kEventColumns, events)) return false;
    std::vector<std::string> columns = {"measurement_id", "time"};
    for (int channel : TrendChannels())
        columns.push_back(TrendColumn(channel));
    std::vector<SqlRow> trend;
    trend.reserve(r.trendTimes.size());
    for (size_t i = 0; i < r.trendTimes.size(); ++i) {
        SqlRow& row = trend.emplace_back();
        row.reserve(columns.size());
        row.emplace_back(measurementId);
        row.emplace_back(Time(r.trendTimes[i]));
        for (double value : r.trendValues[i])
            row.push_back(Real(value));
    }
    return connection_->InsertRows("trend", columns, trend);
}

// The stored sites that contain text, case folded by our own rule: the engines' LOWER knows
// ASCII only (SQLite) or the server's locale (PostgreSQL), and the two must agree.
bool MeasurementLibrary::SitesContaining(const std::string& text, std::vector<std::string>& sites) {
    sites.clear();
    if (text.empty()) return true;
    std::vector<SqlRow> rows;
    if (!connection_->Query("SELECT DISTINCT site FROM measurement", {}, rows)) return Fail();
    for (const SqlRow& row : rows)
        if (ContainsFolded(SqlText(row[0]), text)) sites.push_back(SqlText(row[0]));
    return true;
}

bool MeasurementLibrary::List(const LibraryFilter& filter, std::vector<LibraryEntry>& entries) {
    std::vector<std::string> sites;
    if (!SitesContaining(filter.site, sites)) return false;
    std::vector<SqlValue> params;
    const std::string sql =
        "SELECT m.sha256, m.file_name, m.file_path, m.site, m.logger_serial, m.period_start, "
        "m.period_end, m.intervals, m.gaps, m.events, e.limit_name, e.limit_sha256, e.passed "
        "FROM measurement m JOIN evaluation e ON e.measurement_id = m.id" +
        Where(filter, sites, params) + " ORDER BY m.site, m.period_start, m.sha256, e.limit_name";
    std::vector<SqlRow> rows;
    if (!connection_->Query(sql, params, rows)) return Fail();
    entries.clear();
    for (const SqlRow& row : rows)
        entries.push_back({SqlText(row[0]), SqlText(row[1]), SqlText(row[2]), SqlText(row[3]),
                           SqlText(row[4]), SqlText(row[5]), SqlText(row[6]), SqlInt(row[7]),
                           SqlInt(row[8]), SqlInt(row[9]), SqlText(row[10]), SqlText(row[11]),
                           SqlInt(row[12]) != 0});
    return true;
}

// One statement over the criteria's index: per site and criterion the evaluations and those
// that failed; sites ordered by their share of failing criteria.
bool MeasurementLibrary::Report(std::vector<LibraryReportRow>& out) {
    static const char* const kSql =
        "WITH cells AS (SELECT site, name, MIN(row_index) AS place, COUNT(*) AS measurements, "
        "SUM(1 - passed) AS failing FROM criterion GROUP BY site, name) "
        "SELECT site, name, measurements, failing FROM cells ORDER BY "
        "SUM(failing) OVER (PARTITION BY site) * 1.0 / SUM(measurements) OVER (PARTITION BY "
        "site) DESC, site, place, name";
    std::vector<SqlRow> rows;
    if (!connection_->Query(kSql, {}, rows)) return Fail();
    out.clear();
    for (const SqlRow& row : rows)
        out.push_back({SqlText(row[0]), SqlText(row[1]), SqlInt(row[2]), SqlInt(row[3])});
    return true;
}

bool MeasurementLibrary::Trend(const std::string& site, int channelId, const LibraryFilter& period,
                               std::vector<LibraryTrendPoint>& points) {
    if (!IsTrendChannel(channelId)) {
        error_ = "channel " + std::to_string(channelId) + " is not kept in the library";
        return false;
    }
    LibraryFilter filter;
    filter.site = site;
    std::vector<std::string> sites;
    if (!SitesContaining(site, sites)) return false;
    std::vector<SqlValue> params;
    std::string where = Where(filter, sites, params);
    if (period.from) AddCondition(where, params, "t.time >= ", Time(*period.from));
    if (period.to) AddCondition(where, params, "t.time <= ", Time(*period.to));
    const std::string sql = "SELECT m.sha256, t.time, t." + TrendColumn(channelId) +
                            " FROM trend t JOIN measurement m ON m.id = t.measurement_id" + where +
                            " ORDER BY t.time, m.sha256";
    std::vector<SqlRow> rows;
    if (!connection_->Query(sql, params, rows)) return Fail();
    points.clear();
    points.reserve(rows.size());
    for (const SqlRow& row : rows) {
        LibraryTrendPoint& point = points.emplace_back();
        point.sha256 = SqlText(row[0]);
        point.time = SqlText(row[1]);
        if (!SqlIsNull(row[2])) point.value = SqlReal(row[2]);
    }
    return true;
}

bool MeasurementLibrary::Verdicts(const std::string& sha256, const std::string& limitSha256,
                                  std::vector<VerdictRow>& out) {
    const SqlValue params[] = {sha256, limitSha256};
    std::vector<SqlRow> rows;
    if (!connection_->Query(
            "SELECT v.row_index, v.criterion, v.unit, v.limit_text, v.header, v.phase, v.maximum, "
            "v.maximum_reached, v.share, v.share_reached FROM verdict v JOIN evaluation e ON e.id "
            "= v.evaluation_id JOIN measurement m ON m.id = e.measurement_id WHERE m.sha256 = $1 "
            "AND e.limit_sha256 = $2 ORDER BY v.row_index, v.phase_index",
            params, rows))
        return Fail();
    out.clear();
    long long last = -1;
    for (const SqlRow& row : rows) {
        if (SqlInt(row[0]) != last)
            out.push_back(
                {SqlText(row[1]), SqlText(row[2]), SqlText(row[3]), SqlInt(row[4]) != 0, {}});
        last = SqlInt(row[0]);
        out.back().cells.push_back({SqlText(row[5]), SqlText(row[6]), SqlInt(row[7]) != 0,
                                    SqlText(row[8]), SqlInt(row[9]) != 0});
    }
    return true;
}

bool MeasurementLibrary::Remove(const std::string& sha256OrPath, int& removed) {
    static const char* const kDeletes[] = {
        "DELETE FROM verdict WHERE evaluation_id IN (SELECT id FROM evaluation WHERE "
        "measurement_id = $1)",
        "DELETE FROM criterion WHERE evaluation_id IN (SELECT id FROM evaluation WHERE "
        "measurement_id = $1)",
        "DELETE FROM evaluation WHERE measurement_id = $1",
        "DELETE FROM event WHERE measurement_id = $1",
        "DELETE FROM trend WHERE measurement_id = $1",
        "DELETE FROM measurement WHERE id = $1",
    };
    removed = 0;
    std::vector<SqlRow> rows;
    const SqlValue key[] = {sha256OrPath};
    if (!connection_->BeginWrite() ||
        !connection_->Query("SELECT id FROM measurement WHERE sha256 = $1 OR file_path = $1", key,
                            rows)) {
        Fail();
        connection_->Rollback();
        return false;
    }
    for (const SqlRow& row : rows) {
        const SqlValue id[] = {row[0]};
        for (const char* sql : kDeletes) {
            if (!connection_->Execute(sql, id)) {
                Fail();
                connection_->Rollback();
                return false;
            }
        }
    }
    if (!connection_->Commit()) {
        Fail();
        connection_->Rollback();
        return false;
    }
    removed = int(rows.size());
    return true;
}

}  // namespace varelo

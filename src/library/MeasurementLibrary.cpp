#include "library/MeasurementLibrary.h"

#include <cctype>
#include <cmath>
#include <ctime>

#include "library/LibrarySchema.h"
#include "library/MeasurementRecord.h"
#include "library/TrendChannels.h"
#include "library/VerdictStore.h"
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
    if (!filter.limitSha256.empty())
        AddCondition(where, params, "e.limit_sha256 = ", filter.limitSha256);
    if (filter.failingOnly)
        where += (where.empty() ? " WHERE " : " AND ") + std::string("e.verdict = 'fail'");
    return where;
}

const std::string kEventColumns[] = {
    "measurement_id", "event_index", "start_time",  "end_time", "phase",
    "kind",           "volts",       "duration_ms", "iti",      "semi_f47"};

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
                            "m.id WHERE m.sha256 = $1 AND e.limit_sha256 = $2 AND e.verdict IS "
                            "NOT NULL",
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
    if (!StoreEvaluation(r, id, added)) return false;
    if (added && newMeasurement && !StoreDetails(r, id)) return false;
    return true;
}

// The evaluation with its verdict, unless another writer stored it meanwhile. One stored
// before per-week verdicts (no verdict) is judged anew in its place.
bool MeasurementLibrary::StoreEvaluation(const MeasurementRecord& r, long long id, bool& added) {
    const VerdictDocument& v = r.verdict;
    const SqlValue evaluation[] = {id,
                                   r.limitSha256,
                                   r.limitName,
                                   (long long)(v.HasVerdict() && v.overall == VerdictStatus::kPass),
                                   RuleSetOf(v.ruleSet).key,
                                   StoredOverall(v),
                                   (long long)v.weeks.size(),
                                   (long long)v.JudgedWeeks()};
    std::vector<SqlRow> rows;
    if (!connection_->Query("INSERT INTO evaluation (measurement_id, limit_sha256, limit_name, "
                            "passed, rules, verdict, weeks, judged_weeks) VALUES ($1, $2, $3, $4, "
                            "$5, $6, $7, $8) ON CONFLICT (measurement_id, limit_sha256) DO "
                            "NOTHING RETURNING id",
                            evaluation, rows))
        return false;
    if (rows.empty()) {
        const SqlValue key[] = {id, r.limitSha256};
        if (!connection_->Query("SELECT id FROM evaluation WHERE measurement_id = $1 AND "
                                "limit_sha256 = $2 AND verdict IS NULL",
                                key, rows))
            return false;
        if (rows.empty()) return true;  // stored by another writer meanwhile
        const SqlValue update[] = {rows[0][0],    evaluation[3], evaluation[4],
                                   evaluation[5], evaluation[6], evaluation[7]};
        if (!RemoveVerdict(*connection_, SqlInt(rows[0][0])) ||
            !connection_->Execute("UPDATE evaluation SET passed = $2, rules = $3, verdict = $4, "
                                  "weeks = $5, judged_weeks = $6 WHERE id = $1",
                                  update))
            return false;
    }
    if (!StoreVerdict(*connection_, SqlInt(rows[0][0]), r.Site(), r.limitSha256, v)) return false;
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
        "m.period_end, m.intervals, m.gaps, m.events, e.limit_name, e.limit_sha256, e.rules, "
        "e.verdict, e.weeks, e.judged_weeks "
        "FROM measurement m JOIN evaluation e ON e.measurement_id = m.id" +
        Where(filter, sites, params) + " ORDER BY m.site, m.period_start, m.sha256, e.limit_name";
    std::vector<SqlRow> rows;
    if (!connection_->Query(sql, params, rows)) return Fail();
    entries.clear();
    for (const SqlRow& row : rows)
        entries.push_back({SqlText(row[0]), SqlText(row[1]), SqlText(row[2]), SqlText(row[3]),
                           SqlText(row[4]), SqlText(row[5]), SqlText(row[6]), SqlInt(row[7]),
                           SqlInt(row[8]), SqlInt(row[9]), SqlText(row[10]), SqlText(row[11]),
                           SqlText(row[12]), SqlText(row[13]), SqlInt(row[14]), SqlInt(row[15])});
    return true;
}

// One statement over the criteria's index: per site and criterion the measurements judged on it
// against the limit set and those that failed it; sites ordered by their share of failures.
bool MeasurementLibrary::Report(const std::string& limitSha256,
                                std::vector<LibraryReportRow>& out) {
    static const char* const kSql =
        "WITH cells AS (SELECT site, key, MIN(name) AS name, MIN(place) AS place, "
        "SUM(CASE WHEN status IN ('pass', 'fail') THEN 1 ELSE 0 END) AS measurements, "
        "SUM(CASE WHEN status = 'fail' THEN 1 ELSE 0 END) AS failing FROM criterion WHERE "
        "limit_sha256 = $1 GROUP BY site, key) "
        "SELECT site, name, measurements, failing FROM cells WHERE measurements > 0 ORDER BY "
        "SUM(failing) OVER (PARTITION BY site) * 1.0 / SUM(measurements) OVER (PARTITION BY "
        "site) DESC, site, place, name";
    const SqlValue params[] = {limitSha256};
    std::vector<SqlRow> rows;
    if (!connection_->Query(kSql, params, rows)) return Fail();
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

bool MeasurementLibrary::StoredVerdict(const std::string& sha256, const std::string& limitSha256,
                                       VerdictDocument& verdict) {
    const SqlValue params[] = {sha256, limitSha256};
    std::vector<SqlRow> rows;
    if (!connection_->Query("SELECT e.id, e.rules, e.verdict FROM evaluation e JOIN measurement m "
                            "ON m.id = e.measurement_id WHERE m.sha256 = $1 AND e.limit_sha256 = "
                            "$2 AND e.verdict IS NOT NULL",
                            params, rows))
        return Fail();
    if (rows.empty()) {
        error_ = "no verdict of " + sha256 + " against " + limitSha256 + " is stored";
        return false;
    }
    verdict = VerdictDocument();
    verdict.ruleSet = FindRuleSet(SqlText(rows[0][1])).value_or(RuleSetId::kTableMarks);
    const std::string overall = SqlText(rows[0][2]);
    verdict.overall = overall == "pass"   ? VerdictStatus::kPass
                      : overall == "fail" ? VerdictStatus::kFail
                                          : VerdictStatus::kInsufficient;
    if (!ReadVerdict(*connection_, SqlInt(rows[0][0]), verdict)) return Fail();
    return true;
}

bool MeasurementLibrary::Remove(const std::string& sha256OrPath, int& removed) {
    static const char* const kDeletes[] = {
        "DELETE FROM criterion WHERE evaluation_id IN (SELECT id FROM evaluation WHERE "
        "measurement_id = $1)",
        "DELETE FROM criterion_verdict WHERE evaluation_id IN (SELECT id FROM evaluation WHERE "
        "measurement_id = $1)",
        "DELETE FROM window_verdict WHERE evaluation_id IN (SELECT id FROM evaluation WHERE "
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

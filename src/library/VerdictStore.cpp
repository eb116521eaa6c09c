/*
 * Flattens a VerdictDocument into rows of three tables (window_verdict, criterion_verdict and
 * criterion) through a LibraryConnection, reads the first two back into a VerdictDocument, and
 * deletes all three by evaluation id. Weekly windows take indices 0 up in order, and the
 * whole-period window, when there is one, takes the next index. Each cell of each criterion
 * becomes one row keyed by window, criterion and cell index. Reading depends on the ORDER BY of
 * its queries to rebuild that nesting without lookups. Statuses are written as their names and
 * read back through a name lookup, and the per-criterion table is written and deleted here but
 * never read.
 */
#include "library/VerdictStore.h"

#include "evaluation/VerdictOutcomes.h"
#include "library/LibraryConnection.h"
#include "measurement/TimeJson.h"

namespace varelo {

namespace {

// InsertRows pairs these names with values by position, so the order must match the values
// StoreVerdict pushes for each window row.
const std::string kWindowColumns[] = {"evaluation_id", "window_index", "start_time", "end_time",
                                      "whole_period",  "status",       "expected",   "present",
                                      "flagged",       "used"};
// The order must match the twenty values CellRows pushes for each cell row.
const std::string kCellColumns[] = {"evaluation_id",
                                    "window_index",
                                    "criterion_index",
                                    "cell_index",
                                    "key",
                                    "label",
                                    "unit",
                                    "statistic",
                                    "share",
                                    "limit_value",
                                    "lower_limit",
                                    "limit_text",
                                    "clause",
                                    "criterion_status",
                                    "phase_index",
                                    "status",
                                    "value",
                                    "minimum",
                                    "maximum",
                                    "value_count"};
// The order must match the row StoreVerdict builds per outcome; "place" holds the outcome's
// position in CriterionOutcomes.
const std::string kCriterionColumns[] = {"evaluation_id", "place", "site",  "limit_sha256",
                                         "key",           "name",  "status"};

// These are the only statuses StatusNamed can recover. A status left out here could still be
// stored, but it would read back as not measured.
const VerdictStatus kStatuses[] = {VerdictStatus::kPass,         VerdictStatus::kFail,
                                   VerdictStatus::kInformative,  VerdictStatus::kNotMeasured,
                                   VerdictStatus::kInsufficient, VerdictStatus::kIncomplete};

// Compares the name against VerdictStatusName of each listed status. An unknown or empty name
// reads back as kNotMeasured rather than failing the read.
VerdictStatus StatusNamed(const std::string& name) {
    for (VerdictStatus s : kStatuses) {
        if (name == VerdictStatusName(s)) return s;
    }
    return VerdictStatus::kNotMeasured;
}

// An absent value is stored as SQL NULL (std::monostate), and OptionalReal turns NULL back into
// nullopt, so a missing value stays distinct from 0 across the round trip.
SqlValue Optional(const std::optional<double>& value) {
    if (value) return *value;
    return std::monostate{};
}

std::optional<double> OptionalReal(const SqlValue& value) {
    if (SqlIsNull(value)) return std::nullopt;
    return SqlReal(value);
}

// Stores the ISO text of the timestamp, or NULL when IsoTime gives none. WindowOf turns a NULL or
// unparsable time back into a default CTimeStamp.
SqlValue Time(const CTimeStamp& t) {
    if (auto text = IsoTime(t)) return *text;
    return std::monostate{};
}

// Appends one row per cell and repeats the criterion's own fields on every cell row, so a
// criterion without cells writes no row. Example: two criteria with three cells each give six
// rows, with criterion_index 0,0,0,1,1,1 and cell_index 0,1,2,0,1,2.
void CellRows(long long id, long long window, const WindowVerdict& w, std::vector<SqlRow>& rows) {
    for (size_t c = 0; c < w.criteria.size(); ++c) {
        const CriterionVerdict& v = w.criteria[c];
        for (size_t k = 0; k < v.cells.size(); ++k) {
            const CriterionCell& cell = v.cells[k];
            rows.push_back({id,
                            window,
                            (long long)c,
                            (long long)k,
                            v.key,
                            v.label,
                            v.unit,
                            (long long)v.statistic,
                            v.share,
                            Optional(v.limit),
                            v.lowerLimit,
                            v.limitText,
                            v.clause,
                            VerdictStatusName(v.status),
                            (long long)cell.phase,
                            VerdictStatusName(cell.status),
                            Optional(cell.value),
                            Optional(cell.minimum),
                            Optional(cell.maximum),
                            (long long)cell.values});
        }
    }
}

// Takes the columns of the first query in ReadVerdict. That query starts with window_index, so the
// fields come from row[1] on. The index itself is not needed here because the rows arrive sorted
// by it.
WindowVerdict WindowOf(const SqlRow& row) {
    WindowVerdict w;
    w.start = ParseIsoTime(SqlText(row[1])).value_or(CTimeStamp());
    w.end = ParseIsoTime(SqlText(row[2])).value_or(CTimeStamp());
    w.wholePeriod = SqlInt(row[3]) != 0;
    w.status = StatusNamed(SqlText(row[4]));
    w.expected = size_t(SqlInt(row[5]));
    w.present = size_t(SqlInt(row[6]));
    w.flagged = size_t(SqlInt(row[7]));
    w.used = size_t(SqlInt(row[8]));
    return w;
}

}  // namespace

// A document without a verdict is stored as "no-verdict"; otherwise the stored text is the overall
// status's name.
const char* StoredOverall(const VerdictDocument& verdict) {
    return verdict.HasVerdict() ? VerdictStatusName(verdict.overall) : "no-verdict";
}

bool StoreVerdict(LibraryConnection& connection, long long id, const std::string& site,
                  const std::string& limitSha256, const VerdictDocument& verdict) {
    // Gathers the weeks and the whole period into one sequence so that they share a single window
    // index. Example: four weeks and a whole period get indices 0 to 3 and 4.
    std::vector<const WindowVerdict*> windows;
    for (const WindowVerdict& w : verdict.weeks)
        windows.push_back(&w);
    if (verdict.wholePeriod) windows.push_back(&*verdict.wholePeriod);
    std::vector<SqlRow> windowRows, cellRows, criterionRows;
    for (size_t i = 0; i < windows.size(); ++i) {
        const WindowVerdict& w = *windows[i];
        // The whole-period flag goes out as 0 or 1. ReadVerdict uses this flag, not the index, to
        // tell the whole-period window apart.
        windowRows.push_back({id, (long long)i, Time(w.start), Time(w.end),
                              (long long)w.wholePeriod, VerdictStatusName(w.status),
                              (long long)w.expected, (long long)w.present, (long long)w.flagged,
                              (long long)w.used});
        CellRows(id, (long long)i, w, cellRows);
    }
    // Combines each criterion across all windows; the header states that a failing window fails
    // the criterion.
    const std::vector<CriterionOutcome> outcomes = CriterionOutcomes(verdict);
    for (size_t place = 0; place < outcomes.size(); ++place) {
        const CriterionOutcome& o = outcomes[place];
        criterionRows.push_back(
            {id, (long long)place, site, limitSha256, o.key, o.label, VerdictStatusName(o.status)});
    }
    // The inserts run in this order and && stops at the first failure. No transaction is opened
    // here, so a failure after the first insert does not undo the rows already inserted.
    return connection.InsertRows("window_verdict", kWindowColumns, windowRows) &&
           connection.InsertRows("criterion_verdict", kCellColumns, cellRows) &&
           connection.InsertRows("criterion", kCriterionColumns, criterionRows);
}

bool ReadVerdict(LibraryConnection& connection, long long id, VerdictDocument& verdict) {
    // The one value bound as $1 in both queries.
    const SqlValue key[] = {id};
    std::vector<SqlRow> windows, cells;
    // Both queries must succeed before anything is built. Sorting by the index columns lets the
    // loop below nest the cells by position alone.
    if (!connection.Query("SELECT window_index, start_time, end_time, whole_period, status, "
                          "expected, present, flagged, used FROM window_verdict WHERE "
                          "evaluation_id = $1 ORDER BY window_index",
                          key, windows) ||
        !connection.Query("SELECT window_index, criterion_index, key, label, unit, statistic, "
                          "share, limit_value, lower_limit, limit_text, clause, "
                          "criterion_status, phase_index, status, value, minimum, maximum, "
                          "value_count FROM criterion_verdict WHERE evaluation_id = $1 ORDER BY "
                          "window_index, criterion_index, cell_index",
                          key, cells))
        return false;
    // The windows land here in window_index order, so a window's position equals its stored index
    // when the indices run 0 to n-1 without gaps, as StoreVerdict writes them.
    std::vector<WindowVerdict> read;
    for (const SqlRow& row : windows) {
        read.push_back(WindowOf(row));
    }
    for (const SqlRow& row : cells) {
        // A cell whose window index is past the windows read fails the whole read. The verdict is
        // still untouched at that point, because it is only replaced after this loop.
        const size_t window = size_t(SqlInt(row[0]));
        if (window >= read.size()) return false;
        std::vector<CriterionVerdict>& criteria = read[window].criteria;
        // The rows are sorted by criterion index, so a new criterion starts when the row's index
        // is not below the count so far. Example: with one criterion built, a row with index 1
        // starts the second, while further rows with index 1 only add cells. A criterion's fields
        // come from its first cell row only.
        if (criteria.size() <= size_t(SqlInt(row[1]))) {
            CriterionVerdict& c = criteria.emplace_back();
            c.key = SqlText(row[2]);
            c.label = SqlText(row[3]);
            c.unit = SqlText(row[4]);
            c.statistic = Statistic(SqlInt(row[5]));
            c.share = SqlReal(row[6]);
            c.limit = OptionalReal(row[7]);
            c.lowerLimit = SqlReal(row[8]);
            c.limitText = SqlText(row[9]);
            c.clause = SqlText(row[10]);
            c.status = StatusNamed(SqlText(row[11]));
        }
        // Every row adds one cell to the most recent criterion, with the fields in the order
        // phase, status, value, minimum, maximum and count.
        criteria.back().cells.push_back({int(SqlInt(row[12])), StatusNamed(SqlText(row[13])),
                                         OptionalReal(row[14]), OptionalReal(row[15]),
                                         OptionalReal(row[16]), size_t(SqlInt(row[17]))});
    }
    // Only the window fields are replaced. The rest of the verdict keeps whatever the caller set,
    // such as the rule set and options that are not stored per window.
    verdict.weeks.clear();
    verdict.wholePeriod.reset();
    // A window stored with the whole-period flag goes to wholePeriod and every other window goes
    // to weeks. If several flagged rows existed, the last one read would win; StoreVerdict writes
    // at most one.
    for (WindowVerdict& w : read) {
        if (w.wholePeriod)
            verdict.wholePeriod = std::move(w);
        else
            verdict.weeks.push_back(std::move(w));
    }
    return true;
}

// Deletes the per-criterion rows, then the cells, then the windows, and stops at the first failed
// statement. An id with no rows is not an error, since a DELETE that matches nothing still
// succeeds.
bool RemoveVerdict(LibraryConnection& connection, long long id) {
    const SqlValue key[] = {id};
    return connection.Execute("DELETE FROM criterion WHERE evaluation_id = $1", key) &&
           connection.Execute("DELETE FROM criterion_verdict WHERE evaluation_id = $1", key) &&
           connection.Execute("DELETE FROM window_verdict WHERE evaluation_id = $1", key);
}

}  // namespace varelo

/*
 * Turns a verdict document into the texts of a report's verdict tables. Build fills the header
 * lines (rule set name, frequency note, flagged count) and then adds one window per week, plus the
 * whole period if present. Each window carries a heading, a coverage line, a verdict text and rows
 * from Rows. Rows maps criteria to rows through Row and CellText, collapsing passing harmonic
 * orders to one row per kind. Status texts come from the string table through Txt.
 */
#include "evaluation/VerdictTable.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/StringTable.h"
#include "app/TextKeys.h"

namespace varelo {

namespace {

std::string Fixed(double value) {
    char text[64];
    // Always two decimals, e.g. 3.14159 gives "3.14".
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Signed(double value) {
    // Non-negative values get an explicit plus: 0.5 gives "+0.50" and -0.5 gives "-0.50".
    return (value >= 0 ? "+" : "") + Fixed(value);
}

// A cell's statistic with the evidence beside it: the maximum beside an x % value, the lowest
// and highest value beside the share of a single value for the whole system (frequency).
std::string CellText(const CriterionVerdict& c, const CriterionCell& cell) {
    if (!cell.value) return "-";
    switch (c.statistic) {
        case Statistic::kPercentValue:
            return Fixed(*cell.value) + (cell.maximum ? " (" + Fixed(*cell.maximum) + ")" : "");
        case Statistic::kShareWithin: {
            const std::string share = Fixed(*cell.value) + " %";
            // Only a whole-system cell (negative phase) that has both extremes shows the range,
            // e.g. "99.50 % (49.90 - 50.10)"; phase cells show the share alone.
            if (cell.phase >= 0 || !cell.minimum || !cell.maximum) return share;
            return share + " (" + Fixed(*cell.minimum) + " - " + Fixed(*cell.maximum) + ")";
        }
        case Statistic::kHighest:
        case Statistic::kLowest: return Signed(*cell.value);
    }
    // Reached only for a statistic outside the listed cases.
    return "-";
}

std::string RowVerdict(VerdictStatus status) {
    // Incomplete and insufficient criteria show a dash rather than a reason text in their row.
    if (status == VerdictStatus::kIncomplete || status == VerdictStatus::kInsufficient) return "-";
    return VerdictStatusText(status);
}

VerdictTableRow Row(const CriterionVerdict& c) {
    VerdictTableRow row;
    row.criterion = c.label + (c.unit.empty() ? "" : " [" + c.unit + "]");
    row.limit = c.limitText;
    // Phases without a cell keep the dash.
    row.values = {"-", "-", "-"};
    for (const CriterionCell& cell : c.cells) {
        // A negative phase writes to column 0, so a whole-system cell fills the first column;
        // wholeSystem ends as the last cell's flag.
        row.wholeSystem = cell.phase < 0;
        row.values[size_t(std::max(cell.phase, 0))] = CellText(c, cell);
    }
    // Whole-system rows and rows without cells leave columns 1 and 2 blank instead of dashed.
    if (row.wholeSystem || c.cells.empty()) row.values[1] = row.values[2] = "";
    row.verdict = RowVerdict(c.status);
    row.status = c.status;
    return row;
}

bool IsOrder(const CriterionVerdict& c) {
    return std::string_view(c.key).starts_with("harmonic-");
}

// How near a criterion's worst phase came to its limit.
double Ratio(const CriterionVerdict& c) {
    // Starts at -1, so any computable ratio beats it; cells without a value, and criteria without
    // a positive limit, leave it at -1.
    double ratio = -1;
    for (const CriterionCell& cell : c.cells) {
        // Example: a phase value 4.2 against limit 6 gives 0.7, and the highest phase wins.
        if (cell.value && c.limit && *c.limit > 0) ratio = std::max(ratio, *cell.value / *c.limit);
    }
    return ratio;
}

// The rows of a window: every criterion but the passing harmonic orders, which are shown by the
// one of each kind nearest its limit, in the place of the first order.
std::vector<VerdictTableRow> Rows(const WindowVerdict& w) {
    std::vector<VerdictTableRow> rows;
    std::string_view previousKind;
    for (size_t i = 0; i < w.criteria.size(); ++i) {
        const CriterionVerdict& c = w.criteria[i];
        // Non-harmonic criteria and failing orders each keep their own row in place.
        if (!IsOrder(c) || c.status == VerdictStatus::kFail) {
            rows.push_back(Row(c));
            continue;
        }
        const std::string_view kind = std::string_view(c.key).substr(0, 10);  // "harmonic-v"
        // previousKind changes only on passing orders, so failing orders or other criteria between
        // orders of one kind do not start a second row; a kind that returns after another kind
        // does.
        if (kind == previousKind) continue;
        previousKind = kind;
        const CriterionVerdict* nearest = &c;
        // Scans from this order to the end of all criteria; the strict comparison keeps the
        // earlier order on ties, so if no ratio is computable the first order stands.
        for (size_t k = i; k < w.criteria.size(); ++k) {
            const CriterionVerdict& o = w.criteria[k];
            if (IsOrder(o) && o.status != VerdictStatus::kFail &&
                std::string_view(o.key).starts_with(kind) && Ratio(o) > Ratio(*nearest))
                nearest = &o;
        }
        // The chosen order's row takes the place of the kind's first passing order.
        rows.push_back(Row(*nearest));
    }
    return rows;
}

std::string WindowVerdictText(const WindowVerdict& w) {
    // An insufficient window names how many intervals were used against how many were expected,
    // instead of the plain status.
    if (w.status == VerdictStatus::kInsufficient)
        return FormatPositional(Txt(txt::verdict_insufficient),
                                {std::to_string(w.used), std::to_string(w.expected)});
    return VerdictStatusText(w.status);
}

}  // namespace

std::string VerdictStatusText(VerdictStatus status) {
    switch (status) {
        case VerdictStatus::kPass: return Txt(txt::report_pass);
        case VerdictStatus::kFail: return Txt(txt::report_fail);
        case VerdictStatus::kInformative: return Txt(txt::verdict_informative);
        case VerdictStatus::kNotMeasured: return Txt(txt::verdict_notMeasured);
        case VerdictStatus::kInsufficient: return Txt(txt::verdict_noVerdict);
        case VerdictStatus::kIncomplete: return Txt(txt::verdict_incomplete);
    }
    return "";
}

std::string OverallVerdictText(const VerdictDocument& verdict) {
    // Without a verdict the text is "no verdict", whatever overall holds.
    return verdict.HasVerdict() ? VerdictStatusText(verdict.overall) : Txt(txt::verdict_noVerdict);
}

VerdictTable VerdictTable::Build(const VerdictDocument& verdict) {
    VerdictTable t;
    t.rules = RuleSetOf(verdict.ruleSet).name;
    // Filled only when limits for another frequency were accepted; otherwise frequencyNote stays
    // empty.
    if (verdict.frequencyMismatchAccepted)
        t.frequencyNote = FormatPositional(
            Txt(txt::verdict_frequencyAccepted),
            {std::to_string(verdict.limitFrequency), std::to_string(verdict.measurementFrequency)});
    // Sums the flagged counts of the weeks only.
    size_t flagged = 0;
    for (const WindowVerdict& w : verdict.weeks)
        flagged += w.flagged;
    t.flaggedLine = FormatPositional(
        Txt(verdict.flaggedIncluded ? txt::verdict_flaggedIncluded : txt::verdict_flaggedLeftOut),
        {std::to_string(flagged)});
    for (size_t i = 0; i < verdict.weeks.size(); ++i) {
        const WindowVerdict& w = verdict.weeks[i];
        // E.g. "1000 / 1008; " followed by the flagged text with this week's count.
        const std::string coverage =
            std::to_string(w.present) + " / " + std::to_string(w.expected) + "; " +
            FormatPositional(Txt(verdict.flaggedIncluded ? txt::verdict_flaggedIncluded
                                                         : txt::verdict_flaggedLeftOut),
                             {std::to_string(w.flagged)});
        t.windows.push_back(
            {FormatPositional(Txt(txt::verdict_week),
                              {std::to_string(i + 1), w.start.DisplayText(), w.end.DisplayText()}),
             coverage, WindowVerdictText(w), w.status, Rows(w)});
    }
    if (verdict.wholePeriod) {
        const WindowVerdict& w = *verdict.wholePeriod;
        // The whole period has no coverage line, and its verdict uses the plain status text even
        // when insufficient.
        t.windows.push_back({FormatPositional(Txt(txt::verdict_wholePeriod),
                                              {w.start.DisplayText(), w.end.DisplayText()}),
                             "", VerdictStatusText(w.status), w.status, Rows(w)});
    }
    t.overall = OverallVerdictText(verdict);
    // Matches OverallVerdictText: a document without a verdict reports kInsufficient.
    t.overallStatus = verdict.HasVerdict() ? verdict.overall : VerdictStatus::kInsufficient;
    return t;
}

}  // namespace varelo

/*
 * Turns a VerdictDocument and the summary table's VerdictRows into the JSON objects of the
 * evaluate output. VerdictDocumentJson nests windows, each week and the optional whole period.
 * Each window holds criteria, and each criterion holds per-phase cells. Phase indices become names
 * through the phaseNames array the caller passes, and absent optional numbers become JSON null.
 */
#include "cli/VerdictJson.h"

#include "measurement/TimeJson.h"

namespace varelo {

namespace {

const char* StatisticName(Statistic statistic) {
    switch (statistic) {
        case Statistic::kPercentValue: return "percent value";
        case Statistic::kShareWithin: return "share within";
        case Statistic::kHighest: return "highest";
        case Statistic::kLowest: return "lowest";
    }
    // Reached only for a value outside the four named ones, which then gets an empty string.
    return "";
}

Json Optional(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json CriterionJson(const CriterionVerdict& c, const std::array<std::string, 3>& phaseNames) {
    Json j = {{"key", c.key},       {"label", c.label},
              {"unit", c.unit},     {"statistic", StatisticName(c.statistic)},
              {"share", c.share},   {"limit", Optional(c.limit)},
              {"clause", c.clause}, {"status", VerdictStatusName(c.status)}};
    // lowerLimit is added only for a share-within criterion that has a limit.
    if (c.statistic == Statistic::kShareWithin && c.limit) j["lowerLimit"] = c.lowerLimit;
    Json& cells = j["phases"] = Json::array();
    for (const CriterionCell& cell : c.cells) {
        cells.push_back(
            {{"phase", cell.phase < 0 ? Json(nullptr) : Json(phaseNames[size_t(cell.phase)])},
             {"status", VerdictStatusName(cell.status)},
             {"value", Optional(cell.value)},
             {"minimum", Optional(cell.minimum)},
             {"maximum", Optional(cell.maximum)},
             {"values", cell.values}});
    }
    return j;
}

Json WindowJson(const WindowVerdict& w, const std::array<std::string, 3>& phaseNames) {
    Json j = {{"start", TimeJson(w.start)},
              {"end", TimeJson(w.end)},
              {"status", VerdictStatusName(w.status)},
              {"expected", w.expected},
              {"present", w.present},
              {"flagged", w.flagged},
              {"used", w.used}};
    Json& criteria = j["criteria"] = Json::array();
    for (const CriterionVerdict& c : w.criteria)
        criteria.push_back(CriterionJson(c, phaseNames));
    return j;
}

}  // namespace

Json VerdictRowsJson(const std::vector<VerdictRow>& rows) {
    Json out = Json::array();
    for (const VerdictRow& row : rows) {
        Json r = {
            {"label", row.label}, {"unit", row.unit}, {"limit", row.limit}, {"header", row.header}};
        Json& maximum = r["maximum"] = Json::array();
        Json& share = r["share"] = Json::array();
        // maximum and share are parallel arrays, with one entry per cell of the row in the same
        // order.
        for (const VerdictCell& cell : row.cells) {
            maximum.push_back({{"value", cell.maximum}, {"limitReached", cell.maximumReached}});
            share.push_back({{"value", cell.share}, {"limitReached", cell.shareReached}});
        }
        out.push_back(std::move(r));
    }
    return out;
}

const char* OverallVerdictName(const VerdictDocument& verdict) {
    // A document without any verdict is named no-verdict, whatever its overall status holds.
    if (!verdict.HasVerdict()) return "no-verdict";
    return VerdictStatusName(verdict.overall);
}

Json VerdictDocumentJson(const VerdictDocument& verdict,
                         const std::array<std::string, 3>& phaseNames) {
    const RuleSet& rules = RuleSetOf(verdict.ruleSet);
    Json j = {{"rules", {{"key", rules.key}, {"name", rules.name}}},
              {"overall", OverallVerdictName(verdict)},
              {"flagged", verdict.flaggedIncluded ? "included" : "excluded"},
              {"minimumCoverage", verdict.minimumCoverage},
              {"intervalSeconds", verdict.intervalSeconds},
              {"frequencyMismatch", verdict.frequencyMismatch},
              {"frequencyMismatchAccepted", verdict.frequencyMismatchAccepted}};
    Json& weeks = j["weeks"] = Json::array();
    for (const WindowVerdict& w : verdict.weeks)
        weeks.push_back(WindowJson(w, phaseNames));
    // null when there is no whole-period verdict.
    j["wholePeriod"] =
        verdict.wholePeriod ? WindowJson(*verdict.wholePeriod, phaseNames) : Json(nullptr);
    Json& events = j["events"] = Json::object();
    // Event counts are keyed by the kind's name; indices 0 to 2 match kEventKindNames.
    for (int kind = 0; kind < 3; ++kind)
        events[kEventKindNames[kind]] = verdict.events.byKind[size_t(kind)];
    return j;
}

}  // namespace varelo

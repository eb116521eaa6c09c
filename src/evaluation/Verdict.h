#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/RuleSet.h"
#include "measurement/TimeStamp.h"

namespace varelo {

// How one criterion, one week or the whole evaluation came out. Only kPass and kFail are
// verdicts; the others say why there is none.
enum class VerdictStatus {
    kPass,
    kFail,
    kInformative,   // shown with its values; the rule set sets it no limit
    kNotMeasured,   // the measurement has no such phase or quantity
    kInsufficient,  // too few usable intervals in the window
    kIncomplete,    // a trailing part of a week
};

// The name scripts read: "pass", "fail", "informative", "not-measured", "insufficient",
// "incomplete".
const char* VerdictStatusName(VerdictStatus status);

// One phase of a criterion (phase -1: one value for the whole system). Values are in the
// criterion's unit; absent where there were none.
struct CriterionCell {
    int phase = -1;
    VerdictStatus status = VerdictStatus::kNotMeasured;
    std::optional<double> value;    // the statistic: the x % value, or the share within limits
    std::optional<double> minimum;  // evidence beside it
    std::optional<double> maximum;
    size_t values = 0;  // how many values the statistic was taken over
};

// One criterion of a window: what is compared with what, and per phase how it came out.
struct CriterionVerdict {
    std::string key;    // stable machine name: "voltage-95", "harmonic-v-5", "plt", ...
    std::string label;  // as the user reads it
    std::string unit;
    Statistic statistic = Statistic::kPercentValue;
    double share = 95;            // % of the time the statistic is taken at
    std::optional<double> limit;  // none: informative
    double lowerLimit = 0;        // the band's lower edge where the statistic is a band share
    std::string limitText;
    std::string clause;  // where the rule set states it
    VerdictStatus status = VerdictStatus::kNotMeasured;
    std::vector<CriterionCell> cells;
};

// One window of the evaluation period: a week from the period's start, or the whole period
// for the criteria judged over it (power frequency).
struct WindowVerdict {
    CTimeStamp start;
    CTimeStamp end;
    bool wholePeriod = false;
    size_t expected = 0;  // intervals a complete window has
    size_t present = 0;
    size_t flagged = 0;  // present intervals flagged by an interruption, dip or swell
    size_t used = 0;     // intervals the statistics were taken over
    VerdictStatus status = VerdictStatus::kInsufficient;
    std::vector<CriterionVerdict> criteria;
};

// The counts of events in the period by kind (0 short, 1 long interruptions, 2 dips and
// swells): informative, never a verdict.
struct EventCounts {
    std::array<int, 3> byKind{};
};

// Everything the verdict engine found: the rule set, the options it ran under, every window
// and the overall verdict (kPass, kFail, or kInsufficient for "no verdict").
struct VerdictDocument {
    RuleSetId ruleSet = RuleSetId::kTableMarks;
    bool flaggedIncluded = false;
    // The limits are for another nominal frequency than the measurement's; without the
    // option to accept them nothing is judged.
    bool frequencyMismatch = false;
    bool frequencyMismatchAccepted = false;
    int limitFrequency = 0;        // Hz of the limit set
    int measurementFrequency = 0;  // Hz of the measurement
    double minimumCoverage = 90;
    int intervalSeconds = 0;
    std::vector<WindowVerdict> weeks;
    std::optional<WindowVerdict> wholePeriod;
    EventCounts events;
    VerdictStatus overall = VerdictStatus::kInsufficient;

    // The weeks that received a verdict.
    size_t JudgedWeeks() const;
    // Whether the overall verdict is one.
    bool HasVerdict() const {
        return overall == VerdictStatus::kPass || overall == VerdictStatus::kFail;
    }
};

}  // namespace varelo

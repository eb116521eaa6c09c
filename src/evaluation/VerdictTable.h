#pragma once

#include <array>
#include <string>
#include <vector>

#include "evaluation/Verdict.h"

namespace varelo {

// One criterion as a report lists it: its texts and its status. A value per phase (the
// statistic, with the maximum beside an x % value), or one for the whole system in the first.
struct VerdictTableRow {
    std::string criterion;  // label and unit
    std::string limit;
    std::array<std::string, 3> values;
    bool wholeSystem = false;
    std::string verdict;
    VerdictStatus status = VerdictStatus::kNotMeasured;
};

// One window: its heading, its coverage line, its verdict and its rows. Passing harmonic
// orders stand as one row, the one nearest its limit; failing ones each have their own.
struct VerdictTableWindow {
    std::string heading;
    std::string coverage;
    std::string verdict;
    VerdictStatus status = VerdictStatus::kInsufficient;
    std::vector<VerdictTableRow> rows;
};

// A verdict document as the texts of a report's verdict tables.
struct VerdictTable {
    std::string rules;          // "EN 50160 LV"
    std::string flaggedLine;    // how flagged intervals were treated, with their number
    std::string frequencyNote;  // limits of another frequency taken; empty otherwise
    std::vector<VerdictTableWindow> windows;
    std::string overall;
    VerdictStatus overallStatus = VerdictStatus::kInsufficient;

    static VerdictTable Build(const VerdictDocument& verdict);
};

// The text of a status in a verdict column: PASS, FAIL, "no limit", "not measured", or the
// reason for no verdict.
std::string VerdictStatusText(VerdictStatus status);
// The overall verdict: PASS, FAIL or NO VERDICT.
std::string OverallVerdictText(const VerdictDocument& verdict);

}  // namespace varelo

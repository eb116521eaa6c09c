#pragma once

#include <string>
#include <vector>

namespace varelo {

struct TableSummary;

// One phase of a table summary row as a verdict: the maximum and the x % value as shown, and
// whether either reached its limit.
struct VerdictCell {
    std::string phase;
    std::string maximum;
    bool maximumReached = false;
    std::string share;
    bool shareReached = false;

    bool Passed() const { return !maximumReached && !shareReached; }
};

// A table summary row with one cell per present phase; a merged part repeats its one value in
// every cell, as the evaluation's JSON lists it.
struct VerdictRow {
    std::string label;
    std::string unit;
    std::string limit;
    bool header = false;
    std::vector<VerdictCell> cells;

    bool Passed() const;
};

// The verdicts of a table summary in its row order: what "evaluate --json" prints and the
// measurement library stores.
std::vector<VerdictRow> SummaryVerdicts(const TableSummary& summary);

// Whether every row passed.
bool AllPassed(const std::vector<VerdictRow>& rows);

}  // namespace varelo

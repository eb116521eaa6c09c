#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/TableSummary.h"

namespace varelo {

// One cell of the table summary in two measurements: both texts, whether each reached its
// limit, and the difference second - first where both are numbers, rounded to the finer of
// the two texts' decimals.
struct ComparedCell {
    std::string first;
    std::string second;
    bool firstReached = false;
    bool secondReached = false;
    std::optional<double> difference;
    int decimals = 0;

    // Whether the table summary marks the cell in one measurement only.
    bool MarkChanged() const { return firstReached != secondReached; }
    bool Differs() const { return first != second || MarkChanged(); }
};

// A row of the table summary in both measurements; a row one of them lacks (a measurement
// without harmonics, say) has empty texts on that side.
struct ComparedRow {
    std::string label;
    std::string unit;
    std::string firstLimit;
    std::string secondLimit;
    bool header = false;
    bool mergedMaximum = false;  // one value for all phases, as in the table summary
    bool mergedShare = false;
    std::array<std::optional<ComparedCell>, 3> maximum;  // per phase L1-L3, where present
    std::array<std::optional<ComparedCell>, 3> share;
};

// The table summaries of two measurements side by side, row by row: rows are matched by their
// label under the same group heading, in the first measurement's order, and the second's
// extra rows follow.
struct SummaryComparison {
    std::vector<ComparedRow> rows;
    std::array<bool, 3> phases{};
    std::array<std::string, 3> phaseNames;
    std::string shareHeading;

    static SummaryComparison Build(const TableSummary& first, const TableSummary& second);
    bool Differs() const;
};

}  // namespace varelo

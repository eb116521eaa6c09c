/*
 * Flattens a table summary into verdict rows. Each summary row becomes one verdict row, with a
 * cell per present phase that carries the maximum and share texts and whether either of them was
 * marked.
 */
#include "evaluation/SummaryVerdicts.h"

#include <algorithm>

#include "evaluation/TableSummary.h"

namespace varelo {

bool VerdictRow::Passed() const {
    // A row with no cells passes, since all_of holds on an empty range. AllPassed likewise holds
    // for no rows.
    return std::all_of(cells.begin(), cells.end(), [](const VerdictCell& c) { return c.Passed(); });
}

std::vector<VerdictRow> SummaryVerdicts(const TableSummary& summary) {
    std::vector<VerdictRow> rows;
    rows.reserve(summary.rows.size());
    for (const SummaryRow& row : summary.rows) {
        VerdictRow out{row.label, row.unit, row.limit, row.header, {}};
        for (int p = 0; p < 3; ++p) {
            if (!summary.phases[size_t(p)]) continue;
            const size_t maximum = row.CellIndex(0, p);
            const size_t share = row.CellIndex(1, p);
            // Any mark other than kNone counts as reaching the limit.
            out.cells.push_back({summary.phaseNames[size_t(p)], row.cells[maximum],
                                 row.marks[maximum] != SummaryRow::kNone, row.cells[share],
                                 row.marks[share] != SummaryRow::kNone});
        }
        rows.push_back(std::move(out));
    }
    return rows;
}

bool AllPassed(const std::vector<VerdictRow>& rows) {
    return std::all_of(rows.begin(), rows.end(), [](const VerdictRow& r) { return r.Passed(); });
}

}  // namespace varelo

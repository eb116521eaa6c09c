/*
 * Compares the table summaries of two measurements row by row. Keys gives each row a key made of
 * its group heading and its label. Pairs matches the keys of both summaries into index pairs.
 * CompareRow and CompareCell then turn each pair into a ComparedRow whose cells hold both texts,
 * both marks and, where both texts parse as numbers, their rounded difference. Build compares
 * every phase present in either summary.
 */
#include "evaluation/SummaryComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace varelo {

namespace {

// A cell's number and its decimals; none for "-", an empty cell or any other text.
std::optional<std::pair<double, int>> Number(const std::string& text) {
    // strtod must consume the whole text and give a finite number, so texts such as "-" or "12 V"
    // give nothing.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    const size_t point = text.find('.');
    // Decimals are counted from the text itself: "1.250" gives 3 and "12" gives 0.
    const int decimals = point == std::string::npos ? 0 : int(text.size() - point - 1);
    return std::pair{value, decimals};
}

ComparedCell CompareCell(const SummaryRow* a, const SummaryRow* b, size_t index) {
    ComparedCell cell;
    // A side without the row keeps an empty text and no mark.
    if (a) {
        cell.first = a->cells[index];
        cell.firstReached = a->marks[index] != SummaryRow::kNone;
    }
    if (b) {
        cell.second = b->cells[index];
        cell.secondReached = b->marks[index] != SummaryRow::kNone;
    }
    const auto x = Number(cell.first), y = Number(cell.second);
    if (x && y) {
        // The difference is rounded to the finer side: "1.2" and "1.25" give 2 decimals and a
        // difference of 0.05.
        cell.decimals = std::max(x->second, y->second);
        const double scale = std::pow(10.0, cell.decimals);
        // Adding 0.0 turns a rounded -0.0 into 0.0.
        cell.difference = std::round((y->first - x->first) * scale) / scale + 0.0;
    }
    return cell;
}

ComparedRow CompareRow(const SummaryRow* a, const SummaryRow* b,
                       const std::array<bool, 3>& phases) {
    // Labels and flags come from whichever side has the row, the first side preferred. Every pair
    // from Pairs has at least one index, so one pointer is always non-null.
    const SummaryRow& any = a ? *a : *b;
    ComparedRow row{any.label,         any.unit,   a ? a->limit : "",
                    b ? b->limit : "", any.header, any.mergedMaximum,
                    any.mergedShare,   {},         {}};
    for (int p = 0; p < 3; ++p) {
        // Phases absent from both summaries leave their cells unset.
        if (!phases[size_t(p)]) continue;
        // Both sides are indexed with the CellIndex of the row chosen above.
        row.maximum[size_t(p)] = CompareCell(a, b, any.CellIndex(0, p));
        row.share[size_t(p)] = CompareCell(a, b, any.CellIndex(1, p));
    }
    return row;
}

// A row's key: its group's heading and its own label.
std::vector<std::string> Keys(const TableSummary& t) {
    std::vector<std::string> keys;
    std::string group;
    for (const SummaryRow& row : t.rows) {
        if (row.header) group = row.label;
        // A header row's key is its label alone. A row that comes before any header gets an empty
        // group.
        keys.push_back(row.header ? row.label : group + "\n" + row.label);
    }
    return keys;
}

using RowPair = std::pair<std::optional<size_t>, std::optional<size_t>>;

// The rows of both summaries matched by key, in the first's order; a row only the second has
// follows the second's row before it, so it stays in its group.
std::vector<RowPair> Pairs(const std::vector<std::string>& first,
                           const std::vector<std::string>& second) {
    std::map<std::string, size_t> inSecond;
    // emplace keeps the first index of a duplicate key, so later duplicates in the second summary
    // are placed only as extra rows.
    for (size_t n = 0; n < second.size(); ++n)
        inSecond.emplace(second[n], n);
    std::vector<RowPair> pairs;
    std::vector<bool> matched(second.size());
    for (size_t n = 0; n < first.size(); ++n) {
        const auto found = inSecond.find(first[n]);
        // A key that is already matched, such as a duplicate in the first summary, gets no
        // partner.
        if (found == inSecond.end() || matched[found->second]) {
            pairs.push_back({n, std::nullopt});
            continue;
        }
        matched[found->second] = true;
        pairs.push_back({n, found->second});
    }
    for (size_t n = 0; n < second.size(); ++n) {
        if (matched[n]) continue;
        // Extra rows are taken in the second summary's order, and each one follows its
        // predecessor's pair. An extra row after another extra row therefore lands right after it,
        // and an extra row at index 0 goes first.
        auto after = std::find_if(pairs.begin(), pairs.end(),
                                  [&](const RowPair& p) { return n > 0 && p.second == n - 1; });
        pairs.insert(after == pairs.end() ? pairs.begin() : after + 1, {std::nullopt, n});
    }
    return pairs;
}

}  // namespace

SummaryComparison SummaryComparison::Build(const TableSummary& first, const TableSummary& second) {
    SummaryComparison out;
    for (size_t p = 0; p < 3; ++p) {
        // A phase in either summary is compared, and its name comes from the first summary
        // whenever the first has that phase.
        out.phases[p] = first.phases[p] || second.phases[p];
        out.phaseNames[p] = first.phases[p] ? first.phaseNames[p] : second.phaseNames[p];
    }
    out.shareHeading = first.shareHeading;
    for (const auto& [a, b] : Pairs(Keys(first), Keys(second))) {
        out.rows.push_back(
            CompareRow(a ? &first.rows[*a] : nullptr, b ? &second.rows[*b] : nullptr, out.phases));
    }
    return out;
}

bool SummaryComparison::Differs() const {
    for (const ComparedRow& row : rows) {
        // Limits are compared as text. A single cell with a different text or a changed mark is
        // enough to make the whole comparison differ.
        if (row.firstLimit != row.secondLimit) return true;
        for (const auto* part : {&row.maximum, &row.share}) {
            for (const auto& cell : *part) {
                if (cell && cell->Differs()) return true;
            }
        }
    }
    return false;
}

}  // namespace varelo

/*
 * Folds a verdict document's per-window criterion verdicts into one outcome per criterion, and
 * compares two documents criterion by criterion. CriterionOutcomes walks the weekly windows and
 * then the whole-period window. The first sighting of a key fixes its position, label and starting
 * status, and later windows can only override that status through Take. VerdictChanges runs
 * CriterionOutcomes on both documents and reports each key whose outcome differs, treating a key
 * that one side lacks as not measured.
 */
#include "evaluation/VerdictOutcomes.h"

#include <algorithm>
#include <map>

namespace varelo {

namespace {

// Only pass and fail count as verdicts; every other status leaves an existing outcome unchanged.
bool IsVerdict(VerdictStatus s) {
    return s == VerdictStatus::kPass || s == VerdictStatus::kFail;
}

// A failing window fails a criterion for good; a passing one passes it unless one failed; a
// window without a verdict changes nothing.
void Take(CriterionOutcome& outcome, VerdictStatus status) {
    if (outcome.status != VerdictStatus::kFail && IsVerdict(status)) outcome.status = status;
}

}  // namespace

std::vector<CriterionOutcome> CriterionOutcomes(const VerdictDocument& verdict) {
    std::vector<CriterionOutcome> out;
    std::map<std::string, size_t> index;
    // Weeks come before the whole period, so a criterion's order and label come from the earliest
    // window that has it.
    std::vector<const WindowVerdict*> windows;
    for (const WindowVerdict& w : verdict.weeks)
        windows.push_back(&w);
    if (verdict.wholePeriod) windows.push_back(&*verdict.wholePeriod);
    for (const WindowVerdict* w : windows) {
        for (const CriterionVerdict& c : w->criteria) {
            // The new index is out.size(), the slot the outcome is about to take; when the key is
            // already present, at->second is its existing slot.
            const auto [at, inserted] = index.try_emplace(c.key, out.size());
            if (inserted) {
                out.push_back({c.key, c.label, c.status});
                continue;
            }
            // Example: weeks giving kInsufficient, kPass, kFail start the outcome at
            // kInsufficient, then kPass replaces it, then kFail replaces that and sticks.
            Take(out[at->second], c.status);
        }
    }
    return out;
}

std::vector<VerdictChange> VerdictChanges(const VerdictDocument& first,
                                          const VerdictDocument& second) {
    const std::vector<CriterionOutcome> a = CriterionOutcomes(first);
    const std::vector<CriterionOutcome> b = CriterionOutcomes(second);
    // Linear search by key, run once per outcome of the other list.
    const auto find = [](const std::vector<CriterionOutcome>& list, const std::string& key) {
        return std::find_if(list.begin(), list.end(),
                            [&key](const CriterionOutcome& o) { return o.key == key; });
    };
    std::vector<VerdictChange> changes;
    for (const CriterionOutcome& o : a) {
        const auto other = find(b, o.key);
        // A key missing from the second document compares as kNotMeasured, so a criterion that is
        // not measured in the first and absent from the second is no change.
        const VerdictStatus second = other == b.end() ? VerdictStatus::kNotMeasured : other->status;
        if (o.status != second) changes.push_back({o.key, o.label, o.status, second});
    }
    // Only keys the first document lacks are added here, after all keys of the first; by the same
    // rule, a new key that is not measured is no change.
    for (const CriterionOutcome& o : b) {
        if (find(a, o.key) == a.end() && o.status != VerdictStatus::kNotMeasured)
            changes.push_back({o.key, o.label, VerdictStatus::kNotMeasured, o.status});
    }
    return changes;
}

}  // namespace varelo

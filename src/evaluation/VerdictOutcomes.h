#pragma once

#include <string>
#include <vector>

#include "evaluation/Verdict.h"

namespace varelo {

// A criterion's verdict over every window of a verdict: a failing window fails it, else a
// passing one passes it, else the first window's reason for none.
struct CriterionOutcome {
    std::string key;
    std::string label;
    VerdictStatus status = VerdictStatus::kNotMeasured;
};

// The criteria of a verdict in the order they first appear.
std::vector<CriterionOutcome> CriterionOutcomes(const VerdictDocument& verdict);

// A criterion whose outcome differs between two verdicts; a criterion one of them lacks is
// "not measured" there.
struct VerdictChange {
    std::string key;
    std::string label;
    VerdictStatus first = VerdictStatus::kNotMeasured;
    VerdictStatus second = VerdictStatus::kNotMeasured;
};

std::vector<VerdictChange> VerdictChanges(const VerdictDocument& first,
                                          const VerdictDocument& second);

}  // namespace varelo

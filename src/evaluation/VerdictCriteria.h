#pragma once

#include <array>
#include <vector>

#include "evaluation/Verdict.h"
#include "evaluation/VerdictEngine.h"

namespace varelo {

class CFrequencyStatistics;
class CStatisticSegment;

// What the criteria of one week read: its intervals (indices into the list), which intervals
// the statistics may use, the Plt of every interval (NaN where it has none or may not be used)
// and the week's statistic segments.
struct WeekSamples {
    const VerdictInput& input;
    const RuleSet& rules;
    const std::vector<size_t>& intervals;
    const std::vector<bool>& usable;
    const std::array<std::vector<double>, 3>& plt;
    const std::vector<const CStatisticSegment*>& segments;
};

// The criteria of a week in the order of their groups; those the measurement cannot have
// (a function without harmonics) are left out, those it does not record are "not measured".
std::vector<CriterionVerdict> WeekCriteria(const WeekSamples& week);

// The power frequency criteria over the whole period.
std::vector<CriterionVerdict> FrequencyCriteria(const VerdictInput& input, const RuleSet& rules,
                                                const CFrequencyStatistics& frequency);

// A criterion's status from its cells: a failing phase fails it, a passing one passes it.
VerdictStatus CombinedStatus(const std::vector<CriterionCell>& cells);

}  // namespace varelo

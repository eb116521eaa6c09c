#pragma once

#include <cstddef>
#include <vector>

#include "measurement/EvaluationPeriod.h"
#include "measurement/TimeStamp.h"

namespace varelo {

class CIntervalList;

// A run of intervals missing from a measurement: from the end of the last interval present
// before it (or the period's start) to the start of the next one present (or the period's end).
struct CoverageGap {
    CTimeStamp start;
    CTimeStamp end;
    size_t intervals = 0;  // how many intervals are missing

    long long Seconds() const { return end.SecondsSince(start); }
};

// How completely the intervals cover an evaluation period. The expected intervals are the
// interval grid through the first interval present, as far as it ends within the period; a
// verdict needs a whole week of them, every one present.
struct DataCoverage {
    static constexpr long long kWeekSeconds = 7LL * 24 * 3600;

    size_t expected = 0;
    size_t present = 0;
    size_t flagged = 0;  // present intervals whose status marks an error condition
    std::vector<CoverageGap> gaps;
    int intervalSeconds = 0;

    bool CoversWeek() const { return (long long)expected * intervalSeconds >= kWeekSeconds; }
    bool Complete() const { return CoversWeek() && present >= expected; }
};

// The intervals are those within the period, in time order; intervalSeconds the job's interval
// length (1 to 3600).
DataCoverage MeasureCoverage(const CIntervalList& intervals, const EvaluationPeriod& period,
                             int intervalSeconds);

}  // namespace varelo

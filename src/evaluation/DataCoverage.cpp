/*
 * Measures how completely a time-ordered list of interval records covers an evaluation period. The
 * expected intervals lie on a grid of fixed steps anchored at the first record's end time.
 * MeasureCoverage counts the grid ends inside the period and counts the present and error-flagged
 * records. It walks the records with AddGap to collect each run of missing grid ends, including a
 * run before the first record and one after the last. FloorDiv keeps the grid index right when the
 * period starts before the anchor.
 */
#include "evaluation/DataCoverage.h"

#include <algorithm>

#include "measurement/IntervalList.h"
#include "measurement/IntervalRecord.h"

namespace varelo {

namespace {

// A record with any one of these status bits counts as flagged.
constexpr uint16_t kErrorStatus = kStatusUnbalanceError | kStatusVoltageOverflow |
                                  kStatusSyncError | kStatusLineInterruption |
                                  kStatusCurrentOverflow;

// Floor division for negative numerators too.
long long FloorDiv(long long a, long long b) {
    // Plain division truncates toward zero, so it is adjusted for negatives: FloorDiv(-7, 5) gives
    // -((7 + 4) / 5) = -2, not -1. b must be positive, which the clamped step ensures.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A gap between two interval ends `before` and `after` of the grid, `after` excluded.
void AddGap(DataCoverage& c, CTimeStamp before, const CTimeStamp& nextEnd, long long step) {
    // Example: before 10:00, nextEnd 10:40, step 600 s gives 2400 / 600 - 1 = 3 missing ends
    // (10:10, 10:20, 10:30). The gap's end becomes 10:30, the start of the interval that ends at
    // nextEnd.
    const long long missing = nextEnd.SecondsSince(before) / step - 1;
    // Adjacent grid ends, duplicate times or out-of-order records give zero or less and add no
    // gap.
    if (missing <= 0) return;
    CoverageGap gap;
    gap.start = before;
    gap.end = nextEnd;
    gap.end.SubtractSeconds(step);
    gap.intervals = size_t(missing);
    c.gaps.push_back(gap);
}

}  // namespace

DataCoverage MeasureCoverage(const CIntervalList& intervals, const EvaluationPeriod& period,
                             int intervalSeconds) {
    DataCoverage c;
    // The clamp keeps the step positive for every division below.
    c.intervalSeconds = std::clamp(intervalSeconds, 1, 3600);
    const long long step = c.intervalSeconds;
    const long long span = period.end.SecondsSince(period.start);
    // Without records there is no anchor, so the whole period is one gap of span / step intervals.
    // A negative span gives zero expected intervals and no gap.
    if (intervals.size() == 0) {
        c.expected = size_t(std::max(0LL, span / step));
        if (c.expected > 0) c.gaps.push_back({period.start, period.end, c.expected});
        return c;
    }
    // Grid points anchor + k * step that end within (start, end].
    const CTimeStamp anchor = intervals[0].DateTime;
    // first is the lowest grid index that ends after period.start. Example: anchor 10:05, start
    // 10:00, step 600 gives FloorDiv(-300, 600) + 1 = 0, so the 10:05 end is the first expected
    // one.
    const long long first = FloorDiv(period.start.SecondsSince(anchor), step) + 1;
    const long long last = FloorDiv(period.end.SecondsSince(anchor), step);
    c.expected = size_t(std::max(0LL, last - first + 1));
    // Every record passed in counts, whether or not it lies on the grid.
    c.present = intervals.size();
    // before starts at the grid end just before the first expected one, so missing intervals at
    // the period's start form a gap.
    CTimeStamp before = anchor;
    before.AddSeconds((first - 1) * step);
    for (const CIntervalRecord& record : intervals) {
        AddGap(c, before, record.DateTime, step);
        before = record.DateTime;
        if (uint16_t(record.Status) & kErrorStatus) ++c.flagged;
    }
    // AddGap excludes its after end, so it is placed one step past the last expected end to count
    // that end as missing too.
    CTimeStamp afterLast = anchor;
    afterLast.AddSeconds((last + 1) * step);
    AddGap(c, before, afterLast, step);
    return c;
}

}  // namespace varelo

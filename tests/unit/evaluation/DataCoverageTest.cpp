#include <gtest/gtest.h>

#include <vector>

#include "evaluation/DataCoverage.h"
#include "measurement/IntervalList.h"
#include "measurement/IntervalRecord.h"

namespace varelo {
namespace {

constexpr int kTen = 600;
const CTimeStamp kMonday(2024, 3, 4, 0, 0, 0);

CTimeStamp At(long long seconds) {
    CTimeStamp t = kMonday;
    t.AddSeconds(seconds);
    return t;
}

// Intervals ending at 10-minute steps 1..count of the week, leaving out [skipFrom, skipTo).
CIntervalList Week(int count, int skipFrom = 0, int skipTo = 0, int16_t status = 0) {
    CIntervalList list;
    for (int i = 1; i <= count; ++i) {
        if (i >= skipFrom && i < skipTo) continue;
        CIntervalRecord r;
        r.DateTime = At((long long)i * kTen);
        r.Status = i == 3 ? status : 0;
        list.Add(r);
    }
    return list;
}

// The period as documents propose it: one second before the first interval's end to the last.
EvaluationPeriod Proposal(int first, int last) {
    return {At((long long)first * kTen - 1), At((long long)last * kTen)};
}

TEST(DataCoverage, AWholeWeekIsCompleteWithoutGaps) {
    const DataCoverage c = MeasureCoverage(Week(1008), Proposal(1, 1008), kTen);
    EXPECT_EQ(c.expected, 1008u);
    EXPECT_EQ(c.present, 1008u);
    EXPECT_TRUE(c.gaps.empty());
    EXPECT_TRUE(c.Complete());
}

TEST(DataCoverage, TwelveMissingHoursAreOneGapAndTheWeekIsIncomplete) {
    // Intervals 501..572 (72 x 10 min) missing: the gap runs from the end of interval 500 to
    // the start of interval 573, i.e. the end of 572.
    const DataCoverage c = MeasureCoverage(Week(1008, 501, 573), Proposal(1, 1008), kTen);
    EXPECT_EQ(c.expected, 1008u);
    EXPECT_EQ(c.present, 1008u - 72);
    ASSERT_EQ(c.gaps.size(), 1u);
    EXPECT_EQ(c.gaps[0].start, At(500LL * kTen));
    EXPECT_EQ(c.gaps[0].end, At(572LL * kTen));
    EXPECT_EQ(c.gaps[0].Seconds(), 12 * 3600);
    EXPECT_EQ(c.gaps[0].intervals, 72u);
    EXPECT_FALSE(c.Complete());
}

TEST(DataCoverage, MissingIntervalsAtThePeriodsEndsAreGapsToo) {
    // The period asks for intervals 1..1008 but the records hold 3..1005.
    CIntervalList list;
    for (int i = 3; i <= 1005; ++i) {
        CIntervalRecord r;
        r.DateTime = At((long long)i * kTen);
        list.Add(r);
    }
    const DataCoverage c = MeasureCoverage(list, Proposal(1, 1008), kTen);
    EXPECT_EQ(c.expected, 1008u);
    ASSERT_EQ(c.gaps.size(), 2u);
    EXPECT_EQ(c.gaps[0].intervals, 2u);
    EXPECT_EQ(c.gaps[0].start, At(0));
    EXPECT_EQ(c.gaps[1].intervals, 3u);
    EXPECT_EQ(c.gaps[1].end, At(1008LL * kTen));
}

TEST(DataCoverage, AShortPeriodNeverCompletesAWeek) {
    const DataCoverage c = MeasureCoverage(Week(144), Proposal(1, 144), kTen);
    EXPECT_EQ(c.expected, 144u);
    EXPECT_TRUE(c.gaps.empty());
    EXPECT_FALSE(c.Complete());
}

TEST(DataCoverage, CountsIntervalsFlaggedByAnErrorStatus) {
    const struct {
        int16_t status;
        size_t flagged;
    } cases[] = {{0, 0}, {kStatusLineInterruption, 1}, {kStatusSyncError, 1}, {0x0001, 0}};
    for (const auto& k : cases) {
        const DataCoverage c = MeasureCoverage(Week(10, 0, 0, k.status), Proposal(1, 10), kTen);
        EXPECT_EQ(c.flagged, k.flagged) << "status " << k.status;
    }
}

TEST(DataCoverage, NoIntervalsLeaveTheWholePeriodAsOneGap) {
    const DataCoverage c = MeasureCoverage(CIntervalList(), {At(0), At(3600)}, kTen);
    EXPECT_EQ(c.expected, 6u);
    ASSERT_EQ(c.gaps.size(), 1u);
    EXPECT_EQ(c.gaps[0].Seconds(), 3600);
}

}  // namespace
}  // namespace varelo

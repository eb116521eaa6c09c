/*
 * Flags a first interval whose successor is not exactly one job interval later, unless a
 * programmed section ends at the first record and restarts at the second's start. Section bounds
 * match on hour, minute and, if nonzero, weekday only, so their date and seconds never matter.
 */
#include "measurement/FirstInterval.h"

#include <algorithm>

#include "measurement/IntervalList.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

// Hour, minute and, when one is set, weekday of a segment bound against an interval's time.
bool MatchesSectionTime(const CTimeStamp& bound, const CTimeStamp& t) {
    if (bound.hour != t.hour || bound.minute != t.minute) return false;
    return bound.weekday == 0 || bound.weekday == t.ComputeWeekday();
}

bool FirstGapExplainedBySection(const CMeasurementJob& job, const CIntervalList& intervals) {
    const CTimeStamp& first = intervals[0].DateTime;
    // Start of the second interval: with a 600 s interval and a second record at 10:10, 10:00 must
    // be a section start while the first record's 08:00 is that section's end.
    CTimeStamp secondStart = intervals[1].DateTime;
    secondStart.AddSeconds(-job.Interval);
    // The count is capped at kMeasSectionCount so indexing never leaves the section arrays.
    for (int n = 0; n < std::min<int>(job.NrMeasSectionsProg, kMeasSectionCount); ++n) {
        if (MatchesSectionTime(job.NrMeasSectionsProgEnd[size_t(n)], first) &&
            MatchesSectionTime(job.NrMeasSectionsProgStart[size_t(n)], secondStart))
            return true;
    }
    return false;
}

}  // namespace

bool FirstIntervalMisrecorded(const CMeasurementJob& job, const CIntervalList& intervals) {
    if (intervals.size() < 2) return false;
    CTimeStamp expected = intervals[0].DateTime;
    expected.AddSeconds(job.Interval);
    return expected != intervals[1].DateTime && !FirstGapExplainedBySection(job, intervals);
}

}  // namespace varelo

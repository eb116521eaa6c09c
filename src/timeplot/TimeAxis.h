#pragma once

#include <cstddef>
#include <cstdint>

#include "measurement/TimeStamp.h"

namespace varelo {

// The window start of a period: kept in place (align off) or snapped to the period's grid.
CTimeStamp RoundWindowStart(const CTimeStamp& t, int period, bool align);
// The first end on the period's grid at or after t: where a window that would start after the
// measurement ends is clamped to.
CTimeStamp RoundUpWindowEnd(const CTimeStamp& t, int period);

// The time axis of a level-time diagram over one measurement: the period, the window it shows
// and the scroll positions that move it by the period's steps.
class TimeAxis {
public:
    // firstRecord and lastRecord are the times of the first and last interval records, which
    // mark the end of their intervals: the measurement starts one interval before the first.
    TimeAxis(const CTimeStamp& firstRecord, const CTimeStamp& lastRecord, int intervalSeconds);
    // The axis of an online diagram over the records received so far, in the 1-minute period
    // from the newest record on; until a second record arrives the measurement is the minute
    // from the first.
    static TimeAxis Online(const CTimeStamp& firstRecord, const CTimeStamp& lastRecord,
                           size_t records, int intervalSeconds);

    // A period 1..26 (anything else is the measurement period), with its window start kept in
    // place or aligned to the period's grid, and clamped so the window meets the measurement.
    void SetPeriod(int period, bool align);
    // Moves the window start before a period is set without align (zoom, X-axis dialog).
    void SetWindowStart(const CTimeStamp& start) { windowStart_ = start; }

    // A diagram fed while the Logger measures: its measurement grows with every record, the
    // measurement period becomes the shortest period that holds it and a minute more, and
    // paging moves within what was received rather than by whole pages of a fixed span.
    void SetOnline(bool online) { online_ = online; }
    bool Online() const { return online_; }
    // The measurement now runs from start to end (online, as records arrive or drop out).
    void SetMeasurement(const CTimeStamp& start, const CTimeStamp& end);
    // Autoscroll: when a record at t would come within 11 s of the window end, the window
    // moves so that t lies 10 s into a 1-minute period; true when it moved.
    bool FollowRecord(const CTimeStamp& t);

    int Period() const { return period_; }
    const CTimeStamp& WindowStart() const { return windowStart_; }
    const CTimeStamp& WindowEnd() const { return windowEnd_; }
    int64_t WindowSeconds() const { return windowEnd_.SecondsSince(windowStart_); }
    const CTimeStamp& MeasurementStart() const { return start_; }
    const CTimeStamp& MeasurementEnd() const { return end_; }
    int IntervalSeconds() const { return intervalSeconds_; }
    // Intervals between measurement start and end.
    int64_t IntervalCount() const;

    // Scroll positions count the period's steps; none in the measurement period.
    bool Scrolls() const { return period_ != 26; }
    int64_t ScrollMax() const;
    int64_t ScrollPosition() const;
    // Moves to a position; false (and nothing moves) beyond either end.
    bool ScrollTo(int64_t position);
    // Moves by steps; online the move stops at either end instead of failing.
    bool ScrollBy(int64_t steps);
    int64_t PageSteps() const;
    // Online: while the window ends before, or starts after, the measurement's end or start.
    bool CanPageForward() const;
    bool CanPageBack() const;
    // "To the beginning" / "To measurement end": as many whole pages as possible; online the
    // window starts at the measurement start, or 20 s before its end, in the same period.
    void PageToEnd(bool forward);

    // "Enlarge": a shorter period that still holds one interval. "Reduce": a longer one.
    bool CanEnlarge() const;
    bool CanReduce() const { return period_ < 26; }
    // The period that shows a selected length of seconds: the shortest that holds it and one
    // interval; over 28 days the whole measurement.
    int PeriodForLength(double seconds) const;

private:
    CTimeStamp ScrollOrigin() const;
    // The online measurement period: the shortest of the table that holds the measurement and
    // a minute more, searched down from 14 days; 1 minute when none does.
    int OnlinePeriod() const;

    CTimeStamp start_;
    CTimeStamp end_;
    int intervalSeconds_;
    int period_ = 26;
    CTimeStamp windowStart_;
    CTimeStamp windowEnd_;
    bool online_ = false;
};

}  // namespace varelo

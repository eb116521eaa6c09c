/*
 * Places a diagram's window over the measurement for a chosen period, using the lengths and steps
 * of the period table. SetPeriod is the centre: it maps out-of-range periods to the measurement
 * period, rounds the window start and clamps the window so it meets the measurement. Scroll
 * positions count steps from an origin at the unaligned rounded measurement start. ScrollTo,
 * ScrollPosition and ScrollMax all offset that count by one window less a step. Online axes drop
 * fixed pages and move only within what was received.
 */
#include "timeplot/TimeAxis.h"

#include <algorithm>

#include "timeplot/TimePeriodTable.h"

namespace varelo {

namespace {

constexpr int kEighteenHours = 15;
constexpr int kFourteenDays = 24;
// Online: what the measurement period adds to the span received, how far ahead of the window
// end autoscroll moves on, where the newest record then stands, and what "To measurement end"
// keeps in view.
constexpr int kOnlineSpare = 60;
constexpr int kAutoscrollAhead = 11;
constexpr int kAutoscrollLead = 10;
constexpr int kOnlineEndLead = 20;

CTimeStamp AtTimeOfDay(const CTimeStamp& t, int seconds) {
    return CTimeStamp(t.year, t.month, t.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
}

int TimeOfDay(const CTimeStamp& t) {
    return t.hour * 3600 + t.minute * 60 + t.second;
}

// The time of day rounded down to a multiple of whole minutes.
CTimeStamp DownToMinutes(const CTimeStamp& t, int minutes) {
    const int step = std::max(minutes, 1) * 60;
    return AtTimeOfDay(t, TimeOfDay(t) / step * step);
}

CTimeStamp NextMidnight(const CTimeStamp& t) {
    CTimeStamp midnight = AtTimeOfDay(t, 0);
    midnight.AddSeconds(86400);
    return midnight;
}

bool OnTheSecond(const CTimeStamp& t) {
    return t.millisecond == 0;
}

}  // namespace

CTimeStamp RoundWindowStart(const CTimeStamp& t, int period, bool align) {
    const int day = TimeOfDay(t);
    if (!align) {
        // Without align the start is truncated by band. Up to row 1 it goes to 10 s, up to 8 to
        // the minute, up to 15 to five minutes, up to 23 to the hour, and after that to midnight.
        // For example, 14:37:42 in row 8 gives 14:37:00.
        if (period <= 1) return AtTimeOfDay(t, day / 10 * 10);
        if (period <= 8) return AtTimeOfDay(t, day / 60 * 60);
        if (period <= 15) return AtTimeOfDay(t, day / 300 * 300);
        if (period <= 23) return AtTimeOfDay(t, day / 3600 * 3600);
        return AtTimeOfDay(t, 0);
    }
    // Aligned rows up to 14 snap to multiples of their own length in minutes. A row shorter than a
    // minute still steps by one minute, because DownToMinutes raises zero minutes to one.
    if (period <= 14) return DownToMinutes(t, int(TimePeriodAt(period).seconds / 60));
    if (period == kEighteenHours) return AtTimeOfDay(t, t.hour >= 18 ? 6 * 3600 : 0);
    return AtTimeOfDay(t, 0);
}

CTimeStamp RoundUpWindowEnd(const CTimeStamp& t, int period) {
    // An end already on the grid stays: rounding it up would move the window a whole period
    // past the measurement and show nothing of it.
    if (period < kOneDayPeriod && period != kEighteenHours) {
        const int64_t length = TimePeriodAt(period).seconds;
        CTimeStamp end = DownToMinutes(t, int(length / 60));
        // For example, with a 900 s period, 10:07:00 rounds down to 10:00 and then goes up to
        // 10:15.
        if (end == t && OnTheSecond(t)) return end;
        end.AddSeconds(length);
        return end;
    }
    if (period == kEighteenHours) {
        const int day = TimeOfDay(t);
        if (OnTheSecond(t) && (day == 0 || day == 18 * 3600)) return AtTimeOfDay(t, day);
        // Off those two grid points, the end is 18:00 or the next midnight.
        return t.hour < 18 ? AtTimeOfDay(t, 18 * 3600) : NextMidnight(t);
    }
    // Day-long and longer periods end at midnight, which stays when t already lies exactly on it.
    if (OnTheSecond(t) && TimeOfDay(t) == 0) return AtTimeOfDay(t, 0);
    return NextMidnight(t);
}

TimeAxis::TimeAxis(const CTimeStamp& firstRecord, const CTimeStamp& lastRecord, int intervalSeconds)
    : start_(firstRecord), end_(lastRecord), intervalSeconds_(std::max(intervalSeconds, 1)) {
    // A record's time is the end of its interval; without this the first interval would never
    // be drawn and a single record would give a window of no length.
    start_.AddSeconds(-intervalSeconds_);
    windowStart_ = start_;
    windowEnd_ = end_;
}

TimeAxis TimeAxis::Online(const CTimeStamp& firstRecord, const CTimeStamp& lastRecord,
                          size_t records, int intervalSeconds) {
    TimeAxis axis(firstRecord, lastRecord, intervalSeconds);
    axis.online_ = true;
    // With a single record, the constructor would give a window only one interval long. Instead
    // the measurement runs from that record to kOnlineSpare seconds after it.
    if (records < 2) {
        axis.start_ = firstRecord;
        axis.end_ = firstRecord;
        axis.end_.AddSeconds(kOnlineSpare);
    }
    // The window starts at the newest record and is snapped to the grid of the first period.
    axis.windowStart_ = lastRecord;
    axis.SetPeriod(kFirstPeriod, true);
    return axis;
}

int64_t TimeAxis::IntervalCount() const {
    // Integer division drops any partial interval at the end.
    return end_.SecondsSince(start_) / intervalSeconds_;
}

void TimeAxis::SetMeasurement(const CTimeStamp& start, const CTimeStamp& end) {
    start_ = start;
    end_ = end;
}

int TimeAxis::OnlinePeriod() const {
    // Searching downward, each row that still holds the span plus 60 s replaces the result. The
    // loop stops at the first row that is too short. When even the 14-day row is too short,
    // kFirstPeriod stays.
    const int64_t needed = end_.SecondsSince(start_) + kOnlineSpare;
    int period = kFirstPeriod;
    for (int row = kFourteenDays; row >= kFirstPeriod && TimePeriodAt(row).seconds >= needed; --row)
        period = row;
    return period;
}

bool TimeAxis::FollowRecord(const CTimeStamp& t) {
    CTimeStamp ahead = t;
    ahead.AddSeconds(kAutoscrollAhead);
    // Nothing moves while the window end lies at or after t plus 11 s.
    if (!(windowEnd_ < ahead)) return false;
    windowStart_ = t;
    windowStart_.AddSeconds(-kAutoscrollLead);
    // The period is set without align, so the start stays 10 s before t.
    SetPeriod(kFirstPeriod, false);
    return true;
}

void TimeAxis::SetPeriod(int period, bool align) {
    if (period < kFirstPeriod || period > kMeasurementPeriod) period = kMeasurementPeriod;
    // Online, the whole-measurement period is replaced by a table row, so the window still
    // scrolls.
    if (online_ && period == kMeasurementPeriod) period = OnlinePeriod();
    period_ = period;
    if (period == kMeasurementPeriod) {
        windowStart_ = start_;
        windowEnd_ = end_;
        return;
    }
    const int64_t length = TimePeriodAt(period).seconds;
    windowStart_ = RoundWindowStart(windowStart_, period, align);
    windowEnd_ = windowStart_;
    windowEnd_.AddSeconds(length);
    // A window that ends at or before the measurement start moves to the aligned measurement
    // start. One that starts at or after the measurement end is pulled back so it ends on the grid
    // at or after that end.
    if (!(start_ < windowEnd_)) {
        windowStart_ = RoundWindowStart(start_, period, true);
        windowEnd_ = windowStart_;
        windowEnd_.AddSeconds(length);
    } else if (!(windowStart_ < end_)) {
        windowEnd_ = RoundUpWindowEnd(end_, period);
        windowStart_ = windowEnd_;
        windowStart_.AddSeconds(-length);
    }
}

CTimeStamp TimeAxis::ScrollOrigin() const {
    return RoundWindowStart(start_, period_, false);
}

int64_t TimeAxis::PageSteps() const {
    return Scrolls() ? TimePeriodAt(period_).pageSteps : 0;
}

int64_t TimeAxis::ScrollMax() const {
    if (!Scrolls()) return 0;
    const TimePeriod& p = TimePeriodAt(period_);
    const int64_t window = p.seconds / p.stepSeconds;
    // For example, with 60 s steps, a window of 10 steps and an end 30 min after the origin, span
    // is 30 and the maximum is 29 + 9 = 38.
    const int64_t span = end_.SecondsSince(ScrollOrigin()) / p.stepSeconds;
    return (span - 1) + (window - 1);
}

int64_t TimeAxis::ScrollPosition() const {
    if (!Scrolls()) return 0;
    const TimePeriod& p = TimePeriodAt(period_);
    const int64_t window = p.seconds / p.stepSeconds;
    return windowStart_.SecondsSince(ScrollOrigin()) / p.stepSeconds + (window - 1);
}

bool TimeAxis::ScrollTo(int64_t position) {
    if (!Scrolls() || position < 0 || position > ScrollMax()) return false;
    const TimePeriod& p = TimePeriodAt(period_);
    const int64_t window = p.seconds / p.stepSeconds;
    windowStart_ = ScrollOrigin();
    // Position window-1 puts the window start at the origin. Position 0 lets only the window's
    // last step cover the first step after the origin.
    windowStart_.AddSeconds((position - (window - 1)) * p.stepSeconds);
    windowEnd_ = windowStart_;
    windowEnd_.AddSeconds(p.seconds);
    return true;
}

bool TimeAxis::ScrollBy(int64_t steps) {
    int64_t position = ScrollPosition() + steps;
    // Online, the position is clamped to the ends. ScrollTo still fails when ScrollMax is below
    // zero.
    if (online_) position = std::clamp<int64_t>(position, 0, std::max<int64_t>(ScrollMax(), 0));
    return ScrollTo(position);
}

bool TimeAxis::CanPageForward() const {
    if (online_) return windowEnd_ < end_;
    return Scrolls() && ScrollPosition() + PageSteps() <= ScrollMax();
}

bool TimeAxis::CanPageBack() const {
    if (online_) return start_ < windowStart_;
    return Scrolls() && ScrollPosition() - PageSteps() >= 0;
}

void TimeAxis::PageToEnd(bool forward) {
    if (online_) {
        windowStart_ = forward ? end_ : start_;
        if (forward) windowStart_.AddSeconds(-kOnlineEndLead);
        SetPeriod(period_, false);
        return;
    }
    const int64_t page = PageSteps();
    if (page <= 0) return;
    const int64_t position = ScrollPosition();
    // Only whole pages move. For example, page 10, position 5 and max 38 give three pages forward
    // to 35, or none back.
    const int64_t pages = forward ? (ScrollMax() - position) / page : position / page;
    ScrollTo(position + (forward ? 1 : -1) * pages * page);
}

bool TimeAxis::CanEnlarge() const {
    // Enlarging needs the next shorter row to still hold one interval.
    return period_ > kFirstPeriod && intervalSeconds_ <= TimePeriodAt(period_ - 1).seconds;
}

int TimeAxis::PeriodForLength(double seconds) const {
    for (int row = kTwentyEightDaysPeriod; row >= kFirstPeriod; --row) {
        const double length = double(TimePeriodAt(row).seconds);
        // Searching down from the 28-day row, the first row shorter than the selection returns the
        // row above it. A row no longer than one interval ends the search and is returned as it
        // is.
        if (length < seconds) return row + 1;
        if (length <= intervalSeconds_) return row;
    }
    return kFirstPeriod;
}

}  // namespace varelo

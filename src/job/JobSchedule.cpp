/*
 * Computes job start and stop times. Weekly segments become spans of seconds from Monday 00:00, a
 * segment with weekday 0 giving one span on each of the seven days. EndAfterIntervals steps from
 * the start one interval at a time and counts only intervals that meet a span, so the stop lands
 * after the requested number of measured intervals; without segments it simply adds them up. The
 * start helpers round to the hour, day or next interval boundary.
 */
#include "job/JobSchedule.h"

#include <vector>

namespace varelo {

namespace {

constexpr long long kMinutesPerDay = 24 * 60;
constexpr long long kMinutesPerWeek = 7 * kMinutesPerDay;
constexpr long long kSecondsPerWeek = kMinutesPerWeek * 60;
// Every week holds some time of any segment, so this many weeks always reach the end; the
// bound only guards against a job whose segments are malformed.
constexpr long long kMaxWeeksSearched = 100000;

struct Span {
    long long begin;  // seconds into the week, Monday 00:00 = 0
    long long end;    // may pass the week's end
};

// The time a segment covers in one week, as spans that may run past the week's end.
std::vector<Span> SegmentSpans(const CTimeStamp& begin, const CTimeStamp& end) {
    std::vector<Span> spans;
    // Begin and end as seconds of the day.
    const long long b = (begin.hour * 60 + begin.minute) * 60LL;
    const long long e = (end.hour * 60 + end.minute) * 60LL;
    if (begin.weekday == 0) {
        // An end before or equal to the begin wraps past midnight: 22:00 to 02:00 lasts 4 hours,
        // equal times a full day.
        const long long length = e > b ? e - b : e + kMinutesPerDay * 60 - b;
        for (int day = 0; day < 7; ++day)
            spans.push_back(
                {day * kMinutesPerDay * 60 + b, day * kMinutesPerDay * 60 + b + length});
        return spans;
    }
    // Weekday 1 sits at offset 0; a segment ending on an earlier weekday, e.g. Friday to Monday,
    // runs into the next week.
    const long long wb = (begin.weekday - 1) * kMinutesPerDay * 60 + b;
    const long long we = (end.weekday - 1) * kMinutesPerDay * 60 + e;
    spans.push_back({wb, we > wb ? we : we + kSecondsPerWeek});
    return spans;
}

// Whether [a, b) meets a span repeated every week.
bool MeetsWeekly(long long a, long long b, const Span& span) {
    // Testing the span one week earlier, unchanged and one week later catches spans that cross the
    // week's end; the intervals are half-open, so touching ends do not meet.
    for (long long shift = -kSecondsPerWeek; shift <= kSecondsPerWeek; shift += kSecondsPerWeek)
        if (a < span.end + shift && span.begin + shift < b) return true;
    return false;
}

long long SecondsIntoWeek(const CTimeStamp& t) {
    // Weekday 1 lands at offset 0, the origin Span uses.
    return (t.ComputeWeekday() - 1) * kMinutesPerDay * 60 + t.SecondsOfDay();
}

std::vector<Span> JobSpans(const CMeasurementJob& job) {
    std::vector<Span> spans;
    // At most kMeasSectionCount sections are read, whatever count the job claims.
    for (int n = 0; n < job.NrMeasSectionsProg && n < kMeasSectionCount; ++n)
        for (const Span& span : SegmentSpans(job.NrMeasSectionsProgStart[size_t(n)],
                                             job.NrMeasSectionsProgEnd[size_t(n)]))
            spans.push_back(span);
    return spans;
}

bool MeetsAny(const std::vector<Span>& spans, long long a, long long b) {
    for (const Span& span : spans)
        if (MeetsWeekly(a, b, span)) return true;
    return false;
}

CTimeStamp WithoutSeconds(CTimeStamp t) {
    t.second = 0;
    t.millisecond = 0;
    return t;
}

}  // namespace

CTimeStamp DefaultJobStart(const CTimeStamp& now, int32_t interval) {
    CTimeStamp start = WithoutSeconds(now);
    // Intervals above 600 s start on the full hour, others on the ten-minute mark below, then one
    // hour later: 14:37:25 with 600 s gives 15:30, with 900 s gives 15:00.
    start.minute = interval > 600 ? 0 : int16_t(start.minute - start.minute % 10);
    start.AddSeconds(3600);
    return start;
}

int StartChoiceMessage(StartChoice choice) {
    // One message per StartChoice, in the enum's order.
    static constexpr int kMessages[] = {1439, 1440, 1441, 1437, 1438, 1443, 1442};
    return kMessages[int(choice)];
}

CTimeStamp ChosenStart(StartChoice choice, const CTimeStamp& now, int32_t interval) {
    // Minimum delays of the first five choices; the next hour and next day have their own
    // branches.
    static constexpr long long kAdded[] = {60, 120, 300, 600, 900};
    CTimeStamp start = now;
    start.millisecond = 0;
    if (choice == StartChoice::NextHour) {
        start = WithoutSeconds(start);
        start.minute = 0;
        start.AddSeconds(3600);
    } else if (choice == StartChoice::NextDay) {
        start = CTimeStamp(now.year, now.month, now.day, 0, 0, 0);
        start.AddSeconds(kMinutesPerDay * 60);
    } else {
        // Example: at 10:07:30 with 300 s added the time is 10:12:30, i.e. 36750 s; with a 600 s
        // interval the rest 150 adds 450 s, giving 10:20:00.
        start.AddSeconds(kAdded[int(choice)]);
        // Up to the next interval boundary; every interval divides the day.
        if (interval > 0) {
            const long long rest = start.SecondsOfDay() % interval;
            if (rest != 0) start.AddSeconds(interval - rest);
        }
    }
    // The stored weekday is set from the resulting date, which may be a later day.
    start.weekday = int16_t(start.ComputeWeekday());
    return start;
}

CTimeStamp EndAfterIntervals(const CMeasurementJob& job, const CTimeStamp& start, int32_t count) {
    // A non-positive interval is treated as 600 s.
    const int32_t interval = job.Interval > 0 ? job.Interval : 600;
    CTimeStamp end = start;
    const std::vector<Span> spans = JobSpans(job);
    if (spans.empty()) {
        end.AddSeconds(static_cast<long long>(interval) * count);
        return end;
    }
    const long long first = SecondsIntoWeek(start);
    const long long steps = kMaxWeeksSearched * kSecondsPerWeek / interval;
    long long step = 0;
    // step counts every interval passed, measured or not, so the stop is start plus step
    // intervals. Example: 3600 s, daily segment 08:00-10:00, start Monday 08:00, count 3: steps 0
    // and 1 count, 2 to 23 do not, step 24 counts, so the stop is Tuesday 09:00.
    for (int32_t counted = 0; counted < count && step < steps; ++step) {
        const long long a = (first + step * interval) % kSecondsPerWeek;
        if (MeetsAny(spans, a, a + interval)) ++counted;
    }
    end.AddSeconds(step * interval);
    return end;
}

CTimeStamp RoundDownToInterval(const CTimeStamp& t, int32_t interval) {
    CTimeStamp rounded = t;
    rounded.millisecond = 0;
    if (interval <= 0) return rounded;
    // Below a minute only the seconds are rounded: 14:37:45 with 20 s gives 14:37:40; from a
    // minute up the minutes are, so 900 s gives 14:30:00.
    if (interval < 60) {
        rounded.second = int16_t(rounded.second - rounded.second % interval);
        return rounded;
    }
    const int minutes = interval / 60;
    rounded.second = 0;
    rounded.minute = int16_t(rounded.minute - rounded.minute % minutes);
    return rounded;
}

// True when any span of the first segment meets a span of the second, repeated weekly.
bool SegmentsOverlap(const CTimeStamp& begin1, const CTimeStamp& end1, const CTimeStamp& begin2,
                     const CTimeStamp& end2) {
    for (const Span& first : SegmentSpans(begin1, end1))
        for (const Span& second : SegmentSpans(begin2, end2))
            if (MeetsWeekly(first.begin, first.end, second)) return true;
    return false;
}

CTimeStamp SegmentTime(int weekday, int hour, int minute) {
    // Only weekday, hour and minute are set; the segment helpers read only these.
    CTimeStamp t;
    t.weekday = int16_t(weekday);
    t.hour = int16_t(hour);
    t.minute = int16_t(minute);
    return t;
}

CTimeStamp EarliestJobTime() {
    return CTimeStamp(1982, 1, 1, 0, 0, 0);
}

}  // namespace varelo

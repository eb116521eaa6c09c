/*
 * Turns a VerdictInput into a VerdictDocument: JudgeMeasurement runs a one-use VerdictBuilder
 * whose Build fills the document header, counts events and stops early when the period is invalid
 * or a frequency mismatch is not accepted. Otherwise it marks flagged intervals, decides which may
 * be used, derives the Plt series and lays the week grid on the interval ends. Each week is then
 * judged through WeekCriteria, power frequency through FrequencyCriteria over the whole period,
 * and both feed the overall status. The builder's flagged_, usable_, plt_ and grid bounds are
 * filled in that order inside Build and only read afterwards.
 */
#include "evaluation/VerdictEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "evaluation/EvaluationMath.h"
#include "evaluation/FlickerStatistics.h"
#include "evaluation/FrequencyStatistics.h"
#include "evaluation/LimitValues.h"
#include "evaluation/PhasePresence.h"
#include "evaluation/VerdictCriteria.h"
#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RawScaling.h"
#include "measurement/StatisticList.h"

namespace varelo {

namespace {

// Weeks are fixed spans of seconds counted from the grid start, not calendar weeks.
constexpr long long kWeekSeconds = 7LL * 24 * 3600;
// Used to derive the whole period's expected count: a seven-day period expects 604800 / 10 = 60480
// values.
constexpr long long kFrequencyValueSeconds = 10;
// Status bits that make an interval's voltages no measure of the supply's steady state.
constexpr uint16_t kFlaggingStatus =
    kStatusLineInterruption | kStatusSyncError | kStatusVoltageOverflow;

// Rounds toward negative infinity for a positive b: FloorDiv(-1, 600) is -1, where plain division
// gives 0; needed when the period starts before the first interval.
long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Per interval whether an interruption, dip or swell touched it: its status says so, or an
// event overlaps the interval's span (end - length, end].
std::vector<bool> FlaggedIntervals(const CIntervalList& intervals, const CEventList& events,
                                   int seconds) {
    std::vector<bool> flagged(intervals.size(), false);
    for (size_t i = 0; i < intervals.size(); ++i)
        flagged[i] = (uint16_t(intervals[i].Status) & kFlaggingStatus) != 0;
    // The binary search below needs the interval ends in ascending order.
    std::vector<CTimeStamp> ends;
    ends.reserve(intervals.size());
    for (const CIntervalRecord& r : intervals)
        ends.push_back(r.DateTime);
    for (const CEventRecord& e : events) {
        const CTimeStamp start = e.StartDateTime;
        // An event whose end lies before its start is treated as a single instant.
        const CTimeStamp end = std::max(e.StartDateTime, e.EndDateTime);
        // First interval ending strictly after the event's start; one ending exactly at the start
        // does not overlap its span.
        size_t i = size_t(std::upper_bound(ends.begin(), ends.end(), start) - ends.begin());
        // Goes on while the interval begins before the event ends: with 600 s, an event ending
        // 10:00 does not flag the interval ending 10:10, since -600 is not above -600.
        for (; i < ends.size() && end.SecondsSince(ends[i]) > -seconds; ++i)
            flagged[i] = true;
    }
    return flagged;
}

// The Plt of every interval from the last twelve Pst values, NaN for the first eleven and
// where one of those twelve intervals may not be used.
std::array<std::vector<double>, 3> PltSeries(const CIntervalList& intervals,
                                             const std::vector<bool>& usable) {
    constexpr int kWindow = CFlickerStatistics::kPltWindow;
    std::array<std::vector<double>, 3> plt;
    for (int p = 0; p < 3; ++p) {
        plt[size_t(p)].assign(intervals.size(), std::numeric_limits<double>::quiet_NaN());
        std::array<double, kWindow> window{};
        // Index of the most recent unusable interval, so a Plt is withheld until it has left the
        // window.
        size_t lastUnusable = 0;
        bool anyUnusable = false;
        for (size_t i = 0; i < intervals.size(); ++i) {
            if (!usable[i]) {
                lastUnusable = i;
                anyUnusable = true;
            }
            // Ring buffer of the last kWindow Pst values, raw values scaled by 0.001.
            window[i % kWindow] = intervals[i].FlickPstPhaseLxRawVal[size_t(p)] * 0.001;
            // Skips until the window is full and holds no unusable interval: with a window of 12
            // and interval 5 unusable, interval 16 gets no Plt and 17 does.
            if (i + 1 < size_t(kWindow) || (anyUnusable && i - lastUnusable < size_t(kWindow)))
                continue;
            // Slot (i + 1) % kWindow holds the oldest value, so ordered runs oldest to newest.
            std::array<double, kWindow> ordered{};
            for (size_t k = 0; k < size_t(kWindow); ++k)
                ordered[k] = window[(i + 1 + k) % kWindow];
            plt[size_t(p)][i] = CFlickerStatistics::LongTerm(ordered);
        }
    }
    return plt;
}

class VerdictBuilder {
public:
    // A non-positive interval length falls back to 600 s and the result is clamped to 1..3600, so
    // later divisions by seconds_ never divide by zero.
    explicit VerdictBuilder(const VerdictInput& in)
        : in_(in),
          rules_(RuleSetOf(in.ruleSet)),
          seconds_(std::clamp(in.scaling.IntervalSeconds > 0 ? in.scaling.IntervalSeconds : 600, 1,
                              3600)) {}

    VerdictDocument Build() {
        VerdictDocument doc;
        doc.ruleSet = in_.ruleSet;
        doc.flaggedIncluded = in_.options.includeFlagged;
        doc.minimumCoverage = in_.options.minimumCoverage;
        doc.intervalSeconds = seconds_;
        doc.limitFrequency = in_.limits.PowSysNomFreq;
        doc.measurementFrequency = JobNominalFrequency(in_.job);
        doc.frequencyMismatch = FrequencyMismatch(in_.job, in_.limits);
        doc.frequencyMismatchAccepted = doc.frequencyMismatch && in_.options.acceptOtherFrequency;
        // Events are counted even when no verdict follows.
        CountEvents(doc);
        // Returns a document with header and event counts but no weeks, no whole-period window and
        // a default overall status.
        if (!in_.period.IsValid() || (doc.frequencyMismatch && !doc.frequencyMismatchAccepted))
            return doc;
        flagged_ = FlaggedIntervals(in_.intervals, in_.events, seconds_);
        usable_.resize(flagged_.size());
        for (size_t i = 0; i < flagged_.size(); ++i)
            usable_[i] = in_.options.includeFlagged || !flagged_[i];
        plt_ = PltSeries(in_.intervals, usable_);
        PlaceGrid();
        Weeks(doc);
        doc.wholePeriod = WholePeriod();
        doc.overall = Overall(doc);
        return doc;
    }

private:
    void CountEvents(VerdictDocument& doc) const {
        // Phase is 1-based; only events on phases the power system has and of kind 0 to 2 are
        // counted.
        const PhasePresence presence = PhasePresence::FromPowerSystem(in_.job.VoltPowSysType);
        for (const CEventRecord& e : in_.events) {
            if (presence.Has(e.Phase - 1) && e.Kind >= 0 && e.Kind < 3)
                ++doc.events.byKind[size_t(e.Kind)];
        }
    }

    // The weeks follow the interval grid through the first interval, from the start of the
    // first interval that ends within the period to the end of the last: a period proposed one
    // second before the first interval's end still has whole weeks.
    void PlaceGrid() {
        gridStart_ = in_.period.start;
        gridEnd_ = in_.period.end;
        // Without intervals the grid is the period itself.
        if (in_.intervals.size() == 0) return;
        const CTimeStamp anchor = in_.intervals[0].DateTime;
        // first is the anchor-relative index of the first interval end strictly after the period
        // start, last that of the last end at or before its end. With 600 s and a start one second
        // before the anchor, first is 0 and the grid starts 600 s before the anchor.
        const long long first = FloorDiv(in_.period.start.SecondsSince(anchor), seconds_) + 1;
        const long long last = FloorDiv(in_.period.end.SecondsSince(anchor), seconds_);
        gridStart_ = anchor;
        gridStart_.AddSeconds((first - 1) * seconds_);
        gridEnd_ = anchor;
        // max keeps the grid end from falling before the grid start when no interval ends inside
        // the period.
        gridEnd_.AddSeconds(std::max(first - 1, last) * seconds_);
    }

    // Week w holds what ends in (grid start + w weeks, grid start + w + 1 weeks].
    long long WeekOf(const CTimeStamp& time) const {
        if (time.Compare(gridEnd_) > 0) return -1;
        // Subtracting one puts an end exactly on a boundary into the earlier week: grid start plus
        // 604800 s gives week 0, the grid start itself gives -1 and belongs to no week.
        return FloorDiv(time.SecondsSince(gridStart_) - 1, kWeekSeconds);
    }

    void Weeks(VerdictDocument& doc) const {
        const long long span = gridEnd_.SecondsSince(gridStart_);
        // Rounds up, so a trailing partial week becomes its own shorter week.
        const long long count = span > 0 ? (span + kWeekSeconds - 1) / kWeekSeconds : 0;
        std::vector<std::vector<size_t>> intervals(static_cast<size_t>(count));
        std::vector<std::vector<const CStatisticSegment*>> segments(static_cast<size_t>(count));
        for (size_t i = 0; i < in_.intervals.size(); ++i) {
            const long long w = WeekOf(in_.intervals[i].DateTime);
            if (w >= 0 && w < count) intervals[size_t(w)].push_back(i);
        }
        for (const CStatisticSegment& s : in_.statistics) {
            const long long w = WeekOf(s.DateTime);
            // Segments are filtered here; intervals are kept whole and filtered through usable_
            // inside the criteria.
            if (w >= 0 && w < count && Usable(s)) segments[size_t(w)].push_back(&s);
        }
        for (long long w = 0; w < count; ++w)
            doc.weeks.push_back(Week(w, span, intervals[size_t(w)], segments[size_t(w)]));
    }

    bool Usable(const CStatisticSegment& s) const {
        return in_.options.includeFlagged || (uint16_t(s.Status) & kFlaggingStatus) == 0;
    }

    WindowVerdict Week(long long w, long long span, const std::vector<size_t>& intervals,
                       const std::vector<const CStatisticSegment*>& segments) const {
        WindowVerdict week;
        week.start = gridStart_;
        week.start.AddSeconds(w * kWeekSeconds);
        // Only the last week can be shorter than seven days.
        const long long length = std::min(kWeekSeconds, span - w * kWeekSeconds);
        week.end = week.start;
        week.end.AddSeconds(length);
        // A full week at 600 s expects 1008 intervals.
        week.expected = size_t(length / seconds_);
        week.present = intervals.size();
        for (size_t i : intervals) {
            if (flagged_[i]) ++week.flagged;
            if (usable_[i]) ++week.used;
        }
        week.criteria = WeekCriteria({in_, rules_, intervals, usable_, plt_, segments});
        week.status = WeekStatus(week, length == kWeekSeconds);
        return week;
    }

    VerdictStatus WeekStatus(WindowVerdict& week, bool complete) const {
        VerdictStatus status = Judged(week.criteria);
        // An incomplete week takes precedence over a coverage shortfall. At 90 % and 1008
        // expected, 907 used intervals are insufficient and 908 suffice.
        if (!complete)
            status = VerdictStatus::kIncomplete;
        else if (double(week.used) * 100 < in_.options.minimumCoverage * double(week.expected))
            status = VerdictStatus::kInsufficient;
        if (status == VerdictStatus::kIncomplete || status == VerdictStatus::kInsufficient)
            Withhold(week.criteria, status);
        return status;
    }

    // A window's verdict from its criteria: a failing one fails it, else a passing one passes.
    static VerdictStatus Judged(const std::vector<CriterionVerdict>& criteria) {
        // Criteria that are neither pass nor fail, such as informative ones, leave the window not
        // measured.
        VerdictStatus status = VerdictStatus::kNotMeasured;
        for (const CriterionVerdict& c : criteria) {
            if (c.status == VerdictStatus::kFail) return VerdictStatus::kFail;
            if (c.status == VerdictStatus::kPass) status = VerdictStatus::kPass;
        }
        return status;
    }

    // Values stay to be seen; what would have been a verdict becomes the window's reason for none.
    static void Withhold(std::vector<CriterionVerdict>& criteria, VerdictStatus reason) {
        const auto withhold = [reason](VerdictStatus& s) {
            // Not-measured and informative statuses stay as they are.
            if (s == VerdictStatus::kPass || s == VerdictStatus::kFail) s = reason;
        };
        for (CriterionVerdict& c : criteria) {
            withhold(c.status);
            for (CriterionCell& cell : c.cells)
                withhold(cell.status);
        }
    }

    WindowVerdict WholePeriod() const {
        WindowVerdict window;
        window.wholePeriod = true;
        window.start = in_.period.start;
        window.end = in_.period.end;
        // all counts every segment for present, frequency only the usable ones, so flagged below
        // is their difference.
        CFrequencyStatistics frequency, all;
        frequency.Configure(JobNominalFrequency(in_.job), in_.limits);
        all.Configure(JobNominalFrequency(in_.job), in_.limits);
        for (const CStatisticSegment& s : in_.statistics) {
            all.Add(s);
            if (Usable(s)) frequency.Add(s);
        }
        window.expected = size_t(
            std::max(0LL, in_.period.end.SecondsSince(in_.period.start) / kFrequencyValueSeconds));
        window.present = size_t(all.Count());
        window.used = size_t(frequency.Count());
        window.flagged = window.present - window.used;
        window.criteria = FrequencyCriteria(in_, rules_, frequency);
        VerdictStatus status = Judged(window.criteria);
        // Coverage is checked only when usable frequency values exist; otherwise the judged status
        // stands.
        if (frequency.HasValues() &&
            double(window.used) * 100 < in_.options.minimumCoverage * double(window.expected)) {
            status = VerdictStatus::kInsufficient;
            Withhold(window.criteria, status);
        }
        window.status = status;
        return window;
    }

    // FAIL when any judged window failed, PASS when none failed and a week was judged, and no
    // verdict when no week could be judged.
    static VerdictStatus Overall(const VerdictDocument& doc) {
        // A whole period that passes does not make up for no passed week: the result is then
        // insufficient.
        bool passedWeek = false;
        for (const WindowVerdict& week : doc.weeks) {
            if (week.status == VerdictStatus::kFail) return VerdictStatus::kFail;
            passedWeek = passedWeek || week.status == VerdictStatus::kPass;
        }
        if (doc.wholePeriod && doc.wholePeriod->status == VerdictStatus::kFail)
            return VerdictStatus::kFail;
        return passedWeek ? VerdictStatus::kPass : VerdictStatus::kInsufficient;
    }

    // The input is held by reference and must outlive the builder, which JudgeMeasurement keeps
    // temporary.
    const VerdictInput& in_;
    const RuleSet& rules_;
    int seconds_;
    CTimeStamp gridStart_;
    CTimeStamp gridEnd_;
    std::vector<bool> flagged_;
    std::vector<bool> usable_;
    std::array<std::vector<double>, 3> plt_;
};

}  // namespace

// Values outside the enumeration give an empty string.
const char* VerdictStatusName(VerdictStatus status) {
    switch (status) {
        case VerdictStatus::kPass: return "pass";
        case VerdictStatus::kFail: return "fail";
        case VerdictStatus::kInformative: return "informative";
        case VerdictStatus::kNotMeasured: return "not-measured";
        case VerdictStatus::kInsufficient: return "insufficient";
        case VerdictStatus::kIncomplete: return "incomplete";
    }
    return "";
}

// Counts only weeks with a real verdict, pass or fail.
size_t VerdictDocument::JudgedWeeks() const {
    return size_t(std::count_if(weeks.begin(), weeks.end(), [](const WindowVerdict& w) {
        return w.status == VerdictStatus::kPass || w.status == VerdictStatus::kFail;
    }));
}

// Exact comparison of the two nominal frequencies.
bool FrequencyMismatch(const CMeasurementJob& job, const CLimitValues& limits) {
    return limits.PowSysNomFreq != JobNominalFrequency(job);
}

// Each call builds fresh state, so calls share nothing.
VerdictDocument JudgeMeasurement(const VerdictInput& input) {
    return VerdictBuilder(input).Build();
}

}  // namespace varelo

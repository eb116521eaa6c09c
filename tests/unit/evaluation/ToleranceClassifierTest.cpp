#include <gtest/gtest.h>

#include "evaluation/ToleranceClassifier.h"
#include "evaluation/ToleranceCurve.h"
#include "measurement/EventList.h"
#include "measurement/MeasurementJob.h"

namespace varelo {
namespace {

using R = ToleranceRegion;
constexpr R kIn = R::kInside;
constexpr R kBelow = R::kBelow;
constexpr R kAbove = R::kAbove;

// An event of `percent` of 230 V lasting `durationMs`, starting at 12:00:00.500 plus `index`
// minutes.
CEventRecord Event(int phase, double percent, long long durationMs, int index = 0) {
    CEventRecord e;
    e.Phase = int16_t(phase);
    e.Value = 230.0 * percent / 100.0;
    e.StartDateTime = CTimeStamp(2024, 3, 1, 12, index, 0, 500);
    e.EndDateTime = e.StartDateTime;
    e.EndDateTime.AddSeconds((500 + durationMs) / 1000);
    e.EndDateTime.millisecond = int16_t((500 + durationMs) % 1000);
    return e;
}

CMeasurementJob Job(uint32_t powSysType = kPowSysWye) {
    CMeasurementJob job;
    job.NomVoltRawVal = 23000;  // 230 V
    job.VoltPowSysType = powSysType;
    return job;
}

// Every case goes through the event list, so durations are those of the event classification
// (end minus start in ms) and percentages are computed from volts, as on a real file.
TEST(ToleranceClassifier, EventsOnEveryEdgeAndInEveryRegionOfBothCurves) {
    const struct {
        long long ms;
        double percent;
        R iti;
        R semi;
        const char* why;
    } cases[] = {
        // ITI lower curve: 0 % up to 20 ms, 70 % to 0.5 s, 80 % to 10 s, 90 % beyond.
        {20, 0, kIn, kIn, "dropout for exactly 20 ms is on the step; SEMI: no need below 50 ms"},
        {21, 0, kBelow, kIn, "dropout just past 20 ms"},
        {21, 70, kIn, kIn, "70 % after 20 ms"},
        {500, 70, kIn, kIn, "70 % for exactly 0.5 s: both on their 70/80 % step"},
        {500, 69, kBelow, kBelow, "just under 70 % at 0.5 s"},
        {501, 79, kBelow, kBelow, "past 0.5 s both ask 80 %"},
        {10000, 80, kIn, kIn, "80 % for exactly 10 s; SEMI judges beyond 1 s at 80 %"},
        {10001, 80, kBelow, kIn, "ITI asks 90 % after 10 s"},
        {10001, 90, kIn, kIn, "steady-state tolerance"},
        {60000, 100, kIn, kIn, "exactly nominal is no swell and lies above every lower limit"},
        // ITI upper curve: 200 % at 1 ms to 140 % at 3 ms (log axis), 120 % to 0.5 s, 110 %.
        {0, 200, kIn, kIn, "under 1 ms judged at 1 ms"},
        {0, 201, kAbove, kIn, "under 1 ms judged at 1 ms"},
        {1, 200, kIn, kIn, "top of the sloped line"},
        {1, 201, kAbove, kIn, ""},
        // 2 ms: 200 - 60 x log10(2) / log10(3) = 200 - 60 x 0.30103 / 0.47712 = 162.14 %.
        {2, 162.1, kIn, kIn, "on the sloped line, under it"},
        {2, 162.2, kAbove, kIn, "on the sloped line, over it"},
        {3, 140, kIn, kIn, "foot of the sloped line: the step to 120 % belongs to 140 %"},
        {3, 141, kAbove, kIn, ""},
        {4, 121, kAbove, kIn, "past 3 ms the limit is 120 %"},
        {500, 120, kIn, kIn, "swell 120 % for exactly 0.5 s"},
        {400, 121, kAbove, kIn, "swell 121 % below 0.5 s; SEMI judges no swell"},
        {501, 110, kIn, kIn, "110 % past 0.5 s"},
        {501, 111, kAbove, kIn, ""},
        {5000, 150, kAbove, kIn, "a long swell is only an ITI matter"},
        // SEMI F47: 0 % below 50 ms, 50 % to 200 ms, 70 % to 0.5 s, 80 % to 1 s and beyond.
        {50, 0, kBelow, kIn, "SEMI step at 50 ms belongs to the tolerant side"},
        {51, 50, kBelow, kIn, "50 % after 50 ms"},
        {51, 49, kBelow, kBelow, ""},
        {200, 50, kBelow, kIn, "SEMI 50 % for 200 ms"},
        {200, 49, kBelow, kBelow, "SEMI 49 % for 200 ms"},
        {201, 69, kBelow, kBelow, "SEMI asks 70 % after 200 ms"},
        {201, 70, kIn, kIn, ""},
        {1000, 80, kIn, kIn, "80 % for exactly 1 s"},
        {1001, 79, kBelow, kBelow, "past 1 s SEMI keeps 80 %"},
    };
    CEventList events;
    for (const auto& c : cases)
        events.Add(Event(1, c.percent, c.ms));
    ToleranceClassifier classifier;
    classifier.Build(events, Job());
    ASSERT_EQ(classifier.Events().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const ClassifiedEvent& e = classifier.Events()[i];
        SCOPED_TRACE(std::to_string(c.ms) + " ms, " + std::to_string(c.percent) + " %: " + c.why);
        EXPECT_DOUBLE_EQ(e.durationSeconds, c.ms / 1000.0);
        EXPECT_NEAR(e.voltagePercent, c.percent, 1e-9);
        EXPECT_EQ(e.swell, c.percent > 100);
        EXPECT_EQ(e.regions[kCurveIti], c.iti);
        EXPECT_EQ(e.regions[kCurveSemiF47], c.semi);
    }
}

TEST(ToleranceClassifier, CountsPerPhaseAndRegionAddUp) {
    // Split single phase: L3 does not exist, so its event is not listed and not counted; an
    // event of phase 0 counts under all phases only.
    CEventList events;
    events.Add(Event(1, 0, 21, 0));     // ITI below, SEMI inside
    events.Add(Event(1, 130, 100, 1));  // ITI above, SEMI inside
    events.Add(Event(2, 40, 300, 2));   // below both
    events.Add(Event(2, 95, 300, 3));   // inside both
    events.Add(Event(3, 0, 5000, 4));   // absent phase
    events.Add(Event(0, 60, 100, 5));   // ITI below, SEMI inside
    ToleranceClassifier classifier;
    classifier.Build(events, Job(kPowSysSplitSinglePhase));
    ASSERT_EQ(classifier.Events().size(), 5u);
    EXPECT_EQ(classifier.Events()[4].eventIndex, 5u);

    const ToleranceCounts& n = classifier.Counts();
    // {curve, region, all, L1, L2, L3}
    const int expected[][6] = {
        {kCurveIti, int(kIn), 1, 0, 1, 0},        {kCurveIti, int(kBelow), 3, 1, 1, 0},
        {kCurveIti, int(kAbove), 1, 1, 0, 0},     {kCurveSemiF47, int(kIn), 4, 2, 1, 0},
        {kCurveSemiF47, int(kBelow), 1, 0, 1, 0}, {kCurveSemiF47, int(kAbove), 0, 0, 0, 0},
    };
    for (const auto& row : expected) {
        for (int phase = 0; phase <= 3; ++phase)
            EXPECT_EQ(n.Count(row[0], R(row[1]), phase), row[2 + phase])
                << "curve " << row[0] << " region " << row[1] << " phase " << phase;
    }
    for (int curve = 0; curve < kToleranceCurves; ++curve) {
        int all = 0;
        for (int region = 0; region < kToleranceRegions; ++region)
            all += n.Count(curve, R(region), 0);
        EXPECT_EQ(all, 5);
    }
}

TEST(ToleranceClassifier, NoNominalVoltageJudgesNothing) {
    // A damaged job without a nominal voltage has no percentages; dividing by zero would give
    // infinite or undefined values that every comparison would call inside.
    CEventList events;
    events.Add(Event(1, 0, 21));
    CMeasurementJob job = Job();
    job.NomVoltRawVal = 0;
    ToleranceClassifier classifier;
    classifier.Build(events, job);
    EXPECT_FALSE(classifier.HasNominal());
    EXPECT_TRUE(classifier.Events().empty());
    EXPECT_EQ(classifier.Counts().Count(kCurveIti, kIn, 0), 0);
}

}  // namespace
}  // namespace varelo

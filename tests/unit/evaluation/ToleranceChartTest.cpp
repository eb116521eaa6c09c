#include <gtest/gtest.h>

#include <cmath>

#include "evaluation/ToleranceChart.h"
#include "evaluation/ToleranceClassifier.h"
#include "measurement/EventList.h"
#include "measurement/MeasurementJob.h"

namespace varelo {
namespace {

using R = ToleranceRegion;

// An event of `percent` of 230 V lasting `durationMs` on `phase`, `index` minutes after noon.
CEventRecord Event(int phase, double percent, long long durationMs, int index) {
    CEventRecord e;
    e.Phase = int16_t(phase);
    e.Value = 230.0 * percent / 100.0;
    e.StartDateTime = CTimeStamp(2024, 3, 1, 12, index, 0, 0);
    e.EndDateTime = e.StartDateTime;
    e.EndDateTime.AddSeconds(durationMs / 1000);
    e.EndDateTime.millisecond = int16_t(durationMs % 1000);
    return e;
}

struct Sample {
    int phase;
    double percent;
    long long ms;
};

ToleranceClassifier Classify(std::initializer_list<Sample> samples) {
    CEventList events;
    int index = 0;
    for (const Sample& s : samples)
        events.Add(Event(s.phase, s.percent, s.ms, index++));
    CMeasurementJob job;
    job.NomVoltRawVal = 23000;  // 230 V
    job.VoltPowSysType = kPowSysWye;
    ToleranceClassifier classifier;
    classifier.Build(events, job);
    return classifier;
}

// Plot 600 x 400 px from (100, 50): five decades of 120 px, 2 px per % up to 200 %.
constexpr ChartFrame kFrame{100, 50, 700, 450, 200};

TEST(ToleranceChart, AxesMapTheirEndsAndClampWhatLiesBeyond) {
    const struct {
        double seconds, x;
    } xs[] = {
        {0.001, 100},  {100, 700}, {0.1, 340},  // 1 ms left, 100 s right, 2 decades = 240 px
        {0.0001, 100}, {0, 100},  // shorter than 1 ms and no duration at all: left edge
        {1000, 700},              // longer than 100 s: right edge
    };
    for (const auto& c : xs)
        EXPECT_NEAR(kFrame.X(c.seconds), c.x, 1e-9) << c.seconds << " s";
    const struct {
        double percent, y;
    } ys[] = {{0, 450}, {200, 50}, {100, 250}, {300, 50}, {-5, 450}};
    for (const auto& c : ys)
        EXPECT_NEAR(kFrame.Y(c.percent), c.y, 1e-9) << c.percent << " %";
    // 500 % at the top: 100 % lies a fifth of the height up.
    EXPECT_NEAR((ChartFrame{100, 50, 700, 450, 500}).Y(100), 370, 1e-9);
}

TEST(ToleranceChart, TopRisesTo500PercentOnlyForASwellAbove200Percent) {
    const struct {
        double percent;
        double top;
    } cases[] = {{50, 200}, {200, 200}, {201, 500}, {650, 500}};
    for (const auto& c : cases) {
        const ToleranceClassifier classifier = Classify({{1, c.percent, 2}});
        EXPECT_EQ(ToleranceChart(classifier).TopPercent(), c.top) << c.percent << " %";
    }
}

// Every polyline point pair is a straight piece on the log axis; its middle must lie on the
// limit the classifier judges by, so the drawing cannot differ from the curve tables.
TEST(ToleranceChart, LinesFollowTheCurveTablesOverTheWholeAxis) {
    struct Line {
        std::vector<ChartPoint> points;
        bool upper;
        const ToleranceCurve& curve;
    } lines[] = {{ToleranceChart::LimitLine(IticCurve().Lower()), false, IticCurve()},
                 {ToleranceChart::LimitLine(IticCurve().Upper()), true, IticCurve()},
                 {ToleranceChart::LimitLine(SemiF47Curve().Lower()), false, SemiF47Curve()}};
    for (const Line& line : lines) {
        ASSERT_GE(line.points.size(), 2u);
        EXPECT_DOUBLE_EQ(line.points.front().seconds, ToleranceChart::kMinSeconds);
        EXPECT_DOUBLE_EQ(line.points.back().seconds, ToleranceChart::kMaxSeconds);
        for (size_t i = 1; i < line.points.size(); ++i) {
            const ChartPoint a = line.points[i - 1], b = line.points[i];
            ASSERT_LE(a.seconds, b.seconds);
            if (a.seconds == b.seconds) continue;  // a step
            const double middle = std::sqrt(a.seconds * b.seconds);
            const double limit =
                line.upper ? line.curve.UpperLimit(middle) : line.curve.LowerLimit(middle);
            EXPECT_NEAR((a.percent + b.percent) / 2, limit, 1e-9) << middle << " s";
        }
    }
    // The regions close on the lines: the no-interruption band runs along the upper line and
    // back along the lower one; the others close at the top and at 0 %.
    const auto band = ToleranceChart::NoInterruptionRegion();
    const auto upper = ToleranceChart::LimitLine(IticCurve().Upper());
    const auto lower = ToleranceChart::LimitLine(IticCurve().Lower());
    ASSERT_EQ(band.size(), upper.size() + lower.size());
    EXPECT_DOUBLE_EQ(band.back().percent, lower.front().percent);
    EXPECT_DOUBLE_EQ(ToleranceChart::ProhibitedRegion(500).back().percent, 500);
    EXPECT_DOUBLE_EQ(ToleranceChart::NoDamageRegion().back().percent, 0);
}

TEST(ToleranceChart, HitTestFindsTheNearestMarkerWithinTheRadiusOnly) {
    // 10 ms at 50 % lies at x 220, y 350; 12 ms at 50 % about 9.5 px to its right.
    const ToleranceClassifier classifier = Classify({{1, 50, 10}, {2, 50, 12}, {3, 150, 20}});
    const ToleranceChart chart(classifier);
    ASSERT_EQ(chart.Markers().size(), 3u);
    const double x0 = kFrame.X(0.010), x1 = kFrame.X(0.012), y = kFrame.Y(50);
    ASSERT_NEAR(x0, 220, 1e-9);
    const struct {
        double x, y;
        std::optional<size_t> marker;
    } cases[] = {
        {x0, y, 0},                                  // on the first
        {x0 + 2, y + 1, 0},                          // near the first
        {x1 - 2, y, 1},                              // between both, nearer the second
        {kFrame.X(0.02), kFrame.Y(150), 2},          // the swell
        {x0, y + 7, std::nullopt},                   // beyond the 6 px radius
        {kFrame.X(1), kFrame.Y(100), std::nullopt},  // empty place
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart.HitTest(kFrame, c.x, c.y, 6), c.marker) << c.x << ", " << c.y;
    EXPECT_EQ(chart.Markers()[1].colorSlot, 1);
    EXPECT_EQ(chart.Markers()[2].colorSlot, 2);

    const ToleranceClassifier none = Classify({});
    EXPECT_EQ(ToleranceChart(none).HitTest(kFrame, x0, y, 6), std::nullopt);
}

TEST(ToleranceChart, OutsideRowsAndLegendFollowTheClassifier) {
    const struct {
        Sample sample;
        bool outside;
    } cases[] = {
        {{1, 90, 100}, false},  // inside both
        {{2, 60, 100}, true},   // below ITI's 70 % at 0.1 s; SEMI asks only 50 % there
        {{3, 0, 30}, true},     // dropout past 20 ms: below ITI, SEMI asks nothing below 50 ms
        {{1, 130, 100}, true},  // swell above ITI's 120 %
        {{2, 75, 800}, true},   // below 80 % past 0.5 s: both
        {{3, 100.5, 20000}, false},
    };
    CEventList events;
    int index = 0;
    for (const auto& c : cases)
        events.Add(Event(c.sample.phase, c.sample.percent, c.sample.ms, index++));
    CMeasurementJob job;
    job.NomVoltRawVal = 23000;
    job.VoltPowSysType = kPowSysWye;
    ToleranceClassifier classifier;
    classifier.Build(events, job);
    const ToleranceChart chart(classifier);

    std::vector<size_t> expected;
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].outside) expected.push_back(i);
    std::vector<size_t> got;
    for (const ClassifiedEvent* e : chart.OutsideEvents())
        got.push_back(e->eventIndex);
    EXPECT_EQ(got, expected);

    // ITI inside, below, above; SEMI F47 inside, below (it has no upper limit).
    const int totals[] = {2, 3, 1, 5, 1};
    ASSERT_EQ(chart.Legend().size(), std::size(totals));
    for (size_t i = 0; i < std::size(totals); ++i) {
        const ChartLegendRow& row = chart.Legend()[i];
        EXPECT_EQ(row.total, totals[i]) << i;
        EXPECT_EQ(row.total, classifier.Counts().Count(row.curve, row.region, 0));
        EXPECT_EQ(row.perPhase[0] + row.perPhase[1] + row.perPhase[2], row.total);
    }
    EXPECT_EQ(chart.Legend()[4].region, R::kBelow);
    EXPECT_EQ(chart.Legend()[4].curve, kCurveSemiF47);
}

}  // namespace
}  // namespace varelo

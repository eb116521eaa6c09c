#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "evaluation/ToleranceClassifier.h"

namespace varelo {

// A point of the chart in its own units: duration in seconds, voltage in % of nominal.
struct ChartPoint {
    double seconds = 0;
    double percent = 0;
};

// Where the plot lies on the device: its pixel rectangle and the voltage at its top.
struct ChartFrame {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double topPercent = 200;

    // Durations on a log10 axis from 1 ms to 100 s, voltages linear from 0 %; both clamped to
    // the plot so that an event off the scale still shows at its edge.
    double X(double seconds) const;
    double Y(double percent) const;
};

// One event's marker: its place in the classifier's events and where and in which colour it
// is drawn (index of the summaries' colour slot).
struct ChartMarker {
    size_t event = 0;
    ChartPoint at;
    int colorSlot = 0;
};

// One legend row: how many events of a curve lie in one region, in all and per phase.
struct ChartLegendRow {
    int curve = kCurveIti;
    ToleranceRegion region = ToleranceRegion::kInside;
    int total = 0;
    std::array<int, 3> perPhase{};
};

// The voltage tolerance chart: axes, the ITI regions and the SEMI F47 line drawn from the
// curve tables, one marker per classified event and the legend's counts.
class ToleranceChart {
public:
    static constexpr double kMinSeconds = 0.001;
    static constexpr double kMaxSeconds = 100;
    static constexpr double kTopPercent = 200;
    static constexpr double kSwellTopPercent = 500;
    // The durations labelled on the axis, one per decade.
    static constexpr std::array<double, 6> kDecades = {0.001, 0.01, 0.1, 1, 10, 100};

    explicit ToleranceChart(const ToleranceClassifier& classifier);

    // 200 %, or 500 % when any swell rises above 200 %.
    double TopPercent() const { return topPercent_; }
    const std::vector<ChartMarker>& Markers() const { return markers_; }
    const std::vector<ChartLegendRow>& Legend() const { return legend_; }
    const ToleranceClassifier& Classifier() const { return classifier_; }

    // The ITI regions as closed polygons over 1 ms .. 100 s: between both limits (no
    // interruption in function), above the upper one up to `top` (prohibited), below the lower
    // one down to 0 % (no damage).
    static std::vector<ChartPoint> NoInterruptionRegion();
    static std::vector<ChartPoint> ProhibitedRegion(double topPercent);
    static std::vector<ChartPoint> NoDamageRegion();
    // A limit line as a polyline over 1 ms .. 100 s, steps drawn as vertical pieces.
    static std::vector<ChartPoint> LimitLine(std::span<const ToleranceSegment> segments);

    // The marker nearest to a device point within `radius` pixels: its index in Markers().
    std::optional<size_t> HitTest(const ChartFrame& frame, double x, double y, double radius) const;
    // The classifier's events outside ITI or SEMI F47, in the order of the event list.
    std::vector<const ClassifiedEvent*> OutsideEvents() const;

    // The summaries' colour slot of a phase: L1, L2, L3 in slots 0..2, another phase in 0.
    static int PhaseColorSlot(int phase);

private:
    const ToleranceClassifier& classifier_;
    double topPercent_ = kTopPercent;
    std::vector<ChartMarker> markers_;
    std::vector<ChartLegendRow> legend_;
};

}  // namespace varelo

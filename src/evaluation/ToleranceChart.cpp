/*
 * Turns the classifier's judged events into what the tolerance chart draws: device coordinates for
 * durations and voltages, the ITI regions and limit lines as point lists, one marker per event and
 * per-curve legend counts. The constructor reads the classifier once, choosing the vertical scale
 * and filling the markers and the legend. The chart keeps a reference to the classifier, and
 * markers hold indexes into its event list, so the classifier must outlive the chart and stay
 * unchanged while the chart is used. HitTest maps markers through the same ChartFrame the drawing
 * uses.
 */
#include "evaluation/ToleranceChart.h"

#include <algorithm>
#include <cmath>

namespace varelo {

namespace {

// Fixes the legend order within each curve: inside, then below, then above.
constexpr ToleranceRegion kRegions[] = {ToleranceRegion::kInside, ToleranceRegion::kBelow,
                                        ToleranceRegion::kAbove};

}  // namespace

double ChartFrame::X(double seconds) const {
    const double lo = std::log10(ToleranceChart::kMinSeconds);
    const double hi = std::log10(ToleranceChart::kMaxSeconds);
    // Zero and negative durations lie at the left edge; log10 of them is no number.
    const double decade = seconds > 0 ? std::clamp(std::log10(seconds), lo, hi) : lo;
    // Example: lo is -3 and hi is 2, so 0.1 s has decade -1 and lies (-1 + 3) / 5 = 40 % of the
    // way from left to right.
    return left + (right - left) * (decade - lo) / (hi - lo);
}

double ChartFrame::Y(double percent) const {
    // A zero, negative or NaN top puts every voltage at the bottom edge.
    if (!(topPercent > 0)) return bottom;
    const double share = std::clamp(percent / topPercent, 0.0, 1.0);
    // Example: with a top of 200, 100 % gives share 0.5, midway between bottom and top; a NaN
    // percent falls to the bottom.
    return bottom - (bottom - top) * (std::isnan(share) ? 0.0 : share);
}

ToleranceChart::ToleranceChart(const ToleranceClassifier& classifier) : classifier_(classifier) {
    const auto& events = classifier.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const ClassifiedEvent& e = events[i];
        // A single swell above 200 % switches the whole chart to the 500 % scale; sags never
        // change it.
        if (e.swell && e.voltagePercent > kTopPercent) topPercent_ = kSwellTopPercent;
        // Marker i refers to event i, so the index HitTest returns also selects the event.
        markers_.push_back({i, {e.durationSeconds, e.voltagePercent}, PhaseColorSlot(e.phase)});
    }
    const ToleranceCounts& counts = classifier.Counts();
    for (int curve = 0; curve < kToleranceCurves; ++curve) {
        for (ToleranceRegion region : kRegions) {
            // A curve without an upper limit has nothing above it.
            if (region == ToleranceRegion::kAbove && !ToleranceCurveAt(curve).HasUpper()) continue;
            // The total is the all-phases count; perPhase holds only L1-L3, so an event of another
            // phase shows only in the total.
            ChartLegendRow row{curve, region, counts.Count(curve, region, 0), {}};
            for (int phase = 1; phase <= 3; ++phase)
                row.perPhase[size_t(phase - 1)] = counts.Count(curve, region, phase);
            legend_.push_back(row);
        }
    }
}

std::vector<ChartPoint> ToleranceChart::LimitLine(std::span<const ToleranceSegment> segments) {
    std::vector<ChartPoint> line;
    for (const ToleranceSegment& s : segments) {
        const double from = std::max(s.fromSeconds, kMinSeconds);
        const double to = std::min(s.toSeconds, kMaxSeconds);
        // Clipping to 1 ms .. 100 s drops pieces that lie wholly outside it, and an infinite end
        // becomes 100 s. Adjacent pieces share a duration, so the ITI lower line's (0.020 s, 0 %)
        // followed by (0.020 s, 70 %) draws the vertical step.
        if (from >= to) continue;
        // A sloped piece is straight on the log axis, so its ends draw it exactly.
        line.push_back({from, SegmentPercent(s, from)});
        line.push_back({to, SegmentPercent(s, to)});
    }
    return line;
}

std::vector<ChartPoint> ToleranceChart::NoInterruptionRegion() {
    std::vector<ChartPoint> region = LimitLine(IticCurve().Upper());
    const std::vector<ChartPoint> lower = LimitLine(IticCurve().Lower());
    // The lower line is appended backwards, so the outline runs right along the upper limit and
    // returns left along the lower one as one closed ring.
    region.insert(region.end(), lower.rbegin(), lower.rend());
    return region;
}

std::vector<ChartPoint> ToleranceChart::ProhibitedRegion(double topPercent) {
    std::vector<ChartPoint> region = LimitLine(IticCurve().Upper());
    // Closes the area above the upper limit: up the right edge to the top, then back to the left
    // edge.
    region.push_back({kMaxSeconds, topPercent});
    region.push_back({kMinSeconds, topPercent});
    return region;
}

std::vector<ChartPoint> ToleranceChart::NoDamageRegion() {
    std::vector<ChartPoint> region = LimitLine(IticCurve().Lower());
    region.push_back({kMaxSeconds, 0});
    region.push_back({kMinSeconds, 0});
    return region;
}

std::optional<size_t> ToleranceChart::HitTest(const ChartFrame& frame, double x, double y,
                                              double radius) const {
    std::optional<size_t> nearest;
    double best = radius * radius;
    for (size_t i = 0; i < markers_.size(); ++i) {
        const double dx = frame.X(markers_[i].at.seconds) - x;
        const double dy = frame.Y(markers_[i].at.percent) - y;
        const double distance = dx * dx + dy * dy;
        // Starting from the squared radius rules out anything farther away than radius; because
        // the test is <=, a later marker wins a tie.
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

std::vector<const ClassifiedEvent*> ToleranceChart::OutsideEvents() const {
    std::vector<const ClassifiedEvent*> outside;
    for (const ClassifiedEvent& e : classifier_.Events()) {
        // An event counts as outside when any curve put it below or above, not only ITI.
        if (std::any_of(e.regions.begin(), e.regions.end(),
                        [](ToleranceRegion r) { return r != ToleranceRegion::kInside; }))
            outside.push_back(&e);
    }
    return outside;
}

int ToleranceChart::PhaseColorSlot(int phase) {
    return phase >= 1 && phase <= 3 ? phase - 1 : 0;
}

}  // namespace varelo

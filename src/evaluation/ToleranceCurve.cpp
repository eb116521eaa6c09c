#include "evaluation/ToleranceCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varelo {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
// Durations are whole milliseconds divided by 1000; this much closer to a step is on it.
constexpr double kSecondsTolerance = 1e-9;

// ITI (CBEMA) Curve Application Note, Information Technology Industry Council, 2000 revision.
// Lower curve: below it a sag or dropout is beyond what the equipment rides through.
constexpr ToleranceSegment kItiLower[] = {
    {0.0, 0.020, 0, 0},        // dropout for up to 20 ms
    {0.020, 0.5, 70, 70},      // 20 ms to 0.5 s
    {0.5, 10.0, 80, 80},       // 0.5 s to 10 s
    {10.0, kForever, 90, 90},  // steady-state tolerance
};
// Upper curve: above it is the prohibited region. The Logger records no event shorter than
// 1 ms, so shorter durations are judged against the 1 ms value.
constexpr ToleranceSegment kItiUpper[] = {
    {0.001, 0.003, 200, 140},  // straight on the log-duration axis
    {0.003, 0.5, 120, 120},
    {0.5, kForever, 110, 110},
};

// SEMI F47-0706, Specification for semiconductor processing equipment voltage sag immunity.
// Sags only: a swell is always inside. The standard sets no requirement below 50 ms nor beyond
// 1 s; beyond 1 s events are judged against its last level, 80 %.
constexpr ToleranceSegment kSemiF47Lower[] = {
    {0.0, 0.050, 0, 0},       // no requirement
    {0.050, 0.2, 50, 50},     // 50 ms to 200 ms
    {0.2, 0.5, 70, 70},       // 200 ms to 0.5 s
    {0.5, 1.0, 80, 80},       // 0.5 s to 1 s
    {1.0, kForever, 80, 80},  // no requirement: its last level
};

constexpr ToleranceCurve kIti("ITI (CBEMA)", kItiLower, kItiUpper);
constexpr ToleranceCurve kSemiF47("SEMI F47", kSemiF47Lower, {});

// The limit at a duration: the segments whose closed span holds it (two at a step), the more
// tolerant of their values by `better`. Durations before the first segment take its start.
template <typename Better>
double LimitAt(std::span<const ToleranceSegment> segments, double seconds, Better better) {
    seconds = std::max(seconds, segments.front().fromSeconds);
    bool found = false;
    double limit = 0;
    for (const ToleranceSegment& s : segments) {
        if (seconds < s.fromSeconds - kSecondsTolerance ||
            seconds > s.toSeconds + kSecondsTolerance)
            continue;
        const double value = SegmentPercent(s, std::clamp(seconds, s.fromSeconds, s.toSeconds));
        limit = found ? better(limit, value) : value;
        found = true;
    }
    return found ? limit : segments.back().toPercent;
}

}  // namespace

double SegmentPercent(const ToleranceSegment& s, double seconds) {
    if (s.fromPercent == s.toPercent) return s.fromPercent;
    const double from = std::log10(s.fromSeconds);
    const double share = (std::log10(seconds) - from) / (std::log10(s.toSeconds) - from);
    return s.fromPercent + (s.toPercent - s.fromPercent) * std::clamp(share, 0.0, 1.0);
}

double ToleranceCurve::LowerLimit(double durationSeconds) const {
    if (lower_.empty()) return 0;
    return LimitAt(lower_, durationSeconds, [](double a, double b) { return std::min(a, b); });
}

double ToleranceCurve::UpperLimit(double durationSeconds) const {
    if (upper_.empty()) return kForever;
    return LimitAt(upper_, durationSeconds, [](double a, double b) { return std::max(a, b); });
}

ToleranceRegion ToleranceCurve::Region(double durationSeconds, double percent, bool swell) const {
    if (swell)
        return percent > UpperLimit(durationSeconds) + kPercentTolerance ? ToleranceRegion::kAbove
                                                                         : ToleranceRegion::kInside;
    return percent < LowerLimit(durationSeconds) - kPercentTolerance ? ToleranceRegion::kBelow
                                                                     : ToleranceRegion::kInside;
}

const ToleranceCurve& IticCurve() {
    return kIti;
}

const ToleranceCurve& SemiF47Curve() {
    return kSemiF47;
}

const ToleranceCurve& ToleranceCurveAt(int index) {
    return index == kCurveSemiF47 ? kSemiF47 : kIti;
}

}  // namespace varelo

#pragma once

#include <span>
#include <string_view>

namespace varelo {

// Where an event lies against a tolerance curve.
enum class ToleranceRegion { kInside, kBelow, kAbove };
inline constexpr int kToleranceRegions = 3;

// One piece of a limit line: over durations (fromSeconds, toSeconds] the limit runs from
// fromPercent to toPercent, straight on a logarithmic duration axis. A level piece has equal
// percentages.
struct ToleranceSegment {
    double fromSeconds;
    double toSeconds;
    double fromPercent;
    double toPercent;
};

// The limit of a piece at a duration within it (clamped to its span).
double SegmentPercent(const ToleranceSegment& segment, double seconds);

// A voltage tolerance curve: a lower limit for dips and interruptions (residual voltage in % of
// the nominal voltage against the duration) and, when the curve has one, an upper limit for
// swells (peak voltage). A point exactly on a line, a vertical step included, is inside.
class ToleranceCurve {
public:
    // Percentages closer than this to a limit count as on it, so that computed values exactly
    // on a line stay inside.
    static constexpr double kPercentTolerance = 1e-9;

    constexpr ToleranceCurve(std::string_view name, std::span<const ToleranceSegment> lower,
                             std::span<const ToleranceSegment> upper)
        : name_(name), lower_(lower), upper_(upper) {}

    std::string_view Name() const { return name_; }
    bool HasUpper() const { return !upper_.empty(); }
    // The lowest residual voltage tolerated for this long; at a step the lower (more tolerant)
    // of both levels.
    double LowerLimit(double durationSeconds) const;
    // The highest peak voltage tolerated for this long; at a step the higher of both levels.
    // Without an upper limit every swell is tolerated (infinity).
    double UpperLimit(double durationSeconds) const;
    // A swell is judged against the upper limit, anything else against the lower one.
    ToleranceRegion Region(double durationSeconds, double percent, bool swell) const;

    std::span<const ToleranceSegment> Lower() const { return lower_; }
    std::span<const ToleranceSegment> Upper() const { return upper_; }

private:
    std::string_view name_;
    std::span<const ToleranceSegment> lower_;
    std::span<const ToleranceSegment> upper_;
};

// The curves every event is judged against, in this order.
enum ToleranceCurveIndex { kCurveIti = 0, kCurveSemiF47 = 1, kToleranceCurves = 2 };

const ToleranceCurve& IticCurve();
const ToleranceCurve& SemiF47Curve();
const ToleranceCurve& ToleranceCurveAt(int index);

}  // namespace varelo

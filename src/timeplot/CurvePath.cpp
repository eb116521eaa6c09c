/*
 * Turns the time records of a CurveData into device-pixel geometry for a diagram: step-line
 * polylines, gap-mark columns, limit-exceedance polygons, and the energy of a window. Record i
 * covers the interval (Times[i] - IntervalSeconds, Times[i]], and Overlapping picks the records
 * that reach into a window. RecordColumns::Of rounds each record's clipped begin and end to whole
 * pixel columns once per redraw, and CurvePath and LimitFill reuse the result for every curve.
 * YPixels maps values to pixel rows clamped to the diagram, and Column gathers records that share
 * one column when decimating.
 */
#include "timeplot/CurvePath.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "timeplot/CurveData.h"

namespace varelo {

namespace {

// Nearest whole pixel of a coordinate that is never negative; the library's rounding is a
// call, and a year's redraw rounds a million times.
double Pixel(double coordinate) {
    // For example, 3.5 becomes 4 and 3.49 becomes 3.
    return double(int64_t(coordinate + 0.5));
}

// Pixel rows of values in a Y range; values beyond it run along the top or the bottom edge.
class YPixels {
public:
    YPixels(const YRange& range, const DiagramGeometry& g)
        : bottom_(range.bottom),
          perUnit_(1 / (range.Span() > 0 ? range.Span() : 1)),
          base_(g.Bottom()),
          height_(g.height) {}
    double operator()(double value) const {
        // Rows grow downward. For a range of 0 .. 100, base 400 and height 200, the value 25 gives
        // 400 - 0.25 * 200 = 350, and 150 is clamped to the top row 200.
        return Pixel(base_ - std::clamp((value - bottom_) * perUnit_, 0.0, 1.0) * height_);
    }

private:
    double bottom_, perUnit_, base_, height_;
};

// The records whose intervals overlap the window, as index range [first, last).
std::pair<size_t, size_t> Overlapping(const CurveData& data, int64_t start, int64_t end) {
    const auto& times = data.Times();
    // The first record whose end lies after start; a record ending exactly at start does not
    // overlap.
    const auto first = std::upper_bound(times.begin(), times.end(), start);
    // Stops at the first record ending at or after end + interval, i.e. one beginning at or after
    // end. With interval 600 and end 3600, time 4200 is excluded and 4199 is kept.
    const auto last = std::lower_bound(first, times.end(), end + data.IntervalSeconds(),
                                       [](int64_t t, int64_t limit) { return t < limit; });
    return {size_t(first - times.begin()), size_t(last - times.begin())};
}

// Repeated points add nothing to a line, but a device may draw a zero-length end as a dot.
void Append(Polyline& line, PathPoint point) {
    // Drops a point equal to the previous one, so only consecutive duplicates go.
    if (line.empty() || !(line.back() == point)) line.push_back(point);
}

// Values of records that share one pixel column.
struct Column {
    // entry and exit are the first and last rows of the column; low and high are the smallest and
    // largest rows, where smaller means higher on screen.
    bool open = false;
    double x = 0;
    double entry = 0, low = 0, high = 0, exit = 0;

    void Start(double column, double y) {
        open = true;
        x = column;
        entry = low = high = exit = y;
    }

    void Add(double y) {
        low = std::min(low, y);
        high = std::max(high, y);
        exit = y;
    }
    void AppendTo(Polyline& line) const {
        // The order entry, low, high, exit draws one vertical stroke covering every row while
        // keeping the line's join points; equal rows collapse in Append.
        for (double y : {entry, low, high, exit})
            Append(line, {x, y});
    }
};

}  // namespace

double DiagramGeometry::X(double seconds) const {
    // The window is taken as at least one second long.
    const double span = double(std::max<int64_t>(windowEnd - windowStart, 1));
    return left + (seconds - double(windowStart)) * width / span;
}

RecordColumns RecordColumns::Of(const CurveData& data, const DiagramGeometry& g) {
    RecordColumns c;
    std::tie(c.first, c.last) = Overlapping(data, g.windowStart, g.windowEnd);
    // The same one-second guard as X, so both map times alike.
    const double perSecond = g.width / double(std::max<int64_t>(g.windowEnd - g.windowStart, 1));
    const auto x = [&](int64_t t) { return Pixel(g.left + double(t - g.windowStart) * perSecond); };
    c.x0.reserve(c.last - c.first);
    c.x1.reserve(c.last - c.first);
    const std::vector<int64_t>& times = data.Times();
    for (size_t i = c.first; i < c.last; ++i) {
        // Interval begins are clipped to the window start, and ends to the window end.
        c.x0.push_back(x(std::max(times[i] - data.IntervalSeconds(), g.windowStart)));
        c.x1.push_back(x(std::min(times[i], g.windowEnd)));
    }
    return c;
}

std::vector<Polyline> CurvePath(const CurveData& data, int curve, const YRange& range,
                                const DiagramGeometry& geometry, bool decimate) {
    return CurvePath(data, curve, range, geometry, RecordColumns::Of(data, geometry), decimate);
}

std::vector<Polyline> CurvePath(const CurveData& data, int curve, const YRange& range,
                                const DiagramGeometry& geometry, const RecordColumns& columns,
                                bool decimate) {
    std::vector<Polyline> lines;
    // An out-of-range curve gives no lines.
    if (curve < 0 || curve >= data.CurveCount()) return lines;
    const std::vector<float>& values = data.Values(curve);
    const size_t first = columns.first, last = columns.last;
    const YPixels toY(range, geometry);
    Column column;
    auto flush = [&] {
        if (column.open) column.AppendTo(lines.back());
        column.open = false;
    };
    for (size_t i = first; i < last; ++i) {
        const double x0 = columns.x0[i - first], x1 = columns.x1[i - first];
        const double y = toY(values[i]);
        // A new polyline starts at the first record and after every gap; the open column is first
        // flushed into the previous polyline.
        const bool newLine = i == first || data.GapBefore(i);
        if (newLine) {
            flush();
            lines.emplace_back();
        }
        if (!decimate) {
            // Each record draws a horizontal step from its begin to its end column, and
            // consecutive points supply the vertical joins.
            Append(lines.back(), {x0, y});
            Append(lines.back(), {x1, y});
            continue;
        }
        // A record that begins in the open column's pixel joins that column instead of adding
        // points.
        if (column.open && column.x == x0) {
            column.Add(y);
        } else {
            flush();
            column.Start(x0, y);
        }
        if (x1 > x0) {
            // The step runs on to a later column, where the next values gather.
            flush();
            column.Start(x1, y);
        }
    }
    // The last open column still belongs to the last polyline.
    flush();
    return lines;
}

std::vector<double> GapMarks(const CurveData& data, const DiagramGeometry& geometry) {
    std::vector<double> marks;
    const RecordColumns columns = RecordColumns::Of(data, geometry);
    for (size_t i = columns.first; i < columns.last; ++i) {
        // Only records that follow a gap get a mark, placed at their begin column.
        if (!data.GapBefore(i)) continue;
        const double x = columns.x0[i - columns.first];
        if (marks.empty() || marks.back() != x) marks.push_back(x);  // one per column
    }
    return marks;
}

std::vector<Polyline> LimitFill(const CurveData& data, int curve, const YRange& range,
                                const DiagramGeometry& geometry, const RecordColumns& columns,
                                double upper, bool hasLower, double lower) {
    std::vector<Polyline> areas;
    if (curve < 0 || curve >= data.CurveCount()) return areas;
    const std::vector<float>& values = data.Values(curve);
    const YPixels toY(range, geometry);
    // lowerY is computed even without a lower limit but only used when hasLower is set.
    const double upperY = toY(upper), lowerY = toY(lower);
    auto add = [&](double x0, double x1, double y, double limitY) {
        // Records in one column share one band as wide as the column.
        if (x1 <= x0) x1 = x0 + 1;
        // Merges into the previous band when it spans the same columns against the same limit row.
        if (!areas.empty() && areas.back()[0].x == x0 && areas.back()[1].x == x1 &&
            areas.back()[0].y == limitY) {
            Polyline& a = areas.back();
            const bool above = y < limitY;
            // Above the limit means a smaller row, so the band keeps the row farthest from the
            // limit. For example, rows 120 and 110 above a limit row of 150 give a band reaching
            // 110.
            a[2].y = a[3].y = above ? std::min(a[2].y, y) : std::max(a[2].y, y);
            return;
        }
        // Corners run limit-left, limit-right, value-right, value-left.
        areas.push_back({{x0, limitY}, {x1, limitY}, {x1, y}, {x0, y}});
    };
    for (size_t i = columns.first; i < columns.last; ++i) {
        const double x0 = columns.x0[i - columns.first], x1 = columns.x1[i - columns.first];
        const double v = values[i];
        if (v > upper) add(x0, x1, toY(v), upperY);
        if (hasLower && v < lower) add(x0, x1, toY(v), lowerY);
    }
    return areas;
}

void WindowEnergy(const CurveData& data, int curve, int64_t windowStart, int64_t windowEnd,
                  double& negative, double& positive) {
    negative = positive = 0;
    if (curve < 0 || curve >= data.CurveCount()) return;
    const std::vector<float>& values = data.Values(curve);
    const auto [first, last] = Overlapping(data, windowStart, windowEnd);
    for (size_t i = first; i < last; ++i) {
        const int64_t t = data.Times()[i];
        // Seconds of the record's interval inside the window; records merely touching an edge give
        // 0 and are skipped.
        const int64_t inside =
            std::min(t, windowEnd) - std::max(t - data.IntervalSeconds(), windowStart);
        if (inside <= 0) continue;
        const double part = double(values[i]) * double(inside);
        (values[i] < 0 ? negative : positive) += part;
    }
    negative /= 3600;
    positive /= 3600;
}

}  // namespace varelo

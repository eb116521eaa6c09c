/*
 * Draws a level-time diagram for screen or print from the picture it is given. The legend is laid
 * out first, and its height decides where the diagram's rectangle starts; the grid, the time
 * labels, both axis scales, the clipped curves with any limit line, the gap marks and finally the
 * legend are drawn around that rectangle. Every size comes from the font's metrics on the target
 * device, so one layout serves any resolution. Curves are drawn as step lines of whole-pixel
 * rectangles, with the record columns computed once per paint and shared with the limit fill.
 */
#include "gui/timeplot/PzdPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/StringTable.h"
#include "timeplot/NiceScale.h"
#include "timeplot/TimePeriodTable.h"

namespace varelo {

namespace {

// Ten points, converted to millimetres (10 × 25.4 / 72 ≈ 3.53) for the font request.
constexpr double kPointSize = 10;
// Width of each side margin in average characters; the axis values and captions sit in it.
constexpr int kSideCharacters = 10;
constexpr int kTopBottomLines = 4;
// Eleven values mark ten equal steps, matching the ten horizontal grid bands.
constexpr int kAxisValues = 11;
// Three columns of three entries while they fit; the axis captions' line below them.
constexpr int kLegendColumns = 3;
constexpr int kLegendRows = 3;
constexpr double kCaptionLines = 1.5;

// Maps a folded value back: 0.25 gives 0.75, -0.25 gives -0.75, and 0 gives 1.
double Unfold(double folded) {
    return folded >= 0 ? 1 - folded : -1 - folded;
}

QString Number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QPolygonF Polygon(const Polyline& line) {
    QPolygonF polygon;
    polygon.reserve(qsizetype(line.size()));
    for (const PathPoint& p : line)
        polygon << QPointF(p.x, p.y);
    return polygon;
}

}  // namespace

// Fewest decimals, up to four, that show the step exactly within 0.0001: a step of 2.5 gives 1,
// 0.125 gives 3, and a third gives 4. Values of 100000 or more get none.
int AxisDecimals(double step, double largest) {
    if (largest >= 100000) return 0;
    for (int d = 0; d < 4; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 0.0001) return d;
    }
    return 4;
}

QFont PzdPainter::Font() const {
    return o_.Font(kPointSize * 25.4 / 72);
}

QRectF PzdPainter::DiagramRect(const QRectF& area, const QPaintDevice* device) const {
    return DiagramRect(area, device, LegendLayout(area, device));
}

QRectF PzdPainter::DiagramRect(const QRectF& area, const QPaintDevice* device,
                               const Legend& legend) const {
    // The cast only satisfies QFontMetricsF's non-const device parameter.
    QFontMetricsF fm(Font(), const_cast<QPaintDevice*>(device));
    const double side = kSideCharacters * fm.averageCharWidth();
    const double band = kTopBottomLines * fm.lineSpacing();
    // A legend of more lines than the band holds above the axis captions moves the diagram down.
    const double top = std::max(band, legend.height + kCaptionLines * fm.lineSpacing());
    return area.adjusted(side, top, -side, -band);
}

DiagramGeometry PzdPainter::Geometry(const QRectF& diagram) const {
    const TimeAxis& axis = p_.state->Axis();
    // The window's ends are given as seconds since the data's origin.
    return {diagram.left(),
            diagram.top(),
            diagram.width(),
            diagram.height(),
            axis.WindowStart().SecondsSince(p_.data->Origin()),
            axis.WindowEnd().SecondsSince(p_.data->Origin())};
}

bool PzdPainter::Paint(QPainter& painter, const QRectF& area) const {
    // An area that is too small draws nothing and reports false.
    if (area.width() < kMinimumWidth || area.height() < kMinimumHeight) return false;
    painter.save();
    painter.setFont(Font());
    const Legend legend = LegendLayout(area, painter.device());
    const QRectF diagram = DiagramRect(area, painter.device(), legend);
    PaintGrid(painter, diagram);
    PaintTimeLabels(painter, diagram);
    PaintAxis(painter, diagram, p_.state->LeftCurve(), true);
    PaintAxis(painter, diagram, p_.state->RightCurve(), false);
    painter.save();
    // The clip reaches one pixel beyond the frame, so lines lying on the frame's edges stay whole.
    painter.setClipRect(diagram.adjusted(-1, -1, 1, 1));
    PaintCurves(painter, diagram);
    painter.restore();
    // Gap marks and legend come after the clip is restored, since both lie outside the diagram.
    PaintGapMarks(painter, diagram);
    PaintLegend(painter, legend);
    painter.restore();
    return true;
}

void PzdPainter::PaintGrid(QPainter& painter, const QRectF& diagram) const {
    QPen dotted(Qt::black, 0, Qt::DotLine);
    painter.setPen(dotted);
    // Nine lines, one at each tenth of the height; the frame drawn last supplies the top and
    // bottom.
    for (int i = 1; i < 10; ++i) {
        const double y = diagram.bottom() - diagram.height() * i / 10;
        painter.drawLine(QPointF(diagram.left(), y), QPointF(diagram.right(), y));
    }
    const TimeAxis& axis = p_.state->Axis();
    const int divisions = TimePeriodAt(axis.Period()).divisions;
    for (int k = 1; k < divisions; ++k) {
        const double x = diagram.left() + diagram.width() * k / divisions;
        painter.drawLine(QPointF(x, diagram.top()), QPointF(x, diagram.bottom()));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(diagram);
}

void PzdPainter::PaintTimeLabels(QPainter& painter, const QRectF& diagram) const {
    const TimeAxis& axis = p_.state->Axis();
    QFontMetricsF fm(painter.font(), painter.device());
    // Labels start one line below the frame, which leaves that line to the gap marks.
    const double top = diagram.bottom() + fm.lineSpacing();  // room for the gap marks
    auto label = [&](const CTimeStamp& t, double x, Qt::Alignment align) {
        const QString text = Q(t.DisplayDate()) + "\n" + Q(t.DisplayTime());
        // Boxes are sized by the date plus one character; the outermost labels align to the
        // frame's edges so they stay inside the area.
        const double width = fm.horizontalAdvance(Q(t.DisplayDate())) + fm.averageCharWidth();
        double left = x - width / 2;
        if (align == Qt::AlignLeft) left = x;
        if (align == Qt::AlignRight) left = x - width;
        painter.drawText(QRectF(left, top, width, 2 * fm.lineSpacing()), align | Qt::AlignTop,
                         text);
    };
    painter.setPen(Qt::black);
    // The whole measurement shows only its first and last time.
    if (axis.Period() == kMeasurementPeriod) {
        label(axis.WindowStart(), diagram.left(), Qt::AlignLeft);
        label(axis.WindowEnd(), diagram.right(), Qt::AlignRight);
        return;
    }
    const TimePeriod& period = TimePeriodAt(axis.Period());
    // One label per vertical grid line, both edges included, at window start + k division lengths.
    for (int k = 0; k <= period.divisions; ++k) {
        CTimeStamp t = axis.WindowStart();
        t.AddSeconds(k * period.DivisionSeconds());
        label(t, diagram.left() + diagram.width() * k / period.divisions, Qt::AlignHCenter);
    }
}

void PzdPainter::PaintAxis(QPainter& painter, const QRectF& diagram, int curve, bool left) const {
    // No axis for a missing curve (a negative index) or for one without a range.
    if (curve < 0 || curve >= p_.state->CurveCount()) return;
    const YRange& range = p_.state->Range(curve);
    if (!range.IsSet()) return;
    const PzdCurveText& text = p_.texts[size_t(curve)];
    QFontMetricsF fm(painter.font(), painter.device());
    const double step = range.Span() / (kAxisValues - 1);
    const double largest = std::max(std::fabs(range.bottom), std::fabs(range.top));
    // Range-limited curves show their values unfolded, with two decimals.
    const int decimals = text.rangeLimited ? 2 : AxisDecimals(step, largest);
    const double gap = fm.averageCharWidth() / 2;
    // Throughout this file, a curve's colour is colors[curve + 1].
    painter.setPen(p_.colors[size_t(curve + 1)]);
    for (int i = 0; i < kAxisValues; ++i) {
        const double value = range.bottom + step * i;
        const double y = diagram.bottom() - diagram.height() * i / (kAxisValues - 1);
        const QString label = Number(text.rangeLimited ? Unfold(value) : value, decimals);
        // The box fills the side margin less half a character on each side.
        const double width = kSideCharacters * fm.averageCharWidth() - 2 * gap;
        const QRectF box =
            left ? QRectF(diagram.left() - gap - width, y - fm.height() / 2, width, fm.height())
                 : QRectF(diagram.right() + gap, y - fm.height() / 2, width, fm.height());
        painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, label);
    }
    // The caption stands above the axis values, beside the legend entries above the diagram.
    const QString caption = text.unit.isEmpty() ? text.name : text.name + " [" + text.unit + "]";
    const double side = kSideCharacters * fm.averageCharWidth();
    // The caption may reach from the margin's outer edge to the middle of the diagram.
    const double captionWidth = diagram.width() / 2 + side;
    const QRectF captionBox(left ? diagram.left() - side : diagram.right() + side - captionWidth,
                            diagram.top() - 1.5 * fm.lineSpacing(), captionWidth, fm.lineSpacing());
    painter.drawText(captionBox, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom,
                     caption);
}

// A step line is horizontal and vertical runs between whole pixels; each run is filled as the
// pixels it spans, so a column's entry, extremes and exit cover exactly what all its records
// would, in whatever order the runs come.
void PzdPainter::PaintSteps(QPainter& painter, const Polyline& line, const QColor& color,
                            double width) {
    if (line.empty()) return;
    // Whole pixels throughout, so the device's integer fill takes them: far the quickest.
    const int w = int(width);
    // Offset that centres a thick pen: width 3 gives half 1, so fill(5, 10, 5, 14) covers QRect(4,
    // 9, 3, 7); width 1 gives half 0.
    const int half = int(std::floor((width - 1) / 2));
    auto fill = [&](double x0, double y0, double x1, double y1) {
        painter.fillRect(QRect(int(x0) - half, int(y0) - half, int(x1 - x0) + w, int(y1 - y0) + w),
                         color);
    };
    // The points of one column form one vertical run from its lowest to its highest pixel.
    double x = line[0].x, low = line[0].y, high = line[0].y;
    for (size_t i = 1; i < line.size(); ++i) {
        const PathPoint& p = line[i];
        if (p.x == x) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
            continue;
        }
        // Flush the finished column before moving on, then join the old x to the new point's
        // height.
        fill(x, low, x, high);
        fill(std::min(x, p.x), p.y, std::max(x, p.x), p.y);  // the step's horizontal run
        x = p.x;
        low = high = p.y;
    }
    fill(x, low, x, high);
}

double PzdPainter::PenWidth(const QPaintDevice* device) const {
    if (p_.widthChoice == 0) return 1;  // one device pixel: the device's thinnest line
    // Choice 1 is medium and any other choice thick; tenths of a millimetre become whole pixels,
    // rounded up: 3 tenths at 96 dpi is 1.13 pixels, so 2.
    const int tenths = p_.widthChoice == 1 ? p_.mediumTenthsMm : p_.thickTenthsMm;
    const double pxPerMm = device->logicalDpiY() / 25.4;
    return std::max(0.0, std::ceil(tenths * 0.1 * pxPerMm));
}

void PzdPainter::PaintCurves(QPainter& painter, const QRectF& diagram) const {
    const DiagramGeometry g = Geometry(diagram);
    // Record columns are computed once and shared by every curve and by the limit fill.
    const RecordColumns columns = RecordColumns::Of(*p_.data, g);
    const double width = PenWidth(painter.device());
    for (int curve : p_.state->DrawingOrder()) {
        if (!p_.state->Range(curve).IsSet()) continue;
        // The limit fill goes down before its curve, so the curve stays visible over it.
        if (p_.limitLine && curve == p_.state->LimitCurve())
            PaintLimitLine(painter, diagram, columns, curve);
        const QColor color = p_.colors[size_t(curve + 1)];
        // A curve may come as several polylines, each drawn on its own.
        for (const Polyline& line :
             CurvePath(*p_.data, curve, p_.state->Range(curve), g, columns, p_.decimate))
            PaintSteps(painter, line, color, width);
    }
}

void PzdPainter::PaintLimitLine(QPainter& painter, const QRectF& diagram,
                                const RecordColumns& columns, int curve) const {
    const YRange& range = p_.state->Range(curve);
    const QColor color = p_.colors[size_t(curve + 1)];
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const Polyline& area : LimitFill(*p_.data, curve, range, Geometry(diagram), columns,
                                          p_.upperLimit, p_.hasLowerLimit, p_.lowerLimit))
        painter.drawPolygon(Polygon(area));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 0, Qt::DashLine));
    auto line = [&](double value) {
        // Limits outside the range draw no line. Example: for a range of 0 to 100 and a diagram
        // 200 high with its bottom at 300, the value 25 lies at y 250.
        if (value < range.bottom || value > range.top) return;
        const double y =
            diagram.bottom() - (value - range.bottom) / range.Span() * diagram.height();
        painter.drawLine(QPointF(diagram.left(), y), QPointF(diagram.right(), y));
    };
    line(p_.upperLimit);
    if (p_.hasLowerLimit) line(p_.lowerLimit);
}

void PzdPainter::PaintGapMarks(QPainter& painter, const QRectF& diagram) const {
    if (p_.state->CurveCount() == 0) return;
    QFontMetricsF fm(painter.font(), painter.device());
    painter.setPen(Qt::black);
    const double half = fm.horizontalAdvance(QStringLiteral("*")) / 2;
    // A star centred below the frame marks each gap position.
    for (double x : GapMarks(*p_.data, Geometry(diagram)))
        painter.drawText(QPointF(x - half, diagram.bottom() + fm.ascent()), QStringLiteral("*"));
}

QString PzdPainter::LegendText(int curve) const {
    const PzdCurveText& t = p_.texts[size_t(curve)];
    // Non-breaking spaces keep a unit with its name or value where an entry wraps.
    const QChar nbsp(QChar::Nbsp);
    QString text = t.unit.isEmpty() ? t.name : t.name + nbsp + "[" + t.unit + "]";
    const Curve& c = p_.state->Curves()[size_t(curve)];
    // Energies appear only while shown, for power curves that have a computed pair: unit kW, one
    // decimal, -1.5 and 2 read "-1.5 kWh / 2.0 kWh".
    if (p_.energy && c.power && size_t(curve) < p_.energies.size()) {
        const auto [negative, positive] = p_.energies[size_t(curve)];
        text += "   " + Number(negative, t.decimals) + nbsp + t.unit + "h / " +
                Number(positive, t.decimals) + nbsp + t.unit + "h";
    }
    return text;
}

// As many columns as keep the legend lowest, three at most: an entry too wide for its column
// wraps, and fewer, wider columns may need fewer lines.
PzdPainter::Legend PzdPainter::LegendLayout(const QRectF& area, const QPaintDevice* device) const {
    QFontMetricsF fm(Font(), const_cast<QPaintDevice*>(device));
    const double side = kSideCharacters * fm.averageCharWidth();
    // The legend spans the width between the side margins, at least one unit wide.
    const QRectF span(area.left() + side, area.top(), std::max(1.0, area.width() - 2 * side), 0);
    Legend best;
    for (int columns = kLegendColumns; columns >= 1; --columns) {
        bool wrapped = false;
        Legend legend = LegendInColumns(fm, span, columns, wrapped);
        // The three-column layout is the default; fewer columns replace it only by being strictly
        // lower.
        if (columns == kLegendColumns || legend.height < best.height) best = std::move(legend);
        // Fewer columns have no fewer rows: nothing lower is left once no entry wraps.
        if (!wrapped) break;
    }
    // A window too low for it all cuts the legend at half its height; the diagram keeps the rest.
    best.height =
        std::min(best.height, std::max(0.0, area.height() / 2 - kCaptionLines * fm.lineSpacing()));
    const QRectF band(area.left(), area.top(), area.width(), best.height);
    for (QRectF& entry : best.entries)
        entry = entry.intersected(band);
    return best;
}

// The entries down the columns, a row as high as its highest entry.
PzdPainter::Legend PzdPainter::LegendInColumns(const QFontMetricsF& fm, const QRectF& span,
                                               int columns, bool& wrapped) const {
    const int count = p_.state->CurveCount();
    // Rows number at least the curve count, up to three: 4 curves in 3 columns give 3 rows, with
    // curves 0 to 2 in the first column and 3 in the second; 2 curves give 2 rows in one column;
    // no curves give no rows and a height of 0.
    const int rows = std::max((count + columns - 1) / columns, std::min(count, kLegendRows));
    const double column = span.width() / columns;
    // One character of the column is kept free as space before the next column.
    const double width = std::max(1.0, column - fm.averageCharWidth());
    std::vector<QSizeF> sizes;
    std::vector<double> heights(size_t(rows), 0.0);
    for (int i = 0; i < count; ++i) {
        const QString text = LegendText(i);
        QSizeF size(fm.horizontalAdvance(text), fm.lineSpacing());
        if (size.width() > width) {
            // A wrapped entry's size comes from laying the text into the column width with
            // unlimited height.
            size = fm.boundingRect(QRectF(0, 0, width, 1e6), kLegendFlags, text).size();
            wrapped = true;
        }
        // Each entry gets two extra units of width.
        sizes.push_back(size + QSizeF(2, 0));
        double& height = heights[size_t(i % rows)];
        // A row is as high as its tallest entry and never lower than one line.
        height = std::max({height, size.height(), fm.lineSpacing()});
    }
    Legend legend;
    std::vector<double> tops(size_t(rows), span.top());
    for (size_t r = 1; r < tops.size(); ++r)
        tops[r] = tops[r - 1] + heights[r - 1];
    for (int i = 0; i < count; ++i)
        legend.entries.emplace_back(
            QPointF(span.left() + column * (i / rows), tops[size_t(i % rows)]), sizes[size_t(i)]);
    legend.height = std::accumulate(heights.begin(), heights.end(), 0.0);
    return legend;
}

std::vector<QRectF> PzdPainter::LegendRects(const QRectF& area, const QPaintDevice* device) const {
    return LegendLayout(area, device).entries;
}

// Each entry's text is clipped to its rectangle, so a cut legend stays above the diagram.
void PzdPainter::PaintLegend(QPainter& painter, const Legend& legend) const {
    for (int i = 0; i < int(legend.entries.size()); ++i) {
        const QRectF& entry = legend.entries[size_t(i)];
        // Empty entries are those cut away by a window that is too low.
        if (entry.isEmpty()) continue;
        painter.setPen(p_.colors[size_t(i + 1)]);
        painter.drawText(entry, kLegendFlags, LegendText(i));
    }
}

}  // namespace varelo

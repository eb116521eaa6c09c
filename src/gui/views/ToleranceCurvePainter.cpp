/*
 * Draws the voltage tolerance chart of classified events: shaded regions over a logarithmic
 * duration axis, the ITI limit lines, an optional SEMI F47 line, one marker per event and a legend
 * with counts. Paint first computes the plot frame from the area and the font. It refuses when the
 * plot would be under 50 by 30 mm, and otherwise draws regions, axes, lines, markers and legend in
 * that order, so each later layer lies on top. PaintOutsideTable lists the events outside a curve
 * page by page and returns how many rows it drew. The static text helpers format the same values
 * for the table and for the text of a single event.
 */
#include "gui/views/ToleranceCurvePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "evaluation/EventListModel.h"
#include "measurement/MeasurementChannel.h"

namespace varelo {

namespace {

constexpr double kTextMm = 3.0;
constexpr double kLegendRows = 6;        // heading or swatch rows of the legend
constexpr double kBelowPlotLines = 2.6;  // tick labels and the axis title
constexpr double kMinPlotWidthMm = 50;
constexpr double kMinPlotHeightMm = 30;

// These are the region fills for colour output; monochrome output replaces them with hatches or
// leaves them empty.
const QColor kNoInterruption(214, 240, 214);
const QColor kProhibited(248, 210, 210);
const QColor kNoDamage(222, 226, 246);
const QColor kGrid(200, 200, 200);
const QColor kSemiF47(200, 90, 0);

QString RegionText(ToleranceRegion region) {
    switch (region) {
        case ToleranceRegion::kInside: return QTxt(txt::tolerance_region_inside);
        case ToleranceRegion::kBelow: return QTxt(txt::tolerance_region_below);
        case ToleranceRegion::kAbove: return QTxt(txt::tolerance_region_above);
    }
    // A value outside the three regions yields an empty text.
    return {};
}

QString CurveText(int curve) {
    // Any curve other than kCurveSemiF47 is named as the ITI curve.
    return QTxt(curve == kCurveSemiF47 ? txt::tolerance_curve_semiF47 : txt::tolerance_curve_iti);
}

QString LegendRowText(const ChartLegendRow& row) {
    return CurveText(row.curve) + QStringLiteral(": ") + RegionText(row.region);
}

QPolygonF Mapped(const std::vector<ChartPoint>& points, const ChartFrame& f) {
    QPolygonF polygon;
    for (const ChartPoint& p : points)
        polygon << QPointF(f.X(p.seconds), f.Y(p.percent));
    return polygon;
}

QString DecadeText(double seconds) {
    // Three significant digits: 0.01 gives "0.01" and 10 gives "10".
    return QString::number(seconds, 'g', 3);
}

}  // namespace

double ToleranceCurvePainter::Line(const QPaintDevice* device) const {
    return QFontMetricsF(o_.Font(kTextMm), const_cast<QPaintDevice*>(device)).height();
}

double ToleranceCurvePainter::LegendHeight(const QPaintDevice* device) const {
    // Six legend rows plus 0.8 of a line of spacing.
    return (kLegendRows + 0.8) * Line(device);
}

ChartFrame ToleranceCurvePainter::PlotFrame(const QPaintDevice* device, const QRectF& chart) const {
    QFontMetricsF fm(o_.Font(kTextMm), const_cast<QPaintDevice*>(device));
    const double line = fm.height();
    ChartFrame f;
    f.topPercent = chart_.TopPercent();
    // Leaves room on the left for the rotated axis title (1.4 lines), the widest percent label
    // "500 " and a 1 mm gap to the ticks.
    f.left = chart.left() + 1.4 * line + fm.horizontalAdvance(QStringLiteral("500 ")) + o_.Mm(1);
    // Keeps half of a "100" label free on the right so that a decade label centred on the right
    // edge is not cut off.
    f.right = chart.right() - fm.horizontalAdvance(QStringLiteral("100")) / 2 - o_.Mm(1);
    f.top = chart.top() + line * 0.6;
    // The bottom leaves room beneath the plot for the tick labels, the axis title and the legend.
    f.bottom = chart.bottom() - LegendHeight(device) - kBelowPlotLines * line;
    return f;
}

ChartFrame ToleranceCurvePainter::Frame(const QPaintDevice* device, const QRectF& area) const {
    return PlotFrame(device, area);
}

double ToleranceCurvePainter::PrintHeight(const QPaintDevice* device, double width) const {
    // The plot is half as tall as it is wide, plus the lines below and above it and the legend; a
    // 180 mm width gives a 90 mm plot.
    return width * 0.5 + LegendHeight(device) + (kBelowPlotLines + 0.6) * Line(device);
}

bool ToleranceCurvePainter::Paint(QPainter& painter, const QRectF& area) const {
    const ChartFrame f = PlotFrame(painter.device(), area);
    // Returns false without drawing when the plot would be narrower than 50 mm or lower than 30
    // mm.
    if (f.right - f.left < o_.Mm(kMinPlotWidthMm) || f.bottom - f.top < o_.Mm(kMinPlotHeightMm))
        return false;
    painter.save();
    painter.setFont(o_.Font(kTextMm));
    // Regions come first, so the grid, lines and markers are drawn over the fills.
    PaintRegions(painter, f);
    PaintAxes(painter, f);
    PaintLines(painter, f);
    PaintMarkers(painter, f);
    const double legendTop = f.bottom + kBelowPlotLines * Line(painter.device());
    // The legend spans from the plot's left edge to the area's right edge, below the tick labels
    // and the axis title.
    PaintLegend(painter, QRectF(QPointF(f.left, legendTop), QPointF(area.right(), area.bottom())));
    painter.restore();
    return true;
}

void ToleranceCurvePainter::PaintRegions(QPainter& painter, const ChartFrame& f) const {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const auto brush = [this](const QColor& color, Qt::BrushStyle hatch) {
        // In monochrome the no-interruption region stays unfilled and the other two get black
        // hatches; in colour each region gets its flat colour.
        return o_.monochrome ? (hatch == Qt::NoBrush ? QBrush() : o_.Hatch(Qt::black, hatch))
                             : QBrush(color);
    };
    // Order matters: each region is painted over the earlier ones where they overlap.
    painter.setBrush(brush(kNoDamage, Qt::Dense7Pattern));
    painter.drawPolygon(Mapped(ToleranceChart::NoDamageRegion(), f));
    painter.setBrush(brush(kNoInterruption, Qt::NoBrush));
    painter.drawPolygon(Mapped(ToleranceChart::NoInterruptionRegion(), f));
    painter.setBrush(brush(kProhibited, Qt::BDiagPattern));
    // The prohibited region depends on the frame's top percent.
    painter.drawPolygon(Mapped(ToleranceChart::ProhibitedRegion(f.topPercent), f));
    painter.restore();
}

void ToleranceCurvePainter::PaintAxes(QPainter& painter, const ChartFrame& f) const {
    QFontMetricsF fm(painter.font(), painter.device());
    const double line = fm.height();
    painter.save();
    painter.setPen(QPen(kGrid, o_.LineWidth(1), Qt::DotLine));
    // Decades and their steps 2..9, as on log paper.
    for (double decade : ToleranceChart::kDecades) {
        // Grid lines go at 2 to 9 times each decade; the steps of decades from kMaxSeconds upward
        // are left out.
        for (int step = 2; step <= 9 && decade < ToleranceChart::kMaxSeconds; ++step) {
            const double x = f.X(decade * step);
            painter.drawLine(QPointF(x, f.top), QPointF(x, f.bottom));
        }
    }
    // The horizontal grid runs every 50 % when the top exceeds kTopPercent and every 20 %
    // otherwise. For a top of 500 that gives lines at 50, 100, up to 450, and none on the frame
    // itself.
    const double step = f.topPercent > ToleranceChart::kTopPercent ? 50 : 20;
    for (double p = step; p < f.topPercent; p += step)
        painter.drawLine(QPointF(f.left, f.Y(p)), QPointF(f.right, f.Y(p)));
    painter.setPen(QPen(Qt::black, o_.LineWidth(1)));
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn after the grid so its solid border lies over the dotted lines.
    painter.drawRect(QRectF(QPointF(f.left, f.top), QPointF(f.right, f.bottom)));
    const double tick = o_.Mm(1);
    for (double decade : ToleranceChart::kDecades) {
        const double x = f.X(decade);
        painter.drawLine(QPointF(x, f.bottom), QPointF(x, f.bottom + tick));
        const QString text = DecadeText(decade);
        const double w = fm.horizontalAdvance(text);
        // Each label box is twice the text's width and centred on the decade's x.
        painter.drawText(QRectF(x - w, f.bottom + tick, 2 * w, line), Qt::AlignCenter, text);
    }
    painter.drawText(QRectF(f.left, f.bottom + tick + line, f.right - f.left, line * 1.2),
                     Qt::AlignCenter, QTxt(txt::tolerance_axis_duration));
    // The labels include the top value; the 1e-9 tolerance keeps the last step when the summed
    // doubles fall just short of it.
    for (double p = 0; p <= f.topPercent + 1e-9; p += step) {
        const double y = f.Y(p);
        painter.drawLine(QPointF(f.left - tick, y), QPointF(f.left, y));
        // Each label is right-aligned in a 12 mm box that ends 0.5 mm before its tick.
        painter.drawText(
            QRectF(f.left - tick - o_.Mm(12), y - line / 2, o_.Mm(12) - o_.Mm(0.5), line),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(p, 'f', 0));
    }
    // The voltage axis title runs upwards beside the labels.
    painter.translate(f.left - tick - fm.horizontalAdvance(QStringLiteral("500 ")) - line * 1.2,
                      (f.top + f.bottom) / 2);
    // Rotating by -90 degrees makes the text run from bottom to top, and the rectangle is centred
    // on the translated origin along the plot's height.
    painter.rotate(-90);
    const double height = f.bottom - f.top;
    painter.drawText(QRectF(-height / 2, 0, height, line * 1.2), Qt::AlignCenter,
                     QTxt(txt::tolerance_axis_voltage));
    // restore also undoes the translation and the rotation.
    painter.restore();
}

void ToleranceCurvePainter::PaintLines(QPainter& painter, const ChartFrame& f) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, o_.LineWidth(2)));
    // The ITI curve's upper and lower lines are solid; the SEMI F47 curve has only its lower line,
    // drawn dashed.
    painter.drawPolyline(Mapped(ToleranceChart::LimitLine(IticCurve().Upper()), f));
    painter.drawPolyline(Mapped(ToleranceChart::LimitLine(IticCurve().Lower()), f));
    if (s_.showSemiF47) {
        painter.setPen(
            QPen(o_.monochrome ? QColor(Qt::black) : kSemiF47, o_.LineWidth(2), Qt::DashLine));
        painter.drawPolyline(Mapped(ToleranceChart::LimitLine(SemiF47Curve().Lower()), f));
    }
    painter.restore();
}

void ToleranceCurvePainter::PaintMarker(QPainter& painter, QPointF at, int slot) const {
    const double r = o_.Mm(0.9);
    // The colour index is slot modulo 3; in monochrome every marker is black and only its shape
    // tells the phase.
    const QColor color = o_.monochrome ? QColor(Qt::black) : s_.phaseColors[size_t(slot % 3)];
    painter.setPen(QPen(color.darker(150), o_.LineWidth(1)));
    painter.setBrush(color);
    // One shape per phase, so that the phases also part on a printer without colours.
    switch (slot) {
        // Slot 1 is a square and slot 2 a triangle; slot 0 and any other slot get a circle, each
        // about 1.8 mm across.
        case 1: painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)); break;
        case 2:
            painter.drawPolygon(QPolygonF({QPointF(at.x(), at.y() - 1.2 * r),
                                           QPointF(at.x() + 1.1 * r, at.y() + 0.8 * r),
                                           QPointF(at.x() - 1.1 * r, at.y() + 0.8 * r)}));
            break;
        default: painter.drawEllipse(at, r, r); break;
    }
}

void ToleranceCurvePainter::PaintMarkers(QPainter& painter, const ChartFrame& f) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Each marker is placed at its duration and voltage, and its slot decides its colour and
    // shape.
    for (const ChartMarker& m : chart_.Markers())
        PaintMarker(painter, QPointF(f.X(m.at.seconds), f.Y(m.at.percent)), m.colorSlot);
    painter.restore();
}

void ToleranceCurvePainter::PaintLegend(QPainter& painter, const QRectF& area) const {
    QFontMetricsF fm(painter.font(), painter.device());
    const double line = fm.height();
    const double swatch = o_.Mm(7);
    painter.save();
    // Left: what the shades, lines and markers mean.
    struct Shade {
        QColor color;
        QString text;
    } shades[] = {{kNoInterruption, QTxt(txt::tolerance_region_noInterruption)},
                  {kProhibited, QTxt(txt::tolerance_region_prohibited)},
                  {kNoDamage, QTxt(txt::tolerance_region_noDamage)}};
    double y = area.top();
    double keyWidth = 0;
    for (const Shade& shade : shades) {
        // In monochrome the swatches are white boxes.
        painter.fillRect(QRectF(area.left(), y + line * 0.15, swatch, line * 0.7),
                         o_.monochrome ? QBrush(Qt::white) : QBrush(shade.color));
        painter.setPen(QPen(Qt::black, o_.LineWidth(1)));
        painter.drawText(QPointF(area.left() + swatch + o_.Mm(2), y + fm.ascent()), shade.text);
        keyWidth = qMax(keyWidth, fm.horizontalAdvance(shade.text));
        y += line;
    }
    // The lambda advances y and widens keyWidth, so the curve keys follow the shades row by row.
    const auto lineKey = [&](const QPen& pen, const QString& text) {
        painter.setPen(pen);
        painter.drawLine(QPointF(area.left(), y + line / 2),
                         QPointF(area.left() + swatch, y + line / 2));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(area.left() + swatch + o_.Mm(2), y + fm.ascent()), text);
        keyWidth = qMax(keyWidth, fm.horizontalAdvance(text));
        y += line;
    };
    lineKey(QPen(Qt::black, o_.LineWidth(2)), CurveText(kCurveIti));
    if (s_.showSemiF47)
        lineKey(QPen(o_.monochrome ? QColor(Qt::black) : kSemiF47, o_.LineWidth(2), Qt::DashLine),
                CurveText(kCurveSemiF47));
    // The last key row shows the three phase markers side by side, each followed by its label.
    double x = area.left();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int slot = 0; slot < 3; ++slot) {
        PaintMarker(painter, QPointF(x + o_.Mm(1.5), y + line / 2), slot);
        painter.setPen(Qt::black);
        const QString label = PhaseText(slot + 1, s_.labels);
        painter.drawText(QPointF(x + o_.Mm(3.5), y + fm.ascent()), label);
        x += o_.Mm(5) + fm.horizontalAdvance(label);
    }
    // The key column is as wide as its widest text or as the marker row, whichever is wider.
    keyWidth = qMax(keyWidth, x - area.left());

    // Right: the counts per curve and region, in all and per phase.
    double labelWidth = 0;
    for (const ChartLegendRow& row : chart_.Legend())
        labelWidth = qMax(labelWidth, fm.horizontalAdvance(LegendRowText(row)));
    const QString all = Q(Str(tid::kAll));
    // Number columns fit five digits or the all heading, whichever is wider, plus 2 mm.
    const double number =
        qMax(fm.horizontalAdvance(QStringLiteral("00000")), fm.horizontalAdvance(all)) + o_.Mm(2);
    // The counts table is right-aligned to the area unless that would bring it within 8 mm of the
    // key column; it then starts just after that gap.
    const double left = qMax(area.left() + swatch + o_.Mm(2) + keyWidth + o_.Mm(8),
                             area.right() - labelWidth - 4 * number);
    y = area.top();
    painter.setPen(Qt::black);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    const QString heads[] = {all, PhaseText(1, s_.labels), PhaseText(2, s_.labels),
                             PhaseText(3, s_.labels)};
    // The headings are all, then phases 1 to 3, each right-aligned over its number column.
    for (int c = 0; c < 4; ++c)
        painter.drawText(QRectF(left + labelWidth + c * number, y, number, line),
                         Qt::AlignRight | Qt::AlignVCenter, heads[c]);
    painter.setFont(o_.Font(kTextMm));
    for (const ChartLegendRow& row : chart_.Legend()) {
        y += line;
        painter.drawText(QRectF(left, y, labelWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                         LegendRowText(row));
        // Each row shows the total, then the counts for phases 1, 2 and 3.
        const int counts[] = {row.total, row.perPhase[0], row.perPhase[1], row.perPhase[2]};
        for (int c = 0; c < 4; ++c)
            painter.drawText(QRectF(left + labelWidth + c * number, y, number, line),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(counts[c]));
    }
    painter.restore();
}

size_t ToleranceCurvePainter::PaintOutsideTable(QPainter& painter, const QRectF& area, size_t first,
                                                bool title) const {
    // first is the index of the first event to draw. The return value is the number of rows drawn
    // from there, so adding it to first gives the next page's start.
    const std::vector<const ClassifiedEvent*> rows = chart_.OutsideEvents();
    painter.save();
    painter.setPen(Qt::black);
    double y = area.top();
    // The title and, when there are no events, the line saying so are drawn only when title is
    // set.
    if (title) {
        painter.setFont(o_.Font(3.5, true));
        const double line = QFontMetricsF(painter.font(), painter.device()).height();
        painter.drawText(QRectF(area.left(), y, area.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, QTxt(txt::tolerance_outside_title));
        y += line * 1.4;
        if (rows.empty()) {
            painter.setFont(o_.Font(kTextMm));
            painter.drawText(QRectF(area.left(), y, area.width(), line),
                             Qt::AlignLeft | Qt::AlignVCenter, QTxt(txt::tolerance_outside_none));
            painter.restore();
            // Returns 0 with only the title and that line drawn.
            return 0;
        }
    }
    const double line = Line(painter.device());
    const double row = line * 1.25;
    // The column shares of the width sum to 1.00: start, phase, duration, voltage, ITI region and
    // SEMI F47 region.
    constexpr double kShares[] = {0.19, 0.07, 0.13, 0.15, 0.23, 0.23};
    const QString heads[] = {Q(Str(tid::kStart)),    Q(Str(tid::kPhase)),
                             Q(Str(tid::kDuration)), QTxt(txt::tolerance_column_voltage),
                             CurveText(kCurveIti),   CurveText(kCurveSemiF47)};
    const auto cells = [&](const QString(&texts)[6], double top) {
        double x = area.left();
        for (int c = 0; c < 6; ++c) {
            const double w = area.width() * kShares[c];
            // Duration and voltage are right-aligned and kept 1.5 mm clear of the next column.
            const Qt::Alignment align = (c == 2 || c == 3) ? Qt::AlignRight | Qt::AlignVCenter
                                                           : Qt::AlignLeft | Qt::AlignVCenter;
            const double pad = (c == 2 || c == 3) ? o_.Mm(1.5) : 0;
            painter.drawText(QRectF(x, top, w - pad, row), align, texts[c]);
            x += w;
        }
    };
    // Unless the header and at least one row fit, nothing more is drawn and 0 is returned.
    if (y + 2 * row > area.bottom()) {
        painter.restore();
        return 0;
    }
    painter.setFont(o_.Font(kTextMm, true));
    cells(heads, y);
    y += row;
    painter.setPen(QPen(Qt::black, o_.LineWidth(1)));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setFont(o_.Font(kTextMm));
    size_t drawn = 0;
    // Stops after the last event or when the next row would cross the bottom. For example, an area
    // 200 px tall with 25 px rows and no title holds the header and seven rows.
    for (size_t i = first; i < rows.size() && y + row <= area.bottom(); ++i, ++drawn) {
        const ClassifiedEvent& e = *rows[i];
        const QString texts[6] = {
            Q(CEventListModel::StartText(e.start)), PhaseText(e.phase, s_.labels),
            DurationText(e.durationSeconds),        PercentText(e.voltagePercent),
            RegionText(e.regions[kCurveIti]),       RegionText(e.regions[kCurveSemiF47])};
        cells(texts, y);
        y += row;
    }
    painter.restore();
    return drawn;
}

QString ToleranceCurvePainter::PhaseText(int phase, PhaseLabels labels) {
    // Phases 1 to 3 take their label from the chosen labelling; any other number, such as 0, is
    // shown as it is.
    if (phase >= 1 && phase <= 3) return Q(PhaseLabel(1, phase - 1, labels));
    return QString::number(phase);
}

QString ToleranceCurvePainter::DurationText(double seconds) {
    // Seconds become whole milliseconds before formatting: 0.0204 s gives 20 ms.
    return Q(CEventListModel::DurationText(std::llround(seconds * 1000)));
}

QString ToleranceCurvePainter::PercentText(double percent) {
    // One decimal: 87.26 gives "87.3 %".
    return QString::number(percent, 'f', 1) + QStringLiteral(" %");
}

QString ToleranceCurvePainter::EventText(const ClassifiedEvent& e, PhaseLabels labels) {
    // Four "heading: value" lines joined by newlines, with no newline after the last one.
    return Q(Str(tid::kStart)) + QStringLiteral(": ") + Q(CEventListModel::StartText(e.start)) +
           QStringLiteral("\n") + Q(Str(tid::kPhase)) + QStringLiteral(": ") +
           PhaseText(e.phase, labels) + QStringLiteral("\n") + Q(Str(tid::kDuration)) +
           QStringLiteral(": ") + DurationText(e.durationSeconds) + QStringLiteral("\n") +
           Q(Str(tid::kVoltage)) + QStringLiteral(": ") + PercentText(e.voltagePercent);
}

}  // namespace varelo

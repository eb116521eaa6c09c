/*
 * Lays out and paints a cumulative-frequency table: an optional detail block for one channel, a
 * bold heading row, then one row per entry of the line list, either a bold section heading or a
 * channel's reference, class values, maximum, unit, time of the maximum and a stacked bar. Layout
 * computes the column positions from font metrics on the target device, and PaintHead, Paint and
 * PaintLine all use that one layout. Paint returns the index of the first row it could not fit, so
 * a caller can print page by page. ChannelAt maps a point back to a row using the same line and
 * head heights.
 */
#include "gui/cumulative/ShfgPainter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "evaluation/GraphicalSummary.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

// Text height in millimetres, used both for measuring and for painting, so that the computed
// widths and heights match what is drawn.
constexpr double kTextMm = 3.2;
// The reference value is 1000 per mille and sits at 1000/1200, five sixths of the bar width, which
// leaves room for values up to 120 % of it.
constexpr int kBarScale = 1200;  // per mille at the bar's right end
// The detail block always takes these four line heights, even when no detail channel is drawn, so
// the head height stays the same either way.
constexpr int kDetailLines = 4;  // caption, header, values, gap

QString Time(const CTimeStamp& t) {
    return Q(t.DisplayText());
}

}  // namespace

// QFontMetricsF needs a non-const device; the device sets the resolution, so screen and printer
// give different heights for the same millimetre size.
double ShfgPainter::LineHeight(const QPaintDevice* device) const {
    return QFontMetricsF(o_.Font(kTextMm), const_cast<QPaintDevice*>(device)).lineSpacing() * 1.3;
}

double ShfgPainter::HeadHeight(const QPaintDevice* device) const {
    return LineHeight(device) * (kDetailLines + 1);
}

// Head, one line per row and one line to spare.
double ShfgPainter::ContentHeight(const QPaintDevice* device) const {
    return HeadHeight(device) + LineHeight(device) * double(p_.lines.size() + 1);
}

// The four number columns, unit and time are pinned to the right edge. The caption gets max(12
// average chars, min(25 % of the width, 60 % of what remains)), and the bar fills the gap up to
// the reference column. Example: width 1000 and fixed 700 leave 300; the caption gets min(250,
// 180) = 180, so the bar runs from 180 to 300.
ShfgPainter::Columns ShfgPainter::Layout(const QRectF& area, const QPaintDevice* device) const {
    QFontMetricsF fm(o_.Font(kTextMm), const_cast<QPaintDevice*>(device));
    QFont bold = o_.Font(kTextMm);
    bold.setBold(true);
    const QFontMetricsF head(bold, const_cast<QPaintDevice*>(device));
    double number = fm.horizontalAdvance(QStringLiteral("-000000.00"));
    for (const QString& text : {QTxt(txt::view_shfg_nominalValue), QStr(tid::kLimitValue),
                                Q(Msg(tid::kPercentValue, {"100"})), QStr(tid::kMaxValue)})
        number = std::max(number, head.horizontalAdvance(text));
    number += 2 * fm.averageCharWidth();
    // The unit and time columns fit their headings too, which run longer in some languages.
    const double gap = fm.averageCharWidth();
    const double time = std::max(fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00 ")),
                                 head.horizontalAdvance(QStr(tid::kDateAndTime)) + gap);
    const double unit = std::max(fm.horizontalAdvance(QStringLiteral("  kvar ")),
                                 head.horizontalAdvance(QTxt(txt::view_shfg_unit)) + gap);
    const double fixed = 4 * number + unit + time;
    // The caption and the bar share what the numbers leave, the caption taking the larger part.
    const double rest = std::max(0.0, area.width() - fixed);
    const double caption =
        std::max(fm.averageCharWidth() * 12, std::min(area.width() * 0.25, rest * 0.6));
    Columns c;
    c.caption = area.left();
    c.bar = c.caption + caption;
    // When the fixed columns need more than the area, the bar gets no width and the number columns
    // run past the right edge.
    c.reference = std::max(c.bar, area.right() - fixed);
    c.lower = c.reference + number;
    c.upper = c.lower + number;
    c.maximum = c.upper + number;
    c.unit = c.maximum + number;
    c.time = c.unit + unit;
    c.right = area.right();
    return c;
}

// The channel must be a valid index into the per-channel decimals.
QString ShfgPainter::Number(int channel, double value) const {
    return QString::number(value, 'f', p_.decimals[size_t(channel)]);
}

// Returns the y just below the line under the heading row, where the first data row starts.
double ShfgPainter::PaintHead(QPainter& painter, const QRectF& area) const {
    const double line = LineHeight(painter.device());
    double y = area.top();
    painter.setPen(p_.colors[0]);
    const int lower = p_.settings.lowerClassLimit, upper = p_.settings.upperClassLimit;
    // The detail block is drawn only for a valid detail index; otherwise its four lines stay
    // blank.
    if (p_.detail >= 0 && size_t(p_.detail) < p_.channels.size()) {
        const CumulativeChannel& c = p_.channels[size_t(p_.detail)];
        const double reference = c.Reference(p_.settings.scaleMode);
        // In scale mode 0 the caption always gets a limit-value suffix, "not defined" when the
        // reference is not positive; in other modes a nominal suffix is added only for a positive
        // reference.
        const bool limit = p_.settings.scaleMode == 0;
        QString text = p_.captions[size_t(p_.detail)];
        if (limit)
            text += Q(
                Msg(tid::kLimitValueSuffix, {reference > 0 ? S(Number(p_.detail, reference)) + " " +
                                                                 S(p_.units[size_t(p_.detail)])
                                                           : Str(tid::kNotDefined)}));
        else if (reference > 0)
            text += Q(Msg(tid::kNominalValueSuffix, {S(Number(p_.detail, reference)) + " " +
                                                     S(p_.units[size_t(p_.detail)])}));
        painter.drawText(QRectF(area.left(), y, area.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        // A fixed-pitch font at the same pixel size keeps the header's fields above the matching
        // values in the line below.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPixelSize(painter.font().pixelSize());
        painter.save();
        painter.setFont(fixed);
        const QString header = Q(
            Msg(tid::kExtremesWithPercentiles, {std::to_string(lower), std::to_string(upper), ""}));
        painter.drawText(QRectF(area.left(), y + line, area.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, header);
        const QString values =
            c.hasValues ? QStringLiteral("%1 %2  %3  %4  %5 %6")
                              .arg(Number(p_.detail, c.minimum), Time(c.minimumTime),
                                   Number(p_.detail, c.lower), Number(p_.detail, c.upper),
                                   Number(p_.detail, c.maximum), Time(c.maximumTime))
                        : QTxt(txt::view_shfg_noMeasurementValueAvailable);
        painter.drawText(QRectF(area.left(), y + 2 * line, area.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, values);
        painter.restore();
    }
    y += kDetailLines * line;
    const Columns c = Layout(area, painter.device());
    const QString reference =
        p_.settings.scaleMode == 0 ? QStr(tid::kLimitValue) : QTxt(txt::view_shfg_nominalValue);
    const struct {
        double x0, x1;
        QString text;
    } heads[] = {{c.caption, c.bar, QTxt(txt::view_shfg_quantity)},
                 {c.reference, c.lower, reference},
                 {c.lower, c.upper, Q(Msg(tid::kPercentValue, {std::to_string(lower)}))},
                 {c.upper, c.maximum, Q(Msg(tid::kPercentValue, {std::to_string(upper)}))},
                 {c.maximum, c.unit, QStr(tid::kMaxValue)},
                 {c.unit, c.time, QTxt(txt::view_shfg_unit)},
                 {c.time, c.right, QStr(tid::kDateAndTime)}};
    QFont bold = painter.font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    for (const auto& h : heads) {
        // Reference, both class values and the maximum are right-aligned like their numbers;
        // caption, unit and time stay left.
        const bool number = h.x0 >= c.reference && h.x0 < c.unit;
        painter.drawText(QRectF(h.x0, y, h.x1 - h.x0, line),
                         (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, h.text);
    }
    painter.restore();
    painter.drawLine(QPointF(area.left(), y + line), QPointF(area.right(), y + line));
    return y + line;
}

void ShfgPainter::PaintLine(QPainter& painter, const ShfgLine& line, const Columns& c, double y,
                            double height) const {
    // A negative channel marks a section heading, drawn bold across the full width.
    if (line.channel < 0) {
        QFont bold = painter.font();
        bold.setBold(true);
        painter.save();
        painter.setFont(bold);
        painter.drawText(QRectF(c.caption, y, c.right - c.caption, height),
                         Qt::AlignLeft | Qt::AlignVCenter, line.heading);
        painter.restore();
        return;
    }
    const int i = line.channel;
    const CumulativeChannel& ch = p_.channels[size_t(i)];
    // A selected channel gets its 1-based position in the selection as a prefix, for example "[2]
    // " for the second entry.
    const auto selected = std::find(p_.selection.begin(), p_.selection.end(), i);
    QString caption = p_.captions[size_t(i)];
    if (selected != p_.selection.end())
        caption = QStringLiteral("[%1] ").arg(int(selected - p_.selection.begin()) + 1) + caption;
    painter.drawText(QRectF(c.caption, y, c.bar - c.caption, height),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);
    const double reference = ch.Reference(p_.settings.scaleMode);
    const QRectF cell(c.reference, y, c.lower - c.reference, height);
    painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                     reference > 0 ? Number(i, reference) : Q(Str(tid::kNotDefined)));
    // Without values, a single message covers everything from the lower class column to the right
    // edge.
    if (!ch.hasValues) {
        painter.drawText(QRectF(c.lower, y, c.right - c.lower, height),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QTxt(txt::view_shfg_noMeasurementValueAvailable2));
        return;
    }
    const struct {
        double x0, x1;
        QString text;
    } cells[] = {{c.lower, c.upper, Number(i, ch.lower)},
                 {c.upper, c.maximum, Number(i, ch.upper)},
                 {c.maximum, c.unit, Number(i, ch.maximum)}};
    for (const auto& cellText : cells)
        painter.drawText(QRectF(cellText.x0, y, cellText.x1 - cellText.x0, height),
                         Qt::AlignRight | Qt::AlignVCenter, cellText.text);
    painter.drawText(QRectF(c.unit, y, c.time - c.unit, height), Qt::AlignLeft | Qt::AlignVCenter,
                     "  " + p_.units[size_t(i)]);
    painter.drawText(QRectF(c.time, y, c.right - c.time, height), Qt::AlignLeft | Qt::AlignVCenter,
                     Time(ch.maximumTime));
    if (!(reference > 0)) return;  // no bar without a reference
    // Three stacked parts: up to the lower class value, to the upper one and to the maximum.
    const double width = c.reference - c.bar - o_.Mm(3);
    const double top = y + height * 0.2, barHeight = height * 0.6;
    double from = 0;
    const double ends[3] = {ch.lower, ch.upper, ch.maximum};
    // Example: ends at 500, 900 and 1100 per mille give parts 0–500, 500–900 and 900–1100 in
    // colours 1 to 3. A part whose end is not beyond the previous one is skipped, and from never
    // moves back.
    for (int part = 0; part < 3; ++part) {
        const double to = BarPerMille(ends[part], reference);
        if (to > from)
            painter.fillRect(QRectF(c.bar + width * from / kBarScale, top,
                                    width * (to - from) / kBarScale, barHeight),
                             p_.colors[size_t(part + 1)]);
        from = std::max(from, to);
    }
    const double mark = c.bar + width * 1000 / kBarScale;  // the reference itself
    painter.drawLine(QPointF(mark, y), QPointF(mark, y + height));
}

// The loop stops before a row that would pass the bottom, with half a unit of tolerance for
// rounding. With pagePerPhase it also stops at a new phase, though never at the first row, so each
// call paints at least that row when it fits.
size_t ShfgPainter::Paint(QPainter& painter, const QRectF& area, size_t first,
                          bool pagePerPhase) const {
    painter.save();
    painter.setFont(o_.Font(kTextMm));
    painter.setPen(p_.colors[0]);
    const double line = LineHeight(painter.device());
    double y = PaintHead(painter, area);
    const Columns c = Layout(area, painter.device());
    size_t i = first;
    for (; i < p_.lines.size() && y + line <= area.bottom() + 0.5; ++i) {
        if (pagePerPhase && p_.lines[i].newPhase && i > first) break;
        PaintLine(painter, p_.lines[i], c, y, line);
        y += line;
    }
    painter.restore();
    return i;
}

// This assumes the rows were painted from index 0 in the same area on the same device. Points in
// the head, beside the area or below the last row give -1, and so do section-heading rows.
int ShfgPainter::ChannelAt(const QPointF& point, const QRectF& area,
                           const QPaintDevice* device) const {
    const double line = LineHeight(device);
    const double top = area.top() + HeadHeight(device);
    if (point.y() < top || point.x() < area.left() || point.x() > area.right()) return -1;
    const size_t index = size_t((point.y() - top) / line);
    return index < p_.lines.size() ? p_.lines[index].channel : -1;
}

}  // namespace varelo

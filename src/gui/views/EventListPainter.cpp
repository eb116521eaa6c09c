/*
 * Draws the event list into an area: a bold title, a header with date and time, duration and one
 * column per phase title, a rule, then the rows of a range that fit. Screen views and printouts
 * use the same painter. LineHeight gives the row pitch that callers use to work out how many rows
 * fit.
 */
#include "gui/views/EventListPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/StringTable.h"
#include "app/TextIds.h"

namespace varelo {

namespace {

// The text height in millimetres for all list text, so the line height scales with the paint
// options.
constexpr double kTextMm = 3.2;

}  // namespace

// Adds 15% to the font height, so a 10 px font gives 11.5 px lines. The device matters because
// font metrics depend on its resolution.
double EventListPainter::LineHeight(const QPaintDevice* device) const {
    return QFontMetricsF(o_.Font(kTextMm), const_cast<QPaintDevice*>(device)).height() * 1.15;
}

size_t EventListPainter::Paint(QPainter& painter, const QRectF& area, size_t begin,
                               size_t end) const {
    const double line = LineHeight(painter.device());
    if (area.height() < 5 * line) return 0;  // not even the header and one row
    painter.save();
    QFont text = o_.Font(kTextMm);
    QFontMetricsF fm(text, painter.device());
    painter.setPen(Qt::black);
    painter.setFont(o_.Font(kTextMm, true));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(Str(tid::kEventsAndInterruptions)));
    painter.setFont(text);
    // Date and time, duration, then one column per shown phase.
    const double dateWidth =
        fm.horizontalAdvance(QStringLiteral("00.00.0000 00:00:00.000")) + o_.Mm(6);
    // Column widths come from sample texts of the widest expected form, plus a 6 mm gap.
    const double durationWidth = fm.horizontalAdvance(QStringLiteral("0d 00:00:00.000")) + o_.Mm(6);
    const double phaseLeft = area.left() + dateWidth + durationWidth;
    // At least 1, so the division below never divides by zero when there are no titles.
    const int phases = qMax(1, int(c_.columnTitles.size()));
    // Each phase column gets an equal share of the width left over, but never less than the width
    // of a sample phase title.
    const double phaseWidth = qMax(fm.horizontalAdvance(QStringLiteral("Phase L1 ")),
                                   (area.right() - phaseLeft) / phases);
    // The header sits two lines below the top, leaving one blank line. The rule takes the next
    // line and the rows start on the fifth, which is why one row needs 5 lines.
    double y = area.top() + 2 * line;
    painter.drawText(QRectF(area.left(), y, dateWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                     Q(Str(tid::kDateAndTime)));
    painter.drawText(QRectF(area.left() + dateWidth, y, durationWidth, line),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(Str(tid::kDuration)));
    for (int c = 0; c < c_.columnTitles.size(); ++c)
        painter.drawText(QRectF(phaseLeft + c * phaseWidth, y, phaseWidth, line),
                         Qt::AlignRight | Qt::AlignVCenter, c_.columnTitles[c]);
    y += line;
    painter.setPen(QPen(Qt::black, o_.LineWidth(1)));
    // The rule is drawn 0.4 of a line into the line reserved for it.
    painter.drawLine(QPointF(area.left(), y + line * 0.4), QPointF(area.right(), y + line * 0.4));
    painter.setPen(Qt::black);
    y += line;
    size_t r = begin;
    // Stops at the end of the range, at the end of the rows, or when a full line no longer fits;
    // the 0.5 allows for rounding at the bottom edge.
    for (; r < end && r < c_.rows.size() && y + line <= area.bottom() + 0.5; ++r) {
        const EventListRow& row = c_.rows[r];
        painter.drawText(QRectF(area.left(), y, dateWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(row.startText));
        painter.drawText(QRectF(area.left() + dateWidth, y, durationWidth, line),
                         Qt::AlignLeft | Qt::AlignVCenter, Q(row.durationText));
        // A row with a negative column shows only its date and duration; otherwise its cell text
        // goes in that phase column.
        if (row.column >= 0)
            painter.drawText(QRectF(phaseLeft + row.column * phaseWidth, y, phaseWidth, line),
                             Qt::AlignRight | Qt::AlignVCenter, Q(row.cellText));
        y += line;
    }
    painter.restore();
    // The count of rows drawn, which printouts use to move on to the next page.
    return r - begin;
}

}  // namespace varelo

/*
 * Draws the page header, the footer and the measurement information block with a shared painter.
 * Each call saves and restores the painter state and returns the part of the given area left free,
 * so callers chain them: the header and block take space from the top, the footer from the bottom.
 * Text heights come from font metrics on the painter's device, and millimetre sizes and line
 * widths come from the paint options.
 */
#include "gui/print/PageFrame.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/ProductVersion.h"
#include "app/StringTable.h"
#include "app/TextIds.h"

namespace varelo {

namespace {

constexpr double kTitleMm = 4.9;
constexpr double kTextMm = 3.5;
constexpr double kVersionPoints = 7;
// The block's line height is the font height times this, divided by 1.15.
constexpr double kInfoLineSpacing = 1.35;  // line height of the information block, x text height

}  // namespace

QRectF PageFrame::DrawHeader(const QRectF& area, const PageHeaderTexts& texts, int page) {
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setBackgroundMode(Qt::TransparentMode);
    double y = area.top();

    QFont title = options_.Font(kTitleMm, true);
    painter_.setFont(title);
    // Measured on the painter's device, so heights match the printer's resolution rather than the
    // screen's.
    double titleHeight = QFontMetricsF(title, painter_.device()).height();
    painter_.drawText(QRectF(area.left(), y, area.width(), titleHeight),
                      Qt::AlignLeft | Qt::AlignTop, texts.title);
    y += titleHeight;

    QFont text = options_.Font(kTextMm);
    painter_.setFont(text);
    double line = QFontMetricsF(text, painter_.device()).height();
    // The document name and print time share the line, aligned to opposite sides.
    painter_.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignTop,
                      texts.documentName);
    painter_.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignRight | Qt::AlignTop,
                      texts.printedAt);
    y += line;
    painter_.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignRight | Qt::AlignTop,
                      Q(Str(tid::kPage)) + " " + QString::number(page));
    // Below the page number comes a 0.5 mm gap, the rule, another 0.5 mm gap and then the version
    // line.
    y += line + options_.Mm(0.5);

    painter_.setPen(QPen(Qt::black, options_.LineWidth(1)));
    painter_.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    y += options_.Mm(0.5);

    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(kVersionPoints);
    painter_.setFont(small);
    double smallLine = QFontMetricsF(small, painter_.device()).height();
    painter_.drawText(QRectF(area.left(), y, area.width(), smallLine),
                      Qt::AlignRight | Qt::AlignTop,
                      Q(Str(tid::kProgramName)) + "  " + Q(Str(tid::kVersion)) + " " +
                          QString::fromLatin1(kProductVersion));
    y += smallLine;

    QFont kind = options_.Font(kTextMm, true);
    painter_.setFont(kind);
    painter_.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignTop,
                      texts.kindTitle);
    // Half a line of space separates the header from the content below it.
    y += line * 1.5;
    painter_.restore();
    // When the header is taller than the area, the remaining height is clamped to 0, not negative.
    return QRectF(area.left(), y, area.width(), qMax(0.0, area.bottom() - y));
}

QRectF PageFrame::DrawFooter(const QRectF& area, const std::vector<QString>& lines) {
    painter_.save();
    painter_.setPen(Qt::black);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(kVersionPoints);
    painter_.setFont(small);
    const double line = QFontMetricsF(small, painter_.device()).height();
    // The text starts n lines above the bottom edge. Three lines of 3 mm with the bottom at 280
    // give y = 271, top = 270, the rule at 270.5, and a returned area ending at 270.
    double y = area.bottom() - line * double(lines.size());
    // With no lines, the rule is still drawn 0.5 mm above the bottom.
    const double top = y - options_.Mm(1);
    painter_.setPen(QPen(Qt::black, options_.LineWidth(1)));
    painter_.drawLine(QPointF(area.left(), top + options_.Mm(0.5)),
                      QPointF(area.right(), top + options_.Mm(0.5)));
    for (const QString& text : lines) {
        painter_.drawText(QRectF(area.left(), y, area.width(), line),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        y += line;
    }
    painter_.restore();
    return QRectF(area.left(), area.top(), area.width(), qMax(0.0, top - area.top()));
}

QRectF PageFrame::DrawInformationBlock(const QRectF& area,
                                       const std::vector<InfoBlockLine>& lines) {
    painter_.save();
    painter_.setPen(Qt::black);
    // The block uses 0.85 of the normal text size; labels are bold unless indented.
    QFont text = options_.Font(kTextMm * 0.85);
    QFont bold = options_.Font(kTextMm * 0.85, true);
    QFontMetricsF metrics(text, painter_.device());
    // With a 3 mm font height, a line is 3 * 1.35 / 1.15, about 3.52 mm.
    double line = metrics.height() * kInfoLineSpacing / 1.15;
    double indent = options_.Mm(4);
    double valueColumn = area.left() + options_.Mm(62);
    // A line with a neutral value splits the value space in half, so its value gets only the left
    // half.
    double neutralColumn = valueColumn + (area.right() - valueColumn) / 2;
    double y = area.top();
    for (const InfoBlockLine& l : lines) {
        // Lines that no longer fit are dropped, along with every line after them.
        if (y + line > area.bottom()) break;
        painter_.setFont(l.indented ? text : bold);
        double x = area.left() + (l.indented ? indent : 0);
        painter_.drawText(QRectF(x, y, valueColumn - x, line), Qt::AlignLeft | Qt::AlignVCenter,
                          Q(l.label));
        painter_.setFont(text);
        double valueRight = l.neutralValue.empty() ? area.right() : neutralColumn;
        // Only the value is elided in the middle; labels and neutral values are drawn at full
        // length.
        painter_.drawText(
            QRectF(valueColumn, y, valueRight - valueColumn, line),
            Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(Q(l.value), Qt::ElideMiddle, valueRight - valueColumn));
        if (!l.neutralValue.empty())
            painter_.drawText(QRectF(neutralColumn, y, area.right() - neutralColumn, line),
                              Qt::AlignLeft | Qt::AlignVCenter, Q(l.neutralValue));
        y += line;
    }
    // After the lines come half a line of space, the rule and a full line of space.
    y += line * 0.5;
    painter_.setPen(QPen(Qt::black, options_.LineWidth(1)));
    painter_.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    y += line;
    painter_.restore();
    return QRectF(area.left(), y, area.width(), qMax(0.0, area.bottom() - y));
}

}  // namespace varelo

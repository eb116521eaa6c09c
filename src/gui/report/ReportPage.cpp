/*
 * Lays out text from the top down inside a fixed area, using a vertical cursor y_ that each
 * drawing call advances by the height it used. Every call sets its own font and pen, so the calls
 * may come in any order. Nothing here stops at the bottom of the area; callers use Remaining and
 * RowHeight to decide whether another row fits.
 */
#include "gui/report/ReportPage.h"

#include <QFontMetricsF>
#include <QPainter>

namespace varelo {

namespace {

// This is the body text height in mm. Label-value lines give the label 42% of the width.
constexpr double kTextMm = 2.8;
constexpr double kLabelShare = 0.42;

}  // namespace

ReportPage::ReportPage(QPainter& painter, const QRectF& area, const PaintOptions& options)
    : painter_(painter), area_(area), options_(options), y_(area.top()) {}

double ReportPage::RowHeight() const {
    // A row is 1.25 times the font's line height at the device's resolution, and Row advances the
    // cursor by this amount.
    return QFontMetricsF(options_.Font(kTextMm), painter_.device()).height() * 1.25;
}

QRectF ReportPage::Below() const {
    // The height is clamped to zero once the cursor has passed the bottom.
    return QRectF(area_.left(), y_, area_.width(), qMax(0.0, area_.bottom() - y_));
}

void ReportPage::Heading(const QString& text, double heightMm) {
    const QFont font = options_.Font(heightMm, true);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    const double height = QFontMetricsF(font, painter_.device()).height();
    painter_.drawText(QRectF(area_.left(), y_, area_.width(), height), Qt::AlignLeft, text);
    y_ += height + options_.Mm(1.5);
}

void ReportPage::Line(const QString& label, const QString& value, bool bold) {
    Row({label, value}, {kLabelShare, 1 - kLabelShare}, bold);
}

void ReportPage::WrappedLine(const QString& label, const QString& value) {
    painter_.setFont(options_.Font(kTextMm, false));
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    // This is the width of the value column, less the 1 mm that Row leaves free at each cell's
    // right.
    const double width = (1 - kLabelShare) * area_.width() - options_.Mm(1);
    QStringList lines;
    QString line;
    // Wraps greedily: a word moves to the next line once adding it would pass the width. A single
    // word wider than the column still gets a line of its own, unbroken. An empty value gives one
    // empty line, so the label is still printed.
    for (const QString& word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    for (qsizetype i = 0; i < lines.size(); ++i)
        Line(i == 0 ? label : QString(), lines[i]);
}

void ReportPage::Row(const std::vector<QString>& cells, const std::vector<double>& widths,
                     bool bold, const QColor& color) {
    painter_.setFont(options_.Font(kTextMm, bold));
    // Monochrome output ignores the colour.
    painter_.setPen(options_.monochrome ? QColor(Qt::black) : color);
    const double height = RowHeight();
    double x = area_.left();
    // Cells without a width, and widths without a cell, are skipped.
    for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        const double width = widths[i] * area_.width();
        painter_.drawText(QRectF(x, y_, width - options_.Mm(1), height),
                          Qt::AlignLeft | Qt::AlignVCenter, cells[i]);
        x += width;
    }
    y_ += height;
}

void ReportPage::Notice(const QString& text, const QColor& color) {
    painter_.setFont(options_.Font(kTextMm + 0.4, true));
    const double pad = options_.Mm(2);
    // The inner rectangle is given the whole area height only for measuring; the frame's height
    // comes from the text's bounding height plus padding.
    const QRectF inner(area_.left() + pad, y_ + pad, area_.width() - 2 * pad, area_.height());
    const QRectF used = painter_.boundingRect(inner, Qt::TextWordWrap | Qt::AlignLeft, text);
    const QRectF frame(area_.left(), y_, area_.width(), used.height() + 2 * pad);
    painter_.setPen(QPen(options_.monochrome ? QColor(Qt::black) : color, options_.LineWidth(2)));
    painter_.drawRect(frame);
    painter_.drawText(inner, Qt::TextWordWrap | Qt::AlignLeft, text);
    y_ += frame.height() + options_.Mm(2);
}

void ReportPage::Space(double mm) {
    y_ += options_.Mm(mm);
}

void ReportPage::Rule() {
    painter_.setPen(QPen(Qt::black, options_.LineWidth(1)));
    painter_.drawLine(QPointF(area_.left(), y_), QPointF(area_.right(), y_));
    y_ += options_.Mm(1);
}

}  // namespace varelo

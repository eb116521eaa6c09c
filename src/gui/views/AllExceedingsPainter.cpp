/*
 * Draws the exceedings report one section at a time: a framed bold heading, a caption line with
 * the date-time column and one column per phase title, then the rows and a closing rule. An
 * ExceedingsCursor (section, row) marks where drawing resumes. CursorOfRow turns a flat row index
 * into such a cursor, Paint moves it forward in place and returns how many rows it drew, and AtEnd
 * reports when every section is done. The scrolling screen and paged printouts share this code;
 * printing only raises how many rows a section needs room for before it may start.
 */
#include "gui/views/AllExceedingsPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "evaluation/ExceedingsReport.h"

namespace varelo {

namespace {

constexpr double kTextMm = 3.2;
constexpr double kHeadingLines = 1.6;
// The heading box, the captions and the closing line take this many lines besides the rows.
constexpr double kSectionFrameLines = kHeadingLines + 1.5 + 0.5;

}  // namespace

// Font height at 3.2 mm on the given device plus 15 %. The scroll bar's rows per page and the rows
// Paint draws both use this height, so they agree.
double AllExceedingsPainter::LineHeight(const QPaintDevice* device) const {
    return QFontMetricsF(o_.Font(kTextMm), const_cast<QPaintDevice*>(device)).height() * 1.15;
}

// Subtracts each section's row count until the index falls inside a section. Example: sections of
// 5 and 3 rows, row 6 gives {section 1, row 1}. An index past all rows leaves section equal to the
// section count, which AtEnd treats as the end.
ExceedingsCursor AllExceedingsPainter::CursorOfRow(size_t row) const {
    ExceedingsCursor cursor;
    for (const ExceedingsSection& s : r_.Sections()) {
        if (row < s.rows.size()) {
            cursor.row = row;
            return cursor;
        }
        row -= s.rows.size();
        ++cursor.section;
    }
    return cursor;
}

bool AllExceedingsPainter::AtEnd(const ExceedingsCursor& cursor) const {
    return cursor.section >= r_.Sections().size();
}

size_t AllExceedingsPainter::Paint(QPainter& painter, const QRectF& area, ExceedingsCursor& cursor,
                                   size_t maxRows) const {
    const double line = LineHeight(painter.device());
    painter.save();
    const QFont text = o_.Font(kTextMm);
    const QFont bold = o_.Font(kTextMm, true);
    QFontMetricsF fm(text, painter.device());
    // The time column is as wide as a sample date-time text, plus 6 mm. It grows by the interval
    // number and status flags when the report shows status.
    const QString sample = QStringLiteral("00.00.0000 00:00:00") +
                           (r_.Status() ? QStringLiteral("  00000000  LG--2YNSUIC") : "");
    const double timeWidth = fm.horizontalAdvance(sample) + o_.Mm(6);
    const QPen thin(Qt::black, o_.LineWidth(1));
    double y = area.top();
    size_t drawn = 0;
    bool first = true;
    while (!AtEnd(cursor) && drawn < maxRows) {
        const ExceedingsSection& s = r_.Sections()[cursor.section];
        // Space left below y once the heading, captions and closing line are reserved; fit is how
        // many whole rows it holds.
        const double room = area.bottom() - y - kSectionFrameLines * line;
        const int fit = room < 0 ? 0 : int(room / line);
        // A section begins on the next page rather than with a few rows at a page's foot.
        const int needed = o_.printing ? kMinimumRowsOnPage : 1;
        // The first section on a page is still drawn if at least one row fits, so a page is never
        // left empty only because fewer than kMinimumRowsOnPage rows fit.
        if (fit < needed && !(first && fit > 0)) break;
        first = false;
        // The framed heading, then the captions.
        painter.setPen(thin);
        const QRectF box(area.left(), y, area.width(), kHeadingLines * line);
        painter.drawRect(box);
        painter.setFont(bold);
        painter.drawText(box, Qt::AlignCenter, Q(s.heading));
        y += box.height() + 0.25 * line;
        painter.setFont(text);
        painter.drawText(QRectF(area.left(), y, timeWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(Str(tid::kDateTimeColumn)));
        const int columns = int(s.phases.size());
        // qMax keeps a section without phases from dividing by zero.
        const double columnWidth = (area.width() - timeWidth) / qMax(1, columns);
        auto columnRect = [&](int c, double top) {
            return QRectF(area.left() + timeWidth + c * columnWidth, top, columnWidth, line);
        };
        const std::vector<std::string> titles = r_.ColumnTitles(s, labels_);
        for (int c = 0; c < int(titles.size()); ++c)
            painter.drawText(columnRect(c, y), Qt::AlignCenter, Q(titles[size_t(c)]));
        y += line;
        painter.drawLine(QPointF(area.left(), y + 0.1 * line),
                         QPointF(area.right(), y + 0.1 * line));
        y += 0.25 * line;
        // Rows stop at the end of the section, at maxRows, or when the next row would reach into
        // the half line kept for the closing rule.
        for (; cursor.row < s.rows.size() && drawn < maxRows &&
               y + line <= area.bottom() - 0.5 * line;
             ++cursor.row, ++drawn) {
            const ExceedingsRow& row = s.rows[cursor.row];
            painter.drawText(QRectF(area.left(), y, timeWidth, line),
                             Qt::AlignLeft | Qt::AlignVCenter, Q(r_.TimeText(row)));
            const std::vector<std::string> cells = r_.CellTexts(s, row);
            for (int c = 0; c < int(cells.size()); ++c)
                painter.drawText(columnRect(c, y), Qt::AlignCenter, Q(cells[size_t(c)]));
            y += line;
        }
        painter.drawLine(QPointF(area.left(), y + 0.1 * line),
                         QPointF(area.right(), y + 0.1 * line));
        y += 0.5 * line;
        // The cursor stays inside this section, so the next call continues its remaining rows
        // under a repeated heading.
        if (cursor.row < s.rows.size()) break;  // the page is full
        ++cursor.section;
        cursor.row = 0;
        y += line;  // a blank line between sections
    }
    painter.restore();
    return drawn;
}

}  // namespace varelo

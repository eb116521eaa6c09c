/*
 * Paints a summary table of parameters. It has a label, unit and limit column, then two groups
 * with one cell per present phase: one group for maximum values and one for shares, with a
 * two-entry legend for the hatch marks below. Measure sizes the fixed columns from their texts,
 * and Paint gives the remaining width to the two groups. Paint refuses when the cells or the
 * height would be too small, otherwise it draws the header, each row and the legend in turn.
 * PaintHeader and PaintRow use the same Columns so their lines meet, and a row's cells are indexed
 * part*3+phase.
 */
#include "gui/views/TableSummaryPainter.h"
#include "app/TextIds.h"
#include "gui/app/QtText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace varelo {

namespace {

constexpr double kTextMm = 3.2;
constexpr int kHeaderRows = 3;
constexpr double kLegendLines = 4;
constexpr double kMinimumCellChars = 6;  // a phase column fits "-10.00" at least
// File names longer than 14 characters are measured as these 14 letters, which keeps the limit
// column narrow; the header then elides the real name to that width.
const char* const kLongFileName = "XXXXXXXXXXXXXX";

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

double TableSummaryPainter::RowHeight(const QPaintDevice* device) const {
    QFontMetricsF fm(o_.Font(kTextMm), const_cast<QPaintDevice*>(device));
    // Rows are spaced 1.3 font lines apart on paper and 1.6 on the screen.
    return (fm.height() + fm.leading()) * (o_.printing ? 1.3 : 1.6);
}

double TableSummaryPainter::Height(const QPaintDevice* device) const {
    double z = RowHeight(device);
    // Worked: 10 rows at 20 px give (3 + 10) * 20 + 4 * 20 = 340 px for header, rows and legend
    // together.
    return (kHeaderRows + double(t_.rows.size())) * z + kLegendLines * z;
}

TableSummaryPainter::Columns TableSummaryPainter::Measure(const QPaintDevice* device) const {
    QFontMetricsF fm(o_.Font(kTextMm), const_cast<QPaintDevice*>(device));
    // Each fixed column gets two average character widths of padding.
    double pad = 2 * fm.averageCharWidth();
    Columns c;
    QString fileName = Text(t_.limitFileName);
    if (fileName.size() > 14) fileName = kLongFileName;
    // The unit column is at least as wide as its heading.
    c.unit = fm.horizontalAdvance(QStr(tid::kUnit));
    c.limit = fm.horizontalAdvance(fileName);
    for (const SummaryRow& row : t_.rows) {
        c.label = qMax(c.label, fm.horizontalAdvance(Text(row.label)));
        c.unit = qMax(c.unit, fm.horizontalAdvance(Text(row.unit)));
        c.limit = qMax(c.limit, fm.horizontalAdvance(Text(row.limit)));
    }
    c.label += pad;
    c.unit += pad;
    c.limit += pad;
    // Counts the phases shown; each group's width is split among them.
    for (bool present : t_.phases)
        c.phases += present ? 1 : 0;
    return c;
}

bool TableSummaryPainter::Paint(QPainter& painter, const QRectF& area) const {
    const QPaintDevice* device = painter.device();
    Columns c = Measure(device);
    double z = RowHeight(device);
    // Worked: a 600 px area with label 150, unit 50 and limit 100 leaves 300 px, so each group
    // gets 150 and, with three phases, each cell 50. At an average character width of 7 that
    // exceeds the 42 px needed.
    double rest = area.width() - c.label - c.unit - c.limit;
    c.group = rest / 2;
    QFontMetricsF fm(o_.Font(kTextMm), painter.device());
    // Having no phase at all also refuses, which keeps the later divisions by c.phases away from
    // zero.
    if (c.phases == 0 || c.group / c.phases < fm.averageCharWidth() * kMinimumCellChars)
        return false;
    // The whole table and its legend must fit vertically; nothing is split across pages.
    if (area.height() < Height(device)) return false;
    painter.save();
    painter.setFont(o_.Font(kTextMm));
    PaintHeader(painter, area, c, z);
    // Data rows start below the three header rows.
    double y = area.top() + kHeaderRows * z;
    for (const SummaryRow& row : t_.rows) {
        PaintRow(painter, row, area.left(), y, c, z);
        y += z;
    }
    QPen thick(colors_[0], o_.LineWidth(2));
    painter.setPen(thick);
    // A thick line closes the last row, and a thick frame encloses the header and the rows but not
    // the legend.
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.drawRect(QRectF(area.left(), area.top(), area.width(), y - area.top()));
    // The legend starts one row below the table.
    PaintLegend(painter, area.left(), y + z);
    painter.restore();
    return true;
}

void TableSummaryPainter::PaintHeader(QPainter& painter, const QRectF& area, const Columns& c,
                                      double z) const {
    const double top = area.top(), x0 = area.left();
    // xMax is where the maximum group starts and xShare where the share group starts.
    const double xMax = x0 + c.label + c.unit + c.limit, xShare = xMax + c.group;
    painter.setPen(colors_[0]);
    // The parameter, maximum and share headings each span the top two rows.
    painter.drawText(QRectF(x0, top, c.label + c.unit + c.limit, 2 * z), Qt::AlignCenter,
                     QStr(tid::kParameter));
    painter.drawText(QRectF(xMax, top, c.group, 2 * z), Qt::AlignCenter,
                     QTxt(txt::view_tableSummary_maximumValue));
    painter.drawText(QRectF(xShare, top, c.group, 2 * z), Qt::AlignCenter, Text(t_.shareHeading));
    const double y3 = top + 2 * z;
    painter.drawText(QRectF(x0 + c.label, y3, c.unit, z), Qt::AlignCenter, QStr(tid::kUnit));
    QFontMetricsF fm(painter.font(), painter.device());
    // The real file name, shortened with an ellipsis to the measured column width.
    painter.drawText(QRectF(x0 + c.label + c.unit, y3, c.limit, z), Qt::AlignCenter,
                     fm.elidedText(Text(t_.limitFileName), Qt::ElideRight, c.limit));
    double w = c.group / c.phases;
    for (int part = 0; part < 2; ++part) {
        double x = part == 0 ? xMax : xShare;
        // Only present phases get a heading, packed left to right just as PaintRow packs their
        // cells.
        for (int p = 0; p < 3; ++p) {
            if (!t_.phases[size_t(p)]) continue;
            painter.drawText(QRectF(x, y3, w, z), Qt::AlignCenter, Text(t_.phaseNames[size_t(p)]));
            x += w;
        }
    }
    painter.setPen(QPen(colors_[0], o_.LineWidth(1)));
    // The label, unit and limit cells are separated only in the third row; above it the parameter
    // heading spans all three.
    for (double x : {x0 + c.label, x0 + c.label + c.unit})
        painter.drawLine(QPointF(x, y3), QPointF(x, y3 + z));
    painter.drawLine(QPointF(x0, y3), QPointF(area.right(), y3));
    // The group borders run through all three header rows.
    painter.drawLine(QPointF(xShare, top), QPointF(xShare, y3 + z));
    painter.drawLine(QPointF(xMax, top), QPointF(xMax, y3 + z));
}

QBrush TableSummaryPainter::MarkBrush(int mark) const {
    // Maximum marks use colour 1 with backward diagonals and any other mark uses colour 2 with
    // forward diagonals, so the two also differ in black and white.
    bool maximum = mark == SummaryRow::kMaximumReached;
    return o_.Hatch(colors_[maximum ? 1 : 2], maximum ? Qt::BDiagPattern : Qt::FDiagPattern);
}

void TableSummaryPainter::PaintCell(QPainter& painter, const QRectF& cell, const std::string& text,
                                    int mark) const {
    if (mark != SummaryRow::kNone) {
        // The hatch is inset by two line widths so that it stays inside the cell's grid lines.
        QRectF inner =
            cell.adjusted(o_.LineWidth(2), o_.LineWidth(2), -o_.LineWidth(2), -o_.LineWidth(2));
        painter.fillRect(inner, MarkBrush(mark));
        QColor frame = o_.monochrome ? QColor(Qt::black)
                                     : colors_[mark == SummaryRow::kMaximumReached ? 1 : 2];
        painter.setPen(QPen(frame, o_.LineWidth(1)));
        painter.drawRect(inner);
        // The number stays readable on the hatch.
        QFontMetricsF fm(painter.font(), painter.device());
        // The white box is the text width plus one average character, centred on the cell and one
        // font line high.
        double w = fm.horizontalAdvance(Text(text)) + fm.averageCharWidth();
        QRectF back(cell.center().x() - w / 2, cell.center().y() - fm.height() / 2, w, fm.height());
        if (!text.empty()) painter.fillRect(back, Qt::white);
    }
    painter.setPen(colors_[0]);
    painter.drawText(cell, Qt::AlignCenter, Text(text));
}

void TableSummaryPainter::PaintRow(QPainter& painter, const SummaryRow& row, double x, double y,
                                   const Columns& c, double z) const {
    const double right = x + c.label + c.unit + c.limit + 2 * c.group;
    // The line above a row is thin for a sub row and thick otherwise.
    painter.setPen(QPen(colors_[0], o_.LineWidth(row.subRow ? 1 : 2)));
    painter.drawLine(QPointF(x, y), QPointF(right, y));
    painter.setPen(colors_[0]);
    QFont font = painter.font();
    QFont bold = font;
    // Only header rows are bold, and the plain font is restored for the remaining columns.
    bold.setBold(row.header);
    painter.setFont(bold);
    // Sub rows are indented 2 mm, other rows 1 mm.
    double indent = row.subRow ? o_.Mm(2) : o_.Mm(1);
    painter.drawText(QRectF(x + indent, y, c.label - indent, z), Qt::AlignLeft | Qt::AlignVCenter,
                     Text(row.label));
    painter.setFont(font);
    painter.drawText(QRectF(x + c.label, y, c.unit, z), Qt::AlignCenter, Text(row.unit));
    painter.drawText(QRectF(x + c.label + c.unit, y, c.limit, z), Qt::AlignCenter, Text(row.limit));
    const double w = c.group / c.phases;
    for (int part = 0; part < 2; ++part) {
        double left = x + c.label + c.unit + c.limit + part * c.group;
        bool merged = part == 0 ? row.mergedMaximum : row.mergedShare;
        // A merged group shows its middle cell, index 1 or 4, across the whole group width; the
        // group's other two cells are not drawn.
        if (merged) {
            PaintCell(painter, QRectF(left, y, c.group, z), row.cells[size_t(part * 3 + 1)],
                      row.marks[size_t(part * 3 + 1)]);
        } else {
            double cx = left;
            for (int p = 0; p < 3; ++p) {
                if (!t_.phases[size_t(p)]) continue;
                // Indices 0 to 2 belong to the maximum group and 3 to 5 to the share group, by
                // phase, so skipping an absent phase never shifts the others.
                size_t index = size_t(part * 3 + p);
                PaintCell(painter, QRectF(cx, y, w, z), row.cells[index], row.marks[index]);
                // Separators go only between cells, not at the group's left edge, which the column
                // borders below draw.
                if (cx > left) {
                    painter.setPen(QPen(colors_[0], o_.LineWidth(1)));
                    painter.drawLine(QPointF(cx, y), QPointF(cx, y + z));
                }
                cx += w;
            }
        }
    }
    painter.setPen(QPen(colors_[0], o_.LineWidth(1)));
    // These borders follow the label, the unit, the limit and the first group; the right edge
    // comes from the frame that Paint draws.
    for (double cx : {x + c.label, x + c.label + c.unit, x + c.label + c.unit + c.limit,
                      x + c.label + c.unit + c.limit + c.group})
        painter.drawLine(QPointF(cx, y), QPointF(cx, y + z));
}

void TableSummaryPainter::PaintLegend(QPainter& painter, double x, double y) const {
    QFontMetricsF fm(painter.font(), painter.device());
    double line = fm.height();
    double boxWidth = 5 * fm.horizontalAdvance(QLatin1Char('W'));  // the widest letter
    // Each entry is a hatched box five W's wide, framed like a marked cell, with its text two
    // average characters to the right.
    auto entry = [&](int mark, const std::string& text, double top) {
        QRectF box(x, top, boxWidth, line);
        painter.fillRect(box, MarkBrush(mark));
        QColor frame = o_.monochrome ? QColor(Qt::black)
                                     : colors_[mark == SummaryRow::kMaximumReached ? 1 : 2];
        painter.setPen(QPen(frame, o_.LineWidth(1)));
        painter.drawRect(box);
        painter.setPen(colors_[0]);
        painter.drawText(QRectF(x + boxWidth + fm.averageCharWidth() * 2, top, 1e5, line),
                         Qt::AlignLeft | Qt::AlignVCenter, Text(text));
    };
    entry(SummaryRow::kMaximumReached, t_.maximumLegend, y);
    // The second entry sits 2.5 font lines below the first.
    entry(SummaryRow::kShareReached, t_.shareLegend, y + 2.5 * line);
}

}  // namespace varelo

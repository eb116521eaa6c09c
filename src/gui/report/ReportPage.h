#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

#include "gui/print/PaintOptions.h"

class QPainter;

namespace varelo {

// Writes a report page from the top down: headings, label-value lines and table rows, each
// advancing a cursor, so that the report's own pages need no coordinates of their own.
class ReportPage {
public:
    ReportPage(QPainter& painter, const QRectF& area, const PaintOptions& options);

    void Heading(const QString& text, double heightMm = 5.0);
    void Line(const QString& label, const QString& value, bool bold = false);
    // A line whose value wraps at its words onto further lines when it is wider than its column.
    void WrappedLine(const QString& label, const QString& value);
    // A row of cells; widths are shares of the page width and add up to 1 at most.
    void Row(const std::vector<QString>& cells, const std::vector<double>& widths,
             bool bold = false, const QColor& color = Qt::black);
    // A paragraph in a frame, wrapped to the page width.
    void Notice(const QString& text, const QColor& color);
    void Space(double mm);
    void Rule();

    double Remaining() const { return area_.bottom() - y_; }
    double RowHeight() const;
    QRectF Below() const;

private:
    QPainter& painter_;
    QRectF area_;
    const PaintOptions& options_;
    double y_;
};

}  // namespace varelo

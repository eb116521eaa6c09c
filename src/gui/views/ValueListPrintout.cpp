/*
 * Spreads the rows of a print range over as many pages as needed, carrying the next row to print
 * from page to page in next_.
 */
#include "gui/views/ValueListPrintout.h"

#include <QPainter>
#include <algorithm>

#include "app/AppOptions.h"
#include "app/PrintoutKinds.h"
#include "gui/views/ValueListPainter.h"

namespace varelo {

int ValueListPrintout::Kind() const {
    return kPrintMeasurementList;
}

bool ValueListPrintout::PaintPage(QPainter& painter, const QRectF& area,
                                  const PaintOptions& options, int page) {
    ValueListPainter paint(list_, options, AppOptions::Instance().PhaseLabeling());
    // Page 1 restarts at the range start, so printing the same printout again begins from the top.
    if (page == 1) next_ = range_.first;
    const size_t perPage = size_t(paint.RowsPerPage(area.height(), painter.device()));
    const size_t drawn = paint.Paint(painter, area, next_, std::min(range_.end, next_ + perPage));
    next_ += drawn;
    // Another page follows only when the range is not limited to one page, rows remain, and this
    // page drew something or was the first. With rows 0 to 99 at 40 per page, the pages draw 0–39,
    // 40–79 and 80–99, and the third returns false.
    return !range_.onePage && next_ < range_.end && (drawn > 0 || page == 1);
}

}  // namespace varelo

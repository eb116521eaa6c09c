#include "gui/views/BlockTablePrintout.h"

#include <QPainter>

#include "gui/views/BlockTablePainter.h"

namespace varelo {

bool BlockTablePrintout::PaintPage(QPainter& painter, const QRectF& area,
                                   const PaintOptions& options, int page) {
    if (page == 1) next_ = 0;
    const BlockTablePainter table(report_, options);
    if (!table.Fits(area, painter.device())) return page == 1 && !report_.blocks.empty();
    const size_t drawn = table.Paint(painter, area, next_, true);
    next_ += drawn;
    // The first page may have no room left below the information block; a later page that
    // takes no block would never end.
    return next_ < report_.blocks.size() && (drawn > 0 || page == 1);
}

}  // namespace varelo

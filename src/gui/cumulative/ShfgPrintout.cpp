/*
 * Pages the table in order: next_ holds the first line not yet drawn, page 1 restarts it, and true
 * means lines remain.
 */
#include "gui/cumulative/ShfgPrintout.h"

namespace varelo {

bool ShfgPrintout::PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                             int page) {
    // Page 1 starts again at line zero, so printing the same printout a second time begins at the
    // top instead of after the last run's final line.
    if (page == 1) next_ = 0;
    next_ = ShfgPainter(picture_, options)
                .Paint(painter, area, next_, picture_.settings.newPageForPhase);
    return next_ < picture_.lines.size();
}

}  // namespace varelo

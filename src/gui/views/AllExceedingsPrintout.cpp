/*
 * Prints the exceedings report across pages. An ExceedingsCursor kept between calls lets each page
 * continue where the last one stopped; page 1 resets it. A maxRows of size_t(-1) lets each page
 * take as many rows as fit.
 */
#include "gui/views/AllExceedingsPrintout.h"

#include "app/AppOptions.h"
#include "app/PrintoutKinds.h"
#include "gui/views/AllExceedingsPainter.h"

namespace varelo {

int AllExceedingsPrintout::Kind() const {
    return kPrintExceedings;
}

bool AllExceedingsPrintout::PaintPage(QPainter& painter, const QRectF& area,
                                      const PaintOptions& options, int page) {
    AllExceedingsPainter paint(report_, options, AppOptions::Instance().PhaseLabeling());
    if (page == 1) cursor_ = {};
    const size_t drawn = paint.Paint(painter, area, cursor_, size_t(-1));
    // A page that takes nothing would never end.
    return !paint.AtEnd(cursor_) && (drawn > 0 || page == 1);
}

}  // namespace varelo

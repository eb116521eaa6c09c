/*
 * Prints one page by retrying the view's paint routine at shrinking scales until the drawing fits.
 */
#include "gui/views/SinglePagePrintout.h"

#include <QPainter>

namespace varelo {

bool SinglePagePrintout::PaintPage(QPainter& painter, const QRectF& area,
                                   const PaintOptions& options, int) {
    constexpr double kStep = 0.9, kSmallest = 0.4;
    // Tries scales 1, 0.9, 0.81 and so on down to 0.9^8 ≈ 0.43, nine tries in all. The area is
    // enlarged by 1/scale, so after scaling the drawing still fills it.
    for (double scale = 1; scale >= kSmallest; scale *= kStep) {
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        bool painted =
            paint_(painter, QRectF(0, 0, area.width() / scale, area.height() / scale), options);
        painter.restore();
        if (painted) break;
    }
    return false;
}

}  // namespace varelo

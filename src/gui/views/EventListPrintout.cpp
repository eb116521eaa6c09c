#include "gui/views/EventListPrintout.h"

#include <QPainter>
#include <algorithm>

#include "app/PrintoutKinds.h"
#include "evaluation/EventListPaging.h"

namespace varelo {

int EventListPrintout::Kind() const {
    return kPrintEvents;
}

bool EventListPrintout::PaintPage(QPainter& painter, const QRectF& area,
                                  const PaintOptions& options, int page) {
    EventListPainter list(content_, options);
    if (page == 1) next_ = mode_ == 1 ? std::min(first_, content_.rows.size()) : 0;
    // The first page is shorter (information block), so each page takes what fits.
    int perPage = EventRowsPerPage(area.height(), list.LineHeight(painter.device()));
    size_t drawn = list.Paint(painter, area, next_, next_ + size_t(perPage));
    next_ += drawn;
    // A later page that holds no row would never end.
    return mode_ != 1 && next_ < content_.rows.size() && (drawn > 0 || page == 1);
}

}  // namespace varelo

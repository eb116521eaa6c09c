#pragma once

#include "gui/print/Printout.h"
#include "gui/views/EventListPainter.h"

namespace varelo {

// The rows of the event list on pages of the printable area: each page with title and column
// header. Print mode 1 prints the page from the first visible row, 2 the whole list.
class EventListPrintout : public Printout {
public:
    EventListPrintout(EventListContent content, size_t firstVisible, int printMode)
        : content_(std::move(content)), first_(firstVisible), mode_(printMode) {}

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    EventListContent content_;
    size_t first_;
    int mode_;
    size_t next_ = 0;
};

}  // namespace varelo

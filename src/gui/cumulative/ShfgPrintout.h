#pragma once

#include "gui/cumulative/ShfgPainter.h"
#include "gui/print/Printout.h"

namespace varelo {

// Pages of the cumulative frequency table; with a page per phase, each phase starts a page of
// its own.
class ShfgPrintout : public Printout {
public:
    ShfgPrintout(int kind, ShfgPicture picture) : kind_(kind), picture_(std::move(picture)) {}

    int Kind() const override { return kind_; }
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    int kind_;
    ShfgPicture picture_;
    size_t next_ = 0;
};

}  // namespace varelo

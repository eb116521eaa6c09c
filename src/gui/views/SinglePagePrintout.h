#pragma once

#include <functional>

#include "gui/print/Printout.h"

namespace varelo {

// A printout of one page drawn by a view's paint routine. A drawing that does not fit below
// the information block is printed smaller rather than left out.
class SinglePagePrintout : public Printout {
public:
    // Draws into the area; false when it does not fit.
    using PaintFunction = std::function<bool(QPainter&, const QRectF&, const PaintOptions&)>;
    SinglePagePrintout(int kind, PaintFunction paint) : kind_(kind), paint_(std::move(paint)) {}

    int Kind() const override { return kind_; }
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int) override;

private:
    int kind_;
    PaintFunction paint_;
};

}  // namespace varelo

#pragma once

#include "evaluation/BlockTable.h"
#include "gui/print/Printout.h"

namespace varelo {

// The blocks on pages below the page header: each page starts with the column header box and
// takes the blocks that fit whole.
class BlockTablePrintout : public Printout {
public:
    BlockTablePrintout(BlockReport report, int kind) : report_(std::move(report)), kind_(kind) {}

    int Kind() const override { return kind_; }
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    BlockReport report_;
    int kind_;
    size_t next_ = 0;
};

}  // namespace varelo

#pragma once

#include "evaluation/ExceedingsReport.h"
#include "gui/print/Printout.h"
#include "gui/views/AllExceedingsPainter.h"

namespace varelo {

// The sections on pages: each page continues where the last one stopped.
class AllExceedingsPrintout : public Printout {
public:
    explicit AllExceedingsPrintout(ExceedingsReport report) : report_(std::move(report)) {}

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    ExceedingsReport report_;
    ExceedingsCursor cursor_;
};

}  // namespace varelo

#pragma once

#include <cstddef>

#include "evaluation/ToleranceChart.h"
#include "evaluation/ToleranceClassifier.h"
#include "gui/print/Printout.h"
#include "gui/views/ToleranceCurvePainter.h"

namespace varelo {

class CVamor800Doc;

// The voltage tolerance curve on paper: the chart below the information block of page 1, then
// the events outside the curves, continued on further pages under their column header.
class ToleranceCurvePrintout : public Printout {
public:
    ToleranceCurvePrintout(const CVamor800Doc& doc, const ToleranceCurveStyle& style);
    ToleranceCurvePrintout(const ToleranceCurvePrintout&) = delete;
    ToleranceCurvePrintout& operator=(const ToleranceCurvePrintout&) = delete;

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    ToleranceClassifier classifier_;
    ToleranceChart chart_;  // refers to classifier_, declared before it
    ToleranceCurveStyle style_;
    size_t next_ = 0;      // first table row of the next page
    bool titled_ = false;  // the table's title is printed
};

}  // namespace varelo

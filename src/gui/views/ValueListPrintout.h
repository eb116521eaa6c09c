#pragma once

#include "evaluation/MeasurementValueList.h"
#include "gui/print/Printout.h"

namespace varelo {

// The rows of a print range on pages, each with the column header.
class ValueListPrintout : public Printout {
public:
    ValueListPrintout(const MeasurementValueList& list, ValueListRange range)
        : list_(list), range_(range) {}

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    MeasurementValueList list_;  // a copy that refers to the document's records
    ValueListRange range_;
    size_t next_ = 0;
};

}  // namespace varelo

#pragma once

#include <QString>

#include "evaluation/DataCoverage.h"
#include "gui/print/Printout.h"

namespace varelo {

class CVamor800Doc;

// The report's data coverage: intervals expected and present, intervals flagged by their
// status, whether the week a verdict needs is complete, and the gaps, continued over as many
// pages as they take.
class CoveragePrintout : public Printout {
public:
    explicit CoveragePrintout(const CVamor800Doc& doc);

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

    // "hours:minutes:seconds", the hours running past a day.
    static QString DurationText(long long seconds);

private:
    DataCoverage coverage_;
    size_t nextGap_ = 0;
};

// The coverage of a document's evaluation period.
DataCoverage CoverageOf(const CVamor800Doc& doc);

}  // namespace varelo

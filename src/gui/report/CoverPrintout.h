#pragma once

#include <QString>
#include <array>
#include <vector>

#include "evaluation/DataCoverage.h"
#include "evaluation/SummaryVerdicts.h"
#include "gui/print/Printout.h"

namespace varelo {

class ReportPage;

class CVamor800Doc;

// The report's cover: title, the measurement's information block, its periods, the limit set
// with its SHA-256, the verdict table of the table summary with an overall verdict, and the
// counts of events and interruptions. Rows that do not fit continue on the next page.
class CoverPrintout : public Printout {
public:
    CoverPrintout(const CVamor800Doc& doc, const QString& limitSetName);

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    void PaintSiteAndLogger(ReportPage& out) const;
    void PaintHead(QPainter& painter, QRectF& area, const PaintOptions& options) const;

    const CVamor800Doc& doc_;
    QString limitSetName_;
    QString limitSha_;
    QString shareHeading_;
    std::array<QString, 3> phaseNames_;
    std::vector<VerdictRow> rows_;
    DataCoverage coverage_;
    size_t nextRow_ = 0;
};

}  // namespace varelo

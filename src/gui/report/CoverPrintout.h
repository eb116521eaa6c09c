#pragma once

#include <QString>
#include <array>
#include <vector>

#include "evaluation/DataCoverage.h"
#include "evaluation/VerdictTable.h"
#include "gui/print/Printout.h"

namespace varelo {

class ReportPage;

class CVamor800Doc;

// The report's cover: title, the measurement's information block, its periods, the limit set
// with its SHA-256 and rules, an overview of the weeks' verdicts when there are several, the
// verdict table of every week and of the whole period, the overall verdict, and the counts of
// events and interruptions. Rows that do not fit continue on the next page.
class CoverPrintout : public Printout {
public:
    CoverPrintout(const CVamor800Doc& doc, const QString& limitSetName,
                  const VerdictDocument& verdict);

    int Kind() const override;
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override;

private:
    // One line of the verdict tables: a row of cells in one of two column layouts.
    struct Line {
        std::vector<QString> cells;
        const std::vector<double>* columns = nullptr;  // their widths
        bool bold = false;
        QColor color = Qt::black;
        double spaceBefore = 0;  // mm
    };

    void PaintSiteAndLogger(ReportPage& out) const;
    void PaintHead(QPainter& painter, QRectF& area, const PaintOptions& options) const;
    void PaintEvents(ReportPage& out) const;
    void BuildLines();
    void AddWindow(const VerdictTableWindow& window);

    const CVamor800Doc& doc_;
    QString limitSetName_;
    QString limitSha_;
    std::array<QString, 3> phaseNames_;
    VerdictTable table_;
    std::array<int, 3> eventCounts_{};
    std::vector<Line> lines_;
    DataCoverage coverage_;
    size_t nextLine_ = 0;
};

}  // namespace varelo

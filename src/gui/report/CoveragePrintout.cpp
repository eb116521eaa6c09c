/*
 * Measures the data coverage of the document's evaluation period and paints it. Page 1 holds a
 * summary of counts and completeness, followed by the gaps as a table that continues across pages.
 * nextGap_ holds the next gap to paint and is reset on page 1, so the pages must be painted in
 * order from 1.
 */
#include "gui/report/CoveragePrintout.h"

#include "app/PrintoutKinds.h"
#include "app/TextKeys.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/report/ReportPage.h"

namespace varelo {

namespace {

const std::vector<double> kGapColumns = {0.3, 0.3, 0.2, 0.2};

QString YesNo(bool yes) {
    return QTxt(yes ? txt::report_yes : txt::report_no);
}

}  // namespace

DataCoverage CoverageOf(const CVamor800Doc& doc) {
    return MeasureCoverage(doc.Data().intervals, doc.Period(), doc.Data().job.Interval);
}

CoveragePrintout::CoveragePrintout(const CVamor800Doc& doc) : coverage_(CoverageOf(doc)) {}

int CoveragePrintout::Kind() const {
    return kPrintComplianceReport;
}

// Hours are not padded and do not wrap at 24, while minutes and seconds always take two digits.
// For example, 90061 seconds gives "25:01:01".
QString CoveragePrintout::DurationText(long long seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool CoveragePrintout::PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                                 int page) {
    ReportPage out(painter, area, options);
    const DataCoverage& c = coverage_;
    if (page == 1) {
        nextGap_ = 0;
        out.Line(QTxt(txt::report_period_interval), DurationText(c.intervalSeconds));
        out.Line(QTxt(txt::report_coverage_expected), QString::number(c.expected));
        out.Line(QTxt(txt::report_coverage_present), QString::number(c.present));
        out.Line(QTxt(txt::report_coverage_flagged), QString::number(c.flagged));
        out.Line(QTxt(txt::report_coverage_week), YesNo(c.Complete()), true);
        out.Space(4);
        out.Heading(QTxt(txt::report_coverage_gaps), 3.5);
        // With no gaps, the printout ends on this page with one line and no table header.
        if (c.gaps.empty()) {
            out.Line(QTxt(txt::report_coverage_noGaps), {});
            return false;
        }
    }
    // Every page of gaps, the first included, repeats the column header and rule.
    out.Row({QTxt(txt::report_coverage_gapStart), QTxt(txt::report_coverage_gapEnd),
             QTxt(txt::report_coverage_duration), QTxt(txt::report_coverage_gapIntervals)},
            kGapColumns, true);
    out.Rule();
    // Rows are added while at least one row height remains. Returning true sends the remaining
    // gaps to the next page.
    for (; nextGap_ < c.gaps.size() && out.Remaining() >= out.RowHeight(); ++nextGap_) {
        const CoverageGap& gap = c.gaps[nextGap_];
        out.Row({Q(gap.start.DisplayText()), Q(gap.end.DisplayText()), DurationText(gap.Seconds()),
                 QString::number(gap.intervals)},
                kGapColumns);
    }
    return nextGap_ < c.gaps.size();
}

}  // namespace varelo

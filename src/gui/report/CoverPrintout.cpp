#include "gui/report/CoverPrintout.h"

#include <QPainter>
#include <QStringList>

#include "app/AppOptions.h"
#include "app/PrintoutKinds.h"
#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "document/MeasurementInfoBlock.h"
#include "document/Vamor800Doc.h"
#include "evaluation/EventStatistics.h"
#include "evaluation/TableSummary.h"
#include "gui/app/QtText.h"
#include "gui/print/PageFrame.h"
#include "gui/report/CoveragePrintout.h"
#include "gui/report/ReportPage.h"
#include "measurement/LoggerInfo.h"
#include "platform/Sha256.h"

namespace varelo {

namespace {

const std::vector<double> kVerdictColumns = {0.31, 0.13, 0.39, 0.17};
const std::vector<double> kEventColumns = {0.34, 0.14, 0.14, 0.14, 0.14};
const QColor kPassColor(0, 120, 0);
const QColor kFailColor(190, 0, 0);

// The phases' maxima and shares; a value merged over the phases stands once.
QString MeasuredText(const VerdictRow& row) {
    QStringList parts;
    bool same = true;
    for (const VerdictCell& cell : row.cells)
        same = same && cell.maximum == row.cells.front().maximum &&
               cell.share == row.cells.front().share;
    for (const VerdictCell& cell : row.cells) {
        const QString value = Q(cell.maximum) + " / " + Q(cell.share);
        parts << (same ? value : Q(cell.phase) + " " + value);
        if (same) break;
    }
    return parts.join(QStringLiteral("   "));
}

QString PeriodText(const EvaluationPeriod& period) {
    return Q(period.start.DisplayText()) + " - " + Q(period.end.DisplayText());
}

QString Verdict(bool passed) {
    return QTxt(passed ? txt::report_pass : txt::report_fail);
}

}  // namespace

CoverPrintout::CoverPrintout(const CVamor800Doc& doc, const QString& limitSetName)
    : doc_(doc), limitSetName_(limitSetName), coverage_(CoverageOf(doc)) {
    const TableSummary summary =
        TableSummary::Build(doc.Evaluated(), AppOptions::Instance().PhaseLabeling());
    rows_ = SummaryVerdicts(summary);
    shareHeading_ = Q(summary.shareHeading);
    for (size_t p = 0; p < phaseNames_.size(); ++p)
        phaseNames_[p] = Q(summary.phaseNames[p]);
    limitSha_ = Q(FileSha256(doc.LimitFilePath()).value_or("-"));
}

int CoverPrintout::Kind() const {
    return kPrintComplianceReport;
}

// The site, as the job's texts name it on one line, and the Logger that measured.
void CoverPrintout::PaintSiteAndLogger(ReportPage& out) const {
    QStringList site;
    for (const std::string& text : doc_.Data().job.JobText) {
        if (!text.empty()) site << Q(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    out.WrappedLine(QTxt(txt::report_site), site.join(QStringLiteral(" / ")));
    const CLoggerInfo& logger = doc_.Data().logger;
    const auto shown = [](const std::string& text) { return text.empty() ? "-" : text; };
    out.WrappedLine(
        QTxt(txt::report_logger),
        Q(FormatPositional(Txt(txt::report_logger_value),
                           {shown(DeviceTypeText(logger)), shown(logger.SerialNr),
                            shown(logger.FirmwDescription), shown(logger.VersionCPU)})));
}

void CoverPrintout::PaintHead(QPainter& painter, QRectF& area, const PaintOptions& options) const {
    ReportPage title(painter, area, options);
    title.Heading(QTxt(txt::report_title), 7);
    area =
        PageFrame(painter, options).DrawInformationBlock(title.Below(), MeasurementInfoBlock(doc_));
    ReportPage out(painter, area, options);
    out.Space(2);
    PaintSiteAndLogger(out);
    // The information block above names the measurement period and the interval length.
    out.Line(QTxt(txt::report_period_evaluation), PeriodText(doc_.Period()));
    out.Line(QTxt(txt::report_limitSet), limitSetName_);
    out.Line(QStringLiteral("SHA-256"), limitSha_);
    out.Space(2);
    if (!coverage_.Complete()) out.Notice(QTxt(txt::report_incomplete), kFailColor);
    area = out.Below();
}

bool CoverPrintout::PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                              int page) {
    QRectF rest = area;
    if (page == 1) {
        nextRow_ = 0;
        PaintHead(painter, rest, options);
    }
    ReportPage out(painter, rest, options);
    out.Row({QTxt(txt::report_column_criterion), QTxt(txt::report_column_limit),
             Q(FormatPositional(Txt(txt::report_column_measured), {shareHeading_.toStdString()})),
             QTxt(txt::report_column_verdict)},
            kVerdictColumns, true);
    out.Rule();
    // The events and the overall verdict take six rows after the last verdict row.
    for (; nextRow_ < rows_.size() && out.Remaining() >= out.RowHeight() * 7; ++nextRow_) {
        const VerdictRow& row = rows_[nextRow_];
        const QString label = Q(row.label) + (row.unit.empty() ? "" : " [" + Q(row.unit) + "]");
        if (row.header) {
            out.Row({label, Q(row.limit)}, kVerdictColumns, true);
            continue;
        }
        out.Row({label, Q(row.limit), MeasuredText(row), Verdict(row.Passed())}, kVerdictColumns,
                false, row.Passed() ? Qt::black : kFailColor);
    }
    if (nextRow_ < rows_.size()) return true;
    out.Rule();
    const bool passed = AllPassed(rows_);
    out.Row({QTxt(txt::report_overall), {}, {}, Verdict(passed)}, kVerdictColumns, true,
            passed ? kPassColor : kFailColor);
    out.Space(3);
    out.Row({QTxt(txt::report_events), phaseNames_[0], phaseNames_[1], phaseNames_[2],
             QTxt(txt::report_events_total)},
            kEventColumns, true);
    const CEventStatistics* events = doc_.Evaluation().Events();
    const TextKey kinds[] = {txt::report_events_short, txt::report_events_long,
                             txt::report_events_dipsSwells};
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<QString> cells = {QTxt(kinds[kind])};
        int total = 0;
        for (int p = 0; p < 3; ++p) {
            const int count = events ? events->Count(p, kind) : 0;
            total += count;
            cells.push_back(QString::number(count));
        }
        cells.push_back(QString::number(total));
        out.Row(cells, kEventColumns);
    }
    return false;
}

}  // namespace varelo

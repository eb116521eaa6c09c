/*
 * Paints the compliance report's cover. Page 1 starts with a head: the measurement information,
 * site and Logger, period, limit set with its file's SHA-256 and rules. The verdict tables follow,
 * and after them the overall verdict and the event counts. The constructor gathers everything from
 * the document and the verdict document up front, and BuildLines flattens the windows into lines_,
 * so PaintPage only walks that list. nextLine_ carries the position from page to page and is reset
 * on page 1, so the pages must be painted in order from 1.
 */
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
#include "evaluation/PhasePresence.h"
#include "evaluation/TableSummary.h"
#include "gui/app/QtText.h"
#include "gui/print/PageFrame.h"
#include "gui/report/CoveragePrintout.h"
#include "gui/report/ReportPage.h"
#include "measurement/LoggerInfo.h"
#include "platform/Sha256.h"

namespace varelo {

namespace {

// Criterion, limit, L1, L2, L3, verdict; a value of the whole system spans the phases.
const std::vector<double> kVerdictColumns = {0.30, 0.16, 0.13, 0.13, 0.13, 0.15};
// The three phase shares of 0.13 each merge into one column of 0.39 for a value that covers the
// whole system.
const std::vector<double> kSystemColumns = {0.30, 0.16, 0.39, 0.15};
const std::vector<double> kOverviewColumns = {0.62, 0.20, 0.18};
const std::vector<double> kHeadingColumns = {0.72, 0.28};
const std::vector<double> kLineColumns = {1.0};
// These shares add up to 0.90 only: label, three phases and total.
const std::vector<double> kEventColumns = {0.34, 0.14, 0.14, 0.14, 0.14};
const QColor kPassColor(0, 120, 0);
const QColor kFailColor(190, 0, 0);
const QColor kNoteColor(90, 90, 90);

QString PeriodText(const EvaluationPeriod& period) {
    return Q(period.start.DisplayText()) + " - " + Q(period.end.DisplayText());
}

// Any status other than pass or fail is drawn in grey.
QColor StatusColor(VerdictStatus status) {
    switch (status) {
        case VerdictStatus::kPass: return kPassColor;
        case VerdictStatus::kFail: return kFailColor;
        default: return kNoteColor;
    }
}

}  // namespace

CoverPrintout::CoverPrintout(const CVamor800Doc& doc, const QString& limitSetName,
                             const VerdictDocument& verdict)
    : doc_(doc), limitSetName_(limitSetName), coverage_(CoverageOf(doc)) {
    // Only the phase names are taken from the summary, labelled as the application options choose.
    const TableSummary summary =
        TableSummary::Build(doc.Evaluated(), AppOptions::Instance().PhaseLabeling());
    for (size_t p = 0; p < phaseNames_.size(); ++p)
        phaseNames_[p] = Q(summary.phaseNames[p]);
    table_ = VerdictTable::Build(verdict);
    eventCounts_ = verdict.events.byKind;
    // When the limit file has no hash, "-" is printed.
    limitSha_ = Q(FileSha256(doc.LimitFilePath()).value_or("-"));
    BuildLines();
}

// The weeks' overview when there are several, then every window's table.
void CoverPrintout::BuildLines() {
    // The overview appears only when there are more than two windows.
    if (table_.windows.size() > 2) {
        lines_.push_back({{QTxt(txt::report_period_evaluation), QTxt(txt::report_coverage_present),
                           QTxt(txt::report_column_verdict)},
                          &kOverviewColumns,
                          true});
        // Each overview row shows the coverage text only up to its first ';', or all of it when
        // there is none; for example, "a;b" becomes "a".
        for (const VerdictTableWindow& w : table_.windows)
            lines_.push_back(
                {{Q(w.heading), Q(w.coverage.substr(0, w.coverage.find(';'))), Q(w.verdict)},
                 &kOverviewColumns,
                 false,
                 StatusColor(w.status)});
    }
    for (const VerdictTableWindow& w : table_.windows)
        AddWindow(w);
}

void CoverPrintout::AddWindow(const VerdictTableWindow& w) {
    // The heading row of a window is bold, coloured by its status, and has 4 mm of space above it.
    lines_.push_back(
        {{Q(w.heading), Q(w.verdict)}, &kHeadingColumns, true, StatusColor(w.status), 4});
    if (!w.coverage.empty()) lines_.push_back({{Q(w.coverage)}, &kLineColumns, false, kNoteColor});
    std::vector<QString> head = {QTxt(txt::report_column_criterion),
                                 QTxt(txt::report_column_limit)};
    // A phase that the power system lacks gets an empty column heading, so the six-column layout
    // stays the same.
    const PhasePresence presence = PhasePresence::FromPowerSystem(doc_.Data().job.VoltPowSysType);
    for (int p = 0; p < 3; ++p)
        head.push_back(presence.Has(p) ? phaseNames_[size_t(p)] : QString());
    head.push_back(QTxt(txt::report_column_verdict));
    lines_.push_back({head, &kVerdictColumns, true});
    for (const VerdictTableRow& row : w.rows) {
        // Only failing rows are coloured. Other rows stay black, unlike the window headings.
        const QColor color = row.status == VerdictStatus::kFail ? kFailColor : Qt::black;
        std::vector<QString> cells = {Q(row.criterion), Q(row.limit), Q(row.values[0])};
        // A whole-system row has a single value, which goes in the merged column of
        // kSystemColumns; all other rows carry three phase values.
        if (!row.wholeSystem) {
            cells.push_back(Q(row.values[1]));
            cells.push_back(Q(row.values[2]));
        }
        cells.push_back(Q(row.verdict));
        lines_.push_back(
            {cells, row.wholeSystem ? &kSystemColumns : &kVerdictColumns, false, color});
    }
}

int CoverPrintout::Kind() const {
    return kPrintComplianceReport;
}

// The site, as the job's texts name it on one line, and the Logger that measured.
void CoverPrintout::PaintSiteAndLogger(ReportPage& out) const {
    QStringList site;
    for (const std::string& text : doc_.Data().job.JobText) {
        // Empty job texts are dropped, and line breaks inside a text become spaces, so the site
        // joins into one wrapped line.
        if (!text.empty()) site << Q(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    out.WrappedLine(QTxt(txt::report_site), site.join(QStringLiteral(" / ")));
    const CLoggerInfo& logger = doc_.Data().logger;
    // An empty field prints as "-".
    const auto shown = [](const std::string& text) { return text.empty() ? "-" : text; };
    out.WrappedLine(
        QTxt(txt::report_logger),
        Q(FormatPositional(Txt(txt::report_logger_value),
                           {shown(DeviceTypeText(logger)), shown(logger.SerialNr),
                            shown(logger.FirmwDescription), shown(logger.VersionCPU)})));
}

// Paints the head, then moves area to the space left below it, and PaintPage continues there.
void CoverPrintout::PaintHead(QPainter& painter, QRectF& area, const PaintOptions& options) const {
    ReportPage title(painter, area, options);
    title.Heading(QTxt(txt::report_title), 7);
    // The result of drawing the information block becomes the area the rest of the head is written
    // into.
    area =
        PageFrame(painter, options).DrawInformationBlock(title.Below(), MeasurementInfoBlock(doc_));
    ReportPage out(painter, area, options);
    out.Space(2);
    PaintSiteAndLogger(out);
    // The information block above names the measurement period and the interval length.
    out.Line(QTxt(txt::report_period_evaluation), PeriodText(doc_.Period()));
    out.Line(QTxt(txt::report_limitSet), limitSetName_);
    out.Line(QStringLiteral("SHA-256"), limitSha_);
    out.Line(QTxt(txt::verdict_rules), Q(table_.rules));
    out.WrappedLine({}, Q(table_.flaggedLine));
    out.WrappedLine({}, QTxt(txt::verdict_column_measured));
    out.Space(2);
    // Both notices are framed in the fail colour.
    if (!table_.frequencyNote.empty()) out.Notice(Q(table_.frequencyNote), kFailColor);
    if (!coverage_.Complete()) out.Notice(QTxt(txt::report_incomplete), kFailColor);
    area = out.Below();
}

bool CoverPrintout::PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                              int page) {
    QRectF rest = area;
    // Painting page 1 again restarts the walk through lines_ from the first line.
    if (page == 1) {
        nextLine_ = 0;
        PaintHead(painter, rest, options);
    }
    ReportPage out(painter, rest, options);
    // The overall verdict and the events take seven rows after the last table row.
    for (; nextLine_ < lines_.size() && out.Remaining() >= out.RowHeight() * 8; ++nextLine_) {
        const Line& line = lines_[nextLine_];
        if (line.spaceBefore > 0) out.Space(line.spaceBefore);
        out.Row(line.cells, *line.columns, line.bold, line.color);
    }
    // Returning true asks for another page. The overall verdict and the events are painted only
    // after every line is placed.
    if (nextLine_ < lines_.size()) return true;
    out.Rule();
    out.Row({QTxt(txt::report_overall), Q(table_.overall)}, kHeadingColumns, true,
            StatusColor(table_.overallStatus));
    out.Space(3);
    PaintEvents(out);
    return false;
}

// The events by kind and phase: counts, never a verdict.
void CoverPrintout::PaintEvents(ReportPage& out) const {
    const PhasePresence presence = PhasePresence::FromPowerSystem(doc_.Data().job.VoltPowSysType);
    std::vector<QString> head = {QTxt(txt::report_events)};
    for (int p = 0; p < 3; ++p)
        head.push_back(presence.Has(p) ? phaseNames_[size_t(p)] : QString());
    head.push_back(QTxt(txt::report_events_total));
    out.Row(head, kEventColumns, true);
    // When there are no event statistics, the phase cells stay empty.
    const CEventStatistics* events = doc_.Evaluation().Events();
    const TextKey kinds[] = {txt::report_events_short, txt::report_events_long,
                             txt::report_events_dipsSwells};
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<QString> cells = {QTxt(kinds[kind])};
        for (int p = 0; p < 3; ++p) {
            cells.push_back(presence.Has(p) && events ? QString::number(events->Count(p, kind))
                                                      : QString());
        }
        // The totals come from the verdict document, not from adding up the per-phase counts.
        cells.push_back(QString::number(eventCounts_[size_t(kind)]));
        out.Row(cells, kEventColumns);
    }
}

}  // namespace varelo

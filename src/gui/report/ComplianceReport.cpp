/*
 * Prints a compliance report into a PDF file. It resolves the limit set name and takes the given
 * verdict or judges the document, and it stops on an unaccepted frequency mismatch. It joins a
 * lazily built cover with the requested sections into one ReportPrintout and prints it through
 * RunPrintJob. A finishPdf hook adds the outline and the document information to the temporary
 * file before it is committed. Page progress goes to the user interface's progress bar only when a
 * window is given.
 */
#include "gui/report/ComplianceReport.h"

#include <QApplication>
#include <QPrinter>

#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "document/DocumentVerdict.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/print/PrintJob.h"
#include "gui/print/PrintToPdf.h"
#include "gui/report/CoverPrintout.h"
#include "gui/report/ReportPrintout.h"
#include "gui/report/ReportSections.h"
#include "platform/PdfInfo.h"

namespace varelo {

namespace {

// An explicit name wins; otherwise the part after the last '/' is used, e.g. "/m/levels/a.lim"
// gives "a.lim". A path without a slash is used whole, and an empty path gives an empty name.
std::string LimitSetName(const CVamor800Doc& doc, const ReportRequest& request) {
    if (!request.limitSetName.empty()) return request.limitSetName;
    const std::string& path = doc.LimitFilePath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool PrintComplianceReport(CVamor800Doc& doc, const ReportRequest& request, Settings& settings,
                           UserInterface& ui, QWidget* window) {
    const std::string limitSet = LimitSetName(doc, request);
    const VerdictDocument verdict =
        request.verdict ? *request.verdict : JudgeDocument(doc, SettingsVerdictOptions(settings));
    // A mismatch that was not accepted is refused before any printer or file is set up.
    if (verdict.frequencyMismatch && !verdict.frequencyMismatchAccepted) {
        ui.ShowMessage(0,
                       FormatPositional(Txt(txt::verdict_frequencyMismatch),
                                        {std::to_string(verdict.limitFrequency),
                                         std::to_string(verdict.measurementFrequency)}),
                       MessageIcon::Stop);
        return false;
    }
    std::vector<ReportPrintout::Part> sections;
    for (ReportSection& s : MakeReportSections(doc, settings, ui, request.sections))
        sections.push_back({s.heading, std::move(s.make)});
    // The cover part has no heading and is made only when needed. Its lambda holds doc and verdict
    // by reference and limitSet by copy; both referenced objects live until RunPrintJob returns.
    ReportPrintout report({{},
                           [&doc, &verdict, limitSet] {
                               return std::make_unique<CoverPrintout>(doc, Q(limitSet), verdict);
                           }},
                          std::move(sections));
    const std::string measurement = doc.FilePath(true);
    const std::string title = Txt(txt::report_title) + ": " + measurement;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdfPrinter(printer, QString::fromStdString(request.output), Q(title));
    // The window's own progress bar instead of the printing status window: the counting pass
    // comes first, and the pages are known only after it.
    PrintRequest print{report, Q(measurement), &doc, settings, ui, nullptr};
    if (window) {
        ui.BeginProgress({Txt(txt::report_title), {}, {Txt(txt::report_progress)}, {""}, false});
        report.SetProgress([&ui](int page, int pages) {
            ui.SetProgress(0, page, pages, std::to_string(page) + " / " + std::to_string(pages));
            ui.Pump();
        });
    }
    // Runs on the temporary file after every page is written and before the audit record and the
    // rename. The outline is read only now, after printing has filled it, and false fails the
    // report.
    print.finishPdf = [&](const std::string& path) {
        return AddPdfOutline(path, report.Outline()) &&
               AddPdfInfoEntries(path, {{"Title", title},
                                        {"Subject", Txt(txt::report_limitSet) + ": " + limitSet},
                                        {"Keywords", measurement + "; " + limitSet}});
    };
    const bool printed = RunPrintJob(printer, print);
    // Ends the progress on failure as well as on success.
    if (window) ui.EndProgress();
    return printed;
}

bool PrintComplianceReportToPdf(CVamor800Doc& doc, const ReportRequest& request, Settings& settings,
                                UserInterface& ui) {
    // No window is passed, so no progress is shown.
    const std::unique_ptr<QApplication> application = EnsurePrintApplication();
    return PrintComplianceReport(doc, request, settings, ui);
}

}  // namespace varelo

/*
 * The report command of an opened document. It offers every section in a dialog, asks for the PDF
 * path, and then prints. The open document is printed directly when the dialog keeps its period
 * and chooses no other limit file. Otherwise a fresh copy of the same file is opened, with the
 * chosen period answered and the limit file overridden, and that copy is printed.
 */
#include "gui/report/ComplianceReportCommand.h"

#include <filesystem>

#include "app/AppOptions.h"
#include "app/TextKeys.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/report/ComplianceReport.h"
#include "gui/report/ComplianceReportDialog.h"
#include "gui/report/PeriodAnsweringUi.h"
#include "gui/report/ReportSections.h"

namespace varelo {

namespace {

// Both ends must compare equal; a shifted start or end means a different period.
bool SamePeriod(const EvaluationPeriod& a, const EvaluationPeriod& b) {
    return a.start.Compare(b.start) == 0 && a.end.Compare(b.end) == 0;
}

}  // namespace

void RunComplianceReportCommand(CVamor800Doc& doc, Settings& settings, UserInterface& ui,
                                QWidget* window) {
    std::vector<std::pair<std::string, QString>> offered;
    for (const ReportSection& s : MakeReportSections(doc, settings, ui, {}))
        offered.emplace_back(s.name, s.heading);
    ComplianceReportDialog dialog(offered, doc.Period(), doc.LimitFilePath(), window);
    // Cancelling the dialog or the file choice ends the command without a message.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    ReportRequest request{{}, dialog.Sections(), dialog.LimitName(), std::nullopt};
    // Proposes the measurement's path with a pdf extension, e.g. "/d/m1.v8" becomes "/d/m1.pdf".
    const std::string proposed =
        std::filesystem::path(doc.FilePath(true)).replace_extension("pdf").string();
    if (!ui.ChooseSaveFile(Txt(txt::report_title), "PDF|*.pdf||", "pdf", proposed, request.output))
        return;
    if (dialog.LimitPath().empty() && SamePeriod(dialog.Period(), doc.Period())) {
        PrintComplianceReport(doc, request, settings, ui, window);
        return;
    }
    // The open document is left untouched. If the fresh copy fails to open, nothing is printed
    // here.
    PeriodAnsweringUi periodUi(ui, dialog.Period());
    CVamor800Doc fresh(settings, periodUi, AppOptions::Instance());
    if (!dialog.LimitPath().empty()) fresh.SetLimitFileOverride(dialog.LimitPath());
    if (fresh.OpenFile(doc.FilePath(true)))
        PrintComplianceReport(fresh, request, settings, ui, window);
}

}  // namespace varelo

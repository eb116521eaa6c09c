/*
 * Runs the export commands of a measurement document. Run checks that the document enables a
 * command and then dispatches it to one handler. Each handler walks the user through a chain of
 * modal dialogs (format, channels, options, period, file), stops quietly at the first Cancel and
 * then passes the assembled request to a core export function. Some choices go to Settings as soon
 * as their dialog is accepted, so they are kept even if a later step is cancelled. The helpers at
 * the top are shared by several handlers.
 */
#include "gui/export/ExportCommandRunner.h"

#include <QPrinter>
#include <filesystem>
#include <memory>

#include "app/CommandTable.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "document/Vamor800Doc.h"
#include "export/AccessExport.h"
#include "export/AsciiExport.h"
#include "export/ExportSource.h"
#include "export/SpanishReport.h"
#include "export/VseExport.h"
#include "export/pqdif/PqdifChannelMap.h"
#include "export/pqdif/PqdifExport.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/export/AccessExportDialog.h"
#include "gui/export/AsciiFormatDialog.h"
#include "gui/export/ExportOptionsDialog.h"
#include "gui/export/ExportPeriodDialog.h"
#include "gui/export/HeaderTableDialog.h"
#include "gui/export/VseParameterDialog.h"
#include "gui/export/VseProtocolPrintout.h"
#include "gui/print/PrintJob.h"
#include "gui/print/SharedPrinter.h"
#include "gui/timeplot/ChannelSelectionDialog.h"
#include "timeplot/StoredChannelSelection.h"

namespace varelo {

namespace {

// replace_extension adds the dot itself, so "m/data.xyz" with "OSM" gives "m/data.OSM", and
// "m/data" gives "m/data.OSM" too.
std::string WithExtension(const std::string& measurementPath, const char* extension) {
    return std::filesystem::path(measurementPath).replace_extension(extension).string();
}

// The output format dialog; false on Cancel. OK stores the format when asked to.
bool AskFormat(Settings& settings, bool withStatus, QWidget* parent, AsciiExportTarget& target) {
    // Recorded before Load, which receives it together with the stored format.
    target.localeDecimal = LocaleDecimalSeparator();
    AsciiFormatDialog dialog(AsciiFormat::Load(settings, target.localeDecimal), withStatus, parent);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return false;
    target.format = dialog.Format();
    // The status box is hidden for these exports but keeps its loaded state, so the flag is forced
    // off here.
    if (!withStatus) target.format.status = false;
    // Saving happens now, before any later dialog, so the format stays stored even if the export
    // is then cancelled.
    if (dialog.SaveChosen()) target.format.Save(settings, withStatus);
    target.codePage = ExportCodePage();
    return true;
}

// start and end are both input and output: the caller's values open the dialog, and they change
// only on OK.
bool AskPeriod(const MeasurementData& data, QWidget* parent, CTimeStamp& start, CTimeStamp& end) {
    CTimeStamp measuredStart, measuredEnd;
    // The measured period is shown next to the caller's choice and does not replace it.
    ProposedExportPeriod(data, measuredStart, measuredEnd);
    ExportPeriodDialog dialog(measuredStart, measuredEnd, start, end, parent);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return false;
    start = dialog.Start();
    end = dialog.End();
    return true;
}

}  // namespace

bool ExportCommandRunner::Run(int commandId) {
    // A disabled command returns false, just like an unknown id.
    if (!doc_.IsCommandEnabled(commandId)) return false;
    // A handled command returns true even when the user cancels inside it.
    switch (commandId) {
        case cmd::kExportIntervals: Intervals(); return true;
        case cmd::kExportStatistics: Statistics(); return true;
        case cmd::kExportEvents: Events(); return true;
        case cmd::kSpanishReport: SpanishReport(); return true;
        case cmd::kExportVse: Vse(); return true;
        case cmd::kExportDatabase: Database(); return true;
        case cmd::kExportPqdif: Pqdif(); return true;
        default: return false;
    }
}

// Every ASCII-style export and the Spanish report use the ASCII save title, filter and extension;
// only the suffix passed to ProposedExportPath differs, for example "_I" or "_E".
bool ExportCommandRunner::ChooseFile(const char* suffix, std::string& path) {
    return ui_.ChooseSaveFile(Str(tid::kAsciiSaveTitle), Str(tid::kAsciiFileFilter),
                              Str(tid::kAsciiFileExtension),
                              ProposedExportPath(doc_.FilePath(true), suffix), path);
}

void ExportCommandRunner::Intervals() {
    IntervalExportRequest request;
    if (!AskFormat(settings_, true, parent_, request.target)) return;
    ChannelSelectionDialog channels(doc_, ChannelLayout::kExport, settings_, ui_, nullptr, true,
                                    parent_);
    if (ModalRunner::Exec(channels) != QDialog::Accepted) return;
    request.channels = channels.Channels();
    // The export remembers its list for the next time.
    const StoredChannelSelection stored =
        StoredChannelSelection::ForExport(doc_.MeasurementLetter());
    // The list is written right after the channel dialog, before the period and file steps, and
    // only when the stored selection is usable.
    if (stored.Usable()) stored.Write(settings_, request.channels);
    // Sets the proposal first so the period dialog opens with it.
    ProposedExportPeriod(doc_.Data(), request.start, request.end);
    if (!AskPeriod(doc_.Data(), parent_, request.start, request.end)) return;
    if (!ChooseFile("_I", request.target.path)) return;
    ExportIntervals(ExportSource::Of(doc_), request, ui_);
}

void ExportCommandRunner::Statistics() {
    StatisticExportRequest request;
    if (!AskFormat(settings_, false, parent_, request.target)) return;
    std::unique_ptr<ExportOptionsDialog> options(ExportOptionsDialog::Statistics(parent_));
    if (ModalRunner::Exec(*options) != QDialog::Accepted) return;
    const std::vector<bool> checked = options->Checked();
    // The indices follow the option order of ExportOptionsDialog::Statistics: signalling first,
    // then frequency.
    request.signalling = checked[0];
    request.frequency = checked[1];
    if (!ChooseFile("", request.target.path)) return;
    ExportStatistics(ExportSource::Of(doc_), request, ui_);
}

void ExportCommandRunner::Events() {
    EventExportRequest request;
    if (!AskFormat(settings_, false, parent_, request.target)) return;
    const auto present = EventGroupsPresent(doc_.Data());
    std::unique_ptr<ExportOptionsDialog> options(
        ExportOptionsDialog::Events(std::vector<bool>(present.begin(), present.end()), parent_));
    if (ModalRunner::Exec(*options) != QDialog::Accepted) return;
    const std::vector<bool> checked = options->Checked();
    // request.groups decides how many flags are read, so Checked must return at least that many.
    for (size_t i = 0; i < request.groups.size(); ++i)
        request.groups[i] = checked[i];
    // Events start from their own default period, not the proposed export period.
    DefaultEventPeriod(doc_.Data(), request.start, request.end);
    if (!AskPeriod(doc_.Data(), parent_, request.start, request.end)) return;
    if (!ChooseFile("_E", request.target.path)) return;
    ExportEvents(ExportSource::Of(doc_), request, ui_);
}

void ExportCommandRunner::SpanishReport() {
    SpanishReportRequest request;
    // The Spanish report asks only for a target file and needs no format or period.
    if (!ChooseFile("_V", request.path)) return;
    ExportSpanishReport(doc_.Data(), request, ui_);
}

}  // namespace varelo

namespace varelo {

void ExportCommandRunner::Vse() {
    VseParameterDialog parameters(LoadVseSettings(settings_), parent_);
    if (ModalRunner::Exec(parameters) != QDialog::Accepted) return;
    VseRequest request;
    request.settings = parameters.Settings();
    // The parameters are stored as soon as their dialog is accepted, before channels are chosen.
    StoreVseSettings(settings_, request.settings);
    // The VSE list starts from the export's stored one and is not stored itself.
    ChannelSelectionDialog channels(doc_, IsVseQuantity, Str(tid::kVseChannelSelectionTitle),
                                    settings_, ui_, parent_);
    if (ModalRunner::Exec(channels) != QDialog::Accepted) return;
    request.channels = channels.Channels();
    if (!ui_.ChooseSaveFile(Str(tid::kVseSaveTitle), Str(tid::kVseFileFilter),
                            Str(tid::kVseFileExtension), WithExtension(doc_.FilePath(true), "OSM"),
                            request.path))
        return;
    const ExportSource source = ExportSource::Of(doc_);
    std::vector<VseMaximum> maxima;
    // ExportVse fills maxima, which the protocol below is built from. Nothing is printed unless
    // the file was written.
    if (!ExportVse(source, request, ExportCodePage(), ui_, maxima).written) return;
    // The protocol is printed only when the VSE settings ask for it.
    if (!request.settings.protocol) return;
    VseProtocolPrintout printout(BuildVseProtocol(source, doc_.FilePath(true), request, maxima));
    PrintRequest print{printout, Q(request.path), nullptr, settings_, ui_, parent_};
    RunPrintJob(SharedPrinter(), print);
}

void ExportCommandRunner::Database() {
    const char letter = doc_.MeasurementLetter();
    AccessExportDialog dialog(Q(InitialAccessConfigFile(settings_, letter)),
                              settings_.ReadInt(setting::MdbAddHeaderTable) == 1, parent_);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    const std::string config = S(dialog.Path());
    // The choice is stored before PrepareAccessExport runs, so it persists even if preparation
    // fails.
    StoreAccessSettings(settings_, letter, config, dialog.HeaderTable());
    AccessExportPlan plan;
    if (!PrepareAccessExport(doc_, config, dialog.HeaderTable(), ui_, plan)) return;
    // The header dialog appears only when the plan needs a header table, and its edits replace the
    // plan's header and values.
    if (plan.withHeader) {
        HeaderTableDialog header(plan.header, plan.headerValues, parent_);
        if (ModalRunner::Exec(header) != QDialog::Accepted) return;
        plan.header = header.Header();
        plan.headerValues = header.Values();
    }
    std::string path;
    if (!ui_.ChooseSaveFile(Str(tid::kDatabaseSaveTitle), Str(tid::kDatabaseFileFilter),
                            Str(tid::kDatabaseFileExtension),
                            WithExtension(doc_.FilePath(true), "sqlite"), path))
        return;
    // Held until the function returns, so it covers the database write.
    WaitCursor wait(ui_);
    WriteAccessDatabase(path, plan, doc_, ui_);
}

// The channels a PQDIF file can name, the period and whether to compress; the days are written
// under a progress bar that can cancel, which leaves an existing file as it was.
void ExportCommandRunner::Pqdif() {
    // Only quantities that have a PQDIF mapping are offered.
    ChannelSelectionDialog channels(
        doc_, [](int quantity) { return pqdif::FindMapping(quantity) != nullptr; },
        Txt(txt::export_pqdif_channelTitle), settings_, ui_, parent_);
    if (ModalRunner::Exec(channels) != QDialog::Accepted) return;
    PqdifExportRequest request;
    request.channels = channels.Channels();
    std::unique_ptr<ExportOptionsDialog> options(ExportOptionsDialog::Pqdif(parent_));
    if (ModalRunner::Exec(*options) != QDialog::Accepted) return;
    // The first and only option read here is compression.
    request.compress = options->Checked()[0];
    ProposedExportPeriod(doc_.Data(), request.start, request.end);
    if (!AskPeriod(doc_.Data(), parent_, request.start, request.end)) return;
    if (!ui_.ChooseSaveFile(Txt(txt::export_pqdif_saveTitle), Txt(txt::export_pqdif_filter), "pqd",
                            WithExtension(doc_.FilePath(true), "pqd"), request.path))
        return;
    ProgressLayout layout;
    layout.title = Txt(txt::export_pqdif_progress);
    // The progress window shows the target path.
    layout.lines = {request.path};
    layout.barCaptions = {Txt(txt::export_pqdif_intervals)};
    ui_.BeginProgress(layout);
    const PqdifExportResult result =
        ExportPqdif(ExportSource::Of(doc_), request, [this](size_t done, size_t total) {
            ui_.SetProgress(0, long(done), long(total),
                            std::to_string(done) + "/ " + std::to_string(total));
            return !ui_.Pump();
        });
    // The progress window is closed before any message appears.
    ui_.EndProgress();
    // A cancel stays silent, and only a real failure shows its fault text.
    if (!result.written && !result.cancelled) ui_.ShowMessage(0, result.fault, MessageIcon::Stop);
}

}  // namespace varelo

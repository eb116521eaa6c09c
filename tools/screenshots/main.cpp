// varelo-screenshots [--language CODE] MEASUREMENT.VXM FOLDER: saves PNG pictures of the main
// window with each registered result view open and of the shell's dialogs. Run offscreen with its
// own settings. In another language than English the pictures go to FOLDER/CODE, and every text
// left in English where the language module translates it is listed; the exit status is then 3.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "EnglishLeftovers.h"
#include "app/TextIds.h"
#include "app/AppOptions.h"
#include "app/ColorSlots.h"
#include "app/CommandTable.h"
#include "app/GeneralSettings.h"
#include "app/Language.h"
#include "document/MeasurementInformation.h"
#include "document/MeasurementTexts.h"
#include "document/Vamor800Doc.h"
#include "evaluation/LimitEditor/HarmonicLimitsModel.h"
#include "evaluation/LimitEditor/InterharmonicLimitsModel.h"
#include "evaluation/LimitEditor/LimitEditorModel.h"
#include "evaluation/LimitEditor/SignallingLimitsModel.h"
#include "gui/aoa/AoaEditorDialog.h"
#include "gui/aoa/AoaSourceWindow.h"
#include "gui/aoa/ApplicationInfoDialog.h"
#include "gui/aoa/ChannelInfoDialog.h"
#include "gui/aoa/DragDropListBox.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/ProgressWindow.h"
#include "gui/app/QtText.h"
#include "gui/app/QtUserInterface.h"
#include "gui/app/Resources.h"
#include "gui/app/RuntimeFolder.h"
#include "gui/app/VareloApp.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/timeplot/AoaChannelSelectionDialog.h"
#include "gui/timeplot/ChannelSelectionDialog.h"
#include "gui/cumulative/ClassLimitsDialog.h"
#include "gui/dialogs/ColorsDialog.h"
#include "gui/dialogs/EvaluationPeriodDialog.h"
#include "gui/views/ExceedingsChannelDialog.h"
#include "gui/dialogs/GeneralSettingsDialog.h"
#include "gui/timeplot/LimitValueDialog.h"
#include "gui/dialogs/StartMenuDialog.h"
#include "gui/dialogs/TransformerDialog.h"
#include "gui/views/ValueListPrintDialog.h"
#include "gui/timeplot/XAxisScalingDialog.h"
#include "gui/timeplot/YAxisScalingDialog.h"
#include "gui/export/AccessExportDialog.h"
#include "gui/export/AsciiFormatDialog.h"
#include "gui/export/ExportOptionsDialog.h"
#include "gui/export/ExportPeriodDialog.h"
#include "gui/export/HeaderTableDialog.h"
#include "gui/export/VseParameterDialog.h"
#include "gui/info/InterharmonicInfoDialog.h"
#include "gui/info/LoggerUsedDialog.h"
#include "gui/info/MeasurementAssessmentDialog.h"
#include "gui/info/MeasurementInfoDialog.h"
#include "gui/info/MeasurementTextDialog.h"
#include "gui/job/JobCurrentDialog.h"
#include "gui/job/JobEditorDialog.h"
#include "gui/job/JobGeneralDialog.h"
#include "gui/job/JobInterharmonicDialog.h"
#include "gui/job/JobPeriodDialog.h"
#include "gui/job/JobProtocolPrintout.h"
#include "gui/job/JobSummaryDialog.h"
#include "gui/job/JobTemplatesDialog.h"
#include "gui/limits/HarmonicLimitsDialog.h"
#include "gui/limits/InterharmonicLimitsDialog.h"
#include "gui/limits/LimitEditorDialog.h"
#include "gui/limits/SignallingLimitsDialog.h"
#include "gui/limits/VseDialog.h"
#include "gui/logger/LoggerClockDialog.h"
#include "gui/logger/LoggerDesignationDialog.h"
#include "gui/logger/LoggerDetailsDialog.h"
#include "gui/logger/LoggerInformationDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/StartupScreen.h"
#include "gui/views/ResultView.h"
#include "gui/views/ViewRegistry.h"
#include "job/InterharmonicPage.h"
#include "job/JobEditor.h"
#include "job/MeasurementPeriodPage.h"
#include "logger/ReadOutProgress.h"
#include "logger/SaveDataProgress.h"
#include "logger/SoftwareInformation.h"
#include "measurement/MeasurementJob.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/RegionalSettings.h"
#include "timeplot/AoaDefinition/AoaEditorModel.h"
#include "timeplot/DiagramState.h"
#include "timeplot/NiceScale.h"
#include "timeplot/TimePeriodTable.h"

namespace {

// Output folder for every picture, set in main before anything is saved; with a language it ends
// in that language's code.
QString folder;
// Stays empty in English; it is filled after the start when the dialog language is another one,
// and from then on every Save also walks the widget for English leftovers.
std::optional<EnglishLeftovers> leftovers;

void Save(QWidget& widget, const QString& name) {
    // Lets pending layout and paint events run, so the grab shows the widget as laid out.
    QApplication::processEvents();
    if (leftovers) leftovers->Walk(widget, name);
    const QString path = folder + "/" + name + ".png";
    // Success prints the path on stdout and failure a message on stderr; the run goes on either
    // way.
    if (!widget.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

void SaveDialog(QDialog& dialog, const QString& name) {
    // Shown before adjustSize so the size fits the laid-out contents, and hidden afterwards so the
    // next dialog's picture stands alone.
    dialog.show();
    dialog.adjustSize();
    Save(dialog, name);
    dialog.hide();
}

// A tool bar's icons at their size and four times enlarged, enabled and disabled.
void SaveIconSheet(std::span<const int> bar, const QString& name) {
    constexpr int kZoom = 4;
    // Each tool bar entry gets a column 18 * 4 = 72 pixels wide; two zoomed rows of 17 * 4 = 68
    // pixels plus 40 pixels for the icons at their own size make 176 pixels of height.
    QImage sheet(int(bar.size()) * 18 * kZoom, 2 * 17 * kZoom + 40, QImage::Format_ARGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter painter(&sheet);
    int x = 0;
    for (int id : bar) {
        // A separator leaves its column empty but still moves x on by one column.
        if (id != varelo::kSeparator) {
            const QIcon icon(QString(":/icons/%1.svg").arg(id));
            for (int row = 0; row < 2; ++row) {
                const QPixmap pixmap =
                    icon.pixmap(QSize(16, 15), row == 0 ? QIcon::Normal : QIcon::Disabled);
                painter.drawImage(QRect(x, row * 17 * kZoom, 16 * kZoom, 15 * kZoom),
                                  pixmap.toImage());
                painter.drawPixmap(x, 2 * 17 * kZoom + 10, pixmap);
            }
        }
        x += 18 * kZoom;
    }
    painter.end();
    const QString path = folder + "/" + name + ".png";
    // Only a sheet that was written is reported; a failed save prints nothing.
    if (sheet.save(path)) std::printf("%s\n", qPrintable(path));
}

void SaveIconSheets() {
    using varelo::PhaseLabels;
    SaveIconSheet(varelo::MainToolBar(), "toolbar-icons");
    // The window tool bars of these two kinds are saved with both phase labellings, the third kind
    // only with L123.
    for (int kind : {177, 178}) {
        SaveIconSheet(varelo::WindowToolBar(kind, PhaseLabels::L123),
                      QString("toolbar-icons-%1").arg(kind));
        SaveIconSheet(varelo::WindowToolBar(kind, PhaseLabels::ABC),
                      QString("toolbar-icons-%1-abc").arg(kind));
    }
    SaveIconSheet(varelo::WindowToolBar(181, PhaseLabels::L123), "toolbar-icons-181");
}

// The progress windows of a read-out and of a firmware download, half way.
void SaveProgressWindows(QWidget* parent) {
    varelo::QtUserInterface ui;
    ui.SetParentWindow(parent);
    {
        varelo::ReadOutProgress progress(ui);
        // The interval part is filled to its full 1008 and the statistic part to 84 of 168, which
        // is half way.
        progress.SetRanges(1008, 168, 12);
        progress.SetIntervalProgress(1008);
        progress.SetStatisticProgress(84);
        ui.Progress()->adjustSize();
        Save(*ui.Progress(), "progress-read-results");
    }
    varelo::SaveDataProgress progress(ui);
    progress.SetJobRange(675);
    progress.AddToTotal(131072);
    // 65536 of the 131072 added to the total is half of the data.
    progress.Advance(65536);
    ui.Progress()->adjustSize();
    Save(*ui.Progress(), "progress-save-data");
}

// Where a diagram of the open measurement takes its ranges from: the measuring ranges and the
// recorded extremes (folded for range-limited quantities, as drawn).
varelo::ScaleSources SourcesOf(const varelo::CVamor800Doc& doc) {
    // Both lambdas hold doc by reference, so the returned sources must not outlive the document.
    return {[&doc](int id, double& begin, double& end) { doc.MeasuringRange(id, begin, end); },
            [&doc](int id, double& minimum, double& maximum) {
                // Extremes are looked up from 1000 upwards: an id below 1000, such as 2, is looked
                // up as 1002, while any other id is used as it is.
                const varelo::ExtremeValue* e = doc.Extremes().Find(id < 1000 ? 1000 + id : id);
                // With no recorded extremes this source gives no range.
                if (!e) return false;
                const bool folded = varelo::IsRangeLimited(id % 1000);
                // For folded quantities the ends swap: the minimum comes from Fold of the recorded
                // maximum, and the maximum from Fold of the recorded minimum.
                minimum = folded ? varelo::Fold(e->maximum) : e->minimum;
                maximum = folded ? varelo::Fold(e->minimum) : e->maximum;
                return true;
            }};
}

// The level-time diagram's dialogs over a diagram of voltages, a current, a power factor, a
// harmonic and the frequency, one day shown.
void SaveTimeplotDialogs(varelo::VareloApp& app, QWidget* parent) {
    using namespace varelo;
    const CVamor800Doc& doc = *app.Document();
    const CIntervalList& intervals = doc.Data().intervals;
    // The time axis spans the whole measurement at its interval length; the shown period is
    // narrowed to one day only at the end.
    DiagramState diagram(
        TimeAxis(intervals.FirstTimeStamp(), intervals.LastTimeStamp(), doc.GetIntervalLength()));
    diagram.SetCurves({1011, 2011, 3011, 1031, 1084, 1305, 2});
    diagram.SetScalingMode(kScaleExtremes);
    diagram.AssignGroups();
    diagram.SetGroupScaling(true);
    // Curves, groups and scaling mode are set before ComputeRanges, which takes its ends from the
    // document's measuring ranges and extremes; the axis curves are chosen only once the ranges
    // exist.
    diagram.ComputeRanges(SourcesOf(doc));
    diagram.ChooseAxisCurvesAfresh();
    diagram.SetLimitLine(0, 0);
    diagram.Axis().SetPeriod(kOneDayPeriod, true);

    ChannelSelectionDialog timeplot(doc, ChannelLayout::kTimeplot, app.AppSettings(), app.Ui(),
                                    &diagram, false, parent);
    // Selects the fourth offered channel, so the picture shows a selection.
    timeplot.OfferedList()->setCurrentRow(3);
    SaveDialog(timeplot, "timeplot-channel-selection");
    ChannelSelectionDialog exporting(doc, ChannelLayout::kExport, app.AppSettings(), app.Ui(),
                                     nullptr, true, parent);
    // Selecting rows 0, 1 and 16 and clicking Add for each fills the chosen list of the export
    // layout.
    for (int row : {0, 1, 16}) {
        exporting.OfferedList()->setCurrentRow(row);
        exporting.AddButton()->click();
    }
    SaveDialog(exporting, "export-channel-selection");
    YAxisScalingDialog yAxis(diagram, SourcesOf(doc), doc, app.AppSettings(), app.Ui(), parent);
    SaveDialog(yAxis, "timeplot-y-axis-scaling");
    XAxisScalingDialog xAxis(diagram.Axis(), parent);
    SaveDialog(xAxis, "timeplot-x-axis-scaling");
    LimitValueDialog limit(diagram, doc, parent);
    SaveDialog(limit, "timeplot-limit-value");
    // Dialog 152 over the default definitions, the first application of the first group chosen.
    AoaChannelSelectionDialog::ForgetLastChoice();
    AoaChannelSelectionDialog application(doc, app.AppSettings(), app.Ui(),
                                          AppOptions::Instance().PhaseLabeling(), parent);
    application.ApplicationList()->setCurrentRow(0);
    SaveDialog(application, "timeplot-application-selection");
}

// Dialog 133 with the voltages and a harmonic chosen.
void ChooseExceedingChannels(varelo::ExceedingsChannelDialog& dialog) {
    // Each row is selected and then added in turn; the saved dialog and the hook used while the
    // exceedings view opens both call this.
    for (int row : {0, 1, 3, 9}) {
        dialog.OfferedList()->setCurrentRow(row);
        dialog.AddButton()->click();
    }
}

void SaveListDialogs(varelo::VareloApp& app, QWidget* parent) {
    using namespace varelo;
    const CVamor800Doc& doc = *app.Document();
    ExceedingsChannelDialog exceedings(doc, parent);
    ChooseExceedingChannels(exceedings);
    SaveDialog(exceedings, "exceedings-channel-selection");
    const CIntervalList& intervals = doc.Data().intervals;
    // Reads intervals[100], so the measurement needs at least 101 intervals; the last two
    // arguments are its first and last time stamps.
    ValueListPrintDialog print(12, intervals[100].DateTime, intervals.FirstTimeStamp(),
                               intervals.LastTimeStamp(), parent);
    SaveDialog(print, "value-list-print-period");
}

// The export dialogs: output format (with the interval export's status), the event kinds, the
// export period and the statistic parts.
void SaveExportDialogs(varelo::VareloApp& app, QWidget* parent) {
    using namespace varelo;
    const CVamor800Doc& doc = *app.Document();
    AsciiFormatDialog format(AsciiFormat::Load(app.AppSettings(), '.'), true, parent);
    SaveDialog(format, "export-output-format");
    // The unique_ptr takes the dialog the factory returns and deletes it when the function ends.
    std::unique_ptr<ExportOptionsDialog> events(
        ExportOptionsDialog::Events({true, false, true}, parent));
    SaveDialog(*events, "export-events");
    const CMeasurementJob& job = doc.Data().job;
    // The measured start and stop serve both as the bounds and as the chosen period.
    ExportPeriodDialog period(job.MeasStartMeasured, job.MeasStopMeasured, job.MeasStartMeasured,
                              job.MeasStopMeasured, parent);
    SaveDialog(period, "export-period");
    std::unique_ptr<ExportOptionsDialog> statistics(ExportOptionsDialog::Statistics(parent));
    SaveDialog(*statistics, "export-statistics");
    VseSettings vse;
    vse.ewNumber = 815;
    vse.location = 2;
    vse.transformer = 5;
    VseParameterDialog vseParameters(vse, parent);
    SaveDialog(vseParameters, "export-vse-parameters");
    ChannelSelectionDialog vseChannels(doc, IsVseQuantity, Str(tid::kVseChannelSelectionTitle),
                                       app.AppSettings(), app.Ui(),
                                       parent);
    SaveDialog(vseChannels, "export-vse-channels");
    AccessExportDialog database(Q(InitialAccessConfigFile(app.AppSettings(), 'A')), true, parent);
    SaveDialog(database, "export-database");
    HeaderTableConfiguration header;
    // Columns from 6 on take their default keys, and column 5 becomes a fixed text with its own
    // key; the names are then filled in from the job.
    for (int i = 6; i < HeaderTableConfiguration::kColumns; ++i)
        header.columns[size_t(i)] = kHeaderColumnKeys[size_t(i)];
    header.fixedText[5] = true;
    header.columns[5] = "Account";
    DefaultHeaderNames(header, job);
    HeaderTableDialog headerTable(header, DefaultHeaderValues(doc), parent);
    SaveDialog(headerTable, "export-database-header");
}

// The Logger's dialogs: designation, clock, information with its details, job templates.
void SaveLoggerDialogs(varelo::Settings& settings, QWidget* parent) {
    using namespace varelo;
    LoggerDesignationDialog designation("Feeder 7 Nord", parent);
    SaveDialog(designation, "logger-designation");
    LoggerClockDialog clock(CTimeStamp(2024, 5, 6, 7, 8, 9), SystemClock(), parent);
    SaveDialog(clock, "logger-clock");
    CLoggerInfo info;
    info.HardwType = "408b Power Logger   1";
    info.SerialNr = "408-000777";
    info.HardwBasicUnit = "BU 408";
    info.VersionBoot = " 1.20";
    info.FuncBoot = "Boot";
    info.Calibration = "2024-01-15";
    info.ClampId = 3;
    info.MeasFunc = "A Power quality";
    info.VersionCPU = info.VersionDSP = " 5.03";
    info.FuncCPU = "A;CPU";
    info.FuncDSP = "A;DSP";
    info.InstrTime = CTimeStamp(2024, 5, 6, 7, 8, 9);
    info.FirmwDescription = "Feeder 7 Nord";
    info.OperatingState = 'A';
    info.currentJob = {0, 4032, 0, 4, 0, 17, 1};
    info.jobFunction = {kMeasFuncA, 0};
    LoggerInformationDialog information(info, parent);
    SaveDialog(information, "logger-information");
    LoggerDetailsDialog details(information.Texts(), parent);
    SaveDialog(details, "logger-details");
    // Written before the dialog is built so that template A shows a file; this changes the run's
    // own settings.
    settings.Write(setting::JobTemplateA, "jobs/feeder-week.aua");
    JobTemplatesDialog templates(settings, parent);
    SaveDialog(templates, "job-templates");
}

// The job editor offline: its basic settings page.
void SaveJobEditor(varelo::VareloApp& varelo, QWidget* parent) {
    using namespace varelo;
    const JobEditorContext context{varelo.AppSettings(), varelo.Ui(), DataFolder(),
                                   FirmwareFolder(), UserDataFolder()};
    // A fixed time stamp keeps the picture the same from run to run; without an editor nothing is
    // saved.
    std::optional<JobEditor> editor =
        JobEditor::Open(kMeasFuncA, nullptr, context, CTimeStamp(2024, 3, 5, 14, 37, 21));
    if (!editor) return;
    JobEditorDialog basic(*editor, varelo.Ui(), varelo.AppSettings(), nullptr, nullptr, parent);
    SaveDialog(basic, "job-basic-settings");
}

// The limit value level file editor on the current limit file, with its four sub-dialogs and
// the VSE calculation.
void SaveLimitEditor(varelo::VareloApp& app, QWidget* parent) {
    using namespace varelo;
    CLimitEditorModel model(app.Ui(), UserDataFolder());
    // The limit file named in the settings is opened; the editor and every sub-dialog below work
    // on models taken from this one.
    model.Start(app.AppSettings().ReadString(setting::LimitFile), 50);
    LimitEditorDialog editor(model, app.Ui(), app.AppSettings(), parent);
    SaveDialog(editor, "limit-editor");
    CHarmonicLimitsModel voltage = model.Harmonics(false);
    HarmonicLimitsDialog voltageDialog(voltage, app.Ui(), parent);
    SaveDialog(voltageDialog, "limit-voltage-harmonics");
    CHarmonicLimitsModel current = model.Harmonics(true);
    HarmonicLimitsDialog currentDialog(current, app.Ui(), parent);
    SaveDialog(currentDialog, "limit-current-harmonics");
    CVseModel vse(current.Vse());
    VseDialog vseDialog(vse, app.Ui(), parent);
    SaveDialog(vseDialog, "limit-vse");
    CSignallingLimitsModel signalling = model.Signalling();
    SignallingLimitsDialog signallingDialog(signalling, app.Ui(), parent);
    SaveDialog(signallingDialog, "limit-signalling");
    CInterharmonicLimitsModel interharmonics = model.Interharmonics();
    std::string frequency = "100";
    // Adds one entry, so the interharmonic list is not empty.
    interharmonics.Set(frequency, "0.5");
    InterharmonicLimitsDialog interharmonicDialog(interharmonics, app.Ui(), parent);
    SaveDialog(interharmonicDialog, "limit-interharmonics");
}

// The definition file editor on a copy of the default definitions, its source window on the
// default file itself, and the application and channel dialogs of the first items.
void SaveAoaEditor(varelo::VareloApp& app, QWidget* parent) {
    using namespace varelo;
    CAoaEditorModel model(app.Ui(), DataFolder(), "ENG");
    const std::string defaults = model.DefaultFile();
    // The editor works on a copy in the output folder, so the default file is left unchanged; any
    // old copy is removed first, and this copy is removed again at the end.
    const QString copy = folder + "/definitions.aoa";
    QFile::remove(copy);
    // Without a default file, or if the copy fails, no picture of the editor is saved.
    if (defaults.empty() || !QFile::copy(Q(defaults), copy)) return;
    model.Start(S(copy));
    model.LoadSource(defaults);
    AoaEditorDialog editor(model, app.Ui(), parent);
    editor.show();
    editor.adjustSize();
    // The first row is chosen at each level, in order from group down to channel.
    for (AoaLevel level : {AoaLevel::Group, AoaLevel::Application, AoaLevel::Channel})
        editor.List(level)->setCurrentRow(0);
    AoaSourceWindow& source = *editor.SourceWindow();
    // Refresh fills the source window's lists before their first rows are chosen.
    source.Refresh();
    for (AoaLevel level : {AoaLevel::Group, AoaLevel::Application, AoaLevel::Channel})
        source.List(level)->setCurrentRow(0);
    source.show();
    source.adjustSize();
    // Both windows stay shown until both have been saved.
    Save(editor, "aoa-editor");
    Save(source, "aoa-source");
    source.hide();
    editor.hide();
    CAoaListView& lists = model.Lists();
    // Each info dialog is saved only when a selection exists at its level.
    if (CAOAApplication* application = lists.Application(lists.Selected(AoaLevel::Application))) {
        ApplicationInfoDialog info(*application, true, parent);
        SaveDialog(info, "aoa-application-info");
    }
    if (CAOAChannelInfo* channel = lists.Channel(lists.Selected(AoaLevel::Channel))) {
        ChannelInfoDialog channelDialog(*channel, lists.Function(), lists.PhaseMode(), false,
                                        app.Ui(), parent);
        SaveDialog(channelDialog, "aoa-channel-info");
    }
    QFile::remove(copy);
}

// The information about the open measurement (dialog 129) and the four dialogs of its buttons.
void SaveMeasurementInformation(varelo::VareloApp& app, QWidget* parent) {
    using namespace varelo;
    CVamor800Doc& doc = *app.Document();
    MeasurementInfoDialog information(doc, app.AppSettings(), app.Ui(), parent);
    SaveDialog(information, "measurement-information");
    MeasurementAssessmentDialog assessment(
        MakeMeasurementAssessment(doc.Data().job, doc.CountsIfMade()), parent);
    SaveDialog(assessment, "measurement-assessment");
    LoggerUsedDialog logger(LoggerInformationRows(doc.Data().logger), parent);
    SaveDialog(logger, "measurement-logger");
    InterharmonicInfoDialog interharmonics(doc.Data().job, parent);
    SaveDialog(interharmonics, "measurement-interharmonics");
    MeasurementTextDialog texts(MeasurementTexts::Of(doc.Data().job), app.Ui(), parent);
    SaveDialog(texts, "measurement-texts");
}

// The job editor's sub-pages, its summary and the printed job protocol on an offline editor for
// function A, with a segment, two interharmonic channels and texts of the greatest length, so
// that the lists show something and a text cut short shows.
void SaveJobPages(varelo::VareloApp& app, QWidget* parent) {
    using namespace varelo;
    const JobEditorContext context{app.AppSettings(), app.Ui(), DataFolder(), ProgramFolder(),
                                   UserDataFolder()};
    const CTimeStamp now(2024, 5, 6, 7, 8, 9);
    std::optional<JobEditor> editor = JobEditor::OpenWith(kMeasFuncA, nullptr, context, now);
    if (!editor) return;
    // The job is edited as a copy and handed back with TakePage before the dialogs are built from
    // the editor.
    CMeasurementJob job = editor->Job();
    job.JobTitle[0] =
        "\xC3\x9C"
        "berlandwerk Nord AG";
    job.JobText[0] = "Ortsnetzstation 17, Abgang 3, Trafo-Men\xC3\xBC";
    MeasurementPeriodPage period(job);
    period.AddSegment(SegmentTime(1, 6, 0), SegmentTime(5, 22, 0));
    period.SetBegin(period.Job().ProgStartMeas);  // the end counts the segment's intervals
    // The period page keeps its own job, so the job with the segment is taken back from it.
    job = period.Job();
    AddInterharmonic(job, {false, 183, 2, "Ripple control 183 Hz"});
    AddInterharmonic(job, {true, 3.5, 0, ""});
    editor->TakePage(job);
    JobGeneralDialog general(*editor, app.Ui(), parent);
    SaveDialog(general, "job-general");
    // The dialog's clock returns the fixed time, so its dates do not follow the real clock.
    JobPeriodDialog periodDialog(*editor, app.Ui(), parent, [now] { return now; });
    SaveDialog(periodDialog, "job-measurement-period");
    JobCurrentDialog current(*editor, app.Ui(), parent);
    SaveDialog(current, "job-current");
    JobInterharmonicDialog interharmonic(*editor, app.Ui(), parent);
    SaveDialog(interharmonic, "job-interharmonics");
    JobSummaryDialog summary(*editor, app.Ui(), app.AppSettings(), nullptr, parent);
    SaveDialog(summary, "job-summary");
    // The protocol is written as a PDF beside the pictures, from the editor's job with the changes
    // above.
    PrintJobProtocolToPdf(editor->Job(), "job.aua", S(folder + "/job-protocol.pdf"),
                          app.AppSettings(), app.Ui());
}

}  // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, because the platform plugin is chosen when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    varelo::EnsureRuntimeFolder();
    QApplication app(argc, argv);
    varelo::ApplyRegionalSettings();
    // These are the arguments after the program name; with --language there must be exactly four
    // of them.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const varelo::Language* language = nullptr;
    if (args.size() == 4 && args[0] == "--language") {
        language = varelo::FindLanguage(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    // Anything but two remaining arguments shows the usage and exits with 2; an unknown language
    // code leaves all four arguments, so it ends here too.
    if (args.size() != 2 || (argc == 5 && !language)) {
        std::fprintf(stderr,
                     "usage: varelo-screenshots [--language CODE] MEASUREMENT.VXM FOLDER\n");
        return 2;
    }
    folder = QString::fromUtf8(args[1].data(), qsizetype(args[1].size()));
    // The result is FOLDER/CODE; mkpath creates any missing parents and also succeeds when the
    // folder already exists.
    if (language) folder += "/" + QString::fromLatin1(language->code);
    QDir().mkpath(folder);

    // The evaluation period question is answered with its proposal, after its picture.
    varelo::ModalRunner::SetHook([](QDialog& dialog) {
        // The dialog is saved while the modal call is under way, then accepted as if its proposal
        // were taken; every other modal dialog is rejected.
        if (auto* period = qobject_cast<varelo::EvaluationPeriodDialog*>(&dialog)) {
            SaveDialog(*period, "evaluation-period");
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    varelo::VareloApp varelo;
    varelo::LoadResources();
    SaveIconSheets();
    // The startup picture is saved straight from its image, not through Save, so it is never
    // walked for leftovers.
    varelo::StartupScreen::Picture().save(folder + "/startup-screen.png");
    // Both settings are written before Start, so no splash is shown and the chosen language, or
    // English when none is given, is the dialog language.
    varelo.AppSettings().Write(varelo::setting::IsSplashScreenDisabled, 1);
    varelo.AppSettings().Write(varelo::setting::DialogLanguage,
                               language ? language->id : varelo::kEnglish);
    varelo::VareloApp::StartResult started = varelo.Start({});
    // A start that does not reach Running ends with status 1.
    if (started != varelo::VareloApp::StartResult::Running) return 1;
    // CurrentLanguage is read after Start, and only a language other than English turns the checks
    // on.
    if (varelo::CurrentLanguage().id != varelo::kEnglish) leftovers.emplace();
    varelo::MainWindow& window = *varelo.Window();
    window.showNormal();
    // A fixed size keeps the pictures comparable from run to run.
    window.resize(1280, 800);
    Save(window, "main-window");
    // The main window's menus as they drop down.
    for (QAction* popup : window.menuBar()->actions()) {
        QMenu* menu = popup->menu();
        if (!menu) continue;
        // Each menu drops from just below the menu bar at the window's left edge.
        menu->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
        // The name is the menu text without its accelerator ampersand, lower-cased; a menu titled
        // "?" is saved as menu-help.
        const QString name = popup->text().remove('&').toLower();
        Save(*menu, "menu-" + (name == "?" ? QString("help") : name));
        menu->hide();
    }

    // A measurement that cannot be opened ends the run with status 1, after the pictures above.
    if (!varelo.OpenMeasurement(QString::fromUtf8(args[0].data(), qsizetype(args[0].size()))))
        return 1;
    for (const varelo::ViewKind& kind : varelo::ViewKinds()) {
        // Closing every sub-window first leaves only the new view in each picture.
        window.Mdi()->closeAllSubWindows();
        // The diagram shows the phase voltages, a current and a power.
        if (kind.templateId == 181)
            varelo.Document()->HandOverChannels({1011, 2011, 3011, 1031, 1067}, {}, true);
        if (kind.templateId == 179)
            varelo.Document()->SetValueListChannels({1011, 2011, 3011, 1017, 1031, 1067}, {});
        // While the view opens, an exceedings channel dialog gets the same channels as its saved
        // picture and is accepted; any other modal dialog is rejected.
        varelo::ModalRunner::SetHook([](QDialog& dialog) {
            auto* exceedings = qobject_cast<varelo::ExceedingsChannelDialog*>(&dialog);
            if (!exceedings) return int(QDialog::Rejected);
            ChooseExceedingChannels(*exceedings);
            return int(QDialog::Accepted);
        });
        const bool opened = window.OpenView(kind);
        // From here on every modal dialog is rejected, the evaluation period question included.
        varelo::ModalRunner::SetHook([](QDialog&) { return int(QDialog::Rejected); });
        // A view that does not open gets no picture.
        if (!opened) continue;
        Save(window, QString("view-%1").arg(kind.templateId));
    }

    SaveTimeplotDialogs(varelo, &window);
    SaveListDialogs(varelo, &window);
    SaveExportDialogs(varelo, &window);
    SaveLoggerDialogs(varelo.AppSettings(), &window);
    SaveJobEditor(varelo, &window);
    SaveJobPages(varelo, &window);
    SaveLimitEditor(varelo, &window);
    SaveAoaEditor(varelo, &window);
    SaveMeasurementInformation(varelo, &window);
    varelo::ClassLimitsDialog classLimits(95, 5, varelo.Ui(), &window);
    SaveDialog(classLimits, "cumulative-class-limits");

    varelo::GeneralSettingsDialog settings(
        varelo::LoadGeneralSettings(varelo.AppSettings(), varelo::AppOptions::Instance()), false,
        &window);
    SaveDialog(settings, "general-settings");
    varelo::AboutDialog about(&window);
    SaveDialog(about, "about");
    varelo::ColorsDialog colors(varelo::LoadColors(varelo.AppSettings()), &window);
    SaveDialog(colors, "colors");
    varelo::StartMenuDialog startMenu(&window);
    SaveDialog(startMenu, "start-menu");
    {
        // The transformer correction of a job with a phase transformer and a neutral.
        varelo::CMeasurementJob job;
        job.PhCurrTransformer = 1;
        job.NeutralMeas = 1;
        varelo::TransformerDialog transformer(job, varelo::AppOptions::Instance().PhaseLabeling(),
                                              varelo.Ui(), &window);
        SaveDialog(transformer, "change-current-transformer");
    }
    SaveProgressWindows(&window);
    // Each leftover is printed to stderr as English: followed by its entry, and the exit status is
    // then 3 instead of 0.
    if (leftovers && !leftovers->Found().isEmpty()) {
        for (const QString& text : leftovers->Found())
            std::fprintf(stderr, "English: %s\n", qPrintable(text));
        return 3;
    }
    return 0;
}

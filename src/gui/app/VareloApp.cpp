/*
 * Builds the application: settings, options, languages, recent files, the serial port and Logger
 * link, and the main window. It routes every menu command through commands_. Start parses the
 * command line, hands a file to an already running instance when possible, and otherwise builds
 * the window and opens the file or the start menu. The class owns at most one document (doc_).
 * OpenMeasurement and StartOnline first close the current one through CloseDocument, which the
 * views may refuse. Logger work runs inside LoggerFunction so the main window stays locked for its
 * whole length. A language change restarts the process in place.
 */
#include "gui/app/VareloApp.h"

#include <unistd.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QUrl>
#include <ctime>

#include "app/ColorSlots.h"
#include "app/CommandTable.h"
#include "app/FileErrorMessage.h"
#include "app/GeneralSettings.h"
#include "app/PortNaming.h"
#include "app/ShellRules.h"
#include "app/Startup.h"
#include "app/TextIds.h"
#include "app/WireTraceControl.h"
#include "document/Vamor800Doc.h"
#include "evaluation/DisDipTable.h"
#include "gui/aoa/AoaEditorDialog.h"
#include "gui/app/DerivedFileCommands.h"
#include "gui/app/InstanceChannel.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/app/QtTranslation.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/ColorsDialog.h"
#include "gui/dialogs/GeneralSettingsDialog.h"
#include "gui/dialogs/StartMenuDialog.h"
#include "gui/export/ExportCommandRunner.h"
#include "gui/info/MeasurementInfoDialog.h"
#include "gui/job/JobEditorDialog.h"
#include "gui/job/JobTemplatesDialog.h"
#include "gui/library/MeasurementLibraryWindow.h"
#include "gui/limits/LimitEditorDialog.h"
#include "gui/logger/ResetWizardDialog.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "gui/main/StartupScreen.h"
#include "gui/print/SharedPrinter.h"
#include "gui/report/ComplianceReportCommand.h"
#include "gui/timeplot/AoaChannelSelectionDialog.h"
#include "gui/timeplot/ChannelSelectionDialog.h"
#include "gui/timeplot/PzdOnlineView.h"
#include "gui/timeplot/PzdView.h"
#include "gui/views/ResultView.h"
#include "gui/views/ViewRegistry.h"
#include "job/JobEditor.h"
#include "job/LoggerJobAccess.h"
#include "logger/LoggerProtocol.h"
#include "logger/OnlineSession.h"
#include "logger/ReadResults.h"
#include "logger/SoftwareInformation.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "timeplot/AoaDefinition/AoaEditorModel.h"

namespace varelo {

namespace {

// The single channel handed to the level-time diagram when the person chose no channels and the
// phase labelling asks for that diagram.
constexpr int kVoltageAverageL1 = 1011;

// A whole Logger function (connecting, questions, transfer) with the main window locked.
class LoggerFunction {
public:
    // Locks the main window for the object's lifetime. Every return path, including early returns
    // and exceptions, ends the lock.
    explicit LoggerFunction(MainWindow& window) : window_(window) { window_.BeginLoggerFunction(); }
    ~LoggerFunction() { window_.EndLoggerFunction(); }
    // A copy would end the same lock twice.
    LoggerFunction(const LoggerFunction&) = delete;
    LoggerFunction& operator=(const LoggerFunction&) = delete;

private:
    MainWindow& window_;
};

}  // namespace

// The port asks for a device path through settings_ each time it needs one, so a changed port
// setting applies without rebuilding the port. restart_ calls RestartProgram.
VareloApp::VareloApp()
    : store_(SettingsStore::DefaultPath()),
      settings_(store_),
      options_(AppOptions::Instance()),
      languages_(settings_, ui_, DataFolder()),
      recent_(settings_),
      port_(tracing_, SystemClock(),
            [this](const std::string& label) { return PortDevicePath(settings_, label); }),
      link_(port_, ui_),
      restart_([this] { RestartProgram(); }) {
    // A changed THD order recomputes the open document; without one nothing happens.
    options_.SetThdOrderObserver([this](int order) {
        if (doc_) doc_->RecomputeThd(order);
    });
    // The choosers are static hooks of CPzdView that capture this, so the destructor must clear
    // them.
    CPzdView::SetCurveChooser(
        [this](const CVamor800Doc& doc) { return ChooseTimeplotChannels(doc); });
    CPzdView::SetApplicationChooser(
        [this](const CVamor800Doc& doc) -> std::optional<AoaSelectionResult> {
            AoaChannelSelectionDialog dialog(doc, settings_, ui_, options_.PhaseLabeling(),
                                             window_.get());
            if (ModalRunner::Exec(dialog) != QDialog::Accepted) return std::nullopt;
            return dialog.Result();
        });
    BuildCommandTable();
}

// nullopt when the dialog is cancelled. An accepted dialog may still return an empty list.
std::optional<std::vector<int>> VareloApp::ChooseTimeplotChannels(const CVamor800Doc& doc) {
    ChannelSelectionDialog dialog(doc, ChannelLayout::kTimeplot, settings_, ui_, nullptr, true,
                                  window_.get());
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.Channels();
}

// The hooks are cleared first so nothing calls back into a half-destroyed object. The window lets
// go of the document before the document is destroyed, because its views refer to it.
VareloApp::~VareloApp() {
    // The choosers reach into this program; a later one sets its own.
    CPzdView::SetCurveChooser(nullptr);
    CPzdView::SetApplicationChooser(nullptr);
    options_.SetThdOrderObserver({});
    if (window_) window_->ClearDocument();
    doc_.reset();
}

StartupScreen* VareloApp::Startup() const {
    return startup_;
}

// The order matters. The instance check comes before any window exists, so a handed-over file
// starts nothing here. Settings and language are applied before the window is built, so it appears
// in the chosen language. ui_ gets its parent before any dialog can open.
VareloApp::StartResult VareloApp::Start(const QStringList& arguments) {
    std::vector<std::string> texts;
    for (const QString& argument : arguments)
        texts.push_back(S(argument));
    // The views point into texts, which stays alive until Start returns.
    std::vector<std::string_view> views(texts.begin(), texts.end());
    const CommandLine commandLine = ParseCommandLine(views);
    options_.SetConfigure(commandLine.configure);

    // The channel is named after the settings file path, so instances sharing one settings file
    // find each other.
    channel_ = std::make_unique<InstanceChannel>(Q(store_.Path()));
    const bool hasFile = commandLine.action != CommandLine::Action::New;
    // HandedOver means a running instance took the file; this process built no window.
    if (hasFile && channel_->SendToRunning(Q(commandLine.file))) return StartResult::HandedOver;

    // From now on, a failed settings write is shown to the person with the path and the error.
    settings_.OnWriteFailure([this](const std::string& path, const OsError& error) {
        ui_.ShowMessage(0, SettingsNotWrittenText(path, error), MessageIcon::Stop);
    });
    ApplyStartupSettings(settings_, options_, languages_, DataFolder());
    InstallQtTranslation(CurrentLanguage());
    const bool splash = settings_.ReadInt(setting::IsSplashScreenDisabled) == 0;

    window_ = std::make_unique<MainWindow>();
    ReadHarmonicOptions(settings_, options_);
    ui_.SetParentWindow(window_.get());
    FollowTraceSetting();
    ui_.SetStatusSink([this](const QString& text) { window_->SetStatusText(text); });
    ui_.SetTransferSink([this](bool running) {
        running ? window_->BeginLoggerFunction() : window_->EndLoggerFunction();
    });
    // Drops are ignored while a Logger function runs; of several files only the first is opened.
    connect(window_.get(), &MainWindow::CommandTriggered, this, &VareloApp::RunCommand);
    connect(window_.get(), &MainWindow::FilesDropped, this, [this](const QStringList& paths) {
        if (!window_->LoggerFunctionRunning()) OpenMeasurement(paths.first());
    });
    window_->SetRecentFiles(recent_.Entries());
    window_->SetLanguage(languages_.LoadedLanguage());
    if (splash) {
        startup_ = new StartupScreen(window_.get());
        startup_->Start();
    }
    // The channel listens only once the window exists, so a forwarded file has somewhere to open.
    channel_->Listen();
    connect(channel_.get(), &InstanceChannel::FileRequested, this, &VareloApp::ShellOpenRequest);
    window_->showMaximized();

    // A start with a file skips the start menu. A failed open makes Start report Failed, and a
    // print request prints the active view without asking for a printer.
    if (hasFile) {
        if (startup_) startup_->Finish();
        CVamor800Doc* doc = OpenMeasurement(Q(commandLine.file));
        if (!doc) return StartResult::Failed;
        if (commandLine.action == CommandLine::Action::Print) PrintActiveView(false);
        return StartResult::Running;
    }
    if (startup_ && startup_->IsShowing()) {
        // Queued: the key or click that closed the screen is finished before the menu shows.
        connect(
            startup_, &StartupScreen::Closed, this,
            [this] {
                window_->update();
                RunCommand(cmd::kNew);
            },
            Qt::QueuedConnection);
    } else {
        // Without a visible startup screen the start menu opens at once.
        FileNew();
    }
    return StartResult::Running;
}

// Fills the command map once. Export commands are added apart from separators and the derived
// files command, which keeps its own entry above. Each language and each recent-file slot gets its
// own id. Slot i opens the i-th recent entry when it exists: with 2 entries, slots 0 and 1 open
// files and the others do nothing.
void VareloApp::BuildCommandTable() {
    commands_ = {
        {cmd::kNew, [this] { FileNew(); }},
        {cmd::kOpen, [this] { FileOpen(); }},
        {cmd::kCloseDocument, [this] { CloseDocument(); }},
        {cmd::kReopen, [this] { OpenMeasurement(docPath_); }},
        {cmd::kPrinterSetup, [this] { PrinterSetup(); }},
        {cmd::kPrint, [this] { PrintActiveView(true); }},
        {cmd::kPrintDirect, [this] { PrintActiveView(false); }},
        {cmd::kAbout, [this] { About(); }},
        {cmd::kUserGuide, [this] { UserGuide(); }},
        {cmd::kMeasurementLibrary, [this] { ShowLibrary(); }},
        {cmd::kAddToLibrary, [this] { AddToLibrary(); }},
        {cmd::kExit, [this] { window_->close(); }},
        {cmd::kGeneralSettings, [this] { GeneralSettings(); }},
        {cmd::kColors, [this] { Colors(); }},
        {cmd::kLimitEditor, [this] { LimitEditor(); }},
        {cmd::kAoaEditor, [this] { AoaEditor(); }},
        {cmd::kReadResults, [this] { ReadFromLogger(0); }},
        {cmd::kReadOldResults, [this] { ReadFromLogger(1); }},
        {cmd::kEventList, [this] { OpenEventList(); }},
        {cmd::kJobTemplates, [this] { JobTemplates(); }},
        {cmd::kSetUpA, [this] { SetUpLogger(kMeasFuncA); }},
        {cmd::kSetUpP, [this] { SetUpLogger(kMeasFuncP); }},
        {cmd::kStopMeasurement,
         [this] { RunLoggerOperation(&CLoggerOperations::StopMeasurement); }},
        {cmd::kSetClock, [this] { RunLoggerOperation(&CLoggerOperations::SetDateTime); }},
        {cmd::kSetName, [this] { RunLoggerOperation(&CLoggerOperations::SetDesignation); }},
        {cmd::kLoggerInfo,
         [this] { RunLoggerOperation(&CLoggerOperations::ShowLoggerInformation); }},
        {cmd::kReset, [this] { ResetLogger(); }},
        {cmd::kOnline, [this] { StartOnline(); }},
        {cmd::kMeasurementInfo,
         [this] {
             if (doc_) ShowMeasurementInformation(*doc_, settings_, ui_, window_.get());
         }},
        {cmd::kChangeTransformer,
         [this] { RunChangeTransformerCommand(settings_, ui_, window_.get()); }},
        {cmd::kDerivedFiles,
         [this] {
             if (doc_) RunDerivedFilesCommand(*doc_, ui_);
         }},
        {cmd::kComplianceReport,
         [this] {
             if (doc_) RunComplianceReportCommand(*doc_, settings_, ui_, window_.get());
         }},
    };
    for (int id : ExportCommands()) {
        if (id != kSeparator && id != cmd::kDerivedFiles)
            commands_[id] = [this, id] { RunExport(id); };
    }
    for (const Language& language : varelo::Languages())
        commands_[language.menuCommand] = [this, id = language.id] { ChangeLanguage(id); };
    for (int i = 0; i < static_cast<int>(RecentFiles::kCapacity); ++i) {
        commands_[cmd::kRecentFirst + i] = [this, i] {
            const auto& entries = recent_.Entries();
            if (i < static_cast<int>(entries.size())) OpenMeasurement(Q(entries[i]));
        };
    }
}

// View commands skip the action check but go through OpenViewCommand, which asks the document
// whether they are enabled. Ids without an entry are ignored.
void VareloApp::RunCommand(int commandId) {
    // Only the progress window's Cancel works while a Logger function runs; commands still
    // arrive from timers and from the messages its transfer pumps.
    if (window_->LoggerFunctionRunning()) return;
    if (IsViewCommand(commandId)) {
        OpenViewCommand(commandId);
        return;
    }
    // A command can come from a key while its item is disabled.
    if (window_->Actions().Has(commandId) && !window_->Actions().Action(commandId)->isEnabled())
        return;
    if (auto it = commands_.find(commandId); it != commands_.end()) it->second();
}

void VareloApp::RunExport(int commandId) {
    if (doc_) ExportCommandRunner(*doc_, settings_, ui_, window_.get()).Run(commandId);
}

// Does nothing without a known view kind, without a document, or when the document disables the
// command.
void VareloApp::OpenViewCommand(int commandId) {
    const ViewKind* kind = FindViewKindByCommand(commandId);
    if (!kind || !doc_ || !doc_->IsCommandEnabled(commandId)) return;
    window_->OpenView(*kind);
}

void VareloApp::OpenEventList() {
    // The DISDIP table's command, enabled only when the job recorded events.
    if (!doc_ || !CDisDipTable::IsEventListEnabled(doc_->Data().job)) return;
    if (const ViewKind* kind = FindViewKindByCommand(cmd::kEventList)) window_->OpenView(*kind);
}

// The current document is closed before the new file is read. A failed read therefore leaves no
// document open and returns nullptr, and the recent list is left unchanged. The new document
// becomes doc_ only after it opened.
CVamor800Doc* VareloApp::OpenMeasurement(QString path) {
    if (!CloseDocument()) return nullptr;
    auto doc = std::make_unique<CVamor800Doc>(settings_, ui_, options_);
    {
        WaitCursor wait(ui_);
        // The wait cursor ends before the first window opens, since that may show a channel
        // dialog.
        if (!doc->OpenFile(S(path))) return nullptr;
    }
    doc_ = std::move(doc);
    docPath_ = path;
    recent_.Add(S(path));
    window_->SetRecentFiles(recent_.Entries());
    window_->SetDocument(ViewContext{doc_.get(), &settings_, &options_, &ui_},
                         QFileInfo(path).fileName());
    // Runs after SetDocument, because the views need the window's document context.
    OpenFirstWindow();
    return doc_.get();
}

// A measurement with intervals opens into a level-time diagram of the channels the person
// chooses; without a choice, the phase labelling decides.
void VareloApp::OpenFirstWindow() {
    // Without intervals there is no level-time data, so the graphical summary opens.
    if (doc_->Data().intervals.empty()) {
        OpenViewCommand(cmd::kGraphicalSummary);
        return;
    }
    // Chosen channels go straight to the level-time diagram. On Cancel the phase labelling picks
    // either the default channel or the graphical summary.
    if (std::optional<std::vector<int>> channels = ChooseTimeplotChannels(*doc_)) {
        doc_->HandOverChannels(*channels, {}, true);
    } else if (FirstWindowAfterOpen(true, options_.PhaseLabeling()) ==
               FirstWindow::LevelTimeDiagram) {
        doc_->HandOverChannels({kVoltageAverageL1}, {}, true);
    } else {
        OpenViewCommand(cmd::kGraphicalSummary);
        return;
    }
    OpenViewCommand(cmd::kTimeplotManual);
}

// Returns false, keeping the document, when a view refuses to close. The window drops its views
// before the document is destroyed.
bool VareloApp::CloseDocument() {
    if (!doc_) return true;
    if (!window_->MayCloseViews()) return false;
    window_->ClearDocument();
    doc_.reset();
    docPath_.clear();
    return true;
}

// The window is locked only while the session is set up. Every failure after that, including a
// view that cannot be created, leaves no document open.
void VareloApp::StartOnline() {
    if (!CloseDocument()) return;
    std::unique_ptr<COnlineSession> session;
    {
        LoggerFunction running(*window_);
        session = CLoggerOperations(link_, settings_).StartOnline();
    }
    if (!session) return;
    auto doc = std::make_unique<CVamor800Doc>(settings_, ui_, options_);
    {
        WaitCursor wait(ui_);
        if (!doc->OpenOnline(std::move(session))) return;
    }
    doc_ = std::move(doc);
    const ViewContext context{doc_.get(), &settings_, &options_, &ui_};
    window_->SetDocument(context, OnlineTitle());
    CPzdOnlineView* view = CPzdOnlineView::Create(context, nullptr);
    if (!view) {
        CloseDocument();
        return;
    }
    // Queued, the check runs after the view's destruction has finished, not inside it.
    connect(view, &QObject::destroyed, this, &VareloApp::CloseOnlineWithoutDiagram,
            Qt::QueuedConnection);
    window_->ShowView(view);
}

// Both parts and the whole are trimmed, so an empty serial number leaves only the device type.
QString VareloApp::OnlineTitle() const {
    const CLoggerInfo& logger = doc_->Data().logger;
    return QString("%1 %2").arg(Q(DeviceTypeText(logger)), Q(logger.SerialNr).trimmed()).trimmed();
}

// Only an online document is closed, and only once no online diagram is left among the views.
void VareloApp::CloseOnlineWithoutDiagram() {
    if (!doc_ || !doc_->IsOnline()) return;
    for (ResultView* view : window_->Views()) {
        if (view->TemplateId() == CPzdOnlineView::kTemplate) return;
    }
    CloseDocument();
}

// With the startup screen disabled in the settings, a new document does nothing. Any result other
// than the three start-menu choices does nothing either.
void VareloApp::FileNew() {
    if (settings_.ReadInt(setting::IsStartupScreenDisabled) != 0) return;
    StartMenuDialog dialog(window_.get());
    switch (ModalRunner::Exec(dialog)) {
        case StartMenuDialog::kOpen: FileOpen(); break;
        case StartMenuDialog::kSetUpA: SetUpLogger(kMeasFuncA); break;
        case StartMenuDialog::kSetUpP: SetUpLogger(kMeasFuncP); break;
        default: break;
    }
}

// The chosen folder is remembered before opening, so it is kept even when the file fails to open.
void VareloApp::FileOpen() {
    QFileDialog dialog(window_.get(), QStr(tid::kDataFileOpenTitle),
                       Q(settings_.ReadString(setting::SavePathMeasurementfile)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(DialogNameFilters(Str(tid::kMeasurementFileFilter)));
    dialog.setDefaultSuffix("VXM");
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    RememberMeasurementFolder(settings_, S(path));
    OpenMeasurement(path);
}

// Whether a document is open decides which flicker and THD fields the dialog lets the person edit.
// The hooks reopen the port only when it is already open, and recompute the document's extremes.
// Open diagrams rescale lazily.
void VareloApp::GeneralSettings() {
    const bool open = doc_ != nullptr;
    GeneralSettingsDialog dialog(LoadGeneralSettings(settings_, options_),
                                 FlickerThdEditable(options_, open), window_.get());
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    GeneralSettingsHooks hooks{[this](const std::string& port, const std::string& baud) {
                                   if (link_.IsOpen()) link_.Open(port, baud, false);
                               },
                               [this] {
                                   if (!doc_) return;
                                   doc_->ComputeExtremes();
                                   // Open diagrams rescale with the next drawing.
                                   for (ResultView* view : window_->Views()) {
                                       if (auto* diagram = dynamic_cast<CPzdBaseView*>(view))
                                           diagram->MarkForRecalculation();
                                   }
                               }};
    ApplyGeneralSettings(dialog.Form(), settings_, options_, ui_, open, hooks);
    FollowTraceSetting();
    // The limits are reloaded without a full rebuild; views redraw only when ReloadLimits reports
    // a change.
    Reevaluate(false);
}

void VareloApp::Reevaluate(bool fullRebuild) {
    if (!doc_) return;
    WaitCursor wait(ui_);
    if (doc_->ReloadLimits(fullRebuild)) window_->UpdateViews();
}

// Starts the model from the stored limit file and frequency. The dialog's result is not checked.
void VareloApp::LimitEditor() {
    CLimitEditorModel model(ui_, UserDataFolder());
    model.Start(settings_.ReadString(setting::LimitFile), settings_.ReadInt(setting::Frequency));
    LimitEditorDialog dialog(model, ui_, settings_, window_.get());
    ModalRunner::Exec(dialog);
    // The editor never names the current file, but may have changed it.
    Reevaluate(true);
}

// Without a known loaded language the model uses the code "ENG". The dialog's result is not
// checked.
void VareloApp::AoaEditor() {
    const Language* language = FindLanguage(languages_.LoadedLanguage());
    CAoaEditorModel model(ui_, DataFolder(), language ? language->code : "ENG");
    model.Start(settings_.ReadString(setting::AoaFileName));
    AoaEditorDialog dialog(model, ui_, window_.get());
    ModalRunner::Exec(dialog);
}

void VareloApp::Colors() {
    // Colors are stored only on OK, and all views then redraw.
    ColorsDialog dialog(LoadColors(settings_), window_.get());
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    StoreColors(settings_, dialog.Colors());
    window_->UpdateViews();
}

void VareloApp::ChangeLanguage(int languageId) {
    // The restart ends every window at once: an online diagram's data would be lost unasked.
    if (doc_ && doc_->IsOnline() && !CPzdOnlineView::AskDataLost(ui_)) return;
    // Only a load that needs a restart restarts; otherwise the language changed in place or not at
    // all.
    if (languages_.LoadLanguage(languageId) == LanguageLoad::Restart) restart_();
}

// Only a changed trace setting starts a new session trace, so repeated calls are harmless.
void VareloApp::FollowTraceSetting() {
    const std::string chosen = settings_.ReadString(setting::TraceFile);
    if (chosen == traceChosen_) return;
    traceChosen_ = chosen;
    StartSessionTrace(tracing_, chosen, std::time(nullptr), ui_);
}

void VareloApp::RestartProgram() {
    // A new program without arguments finds its language in the settings; this one ends at
    // once, without closing windows or asking.
    QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    // execv needs a null-terminated argument list; the only argument is the program path.
    char* argv[] = {program.data(), nullptr};
    channel_.reset();  // the new program listens on the same name
    // The new program keeps this process id, so a trace left unfinished would never be
    // cleaned up; it ends here and the new program starts its own.
    link_.Close();
    tracing_.FinishTrace();
    // On success execv never returns. _exit(1) runs only if it fails, and ends the process without
    // destructors.
    execv(program.constData(), argv);
    _exit(1);
}

// Requests arriving while a modal dialog is open or the window is disabled are passed on as not
// enabled; AcceptShellRequest decides.
void VareloApp::ShellOpenRequest(const QString& path) {
    const bool enabled = !QApplication::activeModalWidget() && window_->isEnabled();
    if (AcceptShellRequest(S(path), enabled)) OpenMeasurement(path);
}

// job is 0 or 1, as the read commands pass it. An open file document stays open until
// OpenMeasurement replaces it; only an online one is closed first. Closing can be refused, and
// then nothing is read.
void VareloApp::ReadFromLogger(uint16_t job) {
    // The read-out needs the port an online document holds.
    if (doc_ && doc_->IsOnline() && !CloseDocument()) return;
    ReadResultsOutcome outcome;
    {
        LoggerFunction running(*window_);
        outcome = ReadResults(link_, settings_, ui_, job);
    }
    // The main window is back in front before the measurement opens in it.
    if (!outcome.path.empty()) OpenMeasurement(Q(outcome.path));
}

// Runs one CLoggerOperations member on a fresh operations object with the window locked; the
// result is discarded.
void VareloApp::RunLoggerOperation(OperationResult (CLoggerOperations::*operation)()) {
    LoggerFunction running(*window_);
    CLoggerOperations operations(link_, settings_);
    (operations.*operation)();
}

// The command table ignores the returned acceptance.
bool VareloApp::ResetLogger() {
    ResetWizardDialog dialog(link_, settings_, FirmwareFolder(), window_.get());
    dialog.Start();
    return ModalRunner::Exec(dialog) == QDialog::Accepted;
}

void VareloApp::JobTemplates() {
    JobTemplatesDialog dialog(settings_, window_.get());
    // Templates are stored only on OK.
    if (ModalRunner::Exec(dialog) == QDialog::Accepted) dialog.Store();
}

// The lock covers the whole editor session, including the dialog, because the editor talks to the
// Logger through access. A null editor ends the command.
void VareloApp::SetUpLogger(uint32_t function) {
    LoggerFunction running(*window_);
    CLoggerOperations operations(link_, settings_);
    LoggerJobAccess access(operations);
    const JobEditorContext context{settings_, ui_, DataFolder(), FirmwareFolder(),
                                   UserDataFolder()};
    // Identifying an accepted Logger also checks its firmware against the function; that only
    // informs.
    std::optional<JobEditor> editor = JobEditor::Open(
        function, &access, context, CTimeStamp::FromCalendarTime(SystemClock().Now()));
    if (!editor) return;
    JobEditorDialog dialog(*editor, ui_, settings_, &access, &operations, window_.get());
    ModalRunner::Exec(dialog);
}

// Without an active view nothing is printed.
void VareloApp::PrintActiveView(bool askPrinter) {
    if (ResultView* view = window_->ActiveView()) view->Print(askPrinter);
}

void VareloApp::PrinterSetup() {
    QPageSetupDialog dialog(&SharedPrinter(), window_.get());
    ModalRunner::Exec(dialog);
}

void VareloApp::About() {
    AboutDialog dialog(window_.get());
    ModalRunner::Exec(dialog);
}

// The guide must be readable in the data folder; otherwise a warning names the missing path and
// nothing opens.
void VareloApp::UserGuide() {
    const std::string guide = DataFolder() + "/user-guide/index.html";
    if (!FileIsReadable(guide)) {
        ui_.ShowMessage(tid::kMsgFileNotFound, Msg(tid::kMsgFileNotFound, {guide}),
                        MessageIcon::Warning);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(guide)));
}

// Once made, the same library window is shown and raised again. A window that fails to open is
// deleted, and nullptr is returned.
MeasurementLibraryWindow* VareloApp::ShowLibrary() {
    if (!library_) {
        auto* window = new MeasurementLibraryWindow(settings_, options_, ui_, window_.get());
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (!window->IsOpen()) {
            delete window;
            return nullptr;
        }
        connect(window, &MeasurementLibraryWindow::OpenRequested, this,
                [this](const QString& path) { OpenMeasurement(path); });
        library_ = window;
    }
    library_->show();
    library_->raise();
    return library_;
}

// Opens the library if needed, then adds the open document's file with its limit file. Nothing
// happens without a document or when the library cannot open.
void VareloApp::AddToLibrary() {
    if (!doc_) return;
    if (MeasurementLibraryWindow* library = ShowLibrary())
        library->AddFiles({doc_->FilePath(true)}, doc_->LimitFilePath());
}

}  // namespace varelo

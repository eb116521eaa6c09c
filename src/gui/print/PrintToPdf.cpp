/*
 * Command-line PDF printing of the views' printouts. A name table maps each printout name to a
 * factory that builds a Printout from an opened document and the command-line choices. PrintToPdf
 * checks the name, makes a QApplication when none runs, sets up an A4 PDF printer, builds the
 * printout and hands it to RunPrintJob without a window. The file-based entry points read their
 * job, measurement or limit file first, so an unreadable file fails before any application is
 * made. The returned application pointer is held in a local until printing ends; it is null when
 * an application was already running.
 */
#include "gui/print/PrintToPdf.h"
#include "gui/app/RuntimeFolder.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "app/FileErrorMessage.h"
#include "app/FileFault.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "document/Vamor800Doc.h"
#include "evaluation/LimitValueFile.h"
#include "evaluation/LimitValues.h"
#include "gui/cumulative/ShfgView.h"
#include "gui/export/VseProtocolPrintout.h"
#include "gui/info/MeasurementInfoPrintout.h"
#include "gui/job/JobProtocolPrintout.h"
#include "gui/limits/LimitEditorPrintout.h"
#include "gui/print/PrintJob.h"
#include "gui/print/Printout.h"
#include "gui/timeplot/PzdView.h"
#include "gui/views/DisDipView.h"
#include "gui/views/EreignislisteView.h"
#include "gui/views/MesswertlisteView.h"
#include "gui/views/ToleranceCurveView.h"
#include "gui/views/UebersichtBlockTabelleView.h"
#include "gui/views/UebersichtGrafischView.h"
#include "gui/views/UebersichtGrenzwertUeberschreitungenView.h"
#include "gui/views/UebersichtTabellarischView.h"
#include "measurement/MeasurementFile.h"
#include "measurement/MeasurementFileReader.h"
#include "platform/RegionalSettings.h"

namespace varelo {

namespace {

// What a printout is made from: the opened document and the choices of the command line.
struct PrintSource {
    // Held by reference: a PrintSource is built as a temporary in MakeNamedPrintout and lasts only
    // for the factory call.
    CVamor800Doc& doc;
    Settings& settings;
    UserInterface& ui;
    const PrintChoices& choices;

    ViewContext Context() const { return {&doc, &settings, &AppOptions::Instance(), &ui}; }
};

// Channels are handed to the document first and only then is the view created; scaling, period,
// energy and limit line are then set on its state before the printout is taken.
std::unique_ptr<Printout> Timeplot(const PrintSource& s) {
    s.doc.HandOverChannels(s.choices.channels, {}, true);
    std::unique_ptr<CPzdView> view(CPzdView::Create(s.Context(), nullptr));
    // A view that cannot be created yields no printout, so MakeNamedPrintout returns null and
    // PrintToPdf returns false.
    if (!view) return nullptr;
    // No ranges keeps the stored scaling; otherwise manual scaling with range i applied to channel
    // index i, e.g. two ranges set indices 0 and 1.
    if (!s.choices.ranges.empty()) {
        view->State().SetScalingMode(kScaleManual);
        for (size_t i = 0; i < s.choices.ranges.size(); ++i)
            view->State().SetRange(int(i), s.choices.ranges[i]);
    }
    // A period of 0 or less keeps the view's stored period.
    if (s.choices.period > 0) view->State().Axis().SetPeriod(s.choices.period, true);
    if (s.choices.energy) view->RunCommand(pzd::kEnergy);
    view->State().SetLimitLine(s.choices.limitCurve, s.choices.limitBand);
    return view->MakePrintout();  // a copy of what the window shows, for the pages
}

// The view is a local that is destroyed once MakePrintout returns; only the returned printout
// survives.
template <class View>
std::unique_ptr<Printout> Cumulative(const PrintSource& s) {
    return View(s.Context()).MakePrintout();
}

struct PrintoutEntry {
    const char* name;
    std::function<std::unique_ptr<Printout>(const PrintSource&)> make;
};

// Names are matched exactly by Find. PrintoutNames returns a separate literal, so a new entry must
// be added there too.
const PrintoutEntry kPrintouts[] = {
    {"graphical-summary",
     [](const PrintSource& s) { return CUebersichtGrafischView::MakePrintout(s.doc, s.settings); }},
    {"table-summary",
     [](const PrintSource& s) {
         return CUebersichtTabellarischView::MakePrintout(s.doc, s.settings);
     }},
    {"events", [](const PrintSource& s) { return CEreignislisteView::MakePrintout(s.doc); }},
    {"disdip", [](const PrintSource& s) { return CDisDipView::MakePrintout(s.doc, 0); }},
    {"tolerance-curve",
     [](const PrintSource& s) { return ToleranceCurveView::MakePrintout(s.doc, s.settings); }},
    {"timeplot", Timeplot},
    {"voltage-cumulative", Cumulative<CShfgView>},
    {"current-cumulative", Cumulative<CShfgViewCurrent>},
    {"statistical-values",
     [](const PrintSource& s) { return CUebersichtStatistischeWerteView::MakePrintout(s.doc); }},
    {"most-critical",
     [](const PrintSource& s) { return CUebersichtKritischsteWerteView::MakePrintout(s.doc); }},
    {"exceedings",
     [](const PrintSource& s) {
         return CUebersichtGrenzwertUeberschreitungenView::MakePrintout(s.doc, s.choices.channels,
                                                                        s.choices.status);
     }},
    {"value-list",
     [](const PrintSource& s) {
         // A period of 0 or less prints the value list with period 2.
         return CMesswertlisteView::MakePrintout(s.doc, s.choices.channels, s.choices.status,
                                                 s.choices.period > 0 ? s.choices.period : 2,
                                                 s.choices.start);
     }},
};

// Linear search with a case-sensitive comparison; the first match wins, and an unknown name gives
// null.
const PrintoutEntry* Find(const std::string& name) {
    for (const PrintoutEntry& entry : kPrintouts) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// Painting needs a GUI application; without a display the offscreen platform serves. One made
// here lives until the printout is done, not until static destruction, where Qt's threads
// would outlive it.
std::unique_ptr<QApplication> EnsureApplication() {
    // An application that is already running is reused; the null result leaves its ownership with
    // its owner.
    if (QCoreApplication::instance()) return nullptr;
    // Offscreen is chosen only when no platform is set, so an explicit QT_QPA_PLATFORM still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeFolder();
    // Static, because QApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "varelo-cli";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QApplication>(argc, argv);
    ApplyRegionalSettings();
    return application;
}

}  // namespace

// Must list the same names as kPrintouts, in the same spelling.
const char* PrintoutNames() {
    return "graphical-summary|table-summary|events|disdip|tolerance-curve|timeplot|"
           "voltage-cumulative|"
           "current-cumulative|statistical-values|most-critical|exceedings|value-list";
}

bool IsPrintoutName(const std::string& name) {
    return Find(name) != nullptr;
}

std::unique_ptr<Printout> MakeNamedPrintout(CVamor800Doc& doc, const std::string& printout,
                                            Settings& settings, UserInterface& ui,
                                            const PrintChoices& choices) {
    const PrintoutEntry* entry = Find(printout);
    // Unknown names return null without calling a factory and without showing a message.
    return entry ? entry->make({doc, settings, ui, choices}) : nullptr;
}

std::unique_ptr<QApplication> EnsurePrintApplication() {
    return EnsureApplication();
}

bool PrintToPdf(CVamor800Doc& doc, const std::string& printout, const std::string& output,
                Settings& settings, UserInterface& ui, const PrintChoices& choices) {
    // The name is checked before anything is set up, so an unknown printout returns false with no
    // application, printer or file.
    if (!Find(printout)) return false;
    // Kept until the function returns, so the application outlives RunPrintJob.
    const std::unique_ptr<QApplication> application = EnsureApplication();
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdfPrinter(printer, QString::fromStdString(output),
                    QString::fromStdString(doc.FilePath(true)));
    std::unique_ptr<Printout> pages = MakeNamedPrintout(doc, printout, settings, ui, choices);
    if (!pages) return false;
    // No window means no status window, and finishPdf stays empty, so only the audit record is
    // added to the file.
    PrintRequest request{*pages, QString::fromStdString(doc.FilePath(true)), &doc, settings, ui,
                         nullptr};
    return RunPrintJob(printer, request);
}

bool PrintJobProtocolToPdf(const std::string& file, const std::string& output, Settings& settings,
                           UserInterface& ui) {
    CMeasurementJob job;
    // A missing or unreadable job returns false before the application is made; no PDF is started.
    if (!CheckFile(file) || !ReadJobFile(file, job)) return false;
    const std::unique_ptr<QApplication> application = EnsureApplication();
    return PrintJobProtocolToPdf(job, file, output, settings, ui);
}

bool PrintMeasurementInfoFileToPdf(const std::string& file, const std::string& output,
                                   Settings& settings, UserInterface& ui) {
    MeasurementData data;
    // The fault details from the read are passed on to the failure message; nothing is printed
    // after a read failure.
    if (FileFault fault; !ReadMeasurementFile(file, data, &fault)) {
        ShowReadFailure(ui, file, &fault);
        return false;
    }
    const std::unique_ptr<QApplication> application = EnsureApplication();
    return PrintMeasurementInfoToPdf(MeasurementInformationLines(data.job, data.logger, file), file,
                                     output, settings, ui);
}

bool PrintLimitFileToPdf(const std::string& file, const std::string& output, Settings& settings,
                         UserInterface& ui) {
    CLimitValues limits;
    if (!ReadLimitFile(file, limits)) return false;
    const std::unique_ptr<QApplication> application = EnsureApplication();
    return PrintLimitsToPdf(limits, file, output, settings, ui);
}

bool PrintVseProtocolToPdf(const VseProtocol& protocol, const std::string& documentName,
                           const std::string& output, Settings& settings, UserInterface& ui) {
    const std::unique_ptr<QApplication> application = EnsureApplication();
    // There is no input file to check here, so the application is made first.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdfPrinter(printer, QString::fromStdString(output), QString::fromStdString(documentName));
    VseProtocolPrintout printout(protocol);
    PrintRequest request{printout, QString::fromStdString(documentName), nullptr, settings, ui,
                         nullptr};
    return RunPrintJob(printer, request);
}

}  // namespace varelo

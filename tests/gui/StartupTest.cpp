/*
 * Tests how the program starts and opens files, driving it through ShellTest. The tests cover the
 * defaults on an empty settings store and the startup screen before the start menu. They also
 * cover files given on the command line or handed over by a second program, reopening, command
 * enabling, and the channel choice that follows opening a measurement. Each test either sets
 * respond or keeps the fixture's defaults, then checks the recorded dialog classes, the open
 * document and the settings.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "app/CommandTable.h"
#include "app/Settings.h"
#include "document/Vamor800Doc.h"
#include "gui/app/InstanceChannel.h"
#include "gui/dialogs/StartMenuDialog.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "gui/main/StartupScreen.h"
#include "gui/timeplot/ChannelSelectionDialog.h"
#include "gui/timeplot/PzdView.h"

namespace varelo::test {
namespace {

using StartupTest = ShellTest;

// The settings store is empty, so each value read back here is the program's own default written
// during Start.
TEST_F(StartupTest, EmptySettingsStoreStartsWithTheDefaultsAndTheStartupScreen) {
    ASSERT_EQ(Start(), VareloApp::StartResult::Running);
    Settings& settings = app->AppSettings();
    const AppOptions& options = AppOptions::Instance();
    EXPECT_EQ(app->Languages().LoadedLanguage(), 2);
    EXPECT_EQ(settings.ReadInt(setting::Frequency), 50);
    EXPECT_EQ(settings.ReadInt(setting::ComPort), 1);
    EXPECT_EQ(settings.ReadString(setting::BaudRate), "115200");
    EXPECT_EQ(settings.ReadString(setting::LimitFile), data.File("En50160-50Hz.gwd"));
    EXPECT_TRUE(options.En50160WarningHidden());
    EXPECT_EQ(options.VoltageHarmonicReference(), kHarmonicsInNominal);
    EXPECT_EQ(options.CurrentHarmonicReference(), kHarmonicsAbsolute);
    EXPECT_EQ(options.ThdOrder(), 50);
    EXPECT_EQ(options.PhaseLabeling(), PhaseLabels::L123);
    EXPECT_EQ(app->Window()->windowTitle().toStdString(), "Varelo");
    EXPECT_TRUE(app->Window()->isMaximized());

    // The start menu waits for the startup screen, which a key closes.
    ASSERT_TRUE(app->Startup());
    EXPECT_TRUE(app->Startup()->IsShowing());
    EXPECT_FALSE(Saw("varelo::StartMenuDialog"));
    // A key hides the screen at once; the start menu appears only after events are processed, so
    // it is counted after processEvents.
    QTest::keyClick(app->Window(), Qt::Key_A);
    EXPECT_FALSE(app->Startup()->IsShowing());
    QApplication::processEvents();
    // Counted rather than Saw, so a second start menu would also fail the test.
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "varelo::StartMenuDialog"), 1);
}

TEST_F(StartupTest, AClickOnTheStartupScreenIsSwallowed) {
    ASSERT_EQ(Start(), VareloApp::StartResult::Running);
    bool clicked = false;
    // A widget outside the main window: the first click lands while the startup screen is still
    // showing.
    QPushButton button("probe");
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The click closes the screen but never reaches the button.
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(app->Startup()->IsShowing());
    QApplication::processEvents();  // the start menu that waited
    // With the screen gone, the same click now gets through.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(clicked);
}

TEST_F(StartupTest, StartMenuOpenRunsFileOpenAndOffersTheSetUpButtons) {
    bool setUpEnabled = false;
    // Records whether both set-up buttons are enabled at the moment the menu is answered, then
    // picks Open.
    respond = [&](QDialog& dialog) {
        if (auto* menu = qobject_cast<StartMenuDialog*>(&dialog)) {
            setUpEnabled = menu->SetUpPButton()->isEnabled() && menu->SetUpAButton()->isEnabled();
            return int(StartMenuDialog::kOpen);
        }
        return int(QDialog::Rejected);
    };
    Start();
    CloseStartupScreen();
    EXPECT_TRUE(setUpEnabled);
    // Open goes on to the file dialog, which respond rejects, so no document results.
    EXPECT_TRUE(Saw("QFileDialog"));
}

TEST_F(StartupTest, DisabledStartMenuMakesFileNewDoNothing) {
    Start();
    CloseStartupScreen();
    dialogs.clear();
    // Written after Start, so kNew must read this setting when it runs.
    app->AppSettings().Write(setting::IsStartupScreenDisabled, 1);
    app->RunCommand(cmd::kNew);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(StartupTest, CommandLineFileOpensWhileTheStartupScreenClosesAtOnce) {
    // 1008 intervals of 600 s make 604800 s, that is seven days.
    const std::string path = Measurement("week.VXM", 1008);
    // Start is given the -Configure switch and the measurement path together.
    ASSERT_EQ(Start({"-Configure", QString::fromStdString(path)}), VareloApp::StartResult::Running);
    EXPECT_TRUE(AppOptions::Instance().Configure());
    ASSERT_TRUE(app->Startup());
    // The startup screen exists but is already closed, so the start menu that waits for it never
    // shows.
    EXPECT_FALSE(app->Startup()->IsShowing());
    ASSERT_TRUE(app->Document());
    // The fixture's default accepts the period question, which lets the command-line file open.
    EXPECT_TRUE(Saw("varelo::EvaluationPeriodDialog"));
    EXPECT_FALSE(Saw("varelo::StartMenuDialog"));
    EXPECT_EQ(app->Recent().Entries().front(), path);
}

TEST_F(StartupTest, UnreadableCommandLineFileEndsTheStart) {
    // A file with the measurement's extension but plain text inside.
    files.Write("broken.VXM", "not a measurement");
    EXPECT_EQ(Start({QString::fromStdString(files.File("broken.VXM"))}),
              VareloApp::StartResult::Failed);
    // The failure is reported in at least one message box before Start returns.
    EXPECT_FALSE(messages.empty());
}

TEST_F(StartupTest, OpeningASecondFileClosesTheFirstBeforeReadingIt) {
    const std::string first = Measurement("first.VXM", 20);
    const std::string second = Measurement("second.VXM", 30);
    Start();
    // The first file opens under the fixture's defaults.
    ASSERT_TRUE(app->OpenMeasurement(QString::fromStdString(first)));
    bool firstOpenWhileReading = true;
    // Records whether a document still exists when the period is asked for the second file.
    respond = [&](QDialog& dialog) {
        // The evaluation period is asked while the file is read; the channel choice follows.
        if (std::string(dialog.metaObject()->className()) == "varelo::EvaluationPeriodDialog")
            firstOpenWhileReading = app->Document() != nullptr;
        return int(QDialog::Accepted);
    };
    CVamor800Doc* doc = app->OpenMeasurement(QString::fromStdString(second));
    ASSERT_TRUE(doc);
    EXPECT_FALSE(firstOpenWhileReading);
    EXPECT_EQ(doc->FilePath(true), second);
    EXPECT_EQ(doc->Data().intervals.size(), 30u);
    // The newest file comes first in the recent list.
    EXPECT_EQ(app->Recent().Entries(), (std::vector<std::string>{second, first}));
}

TEST_F(StartupTest, ReopenReadsTheSameFileAgainAndAsksForThePeriodAgain) {
    const std::string path = Measurement("week.VXM", 20);
    Start();
    CloseStartupScreen();
    ASSERT_TRUE(app->OpenMeasurement(QString::fromStdString(path)));
    // Only dialogs from the reopen are compared below.
    dialogs.clear();
    app->RunCommand(cmd::kReopen);
    ASSERT_TRUE(app->Document());
    EXPECT_EQ(app->Document()->FilePath(true), path);
    // Opened again: the period question, then the channels of the first diagram.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"varelo::EvaluationPeriodDialog",
                                                 "varelo::ChannelSelectionDialog"}));
}

TEST_F(StartupTest, FileOpenRemembersTheFolderUnlessPinned) {
    const std::string path = Measurement("week.VXM", 10);
    Start();
    // Answers the file dialog by selecting the generated file, and checks its title and the number
    // of filters on the way.
    respond = [&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            EXPECT_EQ(files->windowTitle().toStdString(), "Open a data file");
            EXPECT_EQ(files->nameFilters().size(), 4);
            files->selectFile(QString::fromStdString(path));
        }
        return int(QDialog::Accepted);
    };
    app->FileOpen();
    ASSERT_TRUE(app->Document());
    // files.Path() is the folder of the chosen file, so this shows the folder was stored.
    EXPECT_EQ(app->AppSettings().ReadString(setting::SavePathMeasurementfile), files.Path());
}

TEST_F(StartupTest, CommandEnablingWithoutAndWithAMeasurement) {
    Start();
    CommandActions& actions = app->Window()->Actions();
    // These commands are enabled with no measurement open; only reopen waits for one.
    EXPECT_TRUE(actions.Action(cmd::kReadResults)->isEnabled());
    EXPECT_TRUE(actions.Action(cmd::kReadOldResults)->isEnabled());
    EXPECT_TRUE(actions.Action(cmd::kSetUpA)->isEnabled());
    EXPECT_TRUE(actions.Action(cmd::kSetUpP)->isEnabled());
    EXPECT_TRUE(actions.Action(cmd::kLoggerInfo)->isEnabled());
    EXPECT_FALSE(actions.Action(cmd::kReopen)->isEnabled());
    app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 10)));
    EXPECT_TRUE(actions.Action(cmd::kReopen)->isEnabled());
    EXPECT_EQ(actions.Action(cmd::kOpen)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(actions.Action(cmd::kReopen)->shortcut(), QKeySequence("Ctrl+R"));
}

TEST_F(StartupTest, SecondStartHandsItsFileToTheRunningProgram) {
    const std::string path = Measurement("week.VXM", 10);
    Start();
    CloseStartupScreen();
    dialogs.clear();
    // A second program on the same settings store finds the first one.
    VareloApp second;
    EXPECT_EQ(second.Start({QString::fromStdString(path)}), VareloApp::StartResult::HandedOver);
    // The file reaches the first program through the event loop, so the test polls for up to 5000
    // ms while events are processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->Document() != nullptr; }, 5000));
    ASSERT_TRUE(app->Document());
    EXPECT_EQ(app->Document()->FilePath(true), path);
}

TEST_F(StartupTest, ShellRequestsAreIgnoredWhenTooLongOrWhileADialogIsOpen) {
    const std::string path = Measurement("week.VXM", 10);
    Start();
    // A 520-character path is dropped without opening anything.
    app->ShellOpenRequest(QString(520, 'a'));
    EXPECT_FALSE(app->Document());
    // A disabled main window stands for an open dialog; the request is ignored until it is enabled
    // again.
    app->Window()->setEnabled(false);
    app->ShellOpenRequest(QString::fromStdString(path));
    EXPECT_FALSE(app->Document());
    app->Window()->setEnabled(true);
    app->ShellOpenRequest(QString::fromStdString(path));
    EXPECT_TRUE(app->Document());
}

// A measurement opens into a diagram of the chosen channels; without a choice the phase
// labelling decides between the graphical summary and a diagram of V average L1.
TEST_F(StartupTest, OpeningAMeasurementAsksForTheChannelsOfItsFirstDiagram) {
    const std::string path = Measurement("week.VXM", 20);
    Start();
    CloseStartupScreen();
    // Each case gives the phase labelling, whether the channel dialog is answered with a choice,
    // the expected template of the active view and its curves.
    struct Case {
        PhaseLabels labels;
        bool choose;
        int templateId;
        std::vector<int> curves;
    } cases[] = {
        {PhaseLabels::L123, true, 181, {1011, 2011, 3011}},
        {PhaseLabels::L123, false, 186, {}},
        {PhaseLabels::ABC, false, 181, {1011}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choose ? "OK" : "Cancel");
        AppOptions::Instance().SetPhaseLabeling(c.labels);
        // The hook reads the current case by reference, so each pass through the loop answers
        // according to its own case.
        respond = [&](QDialog& dialog) {
            auto* channels = qobject_cast<ChannelSelectionDialog*>(&dialog);
            if (!channels) return int(QDialog::Accepted);
            if (!c.choose) return int(QDialog::Rejected);
            // All three phases with the first offered row give three curves, one per phase.
            for (QCheckBox* phase :
                 {channels->PhaseBox(0), channels->PhaseBox(1), channels->PhaseBox(2)})
                phase->setChecked(true);
            channels->OfferedList()->setCurrentRow(0);  // V average
            channels->AddButton()->click();
            return int(QDialog::Accepted);
        };
        ASSERT_TRUE(app->OpenMeasurement(QString::fromStdString(path)));
        ResultView* view = app->Window()->ActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->TemplateId(), c.templateId);
        // Curves are compared only for a CPzdView; any other kind of view is checked by its
        // template alone.
        if (auto* diagram = dynamic_cast<CPzdView*>(view)) {
            std::vector<int> curves;
            for (const Curve& curve : diagram->State().Curves())
                curves.push_back(curve.channelId);
            EXPECT_EQ(curves, c.curves);
        }
    }
    // Puts back the labelling that the first case and the defaults use.
    AppOptions::Instance().SetPhaseLabeling(PhaseLabels::L123);
}

}  // namespace
}  // namespace varelo::test

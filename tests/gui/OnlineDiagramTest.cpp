// The online level-time diagram over a recording Logger served by logger-sim: records arrive
// once a second, the window follows them, and the data are never dropped unasked.
#include <QAction>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ShellFixture.h"
#include "app/CommandTable.h"
#include "document/Vamor800Doc.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "gui/timeplot/AoaChannelSelectionDialog.h"
#include "gui/timeplot/PzdOnlineView.h"
#include "gui/views/MesswertlisteView.h"
#include "support/SimProcess.h"
#include "timeplot/StoredChannelSelection.h"
#include "timeplot/TimePeriodTable.h"

namespace varelo::test {
namespace {

constexpr const char* kDataLost =
    "The online data will be lost when the main online window is closed. Do you really want to "
    "close the window?";

class OnlineDiagramTest : public ShellTest {
protected:
    // A recording Logger on COM1 (logger-sim with these options) and command 33132 with the
    // phase voltages chosen.
    void RunOnline(const std::vector<std::string>& simOptions = {}) {
        for (const char* file : {"VareloGER.lng", "Default-ENG.aoa"})
            std::filesystem::copy_file(std::string(VARELO_BIN_DIR) + "/../share/varelo/" + file,
                                       data.File(file));
        ASSERT_TRUE(sim.Serve(link, simOptions)) << sim.Output();
        Start();
        CloseStartupScreen();
        StoredChannelSelection::ForTimeplot(true, 'A').Write(app->AppSettings(),
                                                             {1011, 2011, 3011});
        respond = [](QDialog&) { return int(QDialog::Accepted); };
        app->RunCommand(cmd::kOnline);
    }
    // The online diagram of a Logger that answers.
    void StartOnline() {
        RunOnline();
        ASSERT_TRUE(app->Document() && app->Document()->IsOnline())
            << ::testing::PrintToString(messages);
        view = qobject_cast<CPzdOnlineView*>(app->Window()->ActiveView());
        ASSERT_TRUE(view);
    }
    size_t Records() const { return app->Document()->Data().intervals.size(); }
    // Lets the timer run until the condition holds, at most the time-out.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
        QElapsedTimer waited;
        waited.start();
        while (!condition() && waited.elapsed() < timeoutMs)
            QTest::qWait(50);
        return condition();
    }
    int Count(const std::string& message) const {
        return int(std::count(messages.begin(), messages.end(), message));
    }
    QAction* Action(int id) const { return view->CommandAction(id); }

    SimProcess sim{std::string(VARELO_BIN_DIR) + "/logger-sim"};
    const std::string link = files.File("ttyLogger");
    ScopedEnv port{"VARELO_COM1", link.c_str()};
    CPzdOnlineView* view = nullptr;
};

TEST_F(OnlineDiagramTest, RecordsArriveEverySecondAndTheWindowFollowsThem) {
    StartOnline();
    MainWindow& window = *app->Window();
    EXPECT_TRUE(
        window.Mdi()->activeSubWindow()->windowTitle().startsWith("Online Level time diagram - "));
    EXPECT_EQ(view->State().CurveCount(), 3);
    EXPECT_EQ(view->State().ScalingMode(), kScaleExtremes);
    ASSERT_TRUE(WaitFor([&] { return Records() >= 4; })) << Records();
    EXPECT_TRUE(view->Running());

    // The measurement ends with the newest record, which the window shows.
    const TimeAxis& axis = view->State().Axis();
    const CTimeStamp newest = app->Document()->Data().intervals.back().DateTime;
    EXPECT_EQ(axis.MeasurementEnd(), newest);
    EXPECT_TRUE(axis.WindowStart() < newest && newest < axis.WindowEnd());
    EXPECT_EQ(axis.Period(), kFirstPeriod);

    // Online documents keep the port: no second online start, no Logger information, no file
    // to reopen; the whole-measurement period is not the online diagram's.
    EXPECT_FALSE(window.Actions().Action(cmd::kOnline)->isEnabled());
    EXPECT_FALSE(window.Actions().Action(cmd::kLoggerInfo)->isEnabled());
    EXPECT_FALSE(window.Actions().Action(cmd::kReopen)->isEnabled());
    EXPECT_FALSE(Action(33145)->isEnabled());
    EXPECT_TRUE(Action(33136)->isChecked());

    // Stopped, nothing arrives; going on, records arrive again.
    Action(33137)->trigger();
    EXPECT_TRUE(Action(33137)->isChecked());
    EXPECT_FALSE(view->Running());
    const size_t stoppedAt = Records();
    QTest::qWait(1500);
    EXPECT_EQ(Records(), stoppedAt);
    Action(33137)->trigger();
    EXPECT_TRUE(WaitFor([&] { return Records() > stoppedAt; }));

    // Another Logger function keeps the diagram off the port; records arrive again after it.
    const size_t beforeStop = Records();
    app->RunCommand(cmd::kStopMeasurement);
    EXPECT_TRUE(view->Running());
    EXPECT_TRUE(WaitFor([&] { return Records() >= beforeStop + 2; }));

    // Without autoscroll the window stays where it was put while records arrive.
    Action(33136)->trigger();
    view->State().Axis().PageToEnd(false);
    const CTimeStamp start = view->State().Axis().WindowStart();
    const size_t before = Records();
    ASSERT_TRUE(WaitFor([&] { return Records() >= before + 2; }));
    EXPECT_EQ(view->State().Axis().WindowStart(), start);

    // An application's curves replace those of this window, with its ranges as manual ones.
    respond = [](QDialog& dialog) {
        if (auto* aoa = qobject_cast<AoaChannelSelectionDialog*>(&dialog)) {
            aoa->GroupList()->setCurrentRow(0);        // Voltage quality
            aoa->ApplicationList()->setCurrentRow(0);  // Slow voltage variations
            aoa->OkButton()->click();
        }
        return int(QDialog::Accepted);
    };
    AoaChannelSelectionDialog::ForgetLastChoice();
    Action(33138)->trigger();
    EXPECT_EQ(window.Views().size(), 1);
    // Online records carry no maxima and minima: only the averages are offered.
    EXPECT_EQ(view->State().CurveCount(), 3);
    EXPECT_EQ(view->State().ScalingMode(), kScaleManual);
    // Nominal 230 V -15 % .. +15 %.
    EXPECT_NEAR(view->State().Range(0).bottom, 195.5, 1e-9);
    EXPECT_NEAR(view->State().Range(0).top, 264.5, 1e-9);

    if (const char* folder = std::getenv("VARELO_SCREENSHOT_DIR")) {
        window.resize(1200, 800);
        view->State().Axis().PageToEnd(true);
        view->update();
        QTest::qWait(100);
        window.grab().save(QString::fromUtf8(folder) + "/online-diagram.png");
    }

    // The value list keeps the records of its opening while the diagram goes on.
    Action(33021)->trigger();
    auto* list = qobject_cast<CMesswertlisteView*>(window.ActiveView());
    ASSERT_TRUE(list);
    const size_t rows = list->List().Rows();
    EXPECT_EQ(rows, Records());
    ASSERT_TRUE(WaitFor([&] { return Records() >= rows + 2; }));
    EXPECT_EQ(list->List().Rows(), rows);
}

TEST_F(OnlineDiagramTest, ClosingReadingOpeningAndLanguageChangesAskBeforeTheDataAreLost) {
    StartOnline();
    ASSERT_TRUE(WaitFor([&] { return Records() >= 2; }));
    MainWindow& window = *app->Window();

    // No: the diagram stays and goes on.
    window.Mdi()->subWindowList().first()->close();
    EXPECT_EQ(Count(kDataLost), 1);
    ASSERT_EQ(window.Views().size(), 1);
    EXPECT_TRUE(view->Running());
    app->RunCommand(cmd::kReadResults);
    EXPECT_EQ(Count(kDataLost), 2);
    EXPECT_TRUE(app->Document()->IsOnline());
    app->ChangeLanguage(1);  // Deutsch
    EXPECT_EQ(Count(kDataLost), 3);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(app->OpenMeasurement(QString::fromStdString(Measurement("day.VXM", 6))), nullptr);
    EXPECT_EQ(Count(kDataLost), 4);
    EXPECT_TRUE(app->Document()->IsOnline());
    window.close();
    EXPECT_EQ(Count(kDataLost), 5);
    EXPECT_TRUE(window.isVisible());

    // Yes: the language changes (the question is asked in the old one); closing the diagram
    // closes the online document.
    answerBox = [](const std::string&) { return int(QMessageBox::Yes); };
    app->ChangeLanguage(1);
    EXPECT_EQ(Count(kDataLost), 6);
    EXPECT_EQ(restarts, 1);
    const size_t asked = messages.size();
    window.Mdi()->subWindowList().first()->close();
    EXPECT_EQ(messages.size(), asked + 1);
    EXPECT_TRUE(WaitFor([&] { return app->Document() == nullptr; }, 2000));
    EXPECT_TRUE(window.Views().isEmpty());
    EXPECT_TRUE(window.Actions().Action(cmd::kOnline)->isEnabled());
}

TEST_F(OnlineDiagramTest, ALoggerThatSendsNoFirstRecordIsReportedAndNothingOpens) {
    RunOnline({"--drop", "O:1"});
    EXPECT_EQ(Count("Cannot connect to a Logger."), 1) << ::testing::PrintToString(messages);
    EXPECT_EQ(app->Document(), nullptr);
    EXPECT_TRUE(app->Window()->Views().isEmpty());
    EXPECT_TRUE(app->Window()->Actions().Action(cmd::kOnline)->isEnabled());
}

}  // namespace
}  // namespace varelo::test

/*
 * Drives the main window through ShellTest to check what happens around result windows. Each test
 * starts the program, closes the startup screen, opens a measurement and then runs commands by id.
 * It then checks the MDI sub-windows, their titles, the menu bar and window menu, the tool bars,
 * and which view print and update requests reach. RecordingView is registered under the graphical
 * summary's command and template, so it counts the update and print calls the main window makes.
 * OpenView activates an open window of the same kind instead of making a second one.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "ShellFixture.h"
#include "app/CommandTable.h"
#include "document/Vamor800Doc.h"
#include "gui/dialogs/ColorsDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/ResultFrame.h"
#include "gui/views/DisDipView.h"
#include "gui/views/EreignislisteView.h"
#include "gui/views/ResultView.h"
#include "gui/views/ViewRegistry.h"
#include "measurement/MeasurementFile.h"
#include "support/SteadyMeasurement.h"

namespace varelo::test {
namespace {

// A result view that records what the main window asks of it.
class RecordingView : public ResultView {
public:
    using ResultView::ResultView;
    // Template 186 makes the main window give this view the graphical summary's menus and window
    // title.
    int TemplateId() const override { return 186; }
    QString ViewName() const override { return "Graphical summary"; }
    void OnDocumentUpdate() override { ++updates; }
    // Keeps one entry per call in call order: the print command passes true, the direct print
    // command passes false.
    void Print(bool askPrinter) override { prints.push_back(askPrinter); }
    // Returns null, so nothing in these tests prints a page through this view.
    std::unique_ptr<Printout> MakePrintout() const override { return nullptr; }

    int updates = 0;
    std::vector<bool> prints;
};

class ResultWindowsTest : public ShellTest {
protected:
    // Ties the graphical summary command and template 186 to a factory that makes a RecordingView,
    // so OpenView(kind) returns a view the test can inspect.
    ViewKind kind{cmd::kGraphicalSummary, 186, [](const ViewContext& context, QWidget* parent) {
                      return new RecordingView(context, parent);
                  }};

    // Opens week.VXM with 20 intervals. It then closes every sub-window that opening made, so the
    // recording view is the only window. The static_cast relies on OpenView returning the view
    // that kind's factory created.
    RecordingView* OpenWeek() {
        Start();
        CloseStartupScreen();
        EXPECT_TRUE(app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 20))));
        // The recording view stands in for the graphical summary that opening showed.
        app->Window()->Mdi()->closeAllSubWindows();
        return static_cast<RecordingView*>(app->Window()->OpenView(kind));
    }

    // The DISDIP table of a measurement and its "List of all events" item.
    CDisDipView* OpenDisDip(const std::string& file) {
        Start();
        CloseStartupScreen();
        EXPECT_TRUE(app->OpenMeasurement(QString::fromStdString(file)));
        // ActiveView is the window the command just opened; qobject_cast gives null when that view
        // is not a DISDIP table, and callers assert on it.
        app->RunCommand(cmd::kDisDip);
        return qobject_cast<CDisDipView*>(app->Window()->ActiveView());
    }
    // Finds the item by the event list command id stored in the action's data; returns null when
    // no menu of the view has it.
    static QAction* EventListItem(CDisDipView& view) {
        for (QMenu* menu : view.WindowMenus())
            for (QAction* action : menu->actions())
                if (action->data().toInt() == cmd::kEventList) return action;
        return nullptr;
    }
};

// A window title is "view name - file name". While the view is active, the menu bar uses its
// template and shows these six menus in this order.
TEST_F(ResultWindowsTest, AResultWindowIsTitledAndBringsItsMenus) {
    RecordingView* view = OpenWeek();
    ASSERT_TRUE(view);
    MainWindow& window = *app->Window();
    EXPECT_EQ(window.Mdi()->activeSubWindow()->windowTitle(), "Graphical summary - week.VXM");
    EXPECT_EQ(window.MenuTemplate(), 186);
    QStringList titles;
    for (QAction* popup : window.menuBar()->actions())
        titles << popup->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Logger", "&Analysis", "S&ettings", "&Window", "&?"}));
    // The graphical summary is activated, not opened twice.
    EXPECT_EQ(window.OpenView(kind), view);
    // Still one sub-window: the second OpenView raised the existing one.
    EXPECT_EQ(window.Mdi()->subWindowList().size(), 1);
}

// The window menu ends with the open windows, the active one checked; choosing one brings it
// to the front, and the list is made anew each time the menu opens.
TEST_F(ResultWindowsTest, WindowMenuListsTheOpenWindows) {
    ASSERT_TRUE(OpenWeek());
    MainWindow& window = *app->Window();
    app->RunCommand(cmd::kDisDip);
    const QList<QMdiSubWindow*> windows = window.Mdi()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    // Another active window brings its own menus: the window menu is looked up each time.
    const auto listed = [&] {
        QMenu* menu = nullptr;
        for (QAction* popup : window.menuBar()->actions()) {
            if (popup->text() == "&Window") menu = popup->menu();
        }
        EXPECT_TRUE(menu);
        if (!menu) return QList<QAction*>();
        // Emitting aboutToShow rebuilds the window list as opening the menu would; only the window
        // entries are checkable, so they are the ones collected.
        emit menu->aboutToShow();
        QList<QAction*> entries;
        for (QAction* action : menu->actions()) {
            if (action->isCheckable()) entries << action;
        }
        return entries;
    };
    // The first call builds the list once; the second then checks that a rebuild replaces the
    // entries rather than appending, which leaves exactly two.
    listed();
    const QList<QAction*> entries = listed();
    ASSERT_EQ(entries.size(), 2);
    // Entries are numbered from &1 in the MDI area's sub-window order, with the number as the
    // mnemonic.
    EXPECT_EQ(entries[0]->text(), "&1 " + windows[0]->windowTitle());
    EXPECT_EQ(entries[1]->text(), "&2 " + windows[1]->windowTitle());
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());  // the DISDIP table, opened last
    entries[0]->trigger();
    EXPECT_EQ(window.Mdi()->activeSubWindow(), windows[0]);
    // The menu is rebuilt after the switch, and the check mark has moved to the first window.
    EXPECT_TRUE(listed()[0]->isChecked());
}

TEST_F(ResultWindowsTest, PrintCommandsGoToTheActiveView) {
    RecordingView* view = OpenWeek();
    ASSERT_TRUE(view);
    // Both commands reach the active view, with askPrinter true for the plain print command and
    // false for the direct one.
    app->RunCommand(cmd::kPrint);
    app->RunCommand(cmd::kPrintDirect);
    EXPECT_EQ(view->prints, (std::vector<bool>{true, false}));
}

TEST_F(ResultWindowsTest, SettingsAndColoursUpdateTheViews) {
    RecordingView* view = OpenWeek();
    ASSERT_TRUE(view);
    // respond answers every dialog the shell shows. Each accepted settings or colours dialog
    // updates the open views once, and the rejected colours dialog below adds no update.
    respond = [](QDialog&) { return int(QDialog::Accepted); };
    app->RunCommand(cmd::kGeneralSettings);
    EXPECT_EQ(view->updates, 1);
    app->RunCommand(cmd::kColors);
    EXPECT_EQ(view->updates, 2);
    respond = [](QDialog&) { return int(QDialog::Rejected); };
    app->RunCommand(cmd::kColors);
    EXPECT_EQ(view->updates, 2);
}

TEST_F(ResultWindowsTest, ClosingTheMeasurementClosesItsWindows) {
    ASSERT_TRUE(OpenWeek());
    app->RunCommand(cmd::kCloseDocument);
    EXPECT_FALSE(app->Document());
    EXPECT_TRUE(app->Window()->Mdi()->subWindowList().isEmpty());
    // No document is left, so the menus switch to template 174.
    EXPECT_EQ(app->Window()->MenuTemplate(), 174);
}

TEST_F(ResultWindowsTest, ListOfAllEventsOpensTheEventListOfTheMeasurement) {
    // 1008 intervals give the measurement events, which the asserts below need before the item can
    // be enabled.
    CDisDipView* disDip = OpenDisDip(Measurement("week.VXM", 1008));
    ASSERT_TRUE(disDip);
    ASSERT_GT(app->Document()->Data().events.size(), 0u);
    QAction* item = EventListItem(*disDip);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    MainWindow& window = *app->Window();
    auto* list = qobject_cast<CEreignislisteView*>(window.ActiveView());
    ASSERT_TRUE(list);
    EXPECT_EQ(window.Mdi()->activeSubWindow()->windowTitle(), "Event list - week.VXM");
    EXPECT_EQ(window.MenuTemplate(), 178);
    // The opened list holds every event of the document, unfiltered.
    EXPECT_EQ(list->Content().rows.size(), app->Document()->Data().events.size());
    EXPECT_EQ(window.Mdi()->subWindowList().size(), 3);  // the summary, DISDIP, the list
}

// Each window kind with a bar of its own shows it above the view, with the view's own actions,
// so a button shows the filter it sets; the phase buttons follow the phase labels.
TEST_F(ResultWindowsTest, WindowsWithToolBarsShowTheirButtons) {
    Start();
    CloseStartupScreen();
    ASSERT_TRUE(app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 1008))));
    MainWindow& window = *app->Window();
    // The frame is looked up on each call because each case below makes another sub-window active.
    auto frame = [&] {
        return qobject_cast<ResultFrame*>(window.Mdi()->activeSubWindow()->widget());
    };
    ASSERT_TRUE(frame());
    EXPECT_FALSE(frame()->ToolBar()) << "the graphical summary has no bar of its own";

    struct Case {
        int command, templateId;
        PhaseLabels labels;
        // l2Button is the view's own command for phase L2 under the case's labels.
        int l2Button;  // 0: no phase buttons
    } cases[] = {{cmd::kDisDip, 177, PhaseLabels::L123, 33113},
                 {cmd::kDisDip, 177, PhaseLabels::ABC, 33168},
                 {cmd::kEventList, 178, PhaseLabels::L123, 33109},
                 {cmd::kEventList, 178, PhaseLabels::ABC, 33172},
                 {cmd::kVoltageCumulative, 182, PhaseLabels::L123, 0},
                 {cmd::kValueList, 179, PhaseLabels::L123, 0}};
    for (const Case& c : cases) {
        // Set before the window opens, so its bar is built with the command ids of this labelling.
        AppOptions::Instance().SetPhaseLabeling(c.labels);
        // The value list opens from a diagram; its window is made here as the diagram would.
        if (c.command == cmd::kValueList)
            window.OpenView(*FindViewKindByTemplate(c.templateId));
        else
            app->RunCommand(c.command);
        ResultView* view = window.ActiveView();
        ASSERT_TRUE(view && view->TemplateId() == c.templateId) << c.command;
        QToolBar* bar = frame()->ToolBar();
        ASSERT_TRUE(bar) << c.templateId;
        EXPECT_TRUE(bar->isVisibleTo(frame()));
        // WindowToolBar gives the bar's command ids in order, with kSeparator where a separator
        // goes; the bar must match it one to one.
        const std::vector<int> expected = WindowToolBar(c.templateId, c.labels);
        const QList<QAction*> buttons = bar->actions();
        ASSERT_EQ(buttons.size(), qsizetype(expected.size())) << c.templateId;
        for (size_t i = 0; i < expected.size(); ++i) {
            QAction* button = buttons[qsizetype(i)];
            if (expected[i] == kSeparator) {
                EXPECT_TRUE(button->isSeparator()) << i;
                continue;
            }
            // The button is the view's own QAction object, so checking a filter in the menu also
            // shows on the button.
            EXPECT_EQ(button, view->CommandAction(expected[i])) << expected[i];
            EXPECT_FALSE(button->icon().isNull()) << expected[i];
            EXPECT_FALSE(button->toolTip().isEmpty()) << expected[i];
        }
        if (c.l2Button == 0) continue;
        ASSERT_TRUE(view->CommandAction(c.l2Button));
        // Triggering the L2 button checks it, which proves the button and the view's command are
        // one action.
        view->CommandAction(c.l2Button)->trigger();
        EXPECT_TRUE(view->CommandAction(c.l2Button)->isChecked()) << c.l2Button;
    }
    // Pins two of the lists: the DISDIP bar with L1/L2/L3 labels and the event list bar with A/B/C
    // labels.
    EXPECT_EQ(WindowToolBar(177, PhaseLabels::L123),
              (std::vector<int>{33111, 33112, 33113, 33114, kSeparator, cmd::kEventList}));
    EXPECT_EQ(
        WindowToolBar(178, PhaseLabels::ABC),
        (std::vector<int>{33170, 33171, 33172, 33174, kSeparator, 33104, 33105, 33106, 33107}));
}

TEST_F(ResultWindowsTest, ListOfAllEventsIsDisabledWhenTheJobRecordedNoEvents) {
    const std::string file = files.File("quiet.VXM");
    // A steady measurement of 12 intervals that the asserts below expect to have no ready or open
    // events.
    ASSERT_TRUE(WriteMeasurementFile(file, SteadyMeasurement(kMeasFuncA, 12)));
    CDisDipView* disDip = OpenDisDip(file);
    ASSERT_TRUE(disDip);
    ASSERT_EQ(app->Document()->Data().job.EventReady + app->Document()->Data().job.EventOpen, 0);
    ASSERT_TRUE(EventListItem(*disDip));
    EXPECT_FALSE(EventListItem(*disDip)->isEnabled());
    const auto windows = app->Window()->Mdi()->subWindowList().size();
    app->RunCommand(cmd::kEventList);  // as a stray key would
    // Running the command anyway opens no window, and the DISDIP table stays active.
    EXPECT_EQ(app->Window()->Mdi()->subWindowList().size(), windows);
    EXPECT_EQ(app->Window()->ActiveView(), disDip);
}

}  // namespace
}  // namespace varelo::test

/*
 * Drives the measurement library window through the running shell. Each test starts the
 * application, closes the startup screen and points the library store setting at an SQLite file in
 * the test's folder. The measurements are generated weeks whose first job text is rewritten, which
 * gives each one its own site. The tests add them through the add-to-library command, a folder
 * scan and a dropped URL. They then read the table column by column to check row counts, the
 * status message, sorting, the site and date filters, and the open request sent on a double-click.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableWidget>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "app/CommandTable.h"
#include "app/Settings.h"
#include "document/Vamor800Doc.h"
#include "gui/library/MeasurementLibraryWindow.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "library/LibraryLocation.h"
#include "measurement/MeasurementFile.h"

namespace varelo::test {
namespace {

// The library window over an SQLite store in the test's folder, fed from the open measurement,
// a folder and a drop.
class MeasurementLibraryWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        CloseStartupScreen();
        // Written after Start so it lands in the running application's settings; no test opens the
        // library window before this.
        app->AppSettings().Write(setting::LibraryStore, files.File("library.sqlite"));
    }

    MeasurementLibraryWindow* Window() {
        return app->Window()->findChild<MeasurementLibraryWindow*>();
    }
    // A generated week with its first job text changed, so another site and another file.
    std::string AtSite(const std::string& name, const std::string& site) {
        // Rewriting JobText[0] changes the file's contents, so weeks generated with the same size
        // end up as different files with different sites.
        const std::string path = Measurement(name, 1008);
        MeasurementData data;
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; the
        // path is returned even when reading or writing fails.
        EXPECT_TRUE(ReadMeasurementFile(path, data));
        data.job.JobText[0] = site;
        EXPECT_TRUE(WriteMeasurementFile(path, data));
        return path;
    }
    // Reads one column in the table's current row order, so the result reflects any sort or filter
    // applied before the call.
    std::vector<QString> Column(int column) {
        std::vector<QString> texts;
        QTableWidget* table = Window()->Table();
        for (int row = 0; row < table->rowCount(); ++row)
            texts.push_back(table->item(row, column)->text());
        return texts;
    }
};

TEST_F(MeasurementLibraryWindowTest, TheOpenMeasurementIsAddedOnceAndListedWithItsVerdict) {
    ASSERT_NE(app->OpenMeasurement(QString::fromStdString(AtSite("week.VXM", "Substation North"))),
              nullptr);
    // Checked before running, so a disabled command fails here and not later as a missing window.
    ASSERT_TRUE(app->Window()->Actions().Action(cmd::kAddToLibrary)->isEnabled());
    app->RunCommand(cmd::kAddToLibrary);
    // Running the command opens the library window as a child of the main window, where findChild
    // locates it.
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(messages.back(), "1 added, 0 already in the library, 0 failed.");
    ASSERT_EQ(Window()->Table()->rowCount(), 1);
    EXPECT_NE(Column(MeasurementLibraryWindow::kSite)[0].indexOf("Substation North"), -1);
    EXPECT_FALSE(Column(MeasurementLibraryWindow::kVerdict)[0].isEmpty());
    EXPECT_FALSE(Window()->Table()->item(0, MeasurementLibraryWindow::kVerdict)->icon().isNull());

    // Adding the same file again counts it as already present and adds no second row.
    app->RunCommand(cmd::kAddToLibrary);
    EXPECT_EQ(messages.back(), "0 added, 1 already in the library, 0 failed.");
    EXPECT_EQ(Window()->Table()->rowCount(), 1);
}

TEST_F(MeasurementLibraryWindowTest, FoldersAndDropsAreAddedAndTheListFiltersSortsAndOpens) {
    std::filesystem::create_directory(files.File("folder"));
    AtSite("folder/b.VXM", "Bakery feeder");
    AtSite("folder/a.VXM", "Airport feeder");
    // A file with plain text content, which the scan reports as failed and names in the message.
    std::ofstream(files.File("folder/broken.VXM")) << "not a measurement";
    app->RunCommand(cmd::kMeasurementLibrary);
    ASSERT_NE(Window(), nullptr);
    Window()->AddFiles({files.File("folder")}, app->AppSettings().ReadString(setting::LimitFile));
    // Only the first 44 characters, the three counts, are compared exactly, because the failed
    // file's name follows them.
    EXPECT_EQ(messages.back().substr(0, 44), "2 added, 0 already in the library, 1 failed.");
    EXPECT_NE(messages.back().find("broken.VXM"), std::string::npos);
    ASSERT_EQ(Window()->Table()->rowCount(), 2);

    // A file dropped on the window is added.
    const std::string dropped = AtSite("c.VXM", "Canal pumping station");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: the application delivers a drop only within a drag it runs.
    static_cast<QObject*>(Window())->event(&drop);
    EXPECT_EQ(Window()->Table()->rowCount(), 3) << messages.back();

    Window()->Table()->sortByColumn(MeasurementLibraryWindow::kSite, Qt::AscendingOrder);
    const auto sites = Column(MeasurementLibraryWindow::kSite);
    EXPECT_TRUE(std::is_sorted(sites.begin(), sites.end())) << sites[0].toStdString();

    // Lower-case "airport" still matches "Airport feeder".
    Window()->SiteFilter()->setText("airport");
    ASSERT_EQ(Window()->Table()->rowCount(), 1);
    EXPECT_NE(Column(MeasurementLibraryWindow::kSite)[0].indexOf("Airport feeder"), -1);
    // An empty filter text lifts the site filter, so the date filters below act on all three rows.
    Window()->SiteFilter()->setText("");
    // The generated weeks were measured in January 2024.
    Window()->FromFilter()->setDate(QDate(2024, 2, 1));
    EXPECT_EQ(Window()->Table()->rowCount(), 0);
    // Resetting From to its minimum leaves only the To date limiting the rows.
    Window()->FromFilter()->setDate(Window()->FromFilter()->minimumDate());
    Window()->ToFilter()->setDate(QDate(2024, 1, 31));
    EXPECT_EQ(Window()->Table()->rowCount(), 3);

    QSignalSpy open(Window(), &MeasurementLibraryWindow::OpenRequested);
    // The signal is emitted directly rather than through a real mouse double-click.
    emit Window()->Table()->cellDoubleClicked(0, MeasurementLibraryWindow::kSite);
    ASSERT_EQ(open.count(), 1);
    // The requested path must name a file that still exists on disk.
    EXPECT_TRUE(std::filesystem::exists(open.takeFirst().at(0).toString().toStdString()));
}

}  // namespace
}  // namespace varelo::test

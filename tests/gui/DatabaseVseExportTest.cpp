/*
 * Drives the VSE, database and PQDIF export commands through the main window over a generated day
 * of measurements, with every modal dialog answered by the fixture's Answer method instead of a
 * user. Each test sets the output path and flags, runs a command, then checks the dialogs in the
 * order they appeared, what the channel selection offered, the written file and the settings left
 * behind. Setting cancel to a dialog class name makes that dialog reject, so the cancel test can
 * stop each flow at any step.
 */
#include <sqlite3.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "app/CommandTable.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "document/Vamor800Doc.h"
#include "export/VseExport.h"
#include "export/pqdif/PqdifChannelMap.h"
#include "export/pqdif/PqdifReader.h"
#include "gui/export/AccessExportDialog.h"
#include "gui/export/ExportOptionsDialog.h"
#include "gui/export/HeaderTableDialog.h"
#include "gui/export/VseParameterDialog.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "gui/timeplot/ChannelSelectionDialog.h"

namespace varelo::test {
namespace {

// Lists the names of the tables in an SQLite file in rowid order, which is their creation order,
// so a test can check which table came first and last; an unreadable file gives an empty list.
std::vector<std::string> Tables(const std::string& path) {
    sqlite3* db = nullptr;
    std::vector<std::string> names;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid",
            [](void* out, int, char** values, char**) {
                // The callback gets one row at a time and appends its single column to the vector
                // passed through the user pointer; returning 0 lets sqlite3_exec go on to the next
                // row.
                static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
                return 0;
            },
            &names, nullptr);
    }
    // Closed whether or not the open succeeded, because SQLite can hand back a handle even on
    // failure; sqlite3_close also accepts a null handle.
    sqlite3_close(db);
    return names;
}

// The VSE and database exports over a generated day of function A, every dialog answered here.
class DatabaseVseExportTest : public ShellTest {
protected:
    // Path the save dialog is told to pick; each test sets it before running its command.
    std::string output;
    std::string cancel;  // the dialog class that is cancelled
    std::vector<int> chosen;
    QString channelTitle;
    // Both flags start true and are and-ed over every offered quantity, so a single quantity
    // outside the set turns them false.
    bool offeredOnlyVse = true;
    bool offeredOnlyMapped = true;
    bool compress = false;
    bool headerRefusedBadName = false;

    void SetUp() override {
        ShellTest::SetUp();
        // The template the program ships beside its limit file.
        std::filesystem::copy_file(
            std::string(VARELO_BIN_DIR) + "/../share/varelo/Access-template-A.ini",
            data.File("Access-template-A.ini"));
        Start();
        CloseStartupScreen();
        ASSERT_NE(app->OpenMeasurement(QString::fromStdString(Measurement("day.VXM", 144))),
                  nullptr);
        dialogs.clear();
        // Installed only after the measurement is open and the dialog record is cleared, so the
        // tests see just the dialogs their own command raises.
        respond = [this](QDialog& dialog) { return Answer(dialog); };
    }

    int Answer(QDialog& dialog) {
        // Class names carry the namespace, for example "varelo::VseParameterDialog", and the
        // cancel lists use the same form.
        if (cancel == dialog.metaObject()->className()) return int(QDialog::Rejected);
        if (auto* vse = qobject_cast<VseParameterDialog*>(&dialog)) {
            vse->EwNumber()->setText("4711");
            vse->Location()->setCurrentIndex(2);
            vse->Protocol()->setChecked(false);
            vse->Save()->setChecked(true);
        }
        if (auto* channels = qobject_cast<ChannelSelectionDialog*>(&dialog)) {
            channelTitle = channels->windowTitle();
            // Checks every quantity the dialog offers, not only the one picked, before taking the
            // first row.
            for (int q : channels->Selection().Offered()) {
                offeredOnlyVse &= IsVseQuantity(q);
                offeredOnlyMapped &= pqdif::FindMapping(q) != nullptr;
            }
            channels->OfferedList()->setCurrentRow(0);
            channels->AddButton()->click();
            chosen = channels->Channels();
        }
        if (auto* options = qobject_cast<ExportOptionsDialog*>(&dialog))
            options->Box(0)->setChecked(compress);
        if (auto* access = qobject_cast<AccessExportDialog*>(&dialog)) {
            access->HeaderBox()->setChecked(true);
            access->accept();  // stays open unless the path names a file
            return access->result();
        }
        // Tries the name "a.b" first and records whether the dialog refused it, then sets a name
        // it takes so the flow can go on to the save dialog.
        if (auto* header = qobject_cast<HeaderTableDialog*>(&dialog)) {
            header->NameEdit(0)->setText("a.b");
            header->accept();
            headerRefusedBadName = header->result() != QDialog::Accepted;
            header->NameEdit(0)->setText("Ort");
            header->accept();
            return header->result();
        }
        if (auto* save = qobject_cast<QFileDialog*>(&dialog))
            save->selectFile(QString::fromStdString(output));
        // Any dialog not matched above, such as the export period, is simply accepted.
        return int(QDialog::Accepted);
    }
};

TEST_F(DatabaseVseExportTest, VseExportAsksItsParametersAndOffersOnlyVoltageHarmonics) {
    output = files.File("out.OSM");
    ASSERT_TRUE(app->Window()->Actions().Action(cmd::kExportVse)->isEnabled());
    app->RunCommand(cmd::kExportVse);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"varelo::VseParameterDialog",
                                                 "varelo::ChannelSelectionDialog", "QFileDialog"}));
    EXPECT_EQ(channelTitle, QString::fromStdString(Str(tid::kVseChannelSelectionTitle)));
    EXPECT_TRUE(offeredOnlyVse);
    ASSERT_FALSE(chosen.empty());
    std::ifstream in(output, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The first 18 bytes are three CRLF lines of six bytes each: the EW number typed in the
    // parameter dialog, then the right-aligned values "   2" and "   1".
    EXPECT_EQ(text.str().substr(0, 18), "4711\r\n   2\r\n   1\r\n");
    EXPECT_EQ(app->AppSettings().ReadInt(setting::VseEwNumber), 4711);
    EXPECT_EQ(app->AppSettings().ReadInt(setting::VseSave), 1);
}

TEST_F(DatabaseVseExportTest, DatabaseExportWithTheShippedTemplateAndAHeaderTable) {
    output = files.File("out.sqlite");
    app->RunCommand(cmd::kExportDatabase);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"varelo::AccessExportDialog",
                                                 "varelo::HeaderTableDialog", "QFileDialog"}));
    EXPECT_TRUE(headerRefusedBadName);
    const std::vector<std::string> tables = Tables(output);
    ASSERT_FALSE(tables.empty());
    // Ordered by rowid, so "Voltages" must be the first table created and the header table the
    // last.
    EXPECT_EQ(tables.front(), "Voltages");
    EXPECT_EQ(tables.back(), "Header");
    EXPECT_EQ(app->AppSettings().ReadInt(setting::MdbAddHeaderTable), 1);
    EXPECT_NE(app->AppSettings().ReadString(setting::MdbConfigFileA).find("Access-template-A"),
              std::string::npos);
}

TEST_F(DatabaseVseExportTest, CancelInAnyDialogWritesNothing) {
    output = files.File("out.x");
    const std::pair<int, std::vector<const char*>> flows[] = {
        {cmd::kExportVse,
         {"varelo::VseParameterDialog", "varelo::ChannelSelectionDialog", "QFileDialog"}},
        {cmd::kExportDatabase,
         {"varelo::AccessExportDialog", "varelo::HeaderTableDialog", "QFileDialog"}},
        {cmd::kExportPqdif,
         {"varelo::ChannelSelectionDialog", "varelo::ExportOptionsDialog",
          "varelo::ExportPeriodDialog", "QFileDialog"}}};
    // Each flow is run once per dialog, with that dialog cancelled; the last dialog recorded must
    // be the cancelled one, so no later step was reached and no file appeared.
    for (const auto& [command, steps] : flows) {
        for (const char* step : steps) {
            cancel = step;
            dialogs.clear();
            app->RunCommand(command);
            EXPECT_EQ(dialogs.back(), step);
            EXPECT_FALSE(std::ifstream(output).good()) << step;
        }
    }
}

TEST_F(DatabaseVseExportTest, PqdifExportOffersMappedChannelsAndWritesCompressedRecords) {
    output = files.File("out.pqd");
    compress = true;
    ASSERT_TRUE(app->Window()->Actions().Action(cmd::kExportPqdif)->isEnabled());
    app->RunCommand(cmd::kExportPqdif);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"varelo::ChannelSelectionDialog",
                                                 "varelo::ExportOptionsDialog",
                                                 "varelo::ExportPeriodDialog", "QFileDialog"}));
    EXPECT_EQ(channelTitle, QString::fromStdString(Txt(txt::export_pqdif_channelTitle)));
    EXPECT_TRUE(offeredOnlyMapped);
    ASSERT_FALSE(chosen.empty());
    std::vector<pqdif::Record> records;
    std::string fault;
    ASSERT_TRUE(pqdif::ReadPqdifFile(output, records, fault)) << fault;
    // Container, data source, monitor settings and the day's observations; all but the
    // container compressed.
    ASSERT_GT(records.size(), 3u);
    // Only the first record is written uncompressed, and the second already carries the
    // compression chosen in the options dialog.
    EXPECT_FALSE(records[0].compressed);
    EXPECT_TRUE(records[1].compressed);
}

}  // namespace
}  // namespace varelo::test

/*
 * Drives the job editor of a started application shell through its own widgets, with every modal
 * dialog answered by the test's respond hook or a hook set on ModalRunner. It checks the editor's
 * page-level checks, how the interval list reshapes the power averaging list, and how sub-pages
 * hand their job back. It also covers the summary's save to a job file, the question before
 * opening a file, and which window owns the save-data progress. A printout test checks that long
 * texts are painted whole, and a command test opens the editor with no logger on the port.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "TextRecorder.h"
#include "app/CommandTable.h"
#include "gui/app/ProgressWindow.h"
#include "gui/app/QtText.h"
#include "gui/job/JobEditorDialog.h"
#include "gui/job/JobGeneralDialog.h"
#include "gui/job/JobProtocolPrintout.h"
#include "gui/job/JobSummaryDialog.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "job/JobFile.h"
#include "logger/SaveDataProgress.h"
#include "measurement/MeasurementFileReader.h"
#include "support/SimProcess.h"

namespace varelo::test {
namespace {

// The job editor offline over the program's own user interface, so that every message box
// and file dialog runs through the test's answers.
class JobEditorDialogTest : public ShellTest {
protected:
    // The base setup runs first, then the program is started and its startup screen closed, so the
    // editor opens over a running user interface; the fixed timestamp makes the editor's dates the
    // same on every run.
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        CloseStartupScreen();
        const JobEditorContext context{app->AppSettings(), app->Ui(), data.Path(), data.Path(),
                                       files.Path()};
        std::optional<JobEditor> opened =
            JobEditor::Open(kMeasFuncA, nullptr, context, CTimeStamp(2024, 3, 5, 14, 37, 21));
        // The editor is opened first because the dialog is built on top of it.
        ASSERT_TRUE(opened.has_value());
        editor.emplace(std::move(*opened));
        dialog = std::make_unique<JobEditorDialog>(*editor, app->Ui(), app->AppSettings(), nullptr,
                                                   nullptr);
        dialog->show();
        // Whatever the startup and the show produced is dropped, so each test sees only the
        // messages and dialogs it causes itself.
        messages.clear();
        dialogs.clear();
    }
    void TearDown() override {
        // The dialog goes before the shell's own teardown, while the application whose Ui and
        // settings it was given still exists.
        dialog.reset();
        ShellTest::TearDown();
    }

    // Held in an optional because it is only filled in SetUp, once Open has succeeded.
    std::optional<JobEditor> editor;
    std::unique_ptr<JobEditorDialog> dialog;
};

TEST_F(JobEditorDialogTest, RefusesTheFieldsInOrderWithTheFocusOnEach) {
    EXPECT_EQ(dialog->windowTitle(), "Set up a Logger for function A");
    dialog->TransformerBox()->setChecked(true);
    dialog->NominalVoltageField()->setText("0");
    dialog->PrimaryField()->setText("999001");
    dialog->SecondaryField()->setText("x");
    dialog->MaxClampField()->setText("12.5");
    // Each step is one refusal: the message ApplyPage should show, the field that should get the
    // focus, and the text typed into that field before the next try.
    const struct {
        QLineEdit* field;
        std::string message;
        const char* fix;
    } steps[] = {
        {dialog->NominalVoltageField(), Msg(1079, {"1", "999000"}), "400"},
        {dialog->PrimaryField(), Msg(1246, {"1", "999000"}), "20000"},
        {dialog->SecondaryField(), Msg(1247, {"1", "999000"}), "100"},
        {dialog->MaxClampField(), Msg(61714, {"1", "3000"}), "3001"},
        {dialog->MaxClampField(), Msg(61714, {"1", "3000"}), "3000"},
    };
    // ApplyPage stops at the first bad field, so every pass must show exactly one message and put
    // the focus on that field.
    for (const auto& step : steps) {
        messages.clear();
        EXPECT_FALSE(dialog->ApplyPage());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.back(), step.message);
        EXPECT_EQ(dialog->focusWidget(), step.field) << step.message;
        step.field->setText(step.fix);
    }
    messages.clear();
    EXPECT_TRUE(dialog->ApplyPage());
    EXPECT_TRUE(messages.empty());
    // The voltages are kept as raw values a hundred times the typed number: 400 becomes 40000 and
    // 20000 becomes 2000000, while the clamp current keeps the typed 3000.
    EXPECT_EQ(editor->Job().NomVoltRawVal, 40000);
    EXPECT_EQ(editor->Job().VoltPrimaryRawVal, 2000000);
    EXPECT_EQ(editor->Job().MaxClampCurr, 3000);
    EXPECT_TRUE(editor->Changed());
}

TEST_F(JobEditorDialogTest, ShortIntervalsOfferOnlyOneSecondPowerAveraging) {
    QComboBox* power = dialog->PowerAveragingList();
    ASSERT_TRUE(power->isVisibleTo(dialog.get()));  // the offline 408b is of the extended family
    EXPECT_EQ(power->currentText(), "1 minute");
    // A 10-second interval takes "1 minute" out of the power averaging list and moves the choice
    // to "1 second".
    dialog->IntervalList()->setCurrentIndex(dialog->IntervalList()->findData(10));
    EXPECT_EQ(power->findText("1 minute"), -1);
    EXPECT_EQ(power->currentText(), "1 second");
    ASSERT_TRUE(dialog->ApplyPage());
    EXPECT_EQ(editor->Job().Interval, 10);
    EXPECT_EQ(editor->Job().PowMinMaxValInterval, 3);
    // Back at 600 s, "1 minute" is offered again.
    dialog->IntervalList()->setCurrentIndex(dialog->IntervalList()->findData(600));
    EXPECT_NE(power->findText("1 minute"), -1);
    // Only a time activated job has a measurement period to edit.
    EXPECT_TRUE(dialog->PageButton(JobPageKind::Period)->isEnabled());
    dialog->JobTypeButton(2)->click();
    EXPECT_FALSE(dialog->PageButton(JobPageKind::Period)->isEnabled());
}

TEST_F(JobEditorDialogTest, APageClosedWithOkHandsItsJobBackAndCancelDoesNot) {
    // Rejected runs first, so its empty text shows that a cancelled page hands nothing back before
    // the accepted pass writes "Feeder 7".
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        respond = [&](QDialog& shown) {
            auto* general = qobject_cast<JobGeneralDialog*>(&shown);
            if (!general) return int(QDialog::Rejected);
            general->TextEdit(0)->setText("Feeder 7");
            // TryAccept runs the page's own checks; an accepted page hands its job to the editor
            // only when these pass.
            return general->TryAccept() ? answer : int(QDialog::Rejected);
        };
        dialog->PageButton(JobPageKind::General)->click();
        EXPECT_TRUE(Saw("varelo::JobGeneralDialog"));
        EXPECT_EQ(editor->Job().JobText[0], answer == QDialog::Accepted ? "Feeder 7" : "");
    }
    EXPECT_TRUE(editor->Changed());
}

TEST_F(JobEditorDialogTest, NextShowsTheSummaryWhoseSaveWritesTheJobFile) {
    const std::string path = files.File("week.aua");
    dialog->NominalVoltageField()->setText("400");
    bool closed = false;
    respond = [&](QDialog& shown) {
        // The summary opens inside Next; Save to PC with no file yet opens a file dialog, which
        // the branch below answers with the test's path, and the title then carries that path.
        if (auto* summary = qobject_cast<JobSummaryDialog*>(&shown)) {
            EXPECT_EQ(summary->windowTitle(), "Set up a Logger for function A");
            EXPECT_GT(summary->Lines()->topLevelItemCount(), 10);
            summary->SavePcButton()->click();  // no file yet: asks for one
            EXPECT_EQ(summary->windowTitle(), QString::fromStdString(Str(269)).arg("A") + " - " +
                                                  QString::fromStdString(path));
            return int(JobSummaryDialog::kClose);
        }
        if (auto* save = qobject_cast<QFileDialog*>(&shown)) {
            save->selectFile(QString::fromStdString(path));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    // Next returns whether the editor closed; closing from the summary leaves the editor accepted,
    // unchanged and bound to the saved file.
    closed = dialog->Next();
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(editor->Changed());
    EXPECT_EQ(editor->FilePath(), path);
    CMeasurementJob read;
    // The file is checked and read back, and it must equal the job held in memory.
    ASSERT_TRUE(CheckFile(path));
    ASSERT_TRUE(ReadJobFile(path, read));
    EXPECT_EQ(read, editor->Job());
    EXPECT_EQ(read.NomVoltRawVal, 40000);
}

TEST_F(JobEditorDialogTest, OpenFromThePcAsksToSaveChangesFirst) {
    dialog->NominalVoltageField()->setText("400");
    ASSERT_TRUE(dialog->ApplyPage());
    std::vector<std::string> asked;
    // Cancel stops before the file dialog; No drops the changes and opens it.
    int answer = QMessageBox::Cancel;
    // A hook set directly instead of respond, so the test can both record each dialog's class for
    // Saw and read the text of each question.
    ModalRunner::SetHook([&](QDialog& shown) {
        dialogs.push_back(shown.metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
            asked.push_back(box->text().toStdString());
            return answer;
        }
        return int(QDialog::Rejected);
    });
    // First click: the unsaved change raises question 1186, and Cancel ends it before any file
    // dialog.
    dialog->OpenPcButton()->click();
    EXPECT_EQ(asked, std::vector<std::string>{Str(1186)});
    EXPECT_FALSE(Saw("QFileDialog"));
    answer = QMessageBox::No;
    // Second click: No drops the changes and the file dialog opens; the hook rejects it, so the
    // job keeps the 40000 set by ApplyPage.
    dialog->OpenPcButton()->click();
    EXPECT_TRUE(Saw("QFileDialog"));
    EXPECT_EQ(editor->Job().NomVoltRawVal, 40000) << "a cancelled file dialog changes nothing";
}

// The save-data window of a firmware download belongs to the dialog open at the time, the job
// editor's summary when the job is saved from there, so that it shows above it; without an
// open dialog it belongs to the main window.
TEST_F(JobEditorDialogTest, TheSaveDataWindowBelongsToTheOpenDialog) {
    const QWidget* owner = nullptr;
    const QWidget* summary = nullptr;
    respond = [&](QDialog& shown) {
        if (!qobject_cast<JobSummaryDialog*>(&shown)) return int(QDialog::Rejected);
        // Shown as running it would show it: modal.
        shown.setWindowModality(Qt::ApplicationModal);
        shown.show();
        summary = &shown;
        {
            // The progress is scoped to this block so it finishes while the summary is still on
            // screen.
            SaveDataProgress download(app->Ui());
            owner = app->Ui().Progress()->parentWidget();
        }
        shown.hide();
        return int(QDialog::Rejected);
    };
    dialog->Next();
    ASSERT_TRUE(summary);
    EXPECT_EQ(owner, summary);

    // By now no dialog is open, so the same progress window must be parented to the main window.
    SaveDataProgress download(app->Ui());
    EXPECT_EQ(app->Ui().Progress()->parentWidget(), app->Window());
}

// The printed job protocol draws its longest texts whole, none cut off by its column: a caption
// of 20 characters, a text of 40 and an interharmonic channel with a text of its own.
TEST(JobProtocolPrintout, LongestTextsArePrintedWhole) {
    CMeasurementJob job;
    job.MeasFunc = kMeasFuncA;
    job.JobTitle[0] =
        "\xC3\x9C"
        "berlandwerk Nord AG";
    job.JobText[0] = "Ortsnetzstation 17, Abgang 3, Trafo-Men\xC3\xBC";
    job.NrInterHarm = 1;
    job.HarmOrder[0] = 366;  // 183 Hz of 50 Hz
    job.HarmMeasPrinciple[0] = 2;
    job.HarmText[0] = "Ripple control 183 Hz";
    JobProtocolPrintout printout(job);
    TextRecorder paper;
    PaintOptions options;
    // 1200 pixels per inch, turned into pixels per millimetre.
    options.pxPerMm = 1200 / 25.4;
    options.printing = true;
    {
        // The painter lives in its own block so that painting ends before the recorded texts are
        // read.
        QPainter painter(&paper);
        const QRectF a4(0, 0, options.Mm(180), options.Mm(250));  // within its margins
        // Pages are painted until PaintPage reports no more, with at most five pages.
        for (int page = 1; printout.PaintPage(painter, a4, options, page) && page < 5; ++page) {
        }
    }
    QStringList texts;
    for (const TextRecorder::Drawn& drawn : paper.Texts()) {
        texts << drawn.text;
        EXPECT_FALSE(drawn.Cut()) << drawn.text.toStdString();
    }
    const QString all = texts.join('|');
    // Every value that the job summary lists must turn up somewhere in the joined texts.
    for (const JobSummaryLine& line : JobSummary(job))
        EXPECT_TRUE(all.contains(Q(line.value))) << line.value;
    EXPECT_TRUE(all.contains("183 Hz, 200 ms Max-Value, Ripple control 183 Hz"));
}

class SetUpCommandTest : public ShellTest {
protected:
    const std::string link = files.File("ttyLogger");
    // Sets the port variable to a path inside the test's files directory, so the set-up command
    // finds no logger there.
    ScopedEnv port{"VARELO_COM1", link.c_str()};
};

TEST_F(SetUpCommandTest, WithoutALoggerTheEditorOpensOffline) {
    Start();
    CloseStartupScreen();
    ASSERT_TRUE(app->Window()->Actions().Action(cmd::kSetUpA)->isEnabled());
    QString title;
    bool lockedMeanwhile = false;
    // Records the title and whether a logger function counts as running while the editor is open,
    // then closes it.
    respond = [&](QDialog& shown) {
        if (qobject_cast<JobEditorDialog*>(&shown)) {
            title = shown.windowTitle();
            lockedMeanwhile = app->Window()->LoggerFunctionRunning();
        }
        return int(QDialog::Rejected);
    };
    messages.clear();
    app->RunCommand(cmd::kSetUpA);
    // The command first reports that no logger was found, then opens the editor offline.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Str(322));
    EXPECT_EQ(title, "Set up a Logger for function A");
    // The main window counts a logger function as running while the editor is open and releases it
    // once the editor closes.
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_FALSE(app->Window()->LoggerFunctionRunning());
}

}  // namespace
}  // namespace varelo::test

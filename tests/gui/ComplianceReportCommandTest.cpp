/*
 * Drives the compliance report command through the running shell. Its action is absent or disabled
 * until a measurement is open. Once one is, the command's dialog refuses an empty section choice
 * and a period that ends before it starts, and then writes the PDF. The respond hook answers each
 * modal dialog: the file dialog gets the output path, the report dialog is taken through both
 * refusals and accepted, and any other dialog is accepted. The written report is read back with
 * pdfinfo and pdftotext.
 */
#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QLabel>
#include <filesystem>
#include <regex>

#include "ShellFixture.h"
#include "app/CommandTable.h"
#include "app/TextKeys.h"
#include "gui/app/QtText.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "gui/report/ComplianceReportDialog.h"

namespace varelo::test {
namespace {

class ComplianceReportCommandTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        CloseStartupScreen();
    }
};

TEST_F(ComplianceReportCommandTest, IsEnabledOnceAMeasurementIsOpen) {
    auto& actions = app->Window()->Actions();
    // Before a measurement is open the action may not exist at all; either its absence or a
    // disabled action passes.
    EXPECT_TRUE(!actions.Has(cmd::kComplianceReport) ||
                !actions.Action(cmd::kComplianceReport)->isEnabled());
    ASSERT_NE(app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 1008))), nullptr);
    ASSERT_TRUE(app->Window()->Actions().Has(cmd::kComplianceReport));
    EXPECT_TRUE(app->Window()->Actions().Action(cmd::kComplianceReport)->isEnabled());
}

TEST_F(ComplianceReportCommandTest, DialogRefusesNoSectionAndAReversedPeriodThenWritesTheReport) {
    ASSERT_NE(app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 1008))), nullptr);
    const std::string output = files.File("report.pdf");
    std::vector<QString> problems;
    respond = [&](QDialog& dialog) {
        if (auto* save = qobject_cast<QFileDialog*>(&dialog)) {
            save->selectFile(QString::fromStdString(output));
            return int(QDialog::Accepted);
        }
        auto* report = qobject_cast<ComplianceReportDialog*>(&dialog);
        if (!report) return int(QDialog::Accepted);  // the evaluation period
        EXPECT_GE(report->SectionBoxes().size(), 6u);
        for (QCheckBox* box : report->SectionBoxes())
            box->setChecked(false);
        report->accept();
        // Accepting with every box cleared leaves the dialog open; the refusal is read from the
        // problem label.
        problems.push_back(report->ProblemLabel()->text());
        report->SectionBoxes().front()->setChecked(true);  // the data coverage alone
        const QDateTime end = report->To()->dateTime();
        // One minute before the start, so the period is reversed.
        report->To()->setDateTime(report->From()->dateTime().addSecs(-60));
        report->accept();
        problems.push_back(report->ProblemLabel()->text());
        EXPECT_NE(report->result(), int(QDialog::Accepted));
        // Restoring the end clears the problem, and returning Accepted lets the command go on to
        // write the report.
        report->To()->setDateTime(end);
        EXPECT_TRUE(report->Problem().isEmpty());
        return int(QDialog::Accepted);
    };
    app->RunCommand(cmd::kComplianceReport);
    EXPECT_EQ(problems, (std::vector<QString>{QTxt(txt::report_dialog_noSection),
                                              QTxt(txt::report_dialog_periodOrder)}));
    ASSERT_TRUE(std::filesystem::exists(output)) << "messages: " << messages.size();
    // Cover, contents and the one section chosen, on the last page.
    const ProgramResult info = RunProgram("pdfinfo " + ShellQuote(output));
    std::smatch pages;
    // The page count from pdfinfo is also the number of the last page, the one that holds the
    // chosen coverage section.
    ASSERT_TRUE(std::regex_search(info.output, pages, std::regex("Pages:\\s+(\\d+)")));
    const std::string last = pages[1];
    EXPECT_GE(std::stoi(last), 3);
    const ProgramResult coverage = RunProgram("pdftotext -layout -f " + last + " -l " + last + " " +
                                              ShellQuote(output) + " -");
    EXPECT_NE(coverage.output.find("Intervals expected"), std::string::npos) << coverage.output;
}

}  // namespace
}  // namespace varelo::test

/*
 * Runs varelo-cli evaluate on a generated week and compares its JSON and text output with the
 * TableSummary built in this process from the same file through CVamor800Doc. The other tests
 * cover files that cannot be evaluated. Each of these must end with status 1 and a numbered
 * message naming its cause.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "document/Vamor800Doc.h"
#include "evaluation/TableSummary.h"
#include "platform/Paths.h"
#include "support/RecordingUserInterface.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// varelo-cli evaluate prints what the document and its table summary hold for the same file.
TEST(CliEvaluate, PrintsTheTableSummaryOfTheDocument) {
    test::TempDir dir;
    std::string file = dir.File("week.VXM");
    // 1008 intervals are generated into a fresh temporary folder. Both CLI runs below and the
    // in-process document read this same file.
    ASSERT_EQ(RunProgram(test::BuiltProgramLine(
                             dir.Path(), "logger-sim",
                             "generate --function A --intervals 1008 --output " + ShellQuote(file)))
                  .status,
              0);
    // The JSON and text runs are separate program runs. Every summary cell below must appear in
    // each of them.
    test::ProgramResult json = RunProgram(
        test::BuiltProgramLine(dir.Path(), "varelo-cli", "evaluate --json " + ShellQuote(file)));
    ASSERT_EQ(json.status, 0) << json.output;
    test::ProgramResult text = RunProgram(
        test::BuiltProgramLine(dir.Path(), "varelo-cli", "evaluate " + ShellQuote(file)));
    ASSERT_EQ(text.status, 0) << text.output;

    // The settings file lives in the temporary folder. The in-process document therefore evaluates
    // against the limit file from the data folder, set explicitly, and not against whatever a
    // user's settings hold.
    SettingsStore store(dir.File("Orbant/Varelo.conf"));
    Settings settings(store);
    settings.Write(setting::LimitFile, DataFolder() + "/En50160-50Hz.gwd");
    test::RecordingUserInterface ui;
    // Any period the document asks the interface for spans 1980 to 2037. This is wide enough to
    // take in the whole generated measurement.
    ui.periodAnswer = std::pair{CTimeStamp(1980, 1, 1, 0, 0, 0), CTimeStamp(2037, 12, 31, 0, 0, 0)};
    AppOptions options;
    CVamor800Doc doc(settings, ui, options);
    ASSERT_TRUE(doc.OpenFile(file));
    TableSummary summary = TableSummary::Build(doc.Evaluated(), PhaseLabels::L123);
    ASSERT_GT(summary.rows.size(), 10u);
    size_t checked = 0;
    for (const SummaryRow& row : summary.rows) {
        for (const std::string& cell : row.cells) {
            // Empty and "-" cells are skipped because they would match almost any output and prove
            // nothing.
            if (cell.empty() || cell == "-") continue;
            // In JSON a cell must appear as the exact member "value": "<cell>". A bare substring
            // match could hit some other number.
            EXPECT_NE(json.output.find("\"value\": \"" + cell + "\""), std::string::npos)
                << row.label << " " << cell;
            EXPECT_NE(text.output.find(cell), std::string::npos) << row.label << " " << cell;
            ++checked;
        }
        EXPECT_NE(text.output.find(row.label), std::string::npos) << row.label;
    }
    // This guards against a vacuous pass. If most cells were empty or "-", the loop would check
    // nothing.
    EXPECT_GT(checked, 20u);
    EXPECT_NE(json.output.find("\"disdip\""), std::string::npos);
    EXPECT_NE(text.output.find("UNIPEDE DISDIP table"), std::string::npos);
}

TEST(CliEvaluate, MissingLimitFileAndUnreadableMeasurementFail) {
    test::TempDir dir;
    dir.Write("bad.VXM", "not a measurement");
    // A file of plain text is read and refused as damaged with message 374 and status 1.
    test::ProgramResult bad = RunProgram(test::BuiltProgramLine(
        dir.Path(), "varelo-cli", "evaluate " + ShellQuote(dir.File("bad.VXM"))));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("374: Unable to read the measurement data file."), std::string::npos)
        << bad.output;
    // The limit file does not exist and the measurement is also unreadable. The expected message
    // is 168, not 374.
    test::ProgramResult noLimits =
        RunProgram(test::BuiltProgramLine(dir.Path(), "varelo-cli",
                                          "evaluate --limits " + ShellQuote(dir.File("none.gwd")) +
                                              " " + ShellQuote(dir.File("bad.VXM"))));
    EXPECT_EQ(noLimits.status, 1);
    EXPECT_NE(noLimits.output.find("168: Evaluation cannot be started.."), std::string::npos)
        << noLimits.output;
}

// A measurement that cannot be opened is reported by its cause, not as a damaged file.
TEST(CliEvaluate, MeasurementThatCannotBeOpenedIsReportedByItsCause) {
    test::TempDir dir;
    dir.Write("plain.txt", "a file, no folder");
    dir.Write("locked.VXM", "not readable");
    // With no permissions, opening the file fails for an ordinary user. That is what makes the
    // "denied" case below happen.
    std::filesystem::permissions(dir.File("locked.VXM"), std::filesystem::perms::none);
    struct Case {
        std::string file;
        std::string message;
    };
    // A path that continues below a regular file is expected to give 876, not a not-found message.
    std::vector<Case> cases = {
        {dir.File("missing.VXM"), "814: File " + dir.File("missing.VXM") + " not found!"},
        {dir.File("plain.txt/week.VXM"), "876: Path not valid"},
    };
    if (::geteuid() != 0)  // the superuser reads every file
        cases.push_back(
            {dir.File("locked.VXM"), "193: Access to file " + dir.File("locked.VXM") + " denied."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const test::ProgramResult result = RunProgram(
            test::BuiltProgramLine(dir.Path(), "varelo-cli", "evaluate " + ShellQuote(c.file)));
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // None of these causes may be reported with the damaged-file message 374.
        EXPECT_EQ(result.output.find("374: "), std::string::npos) << result.output;
    }
}

}  // namespace
}  // namespace varelo

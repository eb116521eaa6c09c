// The printouts of the result views as PDF files through varelo-cli print, read back with
// pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/Settings.h"
#include "platform/Paths.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// The pages of a PDF file as pdftotext lays them out.
std::vector<std::string> PdfPages(const std::string& pdf) {
    // With "-" pdftotext writes to standard output; -layout keeps labels and values of one row on
    // one line for the regular expressions.
    test::ProgramResult text = RunProgram("pdftotext -layout " + ShellQuote(pdf) + " -");
    EXPECT_EQ(text.status, 0) << text.output;
    std::vector<std::string> pages;
    size_t start = 0;
    // pdftotext ends each page with a form feed, so each page is the text between two feeds.
    // "A\fB\f" gives {"A", "B"}, and any text after the last feed is dropped.
    for (size_t at; (at = text.output.find('\f', start)) != std::string::npos; start = at + 1)
        pages.push_back(text.output.substr(start, at - start));
    return pages;
}

std::string FirstLine(const std::string& page) {
    // Skips leading spaces and blank lines; an all-blank page gives an empty string. Without a
    // further newline, npos minus begin asks for the whole rest, which substr clamps.
    size_t begin = page.find_first_not_of(" \n");
    if (begin == std::string::npos) return {};
    return page.substr(begin, page.find('\n', begin) - begin);
}

// One generated week of function A measured by a Logger, shared by the tests.
class PrintoutPdfTest : public ::testing::Test {
protected:
    // Generated once for the whole suite, so every test prints the same week. The programs are run
    // with this folder as their home, and SetPrintHeader's settings file also lies in it.
    static void SetUpTestSuite() {
        home_ = new test::TempDir;
        file_ = home_->File("week.VXM");
        // A failed ASSERT here stops only this function, not the suite; the tests then fail on the
        // missing file.
        ASSERT_EQ(
            RunProgram(test::BuiltProgramLine(
                           home_->Path(), "logger-sim",
                           "generate --function A --intervals 1008 --output " + ShellQuote(file_)))
                .status,
            0);
    }
    static void TearDownTestSuite() {
        delete home_;
        home_ = nullptr;
    }

    // Every print passes --force; the tests that print twice to one path rely on it.
    test::ProgramResult Print(const std::string& kind, const std::string& output) {
        return RunProgram(test::BuiltProgramLine(home_->Path(), "varelo-cli",
                                                 "print " + kind + " " + ShellQuote(file_) +
                                                     " --output " + ShellQuote(output) +
                                                     " --force"));
    }

    // The header stays in the shared settings file for every later run in the suite, so a test
    // that sets it also sets it back.
    void SetPrintHeader(const std::string& header) {
        SettingsStore store(home_->File("Orbant/Varelo.conf"));
        Settings settings(store);
        ASSERT_TRUE(settings.Write(setting::PrintHeader, header));
    }

    static test::TempDir* home_;
    static std::string file_;
};

test::TempDir* PrintoutPdfTest::home_ = nullptr;
std::string PrintoutPdfTest::file_;

TEST_F(PrintoutPdfTest, EveryPageHasTheHeaderCountedPagesAndTheInformationFirst) {
    struct Case {
        const char* kind;
        const char* title;
    } cases[] = {{"graphical-summary", "Graphical summary"},
                 {"table-summary", "Table summary"},
                 {"events", "Events and interruptions"},
                 {"disdip", "UNIPEDE DISDIP table"},
                 {"timeplot", "Timeplot"},
                 {"voltage-cumulative", "Voltage cumulative frequency"},
                 {"current-cumulative", "Current cumulative frequency"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string pdf = home_->File(std::string(c.kind) + ".pdf");
        test::ProgramResult result = Print(c.kind, pdf);
        ASSERT_EQ(result.status, 0) << result.output;
        ASSERT_TRUE(std::filesystem::exists(pdf));
        // After a successful print, the dotted .part file beside the output must be gone.
        EXPECT_FALSE(std::filesystem::exists(home_->File(std::string(".") + c.kind + ".pdf.part")));
        std::vector<std::string> pages = PdfPages(pdf);
        ASSERT_FALSE(pages.empty());
        for (size_t n = 0; n < pages.size(); ++n) {
            const std::string& page = pages[n];
            SCOPED_TRACE("page " + std::to_string(n + 1));
            // \b keeps "Page 1" from also matching "Page 10" on the tenth page.
            EXPECT_TRUE(
                std::regex_search(page, std::regex("Page " + std::to_string(n + 1) + "\\b")));
            EXPECT_TRUE(std::regex_search(page, std::regex("Varelo\\s+Version \\d")));
            EXPECT_NE(page.find(c.title), std::string::npos);
            EXPECT_NE(page.find(file_), std::string::npos);  // the document name
            // The measurement information block is recognised by two of its labels together, and
            // it must be on page 1 (n == 0) and on no other page.
            bool block = page.find("Measurement function") != std::string::npos &&
                         page.find("Frequency measurement within tolerance") != std::string::npos;
            EXPECT_EQ(block, n == 0);
        }
    }
}

TEST_F(PrintoutPdfTest, EveryPageOfEveryPrintoutCarriesTheAuditFooter) {
    // The first 16 hex digits of sha256sum's output, the shortened digest the footer is expected
    // to show.
    const auto digest = [](const std::string& path) {
        test::ProgramResult sum = RunProgram("sha256sum " + ShellQuote(path));
        EXPECT_EQ(sum.status, 0);
        return sum.output.substr(0, 16);
    };
    const std::string week = digest(file_);
    const std::string limits = digest(DataFolder() + "/En50160-50Hz.gwd");
    struct Case {
        std::string command;
        std::string digest;
        bool measurement;  // a result printout with the evaluation's figures
    } cases[] = {{"print job-protocol " + ShellQuote(file_), week, false},
                 {"print measurement-info " + ShellQuote(file_), week, false},
                 {"limits print " + ShellQuote(DataFolder() + "/En50160-50Hz.gwd"), limits, false}};
    // The three non-result printouts come first; each result printout kind is then added with
    // measurement set, sharing the week's digest.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const char* kind :
         {"graphical-summary", "table-summary", "events", "disdip", "timeplot",
          "voltage-cumulative", "current-cumulative", "statistical-values", "most-critical",
          "exceedings --channel 1011", "value-list --channel 1011", "tolerance-curve"})
        all.push_back({std::string("print ") + kind + " " + ShellQuote(file_), week, true});
    for (const Case& c : all) {
        SCOPED_TRACE(c.command);
        // One output path for every case, overwritten each time through --force.
        const std::string pdf = home_->File("audit.pdf");
        test::ProgramResult result = RunProgram(test::BuiltProgramLine(
            home_->Path(), "varelo-cli", c.command + " --output " + ShellQuote(pdf) + " --force"));
        ASSERT_EQ(result.status, 0) << result.output;
        const std::vector<std::string> pages = PdfPages(pdf);
        ASSERT_FALSE(pages.empty());
        for (size_t n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n + 1));
            EXPECT_NE(pages[n].find("(SHA-256 " + c.digest + ")"), std::string::npos);
            // In the footer a vertical bar separates the digest part from the program version.
            EXPECT_TRUE(std::regex_search(pages[n], std::regex("\\|\\s+Varelo Version \\d")));
            // Non-result printouts are checked only for their own digest and the version. Result
            // printouts must also name the limit file with its digest and state the evaluation
            // period.
            if (!c.measurement) continue;
            EXPECT_NE(pages[n].find("En50160-50Hz.gwd (SHA-256 " + limits + ")"),
                      std::string::npos);
            EXPECT_TRUE(std::regex_search(
                pages[n], std::regex("Evaluation period: .* 0 intervals outside the evaluation "
                                     "period, \\d+ intervals with status flags")));
        }
    }
}

TEST_F(PrintoutPdfTest, EventListPrintsEveryEvent) {
    std::string pdf = home_->File("all-events.pdf");
    ASSERT_EQ(Print("events", pdf).status, 0);
    test::ProgramResult json = RunProgram(test::BuiltProgramLine(
        home_->Path(), "varelo-cli", "evaluate --json " + ShellQuote(file_)));
    ASSERT_EQ(json.status, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(json.output, m,
                                  std::regex("\"Total events and interruptions\": (\\d+)")));
    // The reference count comes from varelo-cli's own evaluation of the same file.
    const int events = std::stoi(m[1]);
    int rows = 0;
    for (const std::string& page : PdfPages(pdf)) {
        // A row starts with its date and time with milliseconds.
        std::regex row("\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\s+\\d");
        rows += int(std::distance(std::sregex_iterator(page.begin(), page.end(), row),
                                  std::sregex_iterator()));
        EXPECT_NE(page.find("Date and time"),
                  std::string::npos);  // the column header on every page
    }
    // At least as many matching rows as events; GE allows other lines that happen to fit the
    // pattern.
    EXPECT_GE(rows, events);
}

TEST_F(PrintoutPdfTest, TableSummaryShowsTheNumbersOfEvaluate) {
    std::string pdf = home_->File("numbers.pdf");
    ASSERT_EQ(Print("table-summary", pdf).status, 0);
    std::vector<std::string> pages = PdfPages(pdf);
    // The whole table summary must fit on one page, so pages[0] holds every value.
    ASSERT_EQ(pages.size(), 1u);
    test::ProgramResult json = RunProgram(test::BuiltProgramLine(
        home_->Path(), "varelo-cli", "evaluate --json " + ShellQuote(file_)));
    ASSERT_EQ(json.status, 0) << json.output;
    // Only quoted values with a decimal point are taken, so whole numbers in the JSON are not
    // checked.
    std::regex value("\"value\": \"(-?[0-9]+\\.[0-9]+)\"");
    int checked = 0;
    for (auto it = std::sregex_iterator(json.output.begin(), json.output.end(), value);
         it != std::sregex_iterator(); ++it) {
        std::string number = (*it)[1];
        EXPECT_TRUE(std::regex_search(
            pages[0], std::regex("(^|\\s)" + std::regex_replace(number, std::regex("\\."), "\\.") +
                                 "(\\s|$)")))
            << number;
        ++checked;
    }
    // More than 20 values must have been checked, so a JSON output without "value" fields cannot
    // pass by matching nothing.
    EXPECT_GT(checked, 20);
}

TEST_F(PrintoutPdfTest, PrintHeaderIsTheFirstLineAndEmptyStaysEmpty) {
    SetPrintHeader("Acme Power Quality");
    std::string pdf = home_->File("header.pdf");
    ASSERT_EQ(Print("disdip", pdf).status, 0);
    // The configured header must be the first non-blank line of page 1.
    EXPECT_EQ(FirstLine(PdfPages(pdf).at(0)), "Acme Power Quality");

    SetPrintHeader("");
    ASSERT_EQ(Print("disdip", pdf).status, 0);
    std::string first = FirstLine(PdfPages(pdf).at(0));
    // rfind(file_, 0) == 0 means the line starts with the document name. With no header, that line
    // comes first.
    EXPECT_EQ(first.rfind(file_, 0), 0u) << first;  // the document name line moved up
    EXPECT_EQ(first.find("Acme"), std::string::npos);
}

TEST_F(PrintoutPdfTest, UnwritableOutputFailsWithAMessageAndLeavesNoFile) {
    // The folder does not exist, so the output cannot be created.
    std::string pdf = home_->File("missing-folder/out.pdf");
    test::ProgramResult result = Print("graphical-summary", pdf);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find("warning 814: File " + pdf + " not found!"), std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // An existing file is not destroyed by a failing printout.
    test::TempDir dir;
    // "old" is 3 bytes, so a size of 3 after the failed run shows the file was left as it was.
    dir.Write("kept.pdf", "old");
    // none.VXM is never created, so the printout fails on its input while the output path points
    // at the kept file.
    test::ProgramResult unreadable = RunProgram(
        test::BuiltProgramLine(home_->Path(), "varelo-cli",
                               "print table-summary " + ShellQuote(dir.File("none.VXM")) +
                                   " --output " + ShellQuote(dir.File("kept.pdf")) + " --force"));
    EXPECT_NE(unreadable.status, 0);
    EXPECT_EQ(std::filesystem::file_size(dir.File("kept.pdf")), 3u);
}

TEST_F(PrintoutPdfTest, JobProtocolOfAJobFileAndOfAMeasurement) {
    const std::string job = home_->File("week.aua");
    ASSERT_EQ(RunProgram(test::BuiltProgramLine(home_->Path(), "varelo-cli",
                                                "job new --function A --output " + ShellQuote(job)))
                  .status,
              0);
    // The same checks run on a fresh job file and on the measurement's job.
    for (const std::string& file : {job, file_}) {
        SCOPED_TRACE(file);
        const std::string pdf = home_->File("job-protocol.pdf");
        test::ProgramResult result =
            RunProgram(test::BuiltProgramLine(home_->Path(), "varelo-cli",
                                              "print job-protocol " + ShellQuote(file) +
                                                  " --output " + ShellQuote(pdf) + " --force"));
        ASSERT_EQ(result.status, 0) << result.output;
        std::vector<std::string> pages = PdfPages(pdf);
        ASSERT_GE(pages.size(), 1u);
        EXPECT_NE(pages[0].find("Job protocol"), std::string::npos);
        EXPECT_NE(pages[0].find("Nominal voltage"), std::string::npos);
        EXPECT_NE(pages[0].find(file), std::string::npos);
        // The job alone: no measurement information block.
        EXPECT_EQ(pages[0].find("Frequency measurement within tolerance"), std::string::npos);
    }
    // Without --force and with no such job file, the run must fail and must not create the PDF.
    test::ProgramResult none = RunProgram(
        test::BuiltProgramLine(home_->Path(), "varelo-cli",
                               "print job-protocol " + ShellQuote(home_->File("none.aua")) +
                                   " --output " + ShellQuote(home_->File("none.pdf"))));
    EXPECT_NE(none.status, 0);
    EXPECT_FALSE(std::filesystem::exists(home_->File("none.pdf")));
}

TEST_F(PrintoutPdfTest, MeasurementInformationIsCompleteInItself) {
    const std::string pdf = home_->File("measurement-info.pdf");
    test::ProgramResult result = Print("measurement-info", pdf);
    ASSERT_EQ(result.status, 0) << result.output;
    // pdfinfo gives the page count from the document itself, independent of how pdftotext splits
    // the pages.
    test::ProgramResult info = RunProgram("pdfinfo " + ShellQuote(pdf));
    // About sixty lines of 5 mm: two pages, each with the page header.
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Pages:\\s+2\\n"))) << info.output;
    std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const std::string& page : pages)
        EXPECT_NE(page.find("Information about measurement"), std::string::npos);
    // Joined so that labels can be found and compared in order across the page break.
    const std::string all = pages[0] + pages[1];
    for (const char* text :
         {"Measurement period", "Interharmonic voltages", "Saved values", "Number of events"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
    // The measurement period must come before the number of events.
    EXPECT_LT(all.find("Measurement period"), all.find("Number of events"));
    // The frequency-tolerance line belongs to the information block on the first page of result
    // printouts, not to this printout.
    EXPECT_EQ(all.find("Frequency measurement within tolerance"), std::string::npos);

    // An unreadable file: message 374, no PDF.
    test::TempDir dir;
    dir.Write("bad.VXM", "nothing");
    test::ProgramResult bad = RunProgram(
        test::BuiltProgramLine(home_->Path(), "varelo-cli",
                               "print measurement-info " + ShellQuote(dir.File("bad.VXM")) +
                                   " --output " + ShellQuote(dir.File("bad.pdf"))));
    // An unreadable input exits with status 1, unlike the usage error's 2 in the test below.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find(" 374: "), std::string::npos) << bad.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.pdf")));
}

TEST_F(PrintoutPdfTest, UnknownPrintoutIsAUsageError) {
    test::ProgramResult result = Print("pie-chart", home_->File("x.pdf"));
    // An unknown kind exits with status 2, and the output lists the valid printout kinds.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("graphical-summary|table-summary|events|disdip"),
              std::string::npos);
}

}  // namespace
}  // namespace varelo

// varelo-cli report: the compliance report's pages, contents, outline and verdicts, read back
// with pdftotext, qpdf and pdfinfo and held against varelo-cli evaluate.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "measurement/MeasurementFile.h"
#include "platform/Json.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// One line of the contents page: a heading and the page number printed after it.
struct ContentsEntry {
    std::string heading;
    int page = 0;
};

class ComplianceReportTest : public ::testing::Test {
protected:
    // Three measurements are shared by all tests: a week of function A, a week of function P, and
    // a week of function A with a gap.
    static void SetUpTestSuite() {
        home_ = new test::TempDir;
        Generate("A.VXM", "--function A --intervals 1008");
        Generate("P.VXM", "--function P --intervals 1008");
        // 72 intervals of 10 min (12 h) left out after the first 500.
        Generate("gap.VXM", "--function A --intervals 1008 --missing 500:72");
    }
    static void TearDownTestSuite() {
        delete home_;
        home_ = nullptr;
    }

    // logger-sim writes each measurement into the suite's temporary folder; a non-zero exit status
    // fails the test.
    static void Generate(const std::string& name, const std::string& args) {
        ASSERT_EQ(RunProgram(test::BuiltProgramLine(
                                 home_->Path(), "logger-sim",
                                 "generate " + args + " --output " + ShellQuote(home_->File(name))))
                      .status,
                  0);
    }

    // Runs varelo-cli with the suite's folder as home and returns its exit status and output.
    static test::ProgramResult Cli(const std::string& args) {
        return RunProgram(test::BuiltProgramLine(home_->Path(), "varelo-cli", args));
    }

    // Makes the report of a generated measurement; the PDF's path.
    static std::string Report(const std::string& name, const std::string& more = {}) {
        // The counter is shared by every call, so the first report of A.VXM becomes A.VXM-1.pdf
        // and a following one of P.VXM becomes P.VXM-2.pdf. No two reports share a file.
        static int made = 0;
        const std::string pdf = home_->File(name + "-" + std::to_string(++made) + ".pdf");
        const test::ProgramResult r = Cli("report " + ShellQuote(home_->File(name)) +
                                          " --force --output " + ShellQuote(pdf) + " " + more);
        EXPECT_EQ(r.status, 0) << r.output;
        return pdf;
    }

    // One page's text in pdftotext's layout mode, with pages counted from 1.
    static std::string PageText(const std::string& pdf, int page) {
        const std::string n = std::to_string(page);
        return RunProgram("pdftotext -layout -f " + n + " -l " + n + " " + ShellQuote(pdf) + " -")
            .output;
    }

    static int PageCount(const std::string& pdf) {
        std::smatch m;
        const std::string info = RunProgram("pdfinfo " + ShellQuote(pdf)).output;
        // The number after "Pages:" in pdfinfo's output, or 0 when there is no such line.
        return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
    }

    // The page of the contents, after the cover, which takes a second page when it is long.
    static int ContentsPage(const std::string& pdf) {
        // Only pages 2 and 3 are searched, since the cover takes one or two pages. The result is 0
        // when neither holds a line reading "Contents".
        for (int page = 2; page <= 3; ++page) {
            if (PageText(pdf, page).find("\nContents\n") != std::string::npos) return page;
        }
        return 0;
    }

    // The cover's text, on one page or two.
    static std::string CoverText(const std::string& pdf) {
        std::string text;
        // Every page before the contents page; with the contents on page 3, that is pages 1 and 2.
        for (int page = 1; page < ContentsPage(pdf); ++page)
            text += PageText(pdf, page);
        return text;
    }

    // The contents page: every line "heading ... page".
    static std::vector<ContentsEntry> Contents(const std::string& pdf) {
        std::vector<ContentsEntry> entries;
        std::istringstream text(PageText(pdf, ContentsPage(pdf)));
        // A heading without leading or trailing blanks, then at least three spaces, then the page
        // number. For example, "  Data coverage      4" gives {"Data coverage", 4}.
        const std::regex line("^\\s*(\\S.*\\S)\\s{3,}(\\d+)\\s*$");
        bool in = false;
        for (std::string l; std::getline(text, l);) {
            std::smatch m;
            // Lines up to the title, English or German, are skipped. After it, only lines that end
            // in a page number are kept.
            if (l.find("Contents") != std::string::npos || l.find("Inhalt") != std::string::npos)
                in = true;
            else if (in && std::regex_match(l, m, line))
                entries.push_back({m[1], std::stoi(m[2])});
        }
        return entries;
    }

    static Json Outline(const std::string& pdf) {
        // qpdf's JSON limited to the outlines key. Each item has a title and a destination page
        // counted from 1.
        return Json::parse(
            RunProgram("qpdf --json=2 --json-key=outlines " + ShellQuote(pdf)).output)["outlines"];
    }

    static test::TempDir* home_;
};

test::TempDir* ComplianceReportTest::home_ = nullptr;

TEST_F(ComplianceReportTest, ContentsAndOutlineNameThePagesWhereTheSectionsStart) {
    for (const std::string name : {"A.VXM", "P.VXM"}) {
        SCOPED_TRACE(name);
        const std::string pdf = Report(name);
        const std::vector<ContentsEntry> contents = Contents(pdf);
        // Function P has no statistics of its own, so fewer views; both have at least these.
        ASSERT_GE(contents.size(), 6u);
        EXPECT_EQ(contents.front().heading, "Data coverage");
        const int contentsPage = ContentsPage(pdf);
        ASSERT_GT(contentsPage, 1);
        // The first section begins on the page after the contents.
        EXPECT_EQ(contents.front().page, contentsPage + 1);
        int previous = contentsPage;
        for (const ContentsEntry& e : contents) {
            // Page numbers must strictly rise, so no two sections start on the same page.
            EXPECT_GT(e.page, previous) << e.heading;
            previous = e.page;
            // The heading stands at the top of its page, under the page header.
            const std::string page = PageText(pdf, e.page);
            EXPECT_NE(page.find("\n" + e.heading + "\n"), std::string::npos)
                << e.heading << " on page " << e.page << ":\n"
                << page;
            // The heading must not already stand on the page before, so the entry names the page
            // where the section starts.
            EXPECT_EQ(PageText(pdf, e.page - 1).find("\n" + e.heading + "\n"), std::string::npos)
                << e.heading;
        }
        const int pages = PageCount(pdf);
        EXPECT_GE(pages, contents.back().page);
        // Every page carries the audit footer: the measurement's name followed by its SHA-256.
        for (int page = 1; page <= pages; ++page)
            EXPECT_NE(PageText(pdf, page).find(name + " (SHA-256 "), std::string::npos)
                << "the audit footer on page " << page;
        const Json outline = Outline(pdf);
        // Two outline items come before the sections: the cover on page 1 and the contents on its
        // own page.
        ASSERT_EQ(outline.size(), contents.size() + 2);
        EXPECT_EQ(outline[0]["title"], "Cover");
        EXPECT_EQ(outline[0]["destpageposfrom1"], 1);
        EXPECT_EQ(outline[1]["title"], "Contents");
        EXPECT_EQ(outline[1]["destpageposfrom1"], contentsPage);
        for (size_t i = 0; i < contents.size(); ++i) {
            EXPECT_EQ(outline[i + 2]["title"], contents[i].heading);
            EXPECT_EQ(outline[i + 2]["destpageposfrom1"], contents[i].page);
        }
    }
}

// The cover line of a verdict row: the line that starts with its label.
std::string CoverLine(const std::string& cover, const std::string& label) {
    std::istringstream text(cover);
    for (std::string l; std::getline(text, l);) {
        // Leading spaces are skipped and the label must match at the start of the line. The first
        // such line is returned, or an empty string if there is none.
        const size_t start = l.find_first_not_of(' ');
        if (start != std::string::npos && l.compare(start, label.size(), label) == 0) return l;
    }
    return {};
}

// The text a cover's verdict column shows for a status of "evaluate --json".
std::string StatusText(const std::string& status) {
    // For example, "fail" gives "FAIL"; any status not listed here gives "-".
    if (status == "pass") return "PASS";
    if (status == "fail") return "FAIL";
    if (status == "informative") return "no limit";
    if (status == "not-measured") return "not measured";
    return "-";
}

TEST_F(ComplianceReportTest, EveryCriterionOfTheCoverIsTheEnginesVerdict) {
    for (const std::string name : {"A.VXM", "P.VXM"}) {
        SCOPED_TRACE(name);
        const std::string cover = CoverText(Report(name));
        const test::ProgramResult evaluation =
            Cli("evaluate --json " + ShellQuote(home_->File(name)));
        ASSERT_EQ(evaluation.status, 0) << evaluation.output;
        const Json verdict = Json::parse(evaluation.output)["verdict"];
        ASSERT_EQ(verdict["weeks"].size(), 1u);
        size_t rows = 0;
        // Each criterion of the single week needs a cover row labelled "label [unit]" whose text
        // holds the mapped status.
        for (const Json& c : verdict["weeks"][0]["criteria"]) {
            const std::string key = c["key"];
            if (key.starts_with("harmonic-")) continue;  // one row stands for the passing orders
            const std::string label =
                c["label"].get<std::string>() + " [" + c["unit"].get<std::string>() + "]";
            const std::string line = CoverLine(cover, label);
            ASSERT_FALSE(line.empty()) << label << " is not on the cover:\n" << cover;
            EXPECT_NE(line.find(StatusText(c["status"])), std::string::npos) << line;
            ++rows;
        }
        // At least six criteria other than the harmonic orders must have been found on the cover.
        EXPECT_GE(rows, 6u);
        // A generated week keeps every judged limit: the voltage, THD, Plt and unbalance at
        // their 95 % values, whatever single maxima and the currents do.
        EXPECT_EQ(verdict["overall"], "pass");
        EXPECT_NE(CoverLine(cover, "Overall verdict").find("PASS"), std::string::npos);
        EXPECT_NE(CoverLine(cover, "Rules").find("EN 50160 LV"), std::string::npos);
        EXPECT_EQ(cover.find("incomplete"), std::string::npos) << "a whole week";
        // The site and the Logger that measured it.
        MeasurementData data;
        ASSERT_TRUE(ReadMeasurementFile(home_->File(name), data));
        // The job's first text, the Logger's serial number and its CPU version are read from the
        // file itself, so the cover is checked against the measurement rather than fixed strings.
        for (const std::string& text :
             {data.job.JobText[0], data.logger.SerialNr, data.logger.VersionCPU}) {
            ASSERT_FALSE(text.empty());
            EXPECT_NE(cover.find(text), std::string::npos) << text << " is not on the cover";
        }
    }
}

TEST_F(ComplianceReportTest, EachWeekIsJudgedOnItsOwnAndAnEmptyPeriodHasNoVerdict) {
    // Two weeks; in the second, one interval in eight 15 % above the nominal voltage.
    Generate("two.VXM", "--function A --intervals 2016");
    MeasurementData data;
    ASSERT_TRUE(ReadMeasurementFile(home_->File("two.VXM"), data));
    // 2016 intervals make two weeks, so index 1008 is the first interval of the second week. Every
    // eighth from there is scaled by 1.15 and truncated back to int16_t.
    for (size_t i = 1008; i < data.intervals.size(); i += 8) {
        for (int16_t& v : data.intervals[i].VoltAvgPhaseLxRawVal)
            v = int16_t(v * 1.15);
    }
    // Written back over the file, so the report reads the changed values.
    ASSERT_TRUE(WriteMeasurementFile(home_->File("two.VXM"), data));
    const std::string pdf = Report("two.VXM");
    const std::string cover = CoverText(pdf);
    EXPECT_NE(CoverLine(cover, "Week 1:").find("PASS"), std::string::npos) << cover;
    EXPECT_NE(CoverLine(cover, "Week 2:").find("FAIL"), std::string::npos) << cover;
    EXPECT_NE(CoverLine(cover, "Overall verdict").find("FAIL"), std::string::npos);

    // The period lies outside the generated data, so it holds no intervals.
    const test::ProgramResult empty =
        Cli("report " + ShellQuote(home_->File("A.VXM")) + " --output " +
            ShellQuote(home_->File("empty.pdf")) + " --from 2030-01-01 --to 2030-01-20");
    EXPECT_EQ(empty.status, 0) << empty.output;
    // The CLI prints the overall verdict too, and the cover shows the same NO VERDICT.
    EXPECT_NE(empty.output.find("Overall verdict: NO VERDICT"), std::string::npos) << empty.output;
    EXPECT_NE(CoverLine(CoverText(home_->File("empty.pdf")), "Overall verdict").find("NO VERDICT"),
              std::string::npos);
}

TEST_F(ComplianceReportTest, ALimitSetForAnotherFrequencyIsRefusedUnlessAccepted) {
    const std::string file = ShellQuote(home_->File("A.VXM"));
    const std::string out = home_->File("sixty.pdf");
    // A limit set for 60 Hz against a 50 Hz measurement ends with status 1, and no file is
    // written.
    const test::ProgramResult refused =
        Cli("report " + file + " --output " + ShellQuote(out) + " --limit-set En50160-60Hz");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("for 60 Hz, the measurement for 50 Hz"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(std::ifstream(out).good());
    // --other-frequency accepts the mismatch, and the cover states which frequency the limits were
    // for.
    const std::string pdf = Report("A.VXM", "--limit-set En50160-60Hz --other-frequency");
    EXPECT_NE(CoverText(pdf).find("Judged against limits for 60 Hz"), std::string::npos);
}

TEST_F(ComplianceReportTest, AGapOfTwelveHoursMakesTheWeekIncompleteAndIsListed) {
    const std::string pdf = Report("gap.VXM");
    EXPECT_NE(CoverText(pdf).find("The evaluation period is incomplete"), std::string::npos);
    const std::string coverage = PageText(pdf, ContentsPage(pdf) + 1);
    // The 1008 expected intervals minus the 72 left out leave 936 present.
    EXPECT_NE(CoverLine(coverage, "Intervals expected").find("1008"), std::string::npos);
    EXPECT_NE(CoverLine(coverage, "Intervals present").find("936"), std::string::npos);
    EXPECT_NE(CoverLine(coverage, "Week required for a verdict complete").find("No"),
              std::string::npos);
    // The intervals end at 00:10 + k x 10 min from 2024-01-01 00:00: the last before the gap
    // (the 500th) at 83 h 20 min, i.e. Jan 4 11:20; the first after it (the 573rd) starts at
    // 95 h 20 min, Jan 4 23:20.
    const std::regex gap("11:20:00\\s+\\S+ 23:20:00\\s+12:00:00\\s+72\\s");
    EXPECT_TRUE(std::regex_search(coverage, gap)) << coverage;
}

TEST_F(ComplianceReportTest, GermanLeavesNoEnglishTextOfTheReport) {
    const std::string pdf = Report("A.VXM", "--language GER");
    const std::string text = RunProgram("pdftotext -layout " + ShellQuote(pdf) + " -").output;
    // The German title must be present, so an empty or failed conversion cannot pass the absence
    // checks below.
    ASSERT_NE(text.find("Konformitätsbericht"), std::string::npos);
    for (const char* english : {"Compliance report",
                                "Contents",
                                "Data coverage",
                                "Criterion",
                                "Verdict",
                                "PASS",
                                "FAIL",
                                "Overall verdict",
                                "Events and interruptions",
                                "Short interruptions",
                                "Intervals expected",
                                "Intervals present",
                                "Week required",
                                "Gaps",
                                "Limit set",
                                "Evaluation period",
                                "Measurement period",
                                "Interval length",
                                "Phase voltages",
                                "Total harmonic distortion",
                                "Long-term flicker",
                                "Page "})
        EXPECT_EQ(text.find(english), std::string::npos) << english;
    const Json outline = Outline(pdf);
    ASSERT_FALSE(outline.empty());
    // The outline titles are translated too.
    EXPECT_EQ(outline[0]["title"], "Deckblatt");
}

TEST_F(ComplianceReportTest, DocumentInformationNamesMeasurementAndLimitSet) {
    const std::string pdf = Report("A.VXM", "--limit-set IEC61000-2-2-50Hz");
    const std::string info = RunProgram("pdfinfo " + ShellQuote(pdf)).output;
    // pdfinfo's Title names the measurement file and its Subject names the limit set.
    EXPECT_TRUE(std::regex_search(info, std::regex("Title:.*A\\.VXM"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Subject:.*IEC61000-2-2-50Hz"))) << info;
    EXPECT_NE(CoverText(pdf).find("IEC61000-2-2-50Hz"), std::string::npos);
    // The audit record holds the files the report was made from.
    const test::ProgramResult audit =
        Cli("audit " + ShellQuote(pdf) + " --measurement " + ShellQuote(home_->File("A.VXM")));
    // The audit run on the report, given the measurement, must succeed and name the limit set in
    // its output.
    EXPECT_EQ(audit.status, 0) << audit.output;
    EXPECT_NE(audit.output.find("IEC61000-2-2-50Hz"), std::string::npos) << audit.output;
}

TEST_F(ComplianceReportTest, SectionsAreChosenAndWrongArgumentsWriteNothing) {
    // Two sections, named in the reverse of their report order.
    const std::string pdf = Report("A.VXM", "--sections disdip,coverage");
    const std::vector<ContentsEntry> contents = Contents(pdf);
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0].heading, "Data coverage");  // report order, not the list's
    // Each chosen section takes one page right after the contents: coverage at contents + 1, the
    // other at contents + 2, which is also the last page.
    EXPECT_EQ(contents[1].page, ContentsPage(pdf) + 2);
    EXPECT_EQ(PageCount(pdf), ContentsPage(pdf) + 2);

    const std::string file = ShellQuote(home_->File("A.VXM"));
    const std::string out = home_->File("wrong.pdf");
    // An unknown section name and a missing --output both end with status 2, and no file is
    // written.
    EXPECT_EQ(
        Cli("report " + file + " --output " + ShellQuote(out) + " --sections nonsense").status, 2);
    EXPECT_EQ(Cli("report " + file).status, 2);
    EXPECT_FALSE(std::ifstream(out).good());
    // An existing output file without --force gives status 1 and keeps its content; only the first
    // word is read back for the check.
    std::ofstream(out) << "kept";
    EXPECT_EQ(Cli("report " + file + " --output " + ShellQuote(out)).status, 1);
    std::ifstream kept(out);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "kept");
}

}  // namespace
}  // namespace varelo

/*
 * Tests the merge and compare commands of varelo-cli on logger files that logger-sim generates
 * into a fresh temporary folder. The fixture runs both programs and parses JSON output. Cut splits
 * a measurement read in process into two parts, which are written back as files and merged again.
 * Findings strips each evaluation's per-file fields so that evaluations of different files can be
 * compared whole. The comparison test rebuilds from two separate evaluations what compare should
 * report, row by row and criterion by criterion, and checks the command's JSON against it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "measurement/MeasurementFile.h"
#include "measurement/MeasurementMerge.h"
#include "platform/Json.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// gtest builds a new fixture object for each test, so each test gets its own empty TempDir.
class CliMergeCompare : public ::testing::Test {
protected:
    test::TempDir dir;

    // EXPECT rather than ASSERT lets a failed generation still return the path; the ASSERTs that
    // later read the file stop the test.
    std::string Generate(const std::string& name, const std::string& args) {
        const std::string path = dir.File(name);
        EXPECT_EQ(
            RunProgram(test::BuiltProgramLine(dir.Path(), "logger-sim",
                                              "generate " + args + " --output " + ShellQuote(path)))
                .status,
            0);
        return path;
    }
    test::ProgramResult Cli(const std::string& args) {
        return RunProgram(test::BuiltProgramLine(dir.Path(), "varelo-cli", args));
    }
    Json JsonOf(const std::string& args) {
        const test::ProgramResult r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.output;
        // Parsing without exceptions means output that is not JSON makes the comparisons that
        // follow fail, rather than aborting the test.
        return Json::parse(r.output, nullptr, false);
    }
};

// The records of a measurement up to `cut` and after it, each a measurement of its own as the
// Logger would have reported it had it been read out at the cut.
void Cut(const MeasurementData& whole, const CTimeStamp& cut, MeasurementData& first,
         MeasurementData& second) {
    // Both parts take the whole file's version, logger and job, so they differ only in their
    // records and the fields set below.
    for (MeasurementData* part : {&first, &second}) {
        part->fileVersion = whole.fileVersion;
        part->logger = whole.logger;
        part->job = whole.job;
    }
    // A record stamped exactly at the cut has Compare == 0 and so goes to the first part; nothing
    // lands in both parts.
    auto before = [&](const CTimeStamp& t) { return t.Compare(cut) <= 0; };
    for (const auto& r : whole.intervals)
        (before(r.DateTime) ? first : second).intervals.Add(r);
    for (const auto& r : whole.statistics)
        (before(r.DateTime) ? first : second).statistics.Add(r);
    for (const auto& r : whole.events)
        (before(r.StartDateTime) ? first : second).events.Add(r);
    // The parts meet at the cut: the first stops measuring and the second starts there, so a merge
    // sees no gap and no overlap.
    first.job.MeasStopMeasured = second.job.MeasStartMeasured = cut;
    for (MeasurementData* part : {&first, &second}) {
        // Each part's job counts are recounted from the records it received, and no event is left
        // open in either part.
        part->job.NrInterval = uint32_t(part->intervals.size());
        part->job.NrStat = int16_t(part->statistics.size());
        part->job.EventReady = int16_t(part->events.size());
        part->job.EventOpen = 0;
    }
}

// What an evaluation found, without the file's own name and hash.
Json Findings(Json evaluation) {
    evaluation.erase("audit");
    evaluation.erase("file");
    return evaluation;
}

// 2016 intervals are two weeks at 144 a day, the daily count the settings test generates.
TEST_F(CliMergeCompare, TwoHalvesOfAFortnightMergeIntoAFileThatEvaluatesAsTheWhole) {
    const std::string whole = Generate("whole.VXM", "--function A --intervals 2016");
    MeasurementData data, first, second;
    ASSERT_TRUE(ReadMeasurementFile(whole, data));
    // Cutting at the stamp of index 1007 puts indices 0 to 1007, 1008 records, into the first
    // part, as long as the stamps rise; the next assertion checks this.
    Cut(data, data.intervals[1007].DateTime, first, second);
    ASSERT_EQ(first.intervals.size(), 1008u);
    // Events on both sides make the merge join events from two files as well as intervals.
    ASSERT_GT(first.events.size(), 0u);
    ASSERT_GT(second.events.size(), 0u);
    ASSERT_TRUE(WriteMeasurementFile(dir.File("first.VXM"), first));
    ASSERT_TRUE(WriteMeasurementFile(dir.File("second.VXM"), second));

    // Named in either order, the parts are taken in time order.
    const Json merged = JsonOf("merge " + ShellQuote(dir.File("second.VXM")) + " " +
                               ShellQuote(dir.File("first.VXM")) + " --output " +
                               ShellQuote(dir.File("m.VXM")) + " --json");
    // Second was named first on the command line, yet every count equals the whole file's.
    EXPECT_EQ(merged["intervals"], 2016);
    EXPECT_EQ(merged["events"], data.events.size());
    EXPECT_EQ(merged["statistics"], data.statistics.size());

    // Apart from name and hash, the merged file must evaluate exactly as the file it was cut from.
    const Json expected = Findings(JsonOf("evaluate --json " + ShellQuote(whole)));
    const Json actual = Findings(JsonOf("evaluate --json " + ShellQuote(dir.File("m.VXM"))));
    EXPECT_EQ(actual, expected);

    // A first interval the Logger recorded wrongly is left out when opening that part alone;
    // joined it is no longer first, so the merge leaves it out.
    second.intervals[0].DateTime.AddSeconds(-300);
    // MergeMeasurements is called in process, so the altered part never has to be written to a
    // file.
    const CTimeStamp misrecorded = second.intervals[0].DateTime;
    const MergeOutcome outcome = MergeMeasurements({first, second});
    ASSERT_TRUE(outcome.merged);
    // One interval fewer than the whole: 2016 - 1 = 2015, both in the records and in the job's
    // count.
    EXPECT_EQ(outcome.data.intervals.size(), 2015u);
    EXPECT_EQ(outcome.data.job.NrInterval, 2015u);
    for (const auto& r : outcome.data.intervals)
        EXPECT_NE(r.DateTime, misrecorded);
}

// Week and next each hold 1008 intervals, one week of 144 a day. Next starts 2024-01-08 00:00 and
// is said below to follow week directly. So later, starting 2024-01-07 23:00, overlaps week's last
// hour. Gap starts a week after week ends.
TEST_F(CliMergeCompare, RefusesOverlapsGapsAndDifferentConfigurationsNamingTheDifference) {
    const std::string week = Generate("week.VXM", "--function A --intervals 1008");
    const std::string next =
        Generate("next.VXM", "--function A --intervals 1008 --start \"2024-01-08 00:00\"");
    const std::string later =
        Generate("later.VXM", "--function A --intervals 100 --start \"2024-01-07 23:00\"");
    const std::string ct =
        Generate("ct.VXM", "--function A --intervals 100 --start \"2024-01-09 00:00\" --ct 400/5");
    const std::string p =
        Generate("p.VXM", "--function P --intervals 100 --start \"2024-02-01 00:00\"");
    const std::string gap =
        Generate("gap.VXM", "--function A --intervals 100 --start \"2024-01-15 00:00\"");
    const struct {
        std::string files;
        std::string message;
    } cases[] = {
        {ShellQuote(week) + " " + ShellQuote(later), "overlap"},
        {ShellQuote(week) + " " + ShellQuote(ct), "(PhCurrTransformer)"},
        {ShellQuote(week) + " " + ShellQuote(p), "(MeasFunc)"},
        {ShellQuote(gap) + " " + ShellQuote(week), "intervals are missing between"},
    };
    for (const auto& c : cases) {
        const test::ProgramResult r =
            Cli("merge " + c.files + " --output " + ShellQuote(dir.File("m.VXM")));
        EXPECT_EQ(r.status, 1) << c.files;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // A refused merge must leave no output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.File("m.VXM"))) << c.files;
    }
    // A gap is joined when asked to.
    EXPECT_EQ(Cli("merge " + ShellQuote(week) + " " + ShellQuote(gap) + " --allow-gaps --output " +
                  ShellQuote(dir.File("m.VXM")))
                  .status,
              0);
    // The file from the successful gap merge is removed, so the last merge writes a new one.
    std::filesystem::remove(dir.File("m.VXM"));
    // The week that follows the first directly is no overlap, and no gap.
    EXPECT_EQ(Cli("merge " + ShellQuote(week) + " " + ShellQuote(next) + " --output " +
                  ShellQuote(dir.File("m.VXM")))
                  .status,
              0);
}

// The number a table summary cell shows; none for "-" or an empty cell.
std::optional<double> CellNumber(const Json& cell) {
    // strtod leaves end at the first character it cannot read. "12.5" gives 12.5. For "-", end
    // stays on the '-', so the result is nullopt. An empty text is tested on its own.
    const std::string text = cell["value"].get<std::string>();
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    return value;
}

// Two weeks that differ only in --seed give compare something to report. Comparing a file with
// itself must report nothing.
TEST_F(CliMergeCompare, ComparisonsShowTheDifferenceOfTheTwoEvaluations) {
    const std::string a = Generate("a.VXM", "--function A --intervals 1008");
    const std::string b = Generate("b.VXM", "--function A --intervals 1008 --seed 2");

    const Json same = JsonOf("compare --json " + ShellQuote(a) + " " + ShellQuote(a));
    EXPECT_FALSE(same["differs"].get<bool>());
    EXPECT_EQ(same["verdictsChanged"], 0);

    const Json ea = JsonOf("evaluate --json " + ShellQuote(a));
    const Json eb = JsonOf("evaluate --json " + ShellQuote(b));
    const Json c = JsonOf("compare --json " + ShellQuote(a) + " " + ShellQuote(b));
    // Rows are matched by label under their group's heading: the harmonic orders a summary
    // lists differ between measurements, and a row one side lacks stays empty there.
    const auto rowsOf = [](const Json& evaluation) {
        std::map<std::string, Json> rows;
        std::string group;
        for (const Json& row : evaluation["rows"]) {
            const std::string label = row["label"].get<std::string>();
            if (row["header"].get<bool>()) group = label;
            rows[group + "/" + label] = row;
        }
        return rows;
    };
    const auto rowsA = rowsOf(ea), rowsB = rowsOf(eb), rowsC = rowsOf(c);
    // Equal sizes show that no two rows of the comparison share a key.
    EXPECT_EQ(rowsC.size(), c["rows"].size());
    int numbers = 0, oneSided = 0;
    for (const auto& [key, row] : rowsC) {
        const bool inA = rowsA.contains(key), inB = rowsB.contains(key);
        ASSERT_TRUE(inA || inB) << key;
        // Counts the rows that only one of the two evaluations has.
        oneSided += !(inA && inB);
        for (const char* part : {"maximum", "share"}) {
            for (size_t p = 0; p < row[part].size(); ++p) {
                SCOPED_TRACE(key + " " + part);
                // The side that lacks a row is expected as an empty cell whose limit was not
                // reached.
                const Json empty = {{"value", ""}, {"limitReached", false}};
                const Json& x = inA ? rowsA.at(key)[part][p] : empty;
                const Json& y = inB ? rowsB.at(key)[part][p] : empty;
                const Json& cell = row[part][p];
                EXPECT_EQ(cell["a"], x);
                EXPECT_EQ(cell["b"], y);
                // markChanged is true exactly when the two sides disagree on limitReached.
                const bool flipped = x["limitReached"] != y["limitReached"];
                EXPECT_EQ(cell["markChanged"].get<bool>(), flipped);
                const auto vx = CellNumber(x), vy = CellNumber(y);
                if (!vx || !vy) {
                    EXPECT_TRUE(cell["difference"].is_null());
                    continue;
                }
                ++numbers;
                // The difference is b minus a. With a at 230.1 and b at 230.4 it is 0.3, and a
                // cell that does not hold a number on either side has a null difference.
                EXPECT_NEAR(cell["difference"].get<double>(), *vy - *vx, 1e-9);
            }
        }
    }
    EXPECT_GT(oneSided, 0);  // these two weeks list different harmonic orders
    EXPECT_GT(numbers, 30);
    EXPECT_TRUE(c["differs"].get<bool>());
    // The verdict changes are those of the two evaluations' criteria over all their windows.
    const auto outcomes = [](const Json& evaluation) {
        std::map<std::string, std::string> out;
        std::vector<Json> windows(evaluation["verdict"]["weeks"].begin(),
                                  evaluation["verdict"]["weeks"].end());
        windows.push_back(evaluation["verdict"]["wholePeriod"]);
        for (const Json& window : windows) {
            for (const Json& criterion : window["criteria"]) {
                const std::string key = criterion["key"], status = criterion["status"];
                const bool verdict = status == "pass" || status == "fail";
                if (!out.contains(key) || (out[key] != "fail" && verdict)) out[key] = status;
            }
        }
        return out;
    };
    const auto oa = outcomes(ea), ob = outcomes(eb);
    size_t differing = 0;
    for (const auto& [key, status] : oa)
        differing += !ob.contains(key) ? status != "not-measured" : ob.at(key) != status;
    for (const auto& [key, status] : ob)
        differing += !oa.contains(key) && status != "not-measured";
    EXPECT_EQ(c["verdictsChanged"].get<size_t>(), differing);
    EXPECT_EQ(c["verdict"]["changes"].size(), differing);
    EXPECT_EQ(c["verdict"]["a"], ea["verdict"]["overall"]);
    for (const auto& [kind, counts] : c["events"].items()) {
        // Each event kind's first three counts are checked: a is taken over as it is, and the
        // difference is b minus a.
        for (size_t p = 0; p < 3; ++p) {
            EXPECT_EQ(counts["a"][p], ea["events"][kind][p]);
            EXPECT_EQ(counts["difference"][p].get<int>(),
                      eb["events"][kind][p].get<int>() - ea["events"][kind][p].get<int>());
        }
    }
}

}  // namespace
}  // namespace varelo

// varelo-cli library: files evaluated and kept in an SQLite file or a PostgreSQL database, as
// the built program does it, against what "evaluate --json" says of the same files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "library/LibraryBatch.h"
#include "library/LibraryConnection.h"
#include "library/MeasurementLibrary.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"
#include "support/PostgresServer.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::ProgramResult;
using test::ShellQuote;

// Each test runs against an SQLite file and against a fresh PostgreSQL database.
class CliLibrary : public ::testing::TestWithParam<const char*> {
protected:
    // Each test gets its own temporary folder: it holds the generated measurement files, the
    // SQLite store and the XDG data home that Line sets.
    test::TempDir dir;
    // The address passed as --store. For SQLite it is a file path inside dir; for PostgreSQL it is
    // whatever NewDatabase returns for a fresh database.
    std::string store;

    // The parameter picks the store. Without a shared PostgreSQL server the PostgreSQL case is
    // skipped and the server's reason is printed. An empty address fails the set-up, so no test
    // runs against one.
    void SetUp() override {
        if (std::string(GetParam()) == "postgresql") {
            test::PostgresServer* server = test::PostgresServer::Shared();
            if (!server) GTEST_SKIP() << test::PostgresServer::Reason();
            store = server->NewDatabase();
            ASSERT_FALSE(store.empty());
        } else {
            // A fixed path inside the test's own folder, so no two tests share an SQLite store.
            store = dir.File("data/library.sqlite");
        }
    }

    // Builds the command line for the built varelo-cli. XDG_DATA_HOME points into the test folder,
    // so a default store or other user data lands there and not in the real user's folder.
    std::string Line(const std::string& args) {
        return test::BuiltProgramLine(dir.Path(), "varelo-cli", args,
                                      {{"XDG_DATA_HOME", dir.File("xdg-data")}});
    }
    // Runs the line and returns the status and the captured output. Use it where a check reads
    // messages; CliOut drops standard error.
    ProgramResult Cli(const std::string& args) { return test::RunProgram(Line(args)); }
    // Standard output alone.
    ProgramResult CliOut(const std::string& args) {
        // The braces group the whole built line, so 2>/dev/null covers all of it. Callers parse
        // the result as JSON or compare it exactly, and a stray message would spoil that.
        return test::RunProgram("{ " + Line(args) + " 2>/dev/null; }");
    }
    // Appends --store after the arguments, so every library subcommand a test runs uses this
    // test's store.
    ProgramResult Library(const std::string& args) {
        return Cli("library " + args + " --store " + ShellQuote(store));
    }
    // Writes a measurement file with logger-sim into the test folder. If generation fails, the
    // failure is recorded but the path is still returned, and later steps then fail with their own
    // messages.
    std::string Generate(const std::string& name, const std::string& options) {
        const std::string file = dir.File(name);
        const ProgramResult made = test::RunProgram(test::BuiltProgramLine(
            dir.Path(), "logger-sim", options + " --output " + ShellQuote(file)));
        EXPECT_EQ(made.status, 0) << made.output;
        return file;
    }
    // Opens the store directly through MeasurementLibrary, outside the program, to inspect what
    // the program wrote. It returns null after flagging the failure; callers follow it with
    // ASSERT_TRUE.
    std::unique_ptr<MeasurementLibrary> Open() {
        std::string error;
        std::unique_ptr<MeasurementLibrary> library = MeasurementLibrary::Open(store, error);
        EXPECT_TRUE(library) << error;
        return library;
    }
    // The table name is pasted into the SQL, so only the fixed names the tests pass belong here.
    // When no row comes back the result is -1, which never equals an expected count.
    long long Count(MeasurementLibrary& library, const std::string& table) {
        std::vector<SqlRow> rows;
        EXPECT_TRUE(library.Connection().Query("SELECT COUNT(*) FROM " + table, {}, rows));
        return rows.empty() ? -1 : SqlInt(rows[0][0]);
    }
};

// Three different files are added with two jobs: function A, function P with a seed and a job
// text, and a delta power system with 432 intervals. Each stored verdict is then compared, field
// by field, with what evaluate --json reports for the same file.
TEST_P(CliLibrary, EveryStoredVerdictEqualsTheEvaluationOfItsFile) {
    const std::vector<std::string> files = {
        Generate("a.VXM", "generate --function A --intervals 1008"),
        Generate("p.VXM", "generate --function P --intervals 1008 --seed 7 --job-text 1=Quarry"),
        Generate("delta.VXM",
                 "generate --function A --intervals 432 --seed 3 --power-system delta"),
    };
    // Each path is quoted and prefixed with a space, so the list can be appended directly after
    // "add --jobs 2".
    std::string words;
    for (const std::string& file : files)
        words += " " + ShellQuote(file);
    const ProgramResult added = Library("add --jobs 2" + words);
    ASSERT_EQ(added.status, 0) << added.output;
    EXPECT_NE(added.output.find("added 3, already stored 0, failed 0"), std::string::npos)
        << added.output;
    std::unique_ptr<MeasurementLibrary> library = Open();
    ASSERT_TRUE(library);
    size_t cellsCompared = 0;
    for (const std::string& file : files) {
        // CliOut keeps standard error out of the text that Json::parse reads.
        const ProgramResult evaluated = CliOut("evaluate --json " + ShellQuote(file));
        ASSERT_EQ(evaluated.status, 0) << evaluated.output;
        const Json json = Json::parse(evaluated.output);
        VerdictDocument stored;
        // The stored verdict is looked up by the file hash and limit hash from the evaluation's
        // audit section. This ties the row to exactly that file judged against that limit set.
        ASSERT_TRUE(library->StoredVerdict(json["audit"]["fileSha256"],
                                           json["audit"]["limitSha256"], stored))
            << library->ErrorText();
        const Json& verdict = json["verdict"];
        // The overall status is compared only as pass versus not pass; each side is reduced to a
        // bool first.
        EXPECT_EQ(VerdictStatusName(stored.overall) == std::string("pass"),
                  verdict["overall"] == "pass");
        // The weeks are flattened in order with the whole period appended last, matching the index
        // mapping below. For example, with one week in the JSON, windows holds two entries: index
        // 0 reads weeks[0] and index 1 reads wholePeriod.
        std::vector<const WindowVerdict*> windows;
        for (const WindowVerdict& w : stored.weeks)
            windows.push_back(&w);
        windows.push_back(&*stored.wholePeriod);
        // The sizes are asserted before the loop, so the index mapping never reads past the JSON
        // weeks array.
        ASSERT_EQ(windows.size(), verdict["weeks"].size() + 1) << file;
        for (size_t w = 0; w < windows.size(); ++w) {
            const Json& window =
                w + 1 < windows.size() ? verdict["weeks"][w] : verdict["wholePeriod"];
            EXPECT_EQ(VerdictStatusName(windows[w]->status), window["status"]);
            EXPECT_EQ(windows[w]->used, window["used"].get<size_t>());
            // Asserted rather than expected, so the inner loop indexes within both arrays.
            ASSERT_EQ(windows[w]->criteria.size(), window["criteria"].size());
            for (size_t c = 0; c < windows[w]->criteria.size(); ++c) {
                const CriterionVerdict& criterion = windows[w]->criteria[c];
                const Json& expected = window["criteria"][c];
                SCOPED_TRACE(file + " " + criterion.key);
                EXPECT_EQ(criterion.key, expected["key"]);
                EXPECT_EQ(VerdictStatusName(criterion.status), expected["status"]);
                // One cell per phase, in the same order on both sides.
                ASSERT_EQ(criterion.cells.size(), expected["phases"].size());
                for (size_t k = 0; k < criterion.cells.size(); ++k) {
                    const CriterionCell& cell = criterion.cells[k];
                    const Json& phase = expected["phases"][k];
                    EXPECT_EQ(VerdictStatusName(cell.status), phase["status"]);
                    // A value missing from the store must be JSON null. A present value is
                    // compared with EXPECT_DOUBLE_EQ, which allows a difference of a few units in
                    // the last place.
                    if (cell.value)
                        EXPECT_DOUBLE_EQ(*cell.value, phase["value"].get<double>());
                    else
                        EXPECT_TRUE(phase["value"].is_null());
                    ++cellsCompared;
                }
            }
        }
    }
    // Guards against a vacuous pass: if both sides had empty criteria lists, the loops above would
    // compare nothing.
    EXPECT_GT(cellsCompared, 100u);
}

// Two programs adding the same files at once: each file ends up stored once, and neither
// program reports a failure (no "database is locked" reaches the user).
TEST_P(CliLibrary, TwoProgramsAddingTheSameFilesAtOnceStoreEachOnce) {
    // Fifty small files make the two programs' runs overlap long enough to contend for the same
    // files.
    constexpr int kFiles = 50;
    const std::string folder = dir.File("many");
    // The folder must exist before logger-sim writes into it.
    std::filesystem::create_directories(folder);
    // A different seed per file keeps every file's content, and so its sha256, distinct, so fifty
    // separate measurements are expected.
    for (int n = 1; n <= kFiles; ++n)
        Generate("many/day" + std::to_string(n) + ".VXM",
                 "generate --function P --intervals 144 --seed " + std::to_string(n));
    // The command is built once and run twice, so both programs do exactly the same work.
    const std::string add =
        Line("library add " + ShellQuote(folder) + " --jobs 2 --store " + ShellQuote(store));
    // Two subshells run in the background and wait joins them. Each redirects its output to a file
    // and writes its own exit status to another file, because the shell's status here is only that
    // of wait.
    const ProgramResult both =
        test::RunProgram("(" + add + " >" + ShellQuote(dir.File("one.out")) + " 2>&1; echo $? >" +
                         ShellQuote(dir.File("one.status")) + ") & (" + add + " >" +
                         ShellQuote(dir.File("two.out")) + " 2>&1; echo $? >" +
                         ShellQuote(dir.File("two.status")) + ") & wait");
    ASSERT_EQ(both.status, 0) << both.output;
    const std::string one = test::ReadAll(dir.File("one.out"));
    const std::string two = test::ReadAll(dir.File("two.out"));
    // echo writes a newline after the status, hence "0\n".
    EXPECT_EQ(test::ReadAll(dir.File("one.status")), "0\n") << one;
    EXPECT_EQ(test::ReadAll(dir.File("two.status")), "0\n") << two;
    for (const std::string& output : {one, two}) {
        EXPECT_EQ(output.find("locked"), std::string::npos) << output;
        EXPECT_NE(output.find("failed 0"), std::string::npos) << output;
    }
    std::unique_ptr<MeasurementLibrary> library = Open();
    ASSERT_TRUE(library);
    // Exactly one measurement row and one evaluation row per file, whatever the interleaving.
    EXPECT_EQ(Count(*library, "measurement"), kFiles);
    EXPECT_EQ(Count(*library, "evaluation"), kFiles);
    std::vector<SqlRow> perFile;
    // Groups the trend rows by measurement and returns any group whose count is not 144. An empty
    // result means no measurement has its intervals stored twice or only partly.
    ASSERT_TRUE(library->Connection().Query(
        "SELECT COUNT(*) FROM trend GROUP BY measurement_id HAVING COUNT(*) <> 144", {}, perFile));
    EXPECT_TRUE(perFile.empty()) << "a measurement's intervals stored twice or not at all";
    // Both programs together added every file once, and what one added the other skipped.
    const auto addedBy = [](const std::string& output) {
        const size_t at = output.find("added ");
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 6);
    };
    EXPECT_EQ(addedBy(one) + addedBy(two), kFiles) << one << two;
}

// Runs one store through its life: adding with a bad file and a missing one, adding again,
// limit-set options, list filters, report, trend and removal.
TEST_P(CliLibrary, AddSkipsWhatIsStoredGoesOnPastABadFileAndListsReportsTrendsAndRemoves) {
    const std::string week = Generate("week.VXM", "generate --function A --intervals 1008");
    const std::string other =
        Generate("other.VXM", "generate --function A --intervals 1008 --job-text 1=Harbour");
    dir.Write("bad.VXM", "not a measurement");
    const ProgramResult first =
        Library("add " + ShellQuote(week) + " " + ShellQuote(dir.File("bad.VXM")) + " " +
                ShellQuote(other) + " " + ShellQuote(dir.File("none.VXM")));
    // A file that fails makes the run end with 1, not the usage status 2, while the good files are
    // still added.
    EXPECT_EQ(first.status, 1) << first.output;
    EXPECT_NE(first.output.find("bad.VXM: 374: "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("none.VXM: no such file"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("added 2, already stored 0, failed 2"), std::string::npos)
        << first.output;

    // Adding the whole folder finds week and other already stored (matched by content, since the
    // paths are the same), and bad.VXM fails again.
    const ProgramResult again = Library("add " + ShellQuote(dir.Path()));
    EXPECT_EQ(again.status, 1) << again.output;  // bad.VXM is still in the folder
    EXPECT_NE(again.output.find("added 0, already stored 2, failed 1"), std::string::npos)
        << again.output;
    // Naming the default set explicitly still finds week stored under it. An unknown set name is a
    // usage error, status 2.
    const ProgramResult shipped = Library("add --limit-set En50160-50Hz " + ShellQuote(week));
    EXPECT_NE(shipped.output.find("already stored 1"), std::string::npos) << shipped.output;
    EXPECT_EQ(Library("add --limit-set NoSuchSet " + ShellQuote(week)).status, 2);

    // The lowercase filter is expected to match the job text "Harbour" and return only the file
    // generated with it.
    const ProgramResult list =
        CliOut("library list --json --site harbour --store " + ShellQuote(store));
    ASSERT_EQ(list.status, 0) << list.output;
    const Json listed = Json::parse(list.output);
    ASSERT_EQ(listed.size(), 1u) << list.output;
    EXPECT_EQ(listed[0]["sha256"], test::Sha256Sum(other));
    EXPECT_EQ(listed[0]["period"]["start"], "2024-01-01T00:00:00");
    EXPECT_EQ(listed[0]["intervals"], 1008);
    // The stored path is the canonical one, not the path as it was given.
    EXPECT_EQ(listed[0]["path"], std::filesystem::canonical(other).string());
    const ProgramResult csv =
        CliOut("library list --csv --from 2024-01-02 --to 2024-01-03 --store " + ShellQuote(store));
    EXPECT_EQ(std::count(csv.output.begin(), csv.output.end(), '\n'), 3) << csv.output;
    // A range after all stored data yields the header alone.
    EXPECT_EQ(CliOut("library list --csv --from 2025-01-01 --store " + ShellQuote(store)).output,
              "verdict,start,end,site,logger,limit set,file,sha256\n");

    const ProgramResult report = CliOut("library report --json --store " + ShellQuote(store));
    ASSERT_EQ(report.status, 0) << report.output;
    const Json sites = Json::parse(report.output);
    // One site for the file without a job text and one for Harbour.
    ASSERT_EQ(sites.size(), 2u) << report.output;
    EXPECT_GT(sites[0]["criteria"].size(), 5u);

    // Asks for one hour of channel 1011. The first row is stamped 00:10, not 00:00. Seven newlines
    // are the header plus six rows, from 00:10 to 01:00 in ten-minute steps.
    const ProgramResult trend = CliOut(
        "library trend --csv --site harbour --channel 1011 "
        "--from '2024-01-01 00:00' --to '2024-01-01 01:00' --store " +
        ShellQuote(store));
    ASSERT_EQ(trend.status, 0) << trend.output;
    EXPECT_EQ(trend.output.rfind("time,value,measurement\n2024-01-01T00:10:00,", 0), 0u)
        << trend.output;
    EXPECT_EQ(std::count(trend.output.begin(), trend.output.end(), '\n'), 7) << trend.output;
    // A channel with no stored data ends with 1, not the usage status 2.
    EXPECT_EQ(Library("trend --site harbour --channel 1099").status, 1);

    // Removal works by file path or by sha256. Removing the same hash a second time finds nothing
    // and gives 1. After both removals the list shows all zeros.
    EXPECT_EQ(Library("remove " + ShellQuote(other)).status, 0);
    EXPECT_EQ(Library("remove " + test::Sha256Sum(week)).status, 0);
    EXPECT_EQ(Library("remove " + test::Sha256Sum(week)).status, 1);
    EXPECT_EQ(CliOut("library list --store " + ShellQuote(store)).output,
              "0 measurements, 0 evaluations against 0 limit sets\n");
}

// Six weeks of one site, each judged against two limit sets: the report counts the six
// measurements of the set it is asked for, never the twelve evaluations of both.
TEST_P(CliLibrary, TheReportCountsMeasurementsOfOneLimitSet) {
    // Six files with starts one week apart and the same job text, so all belong to one site.
    std::string files;
    const char* const starts[] = {"2024-01-01", "2024-01-08", "2024-01-15",
                                  "2024-01-22", "2024-01-29", "2024-02-05"};
    for (int week = 0; week < 6; ++week) {
        const std::string start = std::string(starts[week]) + " 00:00";
        files += " " + ShellQuote(Generate("w" + std::to_string(week) + ".VXM",
                                           "generate --function A --intervals 1008 --start '" +
                                               start + "' --job-text 1=Quay"));
    }
    // The same six files are added once per limit set. The measurements stay at six while the
    // evaluations double to twelve.
    for (const char* set : {"En50160-50Hz", "IEC61000-2-2-50Hz"}) {
        const ProgramResult added = Library("add --jobs 2 --limit-set " + std::string(set) + files);
        ASSERT_EQ(added.status, 0) << added.output;
    }
    const ProgramResult list = CliOut("library list --store " + ShellQuote(store));
    EXPECT_NE(list.output.find("6 measurements, 12 evaluations against 2 limit sets"),
              std::string::npos)
        << list.output;
    for (const char* set : {"En50160-50Hz", "IEC61000-2-2-50Hz"}) {
        SCOPED_TRACE(set);
        const ProgramResult report = CliOut("library report --json --limit-set " +
                                            std::string(set) + " --store " + ShellQuote(store));
        ASSERT_EQ(report.status, 0) << report.output;
        const Json sites = Json::parse(report.output);
        ASSERT_EQ(sites.size(), 1u) << report.output;
        ASSERT_FALSE(sites[0]["criteria"].empty());
        // Every criterion counts the six measurements of the set asked for, not the twelve
        // evaluations.
        for (const Json& criterion : sites[0]["criteria"])
            EXPECT_EQ(criterion["measurements"], 6) << criterion;
        const ProgramResult text = CliOut("library report --limit-set " + std::string(set) +
                                          " --store " + ShellQuote(store));
        // The text report right-aligns the count in a fixed-width field, hence the spaces before
        // 6.
        EXPECT_NE(text.output.find(" of     6 failing"), std::string::npos) << text.output;
    }
    // Without a set named, the set limit file (the default EN 50160 set) is the one.
    const ProgramResult fallBack = CliOut("library report --json --store " + ShellQuote(store));
    // The whole outputs are compared, so the default set must give exactly the same report as
    // naming En50160-50Hz.
    EXPECT_EQ(fallBack.output,
              CliOut("library report --json --limit-set En50160-50Hz --store " + ShellQuote(store))
                  .output);
    // IEC 61000-2-2 judges no supply voltage band; EN 50160 does.
    const auto names = [&](const char* set) {
        const Json sites = Json::parse(CliOut("library report --json --limit-set " +
                                              std::string(set) + " --store " + ShellQuote(store))
                                           .output);
        std::string all;
        for (const Json& c : sites[0]["criteria"])
            all += c["criterion"].get<std::string>() + "\n";
        return all;
    };
    EXPECT_NE(names("En50160-50Hz").find("Supply voltage within band"), std::string::npos);
    EXPECT_EQ(names("IEC61000-2-2-50Hz").find("Supply voltage within band"), std::string::npos);
}

// Each case's name ends in sqlite or postgresql; the PostgreSQL cases skip themselves in SetUp
// when there is no server.
INSTANTIATE_TEST_SUITE_P(Stores, CliLibrary, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// With no --store, add creates Varelo/library.sqlite under XDG_DATA_HOME.
TEST(CliLibraryDefaultStore, WithoutAStoreTheLibraryIsAnSqliteFileInTheUsersDataFolder) {
    test::TempDir dir;
    const std::string file = dir.File("week.VXM");
    ASSERT_EQ(test::RunProgram(test::BuiltProgramLine(dir.Path(), "logger-sim",
                                                      "generate --function P --intervals 144 "
                                                      "--output " +
                                                          ShellQuote(file)))
                  .status,
              0);
    const ProgramResult added = test::RunProgram(
        test::BuiltProgramLine(dir.Path(), "varelo-cli", "library add " + ShellQuote(file),
                               {{"XDG_DATA_HOME", dir.File("share")}}));
    EXPECT_EQ(added.status, 0) << added.output;
    EXPECT_TRUE(std::filesystem::exists(dir.File("share/Varelo/library.sqlite")));
}

// A store whose address keeps nothing (an unset variable, ":memory:") is a usage error: adding
// there would report files added that vanish with the program.
TEST(CliLibraryStores, AStoreThatKeepsNothingIsAUsageError) {
    test::TempDir dir;
    // "\"\"" reaches the program as an empty argument, and the other two are SQLite in-memory
    // names. Each must give status 2, say "keeps nothing" and never print an add summary.
    for (const char* store : {"\"\"", ":memory:", "file::memory:"}) {
        const ProgramResult r = test::RunProgram(test::BuiltProgramLine(
            dir.Path(), "varelo-cli",
            std::string("library add ") + ShellQuote(dir.Path()) + " --store " + store));
        EXPECT_EQ(r.status, 2) << store << r.output;
        EXPECT_NE(r.output.find("keeps nothing"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("added"), std::string::npos) << r.output;
    }
}

// Commands that only read or remove open a store that exists: a mistyped path makes neither
// folders nor an empty store, and is no answer of "0 measurements".
TEST(CliLibraryStores, ReadingAMistypedStoreMakesNothingAndFails) {
    test::TempDir dir;
    const std::string store = dir.File("typo/library.sqlite");
    // The four commands that only read or remove. "0123" matches no stored hash but is never
    // looked up, since the store is missing. Each must end with 1 and name the missing path.
    for (const std::string command :
         {"list", "report", "trend --site X --channel 1011", "remove 0123"}) {
        const ProgramResult r = test::RunProgram(test::BuiltProgramLine(
            dir.Path(), "varelo-cli", "library " + command + " --store " + ShellQuote(store),
            {{"XDG_DATA_HOME", dir.File("share")}}));
        EXPECT_EQ(r.status, 1) << command << r.output;
        EXPECT_NE(r.output.find("no library at " + store), std::string::npos) << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("typo")));
    // Without --store: the default store, which is not there yet either.
    const ProgramResult r = test::RunProgram(test::BuiltProgramLine(
        dir.Path(), "varelo-cli", "library list", {{"XDG_DATA_HOME", dir.File("share")}}));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("share")));
}

// The store the settings name stands in [Library], the same for every mains frequency; where
// earlier versions kept it is still read.
TEST(CliLibraryStores, TheSettingNamesTheStoreFromItsOwnSectionOrTheEarlierOne) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("Orbant"));
    const std::string file = dir.File("week.VXM");
    ASSERT_EQ(
        test::RunProgram(test::BuiltProgramLine(
                             dir.Path(), "logger-sim",
                             "generate --function P --intervals 144 --output " + ShellQuote(file)))
            .status,
        0);
    // Frequency=60 is set while the earlier section is named for 50 Hz, so that section is read
    // whatever the frequency. Each pass rewrites the settings file with only one section.
    for (const std::string section : {"[Library]", "[Settings\\50 Hz\\Library]"}) {
        const std::string store = dir.File(section == "[Library]" ? "own.sqlite" : "old.sqlite");
        dir.Write("Orbant/Varelo.conf",
                  "[Settings]\nFrequency=60\n" + section + "\nStore=\"" + store + "\"\n");
        const ProgramResult r = test::RunProgram(
            test::BuiltProgramLine(dir.Path(), "varelo-cli", "library add " + ShellQuote(file)));
        EXPECT_EQ(r.status, 0) << section << r.output;
        EXPECT_TRUE(std::filesystem::exists(store)) << section;
    }
}

// A folder that cannot be read is named and fails the run; the files beyond it are added, and
// a link to a folder is followed, a link back up only once.
TEST(CliLibraryStores, AddWalksOnPastAFolderThatCannotBeReadAndFollowsFolderLinks) {
    test::TempDir dir;
    namespace fs = std::filesystem;
    for (const char* folder : {"root/a", "root/b", "elsewhere"})
        fs::create_directories(dir.File(folder));
    const char* names[] = {"root/a/one.VXM", "root/b/two.VXM", "elsewhere/three.VXM"};
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(test::RunProgram(
                      test::BuiltProgramLine(dir.Path(), "logger-sim",
                                             "generate --function P --intervals 144 --seed " +
                                                 std::to_string(n + 1) + " --output " +
                                                 ShellQuote(dir.File(names[n]))))
                      .status,
                  0);
    // root/linked leads to elsewhere, so three.VXM is reached only through the link. root/b/up
    // points back to root, making a loop that the walk must follow only once, or the files would
    // be seen twice.
    fs::create_directory_symlink("../elsewhere", dir.File("root/linked"));
    fs::create_directory_symlink("..", dir.File("root/b/up"));
    // Locks out root/a. The outer folder is opened fully so that the other user can still reach
    // root.
    fs::permissions(dir.File("root/a"), fs::perms::none);
    fs::permissions(dir.Path(), fs::perms::all);
    const std::string cli =
        test::BuiltProgramLine(dir.Path(), "varelo-cli",
                               "library add " + ShellQuote(dir.File("root")) + " --store " +
                                   ShellQuote(dir.File("lib.sqlite")));
    // Root reads every folder: the walk runs as another user there.
    const ProgramResult r = test::RunProgram(
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " + cli : cli);
    // Permissions are restored before the checks, so the temporary folder can be deleted
    // afterwards. The expected result is two.VXM and three.VXM added and root/a as the single
    // failure.
    fs::permissions(dir.File("root/a"), fs::perms::owner_all);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("the folder " + dir.File("root/a") + ": Permission denied"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("added 2, already stored 0, failed 1"), std::string::npos) << r.output;
}

// The PostgreSQL server goes away in the middle of an add: said once, the files after it are
// not tried, and the run fails.
TEST(CliLibraryStores, AStoreThatGoesAwayIsSaidOnceAndEndsTheAdd) {
    test::PostgresServer* server = test::PostgresServer::Shared();
    if (!server) GTEST_SKIP() << test::PostgresServer::Reason();
    test::TempDir dir;
    const std::string store = server->NewDatabase();
    ASSERT_FALSE(store.empty());
    std::vector<std::string> files;
    for (int n = 1; n <= 5; ++n) {
        files.push_back(dir.File("day" + std::to_string(n) + ".VXM"));
        ASSERT_EQ(
            test::RunProgram(test::BuiltProgramLine(
                                 dir.Path(), "logger-sim",
                                 "generate --function P --intervals 144 --seed " +
                                     std::to_string(n) + " --output " + ShellQuote(files.back())))
                .status,
            0);
    }
    // Writes the default limit set to a file, because AddToLibrary takes a limits path.
    const std::string limits = dir.File("limits.gwd");
    ASSERT_EQ(
        test::RunProgram(test::BuiltProgramLine(dir.Path(), "varelo-cli",
                                                "limits default --output " + ShellQuote(limits)))
            .status,
        0);
    std::string error;
    std::unique_ptr<MeasurementLibrary> library = MeasurementLibrary::Open(store, error);
    ASSERT_TRUE(library) << error;
    std::vector<SqlRow> rows;
    // The server process id of the library's own connection, which is the one to be ended.
    ASSERT_TRUE(library->Connection().Query("SELECT pg_backend_pid()", {}, rows));
    const long long backend = SqlInt(rows[0][0]);
    // A second connection, so the library's connection can be ended from outside it.
    std::unique_ptr<LibraryConnection> admin = OpenLibraryConnection(store, error);
    ASSERT_TRUE(admin) << error;
    SettingsStore settingsStore(dir.File("Varelo.conf"));
    Settings settings(settingsStore);
    AppOptions options;
    // After the first file the server ends the library's connection, as a server going away.
    const std::vector<LibraryFileOutcome> outcomes =
        AddToLibrary(*library, settings, options, files, limits, 1, [&](size_t done, size_t) {
            const SqlValue pid[] = {backend};
            if (done == 1) admin->Execute("SELECT pg_terminate_backend($1)", pid);
        });
    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_EQ(outcomes[0].result, LibraryFileOutcome::kAdded);
    EXPECT_EQ(outcomes[1].result, LibraryFileOutcome::kFailed);
    for (size_t n = 2; n < outcomes.size(); ++n)
        EXPECT_EQ(outcomes[n].result, LibraryFileOutcome::kNotTried) << n;
    EXPECT_TRUE(library->StoreLost());
}

}  // namespace
}  // namespace varelo

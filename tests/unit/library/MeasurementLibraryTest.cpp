#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "library/LibraryBatch.h"
#include "library/LibraryConnection.h"
#include "library/LibrarySchema.h"
#include "library/MeasurementLibrary.h"
#include "library/MeasurementRecord.h"
#include "library/TrendChannels.h"
#include "support/PostgresServer.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using S = VerdictStatus;

S CombinedWeek(const std::vector<CriterionVerdict>& criteria) {
    for (const CriterionVerdict& c : criteria) {
        if (c.status == S::kFail) return S::kFail;
    }
    return S::kPass;
}

// A criterion of two phases with the given status on L1 (L2 passes).
CriterionVerdict Criterion(const std::string& key, const std::string& label, S l1) {
    CriterionVerdict c;
    c.key = key;
    c.label = label;
    c.unit = "%";
    c.limit = 10;
    c.limitText = "10.00";
    c.cells = {{0, l1, 12.0 * (l1 == S::kFail) + 1.0, 0.5, 12.5, 1008},
               {1, S::kPass, 1.0, std::nullopt, 3.0, 1008}};
    c.status = l1 == S::kFail ? S::kFail : S::kPass;
    return c;
}

// A verdict of two weeks and the whole period: the voltage fails in week 2 when voltageFails,
// flicker in week 1 when flickerFails; the whole period's frequency passes.
VerdictDocument Verdict(bool voltageFails, bool flickerFails) {
    VerdictDocument v;
    v.ruleSet = RuleSetId::kEn50160Lv;
    for (int w = 0; w < 2; ++w) {
        WindowVerdict& week = v.weeks.emplace_back();
        week.start = CTimeStamp(2024, 1, 1 + 7 * w, 0, 0, 0);
        week.end = CTimeStamp(2024, 1, 8 + 7 * w, 0, 0, 0);
        week.expected = week.present = week.used = 1008;
        // bytes a bulk copy must escape
        week.criteria = {
            Criterion("voltage-highest", "Voltage\thighest \\ \n",
                      voltageFails && w == 1 ? S::kFail : S::kPass),
            Criterion("plt", "Flicker Plt", flickerFails && w == 0 ? S::kFail : S::kPass)};
        week.status = CombinedWeek(week.criteria);
    }
    WindowVerdict& whole = v.wholePeriod.emplace();
    whole.wholePeriod = true;
    whole.status = S::kPass;
    whole.criteria = {Criterion("frequency-band", "Power frequency", S::kPass)};
    whole.criteria[0].cells.pop_back();
    v.overall = voltageFails || flickerFails ? S::kFail : S::kPass;
    return v;
}

// A record of two weeks from the given day, with two intervals of trend values.
MeasurementRecord Record(const std::string& sha, const std::string& site, int day,
                         bool voltageFails, bool flickerFails) {
    MeasurementRecord r;
    r.sha256 = sha;
    r.fileName = sha + ".VXM";
    r.filePath = "/data/" + r.fileName;
    r.texts[0] = site;
    r.periodStart = CTimeStamp(2024, 1, day, 0, 0, 0);
    r.periodEnd = CTimeStamp(2024, 1, day + 7, 0, 0, 0);
    r.limitSha256 = "limits-a";
    r.limitName = "A.gwd";
    r.verdict = Verdict(voltageFails, flickerFails);
    r.eventRows = {{CTimeStamp(2024, 1, day, 1, 0, 0), CTimeStamp(2024, 1, day, 1, 0, 1), 1, 2,
                    180.5, 1000, "inside", "below"}};
    const size_t channels = TrendChannels().size();
    for (int i = 0; i < 2; ++i) {
        r.trendTimes.push_back(CTimeStamp(2024, 1, day, 0, 10 * (i + 1), 0));
        std::vector<double> values(channels, std::numeric_limits<double>::quiet_NaN());
        values[0] = 50.0 + 0.01 * i;  // frequency
        values[5] = 230.0 + day + i;  // V avg L1
        r.trendValues.push_back(values);
    }
    return r;
}

// Each test runs on an SQLite file and on a fresh database of a throwaway PostgreSQL server.
class MeasurementLibraryTest : public ::testing::TestWithParam<const char*> {
protected:
    test::TempDir dir;
    std::string address;
    std::unique_ptr<MeasurementLibrary> library;

    void SetUp() override {
        if (std::string(GetParam()) == "postgresql") {
            test::PostgresServer* server = test::PostgresServer::Shared();
            if (!server) GTEST_SKIP() << test::PostgresServer::Reason();
            address = server->NewDatabase();
            ASSERT_FALSE(address.empty());
        } else {
            address = dir.File("store/library.sqlite");
        }
        std::string error;
        library = MeasurementLibrary::Open(address, error);
        ASSERT_TRUE(library) << error;
    }

    long long Count(const std::string& table) {
        std::vector<SqlRow> rows;
        EXPECT_TRUE(library->Connection().Query("SELECT COUNT(*) FROM " + table, {}, rows));
        return rows.empty() ? -1 : SqlInt(rows[0][0]);
    }

    std::vector<std::string> Listed(const LibraryFilter& filter) {
        std::vector<LibraryEntry> entries;
        EXPECT_TRUE(library->List(filter, entries)) << library->ErrorText();
        std::vector<std::string> shas;
        for (const LibraryEntry& e : entries)
            shas.push_back(e.sha256 + (e.verdict == "pass" ? "+" : "-"));
        return shas;
    }
};

TEST_P(MeasurementLibraryTest, AddStoresOnceAndAnotherLimitSetAddsOnlyItsEvaluation) {
    const MeasurementRecord r = Record("aa", "North", 1, true, false);
    EXPECT_EQ(library->Add(r), MeasurementLibrary::AddResult::kAdded) << library->ErrorText();
    EXPECT_EQ(library->Add(r), MeasurementLibrary::AddResult::kAlreadyStored);
    EXPECT_EQ(library->Contains("aa", "limits-a"), std::optional<bool>(true));
    EXPECT_EQ(library->Contains("aa", "limits-b"), std::optional<bool>(false));
    MeasurementRecord other = r;
    other.limitSha256 = "limits-b";
    other.limitName = "B.gwd";
    EXPECT_EQ(library->Add(other), MeasurementLibrary::AddResult::kAdded);
    EXPECT_EQ(Count("measurement"), 1);
    EXPECT_EQ(Count("evaluation"), 2);
    EXPECT_EQ(Count("window_verdict"), 6);      // two weeks and the whole period, twice
    EXPECT_EQ(Count("criterion_verdict"), 18);  // 2 x 2 x 2 cells of the weeks and 1, twice
    EXPECT_EQ(Count("event"), 1);
    EXPECT_EQ(Count("trend"), 2);

    VerdictDocument stored;
    ASSERT_TRUE(library->StoredVerdict("aa", "limits-a", stored)) << library->ErrorText();
    EXPECT_EQ(stored.ruleSet, RuleSetId::kEn50160Lv);
    EXPECT_EQ(stored.overall, S::kFail);
    ASSERT_EQ(stored.weeks.size(), 2u);
    ASSERT_TRUE(stored.wholePeriod);
    EXPECT_EQ(stored.wholePeriod->criteria[0].key, "frequency-band");
    for (size_t w = 0; w < 2; ++w) {
        EXPECT_EQ(stored.weeks[w].start, r.verdict.weeks[w].start);
        EXPECT_EQ(stored.weeks[w].status, r.verdict.weeks[w].status);
        ASSERT_EQ(stored.weeks[w].criteria.size(), 2u);
        for (size_t c = 0; c < 2; ++c) {
            const CriterionVerdict& a = stored.weeks[w].criteria[c];
            const CriterionVerdict& b = r.verdict.weeks[w].criteria[c];
            EXPECT_EQ(a.label, b.label);
            EXPECT_EQ(a.status, b.status);
            EXPECT_EQ(a.limit, b.limit);
            ASSERT_EQ(a.cells.size(), 2u);
            for (size_t k = 0; k < 2; ++k) {
                EXPECT_EQ(a.cells[k].status, b.cells[k].status);
                EXPECT_EQ(a.cells[k].value, b.cells[k].value);
                EXPECT_EQ(a.cells[k].minimum, b.cells[k].minimum);
                EXPECT_EQ(a.cells[k].maximum, b.cells[k].maximum);
            }
        }
    }
    EXPECT_FALSE(library->StoredVerdict("aa", "limits-c", stored));
}

TEST_P(MeasurementLibraryTest, ListFiltersBySiteTextPeriodAndVerdict) {
    ASSERT_EQ(library->Add(Record("n1", "North_Feeder", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("n2", "North_Feeder", 15, true, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("s1", "South 100%", 8, false, true)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("x1", "NorthXFeeder", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);

    struct Case {
        LibraryFilter filter;
        std::vector<std::string> expected;
    };
    LibraryFilter failing;
    failing.failingOnly = true;
    LibraryFilter january8to10;
    january8to10.from = CTimeStamp(2024, 1, 9, 0, 0, 0);
    january8to10.to = CTimeStamp(2024, 1, 10, 0, 0, 0);
    const Case cases[] = {
        {{}, {"x1+", "n1+", "n2-", "s1-"}},  // by site in byte order, then by period
        {{"north", {}, {}, {}, false}, {"x1+", "n1+", "n2-"}},
        {{"h_f", {}, {}, {}, false}, {"n1+", "n2-"}},  // "_" is no wildcard
        {{"100%", {}, {}, {}, false}, {"s1-"}},        // nor is "%"
        {failing, {"n2-", "s1-"}},
        {january8to10, {"s1-"}},
        {{"nowhere", {}, {}, {}, false}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Listed(c.filter), c.expected) << c.filter.site;
}

// Capitals of every script fold alike on both back ends: the engines' own LOWER folds ASCII
// only (SQLite) or by the server's locale (PostgreSQL).
TEST_P(MeasurementLibraryTest, SiteFiltersFoldCapitalsOfEveryScriptAlikeOnBothBackEnds) {
    ASSERT_EQ(library->Add(Record("u1", "Überlingen Süd", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("u2", "ÜBERLINGEN NORD", 8, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("g1", "ΑΘΗΝΑ", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    const struct {
        std::string site;
        std::vector<std::string> expected;
    } cases[] = {
        {"Überlingen", {"u2+", "u1+"}},
        {"überlingen", {"u2+", "u1+"}},
        {"SÜD", {"u1+"}},
        {"αθήνα", {}},  // an accent is no capital
        {"αθηνα", {"g1+"}},
        {"Uberlingen", {}},
    };
    for (const auto& c : cases) {
        LibraryFilter filter;
        filter.site = c.site;
        EXPECT_EQ(Listed(filter), c.expected) << c.site;
        std::vector<LibraryTrendPoint> points;
        ASSERT_TRUE(library->Trend(c.site, 1011, {}, points)) << library->ErrorText();
        EXPECT_EQ(points.size(), 2 * c.expected.size()) << c.site;
    }
}

TEST_P(MeasurementLibraryTest, ReportCountsMeasurementsFailingAWeekPerSiteAndCriterion) {
    ASSERT_EQ(library->Add(Record("a1", "Alpha", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("a2", "Alpha", 8, false, true)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("b1", "Beta", 1, true, true)),
              MeasurementLibrary::AddResult::kAdded);
    // Another limit set's evaluation of the same measurements is never counted with these.
    for (const char* sha : {"a1", "a2"}) {
        MeasurementRecord other = Record(sha, "Alpha", 1, true, true);
        other.limitSha256 = "limits-b";
        ASSERT_EQ(library->Add(other), MeasurementLibrary::AddResult::kAdded);
    }
    // A criterion without a verdict (too few data) counts for neither side.
    MeasurementRecord gamma = Record("g1", "Gamma", 1, false, false);
    for (WindowVerdict& week : gamma.verdict.weeks)
        week.criteria[1].status = S::kInsufficient;
    ASSERT_EQ(library->Add(gamma), MeasurementLibrary::AddResult::kAdded);

    std::vector<LibraryReportRow> rows;
    ASSERT_TRUE(library->Report("limits-a", rows)) << library->ErrorText();
    const std::tuple<std::string, std::string, long long, long long> expected[] = {
        {"Beta", "Voltage\thighest \\ \n", 1, 1},
        {"Beta", "Flicker Plt", 1, 1},
        {"Beta", "Power frequency", 1, 0},
        {"Alpha", "Voltage\thighest \\ \n", 2, 0},
        {"Alpha", "Flicker Plt", 2, 1},
        {"Alpha", "Power frequency", 2, 0},
        {"Gamma", "Voltage\thighest \\ \n", 1, 0},
        {"Gamma", "Power frequency", 1, 0},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::tie(rows[i].site, rows[i].criterion, rows[i].measurements, rows[i].failing),
                  expected[i])
            << i;
    }
    ASSERT_TRUE(library->Report("limits-b", rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].measurements, 2);
    EXPECT_EQ(rows[0].failing, 2);
}

TEST_P(MeasurementLibraryTest, TrendGivesAChannelAcrossASitesMeasurementsInTimeOrder) {
    ASSERT_EQ(library->Add(Record("late", "Alpha", 8, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("early", "Alpha", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("other", "Beta", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    std::vector<LibraryTrendPoint> points;
    ASSERT_TRUE(library->Trend("alpha", 1011, {}, points)) << library->ErrorText();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].sha256, "early");
    EXPECT_EQ(points[0].time, "2024-01-01T00:10:00");
    EXPECT_EQ(points[0].value, std::optional<double>(231.0));
    EXPECT_EQ(points[3].sha256, "late");
    EXPECT_EQ(points[3].value, std::optional<double>(239.0));

    LibraryFilter period;
    period.from = CTimeStamp(2024, 1, 8, 0, 15, 0);
    ASSERT_TRUE(library->Trend("alpha", 1011, period, points));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].time, "2024-01-08T00:20:00");

    ASSERT_TRUE(library->Trend("beta", 1013, {}, points));  // kept, but not measured
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FALSE(points[0].value);
    EXPECT_FALSE(library->Trend("alpha", 1050, {}, points));
}

TEST_P(MeasurementLibraryTest, RemoveTakesEveryRowOfTheMeasurement) {
    ASSERT_EQ(library->Add(Record("gone", "Alpha", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    ASSERT_EQ(library->Add(Record("kept", "Alpha", 8, false, false)),
              MeasurementLibrary::AddResult::kAdded);
    int removed = 0;
    ASSERT_TRUE(library->Remove("gone", removed)) << library->ErrorText();
    EXPECT_EQ(removed, 1);
    ASSERT_TRUE(library->Remove("/data/kept.VXM", removed));  // by the path it came from
    EXPECT_EQ(removed, 1);
    ASSERT_TRUE(library->Remove("gone", removed));
    EXPECT_EQ(removed, 0);
    for (const char* table : {"measurement", "evaluation", "window_verdict", "criterion_verdict",
                              "criterion", "event", "trend"})
        EXPECT_EQ(Count(table), 0) << table;
    EXPECT_EQ(library->Add(Record("gone", "Alpha", 1, false, false)),
              MeasurementLibrary::AddResult::kAdded);
}

TEST_P(MeasurementLibraryTest, SchemaIsVersionedAndANewerStoreIsRefused) {
    std::vector<SqlRow> rows;
    ASSERT_TRUE(library->Connection().Query("SELECT version FROM schema_version", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(SqlInt(rows[0][0]), kLibrarySchemaVersion);
    std::string error;
    EXPECT_TRUE(MeasurementLibrary::Open(address, error)) << error;  // opened again: unchanged
    ASSERT_TRUE(library->Connection().Execute("UPDATE schema_version SET version = 99"));
    EXPECT_FALSE(MeasurementLibrary::Open(address, error));
    EXPECT_NE(error.find("schema version 99"), std::string::npos) << error;
}

// A store written by version 1 (verdicts by the table summary's marks) keeps its measurements,
// loses those verdicts, and judges a measurement anew when its file is added again.
TEST(MeasurementLibraryMigration, AVersionOneStoreKeepsItsMeasurementsAndIsJudgedAgainOnAdd) {
    test::TempDir dir;
    const std::string store = dir.File("library.sqlite");
    std::filesystem::copy_file(VARELO_FIXTURES_DIR "/library-v1.sqlite", store);
    std::string error;
    std::unique_ptr<MeasurementLibrary> library = MeasurementLibrary::Open(store, error);
    ASSERT_TRUE(library) << error;
    std::vector<LibraryEntry> entries;
    ASSERT_TRUE(library->List({}, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].verdict, "");  // stored before per-week verdicts
    EXPECT_EQ(entries[0].site.rfind("Fixture /", 0), 0u) << entries[0].site;
    const std::string sha = entries[0].sha256, limitSha = entries[0].limitSha256;
    EXPECT_EQ(library->Contains(sha, limitSha), std::optional<bool>(false));

    MeasurementRecord again = Record(sha, "Fixture", 1, false, true);
    again.limitSha256 = limitSha;
    EXPECT_EQ(library->Add(again), MeasurementLibrary::AddResult::kAdded) << library->ErrorText();
    ASSERT_TRUE(library->List({}, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].verdict, "fail");
    EXPECT_EQ(entries[0].judgedWeeks, 2);
    std::vector<SqlRow> rows;
    ASSERT_TRUE(library->Connection().Query("SELECT COUNT(*) FROM trend", {}, rows));
    EXPECT_EQ(SqlInt(rows[0][0]), 24);  // the version 1 rows, not stored twice
}

INSTANTIATE_TEST_SUITE_P(Stores, MeasurementLibraryTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST(LibraryConnection, AnUnreachableServerOrFolderIsReportedNotThrown) {
    std::string error;
    EXPECT_FALSE(
        OpenLibraryConnection("postgresql://nobody@/none?host=/nonexistent-socket-dir", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(OpenLibraryConnection("/proc/no-such/library.sqlite", error));
    EXPECT_FALSE(error.empty());
}

// The files a folder holds, walked as another user would walk it: root reads every folder.
std::string WalkedAsUser(const std::string& folder) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::vector<std::string> missing, unreadable;
        std::string text;
        for (const std::string& f : MeasurementFilesIn({folder}, missing, unreadable))
            text += f.substr(folder.size()) + "\n";
        for (const std::string& f : unreadable)
            text += "unreadable " + f.substr(folder.size()) + "\n";
        const bool written = ::write(out[1], text.data(), text.size()) == ssize_t(text.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "walk failed";
}

// A folder that cannot be read is named and the walk goes on; links to folders are followed,
// each folder once, so a link back up is no loop.
TEST(MeasurementFilesIn, WalksOnPastUnreadableFoldersAndFollowsFolderLinksOnce) {
    test::TempDir dir;
    namespace fs = std::filesystem;
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const std::string root = dir.File("root");
    for (const char* folder : {"root/locked", "root/later", "elsewhere"})
        fs::create_directories(dir.File(folder));
    for (const char* file : {"root/a.VXM", "root/locked/x.VXM", "root/later/z.vxm",
                             "elsewhere/e.VXM", "root/later/notes.txt"})
        dir.Write(file, "");
    fs::create_directory_symlink("../elsewhere", dir.File("root/linked"));
    fs::create_directory_symlink("..", dir.File("root/later/up"));
    fs::permissions(dir.File("root/locked"), fs::perms::none);
    EXPECT_EQ(WalkedAsUser(root),
              "/a.VXM\n/later/z.vxm\n/linked/e.VXM\nunreadable /locked: Permission denied\n");
    fs::permissions(dir.File("root/locked"), fs::perms::owner_all);
}

// A store that vanishes with the program keeps nothing added to it: refused.
TEST(LibraryConnection, AStoreThatKeepsNothingIsRefused) {
    for (const char* address :
         {"", ":memory:", "file::memory:?cache=shared", "file:x?mode=memory"}) {
        std::string error;
        EXPECT_FALSE(OpenLibraryConnection(address, error)) << address;
        EXPECT_NE(error.find("names no store that is kept"), std::string::npos) << error;
    }
}

// A store that is only asked is opened where it exists; a mistyped path makes nothing.
TEST(LibraryConnection, AnExistingStoreOnlyIsOpenedWithoutCreating) {
    test::TempDir dir;
    const std::string missing = dir.File("typo/library.sqlite");
    std::string error;
    EXPECT_FALSE(MeasurementLibrary::Open(missing, error, StoreOpening::kExisting));
    EXPECT_FALSE(std::filesystem::exists(dir.File("typo")));
    ASSERT_TRUE(MeasurementLibrary::Open(missing, error, StoreOpening::kCreate)) << error;
    EXPECT_TRUE(MeasurementLibrary::Open(missing, error, StoreOpening::kExisting)) << error;
}

// A PostgreSQL password is never shown: not in the address as messages name it, not in the
// server's own error text.
TEST(LibraryConnection, APasswordIsNeverShown) {
    const struct {
        std::string address;
        std::string shown;
    } cases[] = {
        {"postgresql://varelo:s3cret@db.example/library",
         "postgresql://varelo:***@db.example/library"},
        {"postgres://varelo:s3cret@/library?host=/run/postgresql",
         "postgres://varelo:***@/library?host=/run/postgresql"},
        {"postgresql://varelo@db/library?sslmode=require&password=s3cret",
         "postgresql://varelo@db/library?sslmode=require&password=***"},
        {"postgresql://varelo@db:5433/library", "postgresql://varelo@db:5433/library"},
        {"/srv/library:s3cret@x.sqlite", "/srv/library:s3cret@x.sqlite"},  // a file's name
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownAddress(c.address), c.shown);
    std::string error;
    EXPECT_FALSE(OpenLibraryConnection(
        "postgresql://varelo:s3cret@/library?host=/nonexistent-socket-dir&port=s3cret", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
}

}  // namespace
}  // namespace varelo

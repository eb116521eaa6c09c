/*
 * Checks that measurement files of versions 100 and 101 are read with their extra columns dropped,
 * and that ReplaceJob rewrites them as version 102 with every record kept. It also checks that
 * damaged or unreadable files are refused and left as they were. Each test works in its own
 * TempDir, and a fixture is copied there first so a rewrite never touches the original. Every
 * ReplaceJob result is judged by reading the file back with ReadMeasurementFile. The same record
 * checks in ExpectFixtureRecords run before and after the rewrite.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "measurement/MeasurementFile.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// Hand-made files of the two older versions (tests/fixtures/make_old_measurements.py): every
// field holds a value that tells where it came from, every extra column 9999.
void ExpectFixtureRecords(const MeasurementData& d, bool withCurrentInterharmonics) {
    // An ASSERT in this helper returns only from the helper, and the calling test goes on. It
    // still keeps intervals[1] from being read when fewer than two records came in.
    ASSERT_EQ(d.intervals.size(), 2u);
    // The second interval is checked, so its values come from a row read after the first one.
    const CIntervalRecord& r = d.intervals[1];
    EXPECT_EQ(r.DateTime, CTimeStamp(2026, 3, 2, 10, 20, 0));
    EXPECT_EQ(r.Freq10min, 5001);
    EXPECT_EQ(r.UnbalAngleL1L3, 19200);
    EXPECT_EQ(r.NeutralCurrMaxRawVal, 11);  // after the discarded column
    EXPECT_EQ(r.RealPowMinTotRawVal, 17);   // after the discarded column
    EXPECT_EQ(r.DistPowMaxTotRawVal, 25);
    EXPECT_EQ(r.VoltAvgPhaseLxRawVal[2], 23002);
    EXPECT_EQ(r.FlickPstPhaseLxRawVal[1], 501);
    EXPECT_EQ(r.VoltHarmPhaseLxRawVal[2][49], 249);
    EXPECT_EQ(r.VoltZHarmPhaseLxRawVal[1][4], 154);
    EXPECT_EQ(r.CurrTHDMaxPhaseLxRawVal[0], 600);
    EXPECT_EQ(r.DistPowAvgPhaseLxRawVal[2], 7033);
    EXPECT_EQ(r.RealPowPh1AvgPhaseLxRawVal[1], 8001);
    EXPECT_EQ(r.VoltHalfpMaxPhaseLxRaw[0], 65535);
    EXPECT_EQ(r.VoltHalfpMinPhaseLxRaw[0], 40000);
    EXPECT_EQ(r.VoltHalfpToCurrMaxPhaseLxRaw[2], 6);
    EXPECT_EQ(r.CurrHarmPhaseLxRawVal[3][49], 1199);
    // Only a version 101 file holds current interharmonics; a version 100 file reads them as 0.
    EXPECT_EQ(r.CurrZHarmPhaseLxRawVal[3][4], withCurrentInterharmonics ? 2019 : 0);
    ASSERT_EQ(d.statistics.size(), 1u);
    EXPECT_EQ(d.statistics[0].Freq10sec[41], 41u);
    EXPECT_EQ(d.statistics[0].NrSignalVoltInterval, 60u);
    ASSERT_EQ(d.events.size(), 1u);
    EXPECT_EQ(d.events[0].Val, 1500);
}

// Both older versions run the same path: read, compare, replace the job, read again and compare
// again.
TEST(OlderMeasurementFiles, ReadDiscardingTheirExtraColumnsAndRewrittenAsNewest) {
    for (auto [name, version] :
         {std::pair{"measurement-v100-A.VXM", 100}, std::pair{"measurement-v101-A.VXM", 101}}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        std::string path = dir.File("m.VXM");
        // The fixture is copied, because ReplaceJob rewrites the file in place.
        std::filesystem::copy_file(std::string(VARELO_FIXTURES_DIR) + "/" + name, path);
        MeasurementData old;
        ASSERT_TRUE(ReadMeasurementFile(path, old));
        EXPECT_EQ(old.fileVersion, version);
        EXPECT_EQ(old.job.PhCurrClampRawVal, 100000);  // job items after the discarded values
        // The fixture for version 101 holds 2.0 here; a version 100 file gives 0.0.
        EXPECT_EQ(old.job.EventHysteresis, version == 101 ? 2.0 : 0.0);
        ExpectFixtureRecords(old, version == 101);

        CMeasurementJob changed = old.job;
        changed.PhCurrPrimaryRawVal = 50000;
        changed.PhCurrTransformer = 1;
        test::RecordingUserInterface ui;
        ASSERT_TRUE(ReplaceJob(path, changed, ui));
        // A successful replace reports nothing to the user.
        EXPECT_TRUE(ui.messages.empty());
        MeasurementData rewritten;
        ASSERT_TRUE(ReadMeasurementFile(path, rewritten));
        // Any rewrite produces the newest layout, version 102, whatever version was read.
        EXPECT_EQ(rewritten.fileVersion, 102);
        EXPECT_EQ(rewritten.job, changed);
        ExpectFixtureRecords(rewritten, version == 101);
        // Every newest function A row carries the 20 current interharmonics.
        std::ifstream f(path, std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        // A version 100 row had no current interharmonics, so the rewrite fills twenty zeros after
        // 1199. A version 101 row keeps its values from 2000 upward.
        std::string rowEnd = version == 100 ? ",1199,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,</i>"
                                            : ",1199,2000,2001,2002,2003,2004,";
        EXPECT_NE(text.str().find(rowEnd), std::string::npos);
    }
}

// Four damaged copies of the version 101 fixture must each make ReadMeasurementFile return false.
TEST(DamagedMeasurementFiles, TruncatedOrGarbledFilesAreReportedNotRead) {
    std::ifstream f(std::string(VARELO_FIXTURES_DIR) + "/measurement-v101-A.VXM", std::ios::binary);
    std::stringstream whole;
    whole << f.rdbuf();
    const std::string text = whole.str();
    // rows is the offset of the first interval tag, and every cut below is placed relative to it.
    const size_t rows = text.find("<i>");
    ASSERT_NE(rows, std::string::npos);
    struct Case {
        std::string content;
        const char* what;
    } cases[] = {
        {text.substr(0, rows + 40), "cut inside the first interval row"},
        {text.substr(0, text.find("<KelvaroStatistics>")), "cut before the statistics"},
        {text.substr(0, rows) + "<i>,0,1,2" + text.substr(text.find("\r\n", rows)),
         "a row without its end"},
        {std::string(text).replace(text.find("<i>"), 3, "<x>"), "a row without its tag"},
    };
    // All cases write the same file name, each one overwriting the last.
    test::TempDir dir;
    for (const auto& c : cases) {
        dir.Write("m.VXM", c.content);
        MeasurementData data;
        EXPECT_FALSE(ReadMeasurementFile(dir.File("m.VXM"), data)) << c.what;
    }
}

// A replace on a file already in the newest version keeps the interval row and the empty
// statistics section.
TEST(ReplaceJob, NewestFileKeepsEveryOtherLine) {
    test::TempDir dir;
    MeasurementData data;
    data.job.MeasFunc = kMeasFuncP;
    data.job.NrInterval = 1;
    CIntervalRecord r;
    r.VoltAvgPhaseLxRawVal = {1, 2, 3};
    data.intervals.Add(r);
    std::string path = dir.File("m.VXM");
    ASSERT_TRUE(WriteMeasurementFile(path, data));
    CMeasurementJob changed = data.job;
    // A job text with an embedded CRLF must come back equal, so the line break cannot split the
    // job line in the file.
    changed.JobText[0] = "new\r\ntext";
    test::RecordingUserInterface ui;
    ASSERT_TRUE(ReplaceJob(path, changed, ui));
    MeasurementData read;
    ASSERT_TRUE(ReadMeasurementFile(path, read));
    EXPECT_EQ(read.job, changed);
    ASSERT_EQ(read.intervals.size(), 1u);
    EXPECT_EQ(read.intervals[0].VoltAvgPhaseLxRawVal[2], 3);
    // The section is empty but present; a file missing it fails to read, as the damaged-file test
    // shows.
    EXPECT_EQ(read.statistics.size(), 0u);  // the empty statistics section is still there
}

// A file with a job but no series is unreadable, so ReplaceJob must refuse it and change nothing.
TEST(ReplaceJob, AnUnreadableFileStaysAsItWas) {
    test::TempDir dir;
    dir.Write("m.VXM",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Vamor>\r\n"
              "<Version>1.0.0</Version>\r\n<KelvaroJob>\r\n<t>MeasFunc=3</t>\r\n"
              "</KelvaroJob>\r\n");  // no series: unreadable
    test::RecordingUserInterface ui;
    EXPECT_FALSE(ReplaceJob(dir.File("m.VXM"), CMeasurementJob(), ui));
    // Exactly one message, with id 374, is reported.
    EXPECT_EQ(ui.MessageIds(), std::vector<int>{374});
    std::ifstream f(dir.File("m.VXM"), std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    // The file still ends where it did, so nothing was written over it.
    EXPECT_TRUE(text.str().ends_with("</KelvaroJob>\r\n"));
    // Only m.VXM remains in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

}  // namespace
}  // namespace varelo

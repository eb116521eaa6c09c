/*
 * Tests the series reader and writer directly. A round trip fills every column of every record
 * type from the column tables and compares what comes back. Further tests hand-build a file of a
 * header and one section, give the reader a job made in the test for the function and the
 * announced count, and check row rules, value ranges, older layouts, completed event fields,
 * timestamp forms, statistic truncation and a missing section. In the round trip the reader is
 * opened, the job is read, and that job is passed to the interval, statistic and event reads in
 * turn.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/MeasurementFileWriter.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RecordColumns.h"
#include "measurement/StatisticList.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// Only the lines before any section are written, and no closing </Vamor>. The version text chooses
// the layout the reader expects, such as "1.0.0" or "1.0.1" for older function A rows.
std::string Header(std::string_view version = "1.0.2") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--x-->\r\n<Vamor>\r\n<Version>" +
           std::string(version) + "</Version>\r\n";
}

// Every column of a record filled with a different value of its whole range.
template <typename Record>
Record Filled(std::span<const RecordColumn> columns, std::mt19937& random, int index) {
    // A TimeStamp column gets a date derived from the index: index 13 gives month 2, day 14,
    // 13:13:30. Every other column gets the generator's next 32-bit output; how that fits a
    // narrower field is up to SetColumnValue.
    Record r;
    for (const RecordColumn& c : columns) {
        if (c.type == ColumnType::TimeStamp) {
            CTimeStamp t(2026, 1 + index % 12, 1 + index % 28, index % 24, index % 60, 30);
            SetColumnTimeStamp(r, c, t);
        } else {
            SetColumnValue(r, c, int64_t(random()));
        }
    }
    return r;
}

template <typename Record>
bool SameColumns(const Record& a, const Record& b, std::span<const RecordColumn> columns) {
    // Both getters are compared for every column, whatever its type.
    for (const RecordColumn& c : columns) {
        if (GetColumnValue(a, c) != GetColumnValue(b, c)) return false;
        if (GetColumnTimeStamp(a, c) != GetColumnTimeStamp(b, c)) return false;
    }
    return true;
}

class SeriesRoundTrip : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SeriesRoundTrip, EveryValueOfEverySeriesComesBack) {
    // The parameter is both the seed and the measurement function, so each function gets
    // repeatable data.
    std::mt19937 random(GetParam());
    CMeasurementJob job;
    job.MeasFunc = GetParam();
    job.MeasStopMeasured = CTimeStamp(2027, 1, 1, 0, 0, 0);
    CIntervalList intervals;
    CStatisticList statistics;
    CEventList events;
    auto intervalColumns = IntervalColumns(job.MeasFunc);
    for (int i = 0; i < 30; ++i)
        intervals.Add(Filled<CIntervalRecord>(intervalColumns, random, i));
    for (int i = 0; i < 4; ++i)
        statistics.Add(Filled<CStatisticSegment>(StatisticColumns(), random, i));
    for (int i = 0; i < 6; ++i) {
        CEventRecord e = Filled<CEventRecord>(EventColumns(), random, i);
        // Each event ends 1 to 6 seconds after its start, so every end differs from its start.
        e.EndDateTime = e.StartDateTime;
        e.EndDateTime.AddSeconds(i + 1);
        events.Add(e);
    }
    // These match the lists: 30 intervals, 4 segments, and 5 ended plus 1 open for the 6 events.
    job.NrInterval = 30;
    job.NrStat = 4;
    job.EventReady = 5;
    job.EventOpen = 1;

    test::TempDir dir;
    CMeasurementFileWriter writer(dir.File("m.VXM"));
    ASSERT_TRUE(writer.Create());
    writer.WriteJob(job);
    writer.WriteSeries(job, intervals, statistics, events);
    ASSERT_TRUE(writer.Close());

    CMeasurementFileReader reader;
    ASSERT_TRUE(reader.Open(dir.File("m.VXM")));
    CMeasurementJob readJob;
    CIntervalList readIntervals;
    CStatisticList readStatistics;
    CEventList readEvents;
    // The job is read first, and readJob, not the written job, supplies the counts and the
    // function for each series read.
    ASSERT_TRUE(reader.ReadJob(readJob));
    ASSERT_TRUE(reader.ReadIntervals(readJob, readIntervals));
    ASSERT_TRUE(reader.ReadStatistics(readJob, readStatistics));
    ASSERT_TRUE(reader.ReadEvents(readJob, readEvents));
    ASSERT_EQ(readIntervals.size(), intervals.size());
    ASSERT_EQ(readStatistics.size(), statistics.size());
    ASSERT_EQ(readEvents.size(), events.size());
    for (size_t i = 0; i < intervals.size(); ++i)
        EXPECT_TRUE(SameColumns(readIntervals[i], intervals[i], intervalColumns)) << i;
    for (size_t i = 0; i < statistics.size(); ++i)
        EXPECT_TRUE(SameColumns(readStatistics[i], statistics[i], StatisticColumns())) << i;
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_TRUE(SameColumns(readEvents[i], events[i], EventColumns())) << i;
}

INSTANTIATE_TEST_SUITE_P(Functions, SeriesRoundTrip, ::testing::Values(kMeasFuncA, kMeasFuncP));

std::string Repeat(const std::string& piece, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

// `rows` is kept even on failure, to show how many rows were read before the refusal.
struct ReadOutcome {
    bool ok = false;
    size_t rows = 0;
    CIntervalList list;
};

// The file holds the header and one interval section with empty Title, Unit and Scale lines, and
// no job. The function and the announced count come from the job built here.
ReadOutcome ReadIntervalSection(const std::string& rows, uint32_t announced,
                                std::string_view version = "1.0.2",
                                uint32_t function = kMeasFuncP) {
    test::TempDir dir;
    dir.Write("m.VXM", Header(version) +
                           "<KelvaroIntervals>\r\n<Title>,</Title>\r\n<Unit>,</Unit>\r\n"
                           "<Scale>,</Scale>\r\n" +
                           rows + "</KelvaroIntervals>\r\n");
    CMeasurementFileReader reader;
    // EXPECT is used rather than ASSERT because the function returns a value.
    EXPECT_TRUE(reader.Open(dir.File("m.VXM")));
    CMeasurementJob job;
    job.MeasFunc = function;
    job.NrInterval = announced;
    ReadOutcome outcome;
    outcome.ok = reader.ReadIntervals(job, outcome.list);
    outcome.rows = outcome.list.size();
    return outcome;
}

// A row of function P with every value; `extra` is appended before its end.
std::string FullRow(int number, const std::string& extra = "") {
    // Columns 0 to 2 are the number, the status and the time. Every later column of function P
    // gets 7, and each value is followed by a comma before "</i>".
    std::string row = "<i>," + std::to_string(number) + ",0,2026-3-1 10:0:0.0,";
    for (size_t i = 3; i < IntervalColumns(kMeasFuncP).size(); ++i)
        row += "7,";
    return row + extra + "</i>\r\n";
}

// A row holds a value for every column, or its number alone; a series holds at most the rows
// its count announces, then its closing tag.
TEST(MeasurementFileSeries, RowRules) {
    struct Case {
        std::string rows;
        uint32_t announced;
        bool ok;
        size_t rowsRead;
    } cases[] = {
        {"<i>,0,</i>\r\n", 5, true, 1},                       // number only: all-zero record
        {FullRow(0) + FullRow(1), 5, true, 2},                // fewer rows than announced
        {FullRow(0) + FullRow(1) + FullRow(2), 2, false, 2},  // more: the count is wrong
        {FullRow(0) + ",1,2,\r\n", 5, false, 1},              // a row without its tags
        {"<i>0,1,</i>\r\n", 5, false, 0},                     // no comma after "<i>"
        {"<i></i>\r\n", 5, false, 0},
        {"<i>,0,1,</i>\r\n", 5, false, 0},               // values missing
        {FullRow(0, "7,"), 5, false, 0},                 // a value too many
        {FullRow(0) + FullRow(1), 1000000000, true, 2},  // huge count: only what is there
    };
    for (const auto& c : cases) {
        ReadOutcome r = ReadIntervalSection(c.rows, c.announced);
        EXPECT_EQ(r.ok, c.ok) << c.rows.substr(0, 80);
        EXPECT_EQ(r.rows, c.rowsRead) << c.rows.substr(0, 80);
    }
    // A number-only row yields status 0 and a zero time.
    ReadOutcome zero = ReadIntervalSection("<i>,0,</i>\r\n", 1);
    EXPECT_EQ(zero.list[0].Status, 0);
    EXPECT_TRUE(zero.list[0].DateTime.IsZero());
    ReadOutcome full = ReadIntervalSection(FullRow(0), 1);
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.list[0].Freq10min, 7);
    EXPECT_EQ(full.list[0].VoltHalfpToCurrMaxPhaseLxRaw[2], 7);
}

// a, b, c: a value is the whole text between its commas and a number its field can hold, so
// nothing is read shifted, wrapped or negated past its range.
TEST(MeasurementFileSeries, ValuesOutsideTheirFieldAreRefused) {
    const std::string row = FullRow(0);
    // freq + 1 is the 7 itself, so the replace swaps exactly that one character for the case's
    // value.
    const size_t freq = row.find(",7,");  // Freq10min, the first value after the time
    struct Case {
        std::string value;
        bool ok;
        // Freq10min is int16, so 32767 and -32768 read, while 32768 is refused rather than
        // wrapped.
        int16_t freq10min;
    } cases[] = {
        {"5000", true, 5000},
        {" 5000 ", true, 5000},  // blanks around a value are no damage
        {"+5000", true, 5000},
        {"-32768", true, -32768},
        {"32767", true, 32767},
        {"32768", false, 0},
        {"70536", false, 0},
        {"-60536", false, 0},
        {"4294972296", false, 0},
        {"-9223372036854775808", false, 0},
        {"9223372036854775808", false, 0},
        {"99999999999999999999999", false, 0},
        {"1e308", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"", false, 0},
        {"50x", false, 0},
        {"\x9f\x01", false, 0},
    };
    for (const Case& c : cases) {
        std::string damaged = row;
        damaged.replace(freq + 1, 1, c.value);
        ReadOutcome r = ReadIntervalSection(damaged, 1);
        EXPECT_EQ(r.ok, c.ok) << c.value;
        // Read values are compared only for accepted cases.
        if (c.ok) {
            EXPECT_EQ(r.list[0].Freq10min, c.freq10min) << c.value;
        }
    }
}

TEST(MeasurementFileSeries, MinusOneInAnUnsignedFieldRestores65535) {
    // Function P row: Nr, Status, DateTime, 18 more measurement-wide values, then phase L1's
    // block whose half-period values come last (34 per phase).
    auto columns = IntervalColumns(kMeasFuncP);
    // If the stem is absent, halfp stays 0 and the ASSERT_GT stops the test.
    size_t halfp = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (std::string(columns[i].stem) == "VoltHalfpMaxPhaseLxRaw") {
            halfp = i;
            break;
        }
    }
    ASSERT_GT(halfp, 0u);
    std::string row = "<i>";
    for (size_t i = 0; i < halfp; ++i)
        row += i == 2 ? ",2026-3-1 10:0:0.0" : ",5";
    // -1 goes to VoltHalfpMaxPhaseLxRaw[0], and -25536 to the next column, which the test takes as
    // VoltHalfpMinPhaseLxRaw[0]. Adding 65536 gives the expected 65535 and 40000.
    row += ",-1,-25536";
    for (size_t i = halfp + 2; i < columns.size(); ++i)
        row += ",0";
    row += ",</i>\r\n";
    ReadOutcome r = ReadIntervalSection(row, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.list[0].VoltHalfpMaxPhaseLxRaw[0], 65535);
    EXPECT_EQ(r.list[0].VoltHalfpMinPhaseLxRaw[0], 40000);
    EXPECT_EQ(r.list[0].DateTime, CTimeStamp(2026, 3, 1, 10, 0, 0));
}

TEST(MeasurementFileSeries, OlderFunctionARowsDropTheirExtraColumns) {
    // The 1.0.0 and 1.0.1 layouts have extra columns; mark each real field with its column
    // number and check that the fields land where the newest layout puts them.
    for (int version : {100, 101}) {
        auto old = IntervalColumns(kMeasFuncA, version);
        std::string row = "<i>";
        // Each column gets its own index as its value, and timestamp columns get a fixed time.
        for (size_t i = 0; i < old.size(); ++i) {
            row += ',';
            row += old[i].type == ColumnType::TimeStamp ? "2026-1-1 0:10:0.0" : std::to_string(i);
        }
        row += ",</i>\r\n";
        ReadOutcome r = ReadIntervalSection(row, 1, version == 100 ? "1.0.0" : "1.0.1", kMeasFuncA);
        ASSERT_TRUE(r.ok) << version;
        for (size_t i = 0; i < old.size(); ++i) {
            // Only 16-bit columns are checked, each read back through the old layout's own column.
            if (old[i].type == ColumnType::Int16 || old[i].type == ColumnType::UInt16) {
                EXPECT_EQ(GetColumnValue(r.list[0], old[i]), int64_t(i)) << version << " " << i;
            }
        }
        if (version == 100) {
            // A field the 1.0.0 layout does not have stays 0 after reading.
            EXPECT_EQ(r.list[0].CurrZHarmPhaseLxRawVal[3][4], 0);  // none in 1.0.0 files
        }
    }
}

// The row's end equals its start, and the test expects the end to come back as
// job.MeasStopMeasured. The value is expected as 1100 * 230 / 2200 = 115.
TEST(MeasurementFileSeries, EventEndAndValueAreCompletedOnReading) {
    test::TempDir dir;
    dir.Write("m.VXM", Header() +
                           "<KelvaroEvents>\r\n<Title>,</Title>\r\n<Unit>,</Unit>\r\n"
                           "<Scale>,</Scale>\r\n"
                           "<i>,0,64,1,2026-3-1 10:0:0.0,2026-3-1 10:0:0.0,1100,</i>\r\n"
                           "</KelvaroEvents>\r\n");
    CMeasurementJob job;
    job.EventReady = 1;
    job.VoltInputRangeCode = 6;  // 230 V
    job.MeasStopMeasured = CTimeStamp(2026, 3, 8, 10, 0, 0);
    CMeasurementFileReader reader;
    ASSERT_TRUE(reader.Open(dir.File("m.VXM")));
    CEventList events;
    ASSERT_TRUE(reader.ReadEvents(job, events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].EndDateTime, job.MeasStopMeasured);
    EXPECT_DOUBLE_EQ(events[0].Value, 1100 * 230.0 / 2200);
}

// The start has no fraction of a second, and the end's ".500" is read as 500 milliseconds.
TEST(MeasurementFileSeries, TimestampsWithoutMillisecondsAreRead) {
    test::TempDir dir;
    dir.Write("m.VXM", Header() +
                           "<KelvaroEvents>\r\n<Title>,</Title>\r\n<Unit>,</Unit>\r\n"
                           "<Scale>,</Scale>\r\n"
                           "<i>,0,0,2,2024-3-8 0:0:0,2024-3-8 0:0:1.500,900,</i>\r\n"
                           "</KelvaroEvents>\r\n");
    CMeasurementFileReader reader;
    ASSERT_TRUE(reader.Open(dir.File("m.VXM")));
    CMeasurementJob job;
    job.EventReady = 1;
    CEventList events;
    ASSERT_TRUE(reader.ReadEvents(job, events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].StartDateTime, CTimeStamp(2024, 3, 8, 0, 0, 0));
    EXPECT_EQ(events[0].EndDateTime, CTimeStamp(2024, 3, 8, 0, 0, 1, 500));
    EXPECT_EQ(events[0].Val, 900);
}

// The counters "12.7", "3e2", " 7" and "40000" are read as reals and truncated to 12, 300, 7 and
// 40000. The first seven columns are given explicitly, and Repeat zero-fills the rest.
TEST(MeasurementFileSeries, StatisticCountersAreRealsTruncated) {
    test::TempDir dir;
    dir.Write("m.VXM", Header() +
                           "<KelvaroStatistics>\r\n<Title>,</Title>\r\n<Unit>,</Unit>\r\n"
                           "<Scale>,</Scale>\r\n<i>,0,0,2026-3-1 10:0:0.0,12.7,3e2, 7,40000," +
                           Repeat("0,", StatisticColumns().size() - 7) +
                           "</i>\r\n"
                           "</KelvaroStatistics>\r\n");
    CMeasurementJob job;
    job.NrStat = 1;
    CMeasurementFileReader reader;
    ASSERT_TRUE(reader.Open(dir.File("m.VXM")));
    CStatisticList list;
    ASSERT_TRUE(reader.ReadStatistics(job, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Freq10sec[0], 12u);
    EXPECT_EQ(list[0].Freq10sec[1], 300u);
    EXPECT_EQ(list[0].Freq10sec[2], 7u);
    EXPECT_EQ(list[0].Freq10sec[3], 40000u);
}

// The file has an interval section and the end line, but no statistics section.
TEST(MeasurementFileSeries, MissingSectionIsAFailure) {
    test::TempDir dir;
    dir.Write("m.VXM", Header() + "<KelvaroIntervals>\r\n</KelvaroIntervals>\r\n</Vamor>\r\n");
    CMeasurementFileReader reader;
    ASSERT_TRUE(reader.Open(dir.File("m.VXM")));
    CMeasurementJob job;
    CStatisticList statistics;
    EXPECT_FALSE(reader.ReadStatistics(job, statistics));
}

}  // namespace
}  // namespace varelo

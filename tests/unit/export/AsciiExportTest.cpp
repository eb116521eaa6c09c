/*
 * Tests the ASCII export in two layers. First the line writer on its own: delimiters, line
 * numbers, quoting, CR LF line ends, labelled values, durations and the choice of decimal
 * separator. Then whole exports of a steady three-interval measurement, written to a file in a
 * temporary directory and split back into lines. The fixture builds the raw scaling for the
 * intervals in SetUp before any export reads them, and its Intervals helper turns one format and
 * period into a request and returns the written lines. Event, statistic and path tests check
 * counts, proposed periods and column layout.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/StringTable.h"
#include "export/AsciiExport.h"
#include "export/AsciiLineWriter.h"
#include "export/ExportSource.h"
#include "export/NumberText.h"
#include "measurement/EventList.h"
#include "measurement/StatisticList.h"
#include "support/RecordingUserInterface.h"
#include "support/SteadyMeasurement.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using Lines = std::vector<std::string>;

using test::ReadAll;

// The file's lines, split at CR LF; a bare LF would stay inside a line.
Lines SplitLines(const std::string& text) {
    Lines lines;
    size_t from = 0;
    // Each search starts from the end of the last separator, so every CR LF closes exactly one
    // entry.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    // The rest after the last CR LF is always pushed, even when empty: "a\r\nb\r\n" gives {"a",
    // "b", ""}, which is why the export tests count a final empty line.
    lines.push_back(text.substr(from));
    return lines;
}

// noHeader is forced on, so every export starts at the column titles. The delimiter is the
// writer's numeric code; the cases below show 1 as a comma, 2 a tab, 3 a blank, 4 a semicolon and
// 7 the fixed-column table.
AsciiFormat Format(int delimiter, bool lineNumbers = false, bool quote = false) {
    AsciiFormat f;
    f.delimiter = delimiter;
    f.lineNumbers = lineNumbers;
    f.quote = quote;
    f.noHeader = true;
    return f;
}

// The text a writer makes of fields written on one line.
std::string OneLine(const AsciiFormat& format, const std::vector<std::string>& fields,
                    char decimal = '.') {
    // NewLine comes before the fields: a break is written only between lines, so a single line
    // carries no CR LF.
    AsciiLineWriter w(format, decimal);
    w.NewLine();
    for (const std::string& f : fields)
        w.WriteField(f);
    return w.Text();
}

TEST(AsciiLineWriter, DelimitersLineNumbersAndQuoting) {
    const struct {
        AsciiFormat format;
        std::vector<std::string> fields;
        const char* line;
    } cases[] = {
        {Format(1), {" a ", "b"}, "a,b"},            // trimmed in delimiter mode
        {Format(2, true), {"a", "b"}, "  1\ta\tb"},  // the tab right after the number
        {Format(1, true), {"a"}, "  1, a"},          // delimiter and a blank
        {Format(3, true), {"a"}, "  1  a"},          //
        {Format(4), {"x;y", "say \"hi\""}, "\"x;y\";\"say \"\"hi\"\"\""},  // quoted when needed
        {Format(3), {"Voltage L1", "7"}, "\"Voltage L1\" 7"},
        {Format(1, false, true), {"a\"b", "c"}, "\"a\"\"b\",\"c\""},  // every field quoted
        {Format(7), {"x;y"}, "x;y"},  // the table format never quotes
        {Format(7, false, true), {"a"}, "\"a\""},
    };
    // The expected line is streamed into the failure message so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(OneLine(c.format, c.fields), c.line) << c.line;
}

TEST(AsciiLineWriter, LinesEndWithCrLfAndLabelsTakeTheirSeparator) {
    AsciiLineWriter w(Format(1), '.');
    w.NewLine();
    w.WriteLabeled("Label", "value");
    w.NewLine();
    // -1.25 with one decimal is expected to come out as "-1.2".
    w.WriteNumber(-1.25, 1);
    EXPECT_EQ(w.Text(), "Label: value\r\n-1.2");
    // With quoting and a semicolon, the label loses its colon and becomes a field of its own.
    AsciiLineWriter quoted(Format(4, false, true), '.');
    quoted.NewLine();
    quoted.WriteLabeled("Label", "value");
    EXPECT_EQ(quoted.Text(), "\"Label\";\"value\"");
}

// The argument is in milliseconds. Parts of a second are cut off (61 999 ms is 00:01:01), and
// hours neither wrap at 24 nor stop at two digits.
TEST(AsciiLineWriter, DurationsRunPastADay) {
    EXPECT_EQ(DurationText(0), "00:00:00");
    EXPECT_EQ(DurationText(61'999), "00:01:01");
    EXPECT_EQ(DurationText((25 * 3600 + 2) * 1000LL), "25:00:02");
    EXPECT_EQ(DurationText(123LL * 3600 * 1000), "123:00:00");
}

// Without winDecimal the point is used whatever the locale gives. With it the locale's character
// is used, but a point is still replaced by a comma.
TEST(AsciiFormatDecimals, TheRegionalChoiceNeverGivesAPoint) {
    AsciiFormat f;
    EXPECT_EQ(f.DecimalSeparator(','), '.');
    f.winDecimal = true;
    EXPECT_EQ(f.DecimalSeparator(','), ',');
    EXPECT_EQ(f.DecimalSeparator('.'), ',');  // an English locale switched to regional
}

// Each test gets a fresh three-interval measurement, temporary directory and recording UI, so
// changes to data do not leak between tests.
class AsciiExportTest : public ::testing::Test {
protected:
    MeasurementData data = test::SteadyMeasurement(kMeasFuncA, 3, 17600);
    test::TempDir dir;
    test::RecordingUserInterface ui;
    // Every export in a test overwrites this one file.
    std::string path = dir.File("OUT.ASC");

    void SetUp() override {
        CRawScaling scaling;
        scaling.Build(data.job, data.fileVersion, 0);
        data.intervals.SetScaling(scaling);
    }
    ExportSource Source() const { return ExportSource(data); }

    // The locale decimal goes into the request rather than being read from the machine. The file
    // is read back even if written is false, so a failed export shows up as wrong lines as well.
    Lines Intervals(const AsciiFormat& format, CTimeStamp start, CTimeStamp end,
                    std::vector<int> channels = {1011, 2011}, char localeDecimal = '.') {
        IntervalExportRequest request;
        request.target = {format, localeDecimal, path, 1252};
        request.channels = std::move(channels);
        request.start = start;
        request.end = end;
        const ExportResult result = ExportIntervals(Source(), request, ui);
        EXPECT_TRUE(result.written);
        return SplitLines(ReadAll(path));
    }
};

// With line numbers every line is counted, title and units included: the first interval is
// numbered 3 and the final empty line still gets "  6; ".
TEST_F(AsciiExportTest, TableFormatPlacesValuesAtFixedColumns) {
    const Lines lines =
        Intervals(Format(7, true), data.job.MeasStartMeasured, data.job.MeasStopMeasured);
    // Title, units, three intervals, the final empty line.
    ASSERT_EQ(lines.size(), 6u);
    const std::string& row = lines[2];
    // Three-wide line number, "; ", the date, ";" and the time with milliseconds fill the first 28
    // characters.
    EXPECT_EQ(row.substr(0, 28), "  3; 2026-03-02;00:10:00.000");
    // A value right-aligned in 15 from column 30, the next 17 further on.
    const std::string first = row.substr(30, 15);
    EXPECT_EQ(row.substr(28, 2), "; ");
    EXPECT_EQ(first.front(), ' ');
    EXPECT_NE(first.back(), ' ');
    EXPECT_EQ(row.substr(45, 2), "; ");
    // 62 = 30 + 17 + 15: the second channel starts 17 columns after the first and the row ends
    // with its 15-wide value.
    EXPECT_EQ(row.size(), 30u + 17 + 15);
    // The title line puts each channel's title right-aligned in the same 15 columns as its values.
    EXPECT_EQ(lines[0].substr(30, 15), PadLeft("V average L1", 15));
    EXPECT_EQ(lines[5], "  6; ");
}

// The status letters take a column of their own: the channels start one column step later.
TEST_F(AsciiExportTest, TableFormatStatusTakesOneColumnStep) {
    // The first value starts at 25. Line numbers add 5 (30), the status column adds one step of 17
    // (42), and both together give 47.
    const struct {
        bool lineNumbers;
        bool status;
        size_t firstValue;
    } cases[] = {{false, false, 25}, {true, false, 30}, {false, true, 42}, {true, true, 47}};
    for (const auto& c : cases) {
        AsciiFormat f = Format(7, c.lineNumbers);
        f.status = c.status;
        const Lines lines =
            Intervals(f, data.job.MeasStartMeasured, data.job.MeasStopMeasured, {1011});
        const std::string& row = lines[2];
        // With one channel the row ends right after its 15-wide value.
        ASSERT_EQ(row.size(), c.firstValue + 15) << row;
        EXPECT_NE(row.back(), ' ') << row;
        EXPECT_EQ(lines[0].substr(c.firstValue), PadLeft("V average L1", 15)) << lines[0];
        if (c.status) {
            // Only the presence of the status letter for code 0 is checked, not where it stands.
            EXPECT_NE(row.find(StatusLetterCode(0)), std::string::npos) << row;
        }
    }
}

TEST_F(AsciiExportTest, PeriodTakesIntervalsAfterTheStartUpToTheEnd) {
    // Start at the first interval's time, end at the second's: only the second is written.
    const Lines lines = Intervals(Format(1), CTimeStamp(2026, 3, 2, 0, 10, 0),
                                  CTimeStamp(2026, 3, 2, 0, 20, 0), {1011});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Date,Time,V average L1");
    // The units line leaves the date and time columns empty.
    EXPECT_EQ(lines[1], ",,V");
    // 24 characters are the date field, a comma, the time with milliseconds and a comma; the value
    // follows.
    EXPECT_EQ(lines[2].substr(0, 24), "2026-03-02,00:20:00.000,");
    EXPECT_EQ(lines[3], "");
}

// A measurement read from a Logger that was still recording has no end: the proposal ends at
// the last interval, so the export still holds every interval.
TEST_F(AsciiExportTest, ARunningMeasurementIsProposedUpToItsLastInterval) {
    // Kept before the measured end is cleared below.
    const CTimeStamp measuredEnd = data.job.MeasStopMeasured;
    const CTimeStamp lastInterval = data.intervals.back().DateTime;
    CTimeStamp start, end;
    ProposedExportPeriod(data, start, end);
    EXPECT_EQ(start, data.job.MeasStartMeasured);
    EXPECT_EQ(end, measuredEnd);

    // A default CTimeStamp serves as "no end".
    data.job.MeasStopMeasured = CTimeStamp();
    for (bool events : {false, true}) {
        if (events)
            DefaultEventPeriod(data, start, end);
        else
            ProposedExportPeriod(data, start, end);
        EXPECT_EQ(start, data.job.MeasStartMeasured);
        EXPECT_EQ(end, lastInterval);
    }
    ProposedExportPeriod(data, start, end);
    // 2 title and unit lines, all 3 intervals and the final empty line.
    EXPECT_EQ(Intervals(Format(1), start, end, {1011}).size(), 2u + 3u + 1u);
}

TEST_F(AsciiExportTest, RegionalDecimalsAreInjectedNotTakenFromTheMachine) {
    AsciiFormat f = Format(4);
    f.winDecimal = true;
    const Lines lines =
        Intervals(f, data.job.MeasStartMeasured, data.job.MeasStopMeasured, {1011}, ',');
    // The value is everything after the last semicolon.
    const std::string value = lines[2].substr(lines[2].rfind(';') + 1);
    EXPECT_NE(value.find(','), std::string::npos) << value;
    EXPECT_EQ(value.find('.'), std::string::npos) << value;
    // With the comma as delimiter the comma-decimal value is quoted to stay one field.
    f.delimiter = 1;
    const Lines comma =
        Intervals(f, data.job.MeasStartMeasured, data.job.MeasStopMeasured, {1011}, ',');
    // Offset 24 is the first character after the date and time fields, where the quoted value
    // begins.
    EXPECT_EQ(comma[2].substr(24, 1), "\"") << comma[2];
}

TEST_F(AsciiExportTest, HeaderBlockAndStatusColumn) {
    AsciiFormat f = Format(1);
    f.noHeader = false;
    f.status = true;
    data.logger.SerialNr = "  12345678901234567890XYZ";
    data.job.JobTitle[5] = "Place:";
    data.job.JobText[5] = "Main street";
    const Lines lines = Intervals(f, data.job.MeasStartMeasured, data.job.MeasStopMeasured, {1011});
    // 7 header lines, then titles, units, 3 intervals and the empty line.
    ASSERT_EQ(lines.size(), 7u + 6u);
    EXPECT_EQ(lines[0], Str(174) + "," + Str(766));
    // Only the label is checked, not how the padded serial number appears.
    EXPECT_NE(lines[1].find("Serial number: "), std::string::npos);
    EXPECT_EQ(lines[2], "Place: Main street");
    EXPECT_EQ(lines[3], "Measurement period: 10 minutes");
    EXPECT_EQ(lines[5].substr(0, 9), "Current: ");
    // The "Date,Time" label and the period both contain the comma delimiter, so both are quoted.
    EXPECT_EQ(lines[6], "\"Date,Time\": \"2026-03-02,00:00:00.000 - 2026-03-02,00:30:00.000\"");
    EXPECT_EQ(lines[7], "Date,Time,Status,V average L1");
    // In this layout the status field takes the place where the first value would start, at offset
    // 24, followed by the delimiter.
    EXPECT_EQ(lines[9].substr(24, 12), StatusLetterCode(0) + ",");
}

TEST_F(AsciiExportTest, EventCountsWithoutEventsAreThreeZeros) {
    EventExportRequest request;
    request.target = {Format(1), '.', path, 1252};
    // With no events the default period starts at the measurement start.
    DefaultEventPeriod(data, request.start, request.end);
    EXPECT_EQ(request.start, data.job.MeasStartMeasured);
    const ExportResult result = ExportEvents(Source(), request, ui);
    ASSERT_TRUE(result.written);
    const Lines lines = SplitLines(ReadAll(path));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Time for short interruptions: 3 minutes");
    EXPECT_EQ(lines[1], "short Interruptions: 0");
    EXPECT_EQ(lines[2], "long Interruptions: 0");
    EXPECT_EQ(lines[3], "Events: 0");
    EXPECT_EQ(result.rows, 0u);
}

TEST_F(AsciiExportTest, EventsWithinThePeriodAreCountedAndListed) {
    // The end is the start plus the given seconds, with its millisecond then overwritten. The
    // first event runs from .250 to 1 s .500, which is 1.250 s.
    auto event = [](int kind, int phase, CTimeStamp start, long long seconds, int16_t endMs) {
        CEventRecord e;
        e.Kind = kind;
        e.Phase = int16_t(phase);
        e.Value = 180.5;
        e.StartDateTime = start;
        e.EndDateTime = start;
        e.EndDateTime.AddSeconds(seconds);
        e.EndDateTime.millisecond = endMs;
        return e;
    };
    CTimeStamp t(2026, 3, 2, 1, 0, 0, 250);
    data.events.Add(event(kEventOther, 2, t, 1, 500));  // 1.250 s
    data.events.Add(event(kEventShortInterruption, 1, t, 5, 250));
    CTimeStamp late(2026, 3, 3, 0, 0, 0);
    data.events.Add(event(kEventOther, 1, late, 1, 0));  // after the period
    CTimeStamp start, end;
    DefaultEventPeriod(data, start, end);
    // The proposed start drops the first event's 250 ms.
    EXPECT_EQ(start, CTimeStamp(2026, 3, 2, 1, 0, 0));
    // The late event ends 1 s after its start, and the proposed end lies one second past that.
    EXPECT_EQ(end, CTimeStamp(2026, 3, 3, 0, 0, 2));

    EventExportRequest request;
    request.target = {Format(1), '.', path, 1252};
    request.start = CTimeStamp(2026, 3, 2, 1, 0, 1);  // inside the first two events
    request.end = CTimeStamp(2026, 3, 2, 2, 0, 0);
    // Only the third group is listed, so one row is written while the counts above still include
    // the short interruption.
    request.groups = {false, false, true};
    const ExportResult result = ExportEvents(Source(), request, ui);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.rows, 1u);
    const Lines lines = SplitLines(ReadAll(path));
    EXPECT_EQ(lines[1], "short Interruptions: 1");
    EXPECT_EQ(lines[3], "Events: 1");
    EXPECT_EQ(lines[4], "Events: 1");
    // The 1.250 s duration appears as "00:00:01" followed by a separate "250" field.
    EXPECT_EQ(lines[6], "2026-03-02,01:00:00.250,250,,,,180.50,00:00:01,250,,,");
}

TEST_F(AsciiExportTest, StatisticFrequencyAndSignallingLines) {
    data.job.PowSysNomFreq = 50;
    data.job.NrInterHarm = 1;
    data.job.HarmOrder[0] = 350;  // 175 Hz
    data.job.HarmText[0] = "Ripple";
    CStatisticSegment s;
    s.Freq10sec[0] = 2;
    s.Freq10sec[41] = 5;
    s.NrSignalVoltInterval = 10;
    s.SignalVal[1][0][0] = 3;   // L2, class 0
    s.SignalVal[1][0][19] = 1;  // L2, the top class
    data.statistics.Add(s);
    // Two identical segments, so every count below is doubled.
    data.statistics.Add(s);

    StatisticExportRequest request;
    request.target = {Format(7), '.', path, 1252};
    const ExportResult result = ExportStatistics(Source(), request, ui);
    ASSERT_TRUE(result.written);
    // 42 frequency classes plus 21 signalling lines.
    EXPECT_EQ(result.rows, 42u + 21u);
    const Lines lines = SplitLines(ReadAll(path));
    // 2 frequency headings, 42 classes, 4 signalling heading lines, 21 signalling lines and the
    // final empty line.
    ASSERT_EQ(lines.size(), 2u + 42 + 4 + 21 + 1);
    // 14 = 2 segments × (2 + 5) ten-second counts.
    EXPECT_EQ(lines[0], "Frequency table;Number of intervals: 14");
    EXPECT_EQ(lines[1], "Frequency class;      Number of");
    const std::string lowest =
        PadLeft(FormatFixed(CStatisticSegment::FrequencyClassLimit(0, 50) * 0.01, 1), 9);
    // 4 = 2 × Freq10sec[0].
    EXPECT_EQ(lines[2], lowest + ";" + std::string(22 - 10, ' ') + "     4");
    // The last class: 10 = 2 × Freq10sec[41].
    EXPECT_EQ(lines[43].substr(lines[43].size() - 6), "    10");
    // 20 = 2 × NrSignalVoltInterval.
    EXPECT_EQ(lines[44], "Mains signaling voltage;Number of intervals: 20");
    EXPECT_EQ(lines[45], "Number of mains signaling voltage frequencies: 1");
    EXPECT_EQ(lines[46], " 175 Hz;Ripple");
    EXPECT_EQ(lines[47].substr(21, 18), PadLeft("175 Hz Phase 1", 18));
    EXPECT_EQ(lines[47].substr(41, 18), PadLeft("175 Hz Phase 2", 18));
    // Line 0: the intervals in no class (20 - 8 for L2), line 1 class 0, the last line ">11.5".
    EXPECT_EQ(lines[48].substr(0, 9), "      1.0");
    EXPECT_EQ(lines[48].substr(47, 12), PadLeft("12", 12));
    // Class 0 on L2: 2 × 3.
    EXPECT_EQ(lines[49].substr(47, 12), PadLeft("6", 12));
    // The top line repeats the previous limit prefixed with ">".
    EXPECT_EQ(lines[68].substr(0, 9), ">    11.5");
    // The top class on L2: 2 × 1.
    EXPECT_EQ(lines[68].substr(47, 12), PadLeft("2", 12));
    EXPECT_EQ(lines[67].substr(0, 9), "     11.5");
}

// The extension is replaced by the suffix plus ".ASC", and a dot in a directory name is not taken
// as the extension.
TEST(ExportPaths, ProposedNamesDropTheExtension) {
    EXPECT_EQ(ProposedExportPath("/data/m/WEEK.VXM", "_I"), "/data/m/WEEK_I.ASC");
    EXPECT_EQ(ProposedExportPath("/data/m/WEEK.VXM", ""), "/data/m/WEEK.ASC");
    EXPECT_EQ(ProposedExportPath("/data/m.d/WEEK", "_E"), "/data/m.d/WEEK_E.ASC");
}

}  // namespace
}  // namespace varelo

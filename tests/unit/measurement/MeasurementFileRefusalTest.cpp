/*
 * Tests that reading a measurement file refuses damaged text and reports where the damage is.
 * Sample builds small data, and SampleText writes it with WriteMeasurementFile and returns the
 * exact bytes. Cases turns those bytes into damaged variants through three text edits: replacing
 * the first match, replacing one column of a row, or cutting before an anchor. Each variant goes
 * to ReadMeasurementFile, and the FileFault's kind, item and line are compared, with LineOf giving
 * the expected line. A last test checks that ReplaceJob leaves a damaged file byte for byte as it
 * was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/FileFault.h"
#include "measurement/MeasurementFile.h"
#include "support/RecordingUserInterface.h"
#include "support/SteadyMeasurement.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using K = FileFault::Kind;

// A week's shape in small: three intervals of function A, two statistic segments, two ended
// events and one open one.
MeasurementData Sample() {
    // The job counts set below must match the rows added here, since the reader refuses more rows
    // than a count announces.
    MeasurementData data = test::SteadyMeasurement(kMeasFuncA, 3);
    for (int i = 0; i < 2; ++i) {
        CStatisticSegment segment;
        segment.DateTime = CTimeStamp(2026, 3, 2, i, 0, 0);
        segment.Freq10sec[20] = 360;
        data.statistics.Add(segment);
    }
    for (int i = 0; i < 3; ++i) {
        CEventRecord event;
        event.Phase = int16_t(1 + i);
        event.StartDateTime = CTimeStamp(2026, 3, 2, 0, 1 + i, 0);
        event.EndDateTime = CTimeStamp(2026, 3, 2, 0, 2 + i, 0);
        event.Val = 1100;
        data.events.Add(event);
    }
    // These match the rows above: two segments, and two ended plus one open event for the three
    // events added. Cases searches for exactly this text, such as "<t>EventReady=2".
    data.job.NrStat = 2;
    data.job.EventReady = 2;
    data.job.EventOpen = 1;
    // The Logger's own counts stand before the job's under the same names.
    data.logger.currentJob.completeEvents = 0;
    data.logger.currentJob.incompleteEvents = 0;
    return data;
}

// A failed write is recorded by EXPECT_TRUE without ending the test. The text is then read back so
// that every case damages what the writer really produces.
std::string SampleText() {
    test::TempDir dir;
    EXPECT_TRUE(WriteMeasurementFile(dir.File("m.VXM"), Sample()));
    return test::ReadAll(dir.File("m.VXM"));
}

// The text with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced. When `from` is absent, the text comes back unchanged, and
    // the ASSERT_NE in the refusal test stops the run.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The n-th line (from 1) that begins with prefix, as it stands.
std::string LineStarting(const std::string& text, const std::string& prefix, int n = 1) {
    // Searching for "\n" + prefix matches only at a line start, so the file's first line is never
    // found. An empty string is returned when fewer than n lines match.
    size_t at = 0;
    // The ++at after each match moves the next search past the newline just found, so the same
    // line is not counted twice.
    for (int seen = 0;; ++at) {
        at = text.find("\n" + prefix, at);
        if (at == std::string::npos) return {};
        if (++seen == n) break;
    }
    const size_t start = at + 1;
    // The line ends at '\r' because the file uses CRLF. If no '\r' follows, the npos difference
    // makes substr keep the rest of the text.
    return text.substr(start, text.find('\r', start) - start);
}

// The row with the value of its column `column` (0: the number) replaced.
std::string WithRowValue(const std::string& row, size_t column, const std::string& value) {
    // `at` starts on the comma after "<i>" and moves one comma per column. For column 3 it moves
    // past the number, the status and the time, landing on the comma before the value that the
    // cases call Freq10min. The row needs at least column + 2 commas.
    size_t at = row.find(',');
    for (size_t i = 0; i < column; ++i)
        at = row.find(',', at + 1);
    const size_t end = row.find(',', at + 1);
    return row.substr(0, at + 1) + value + row.substr(end);
}

uint64_t LineOf(const std::string& text, const std::string& anchor) {
    const size_t at = text.find(anchor);
    if (at == std::string::npos) return 0;
    // The result is 1-based: the count of newlines before the match, plus one. An absent anchor
    // gives 0.
    return 1 + uint64_t(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// `what` names the case in failure output, and `damage` maps the undamaged text to the damaged
// one.
struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    K kind;
    const char* item;    // empty: not compared
    std::string anchor;  // the fault's line holds it; empty: not compared
};

std::vector<Case> Cases(const std::string& base) {
    const std::string row = LineStarting(base, "<i>,1,");          // the second interval
    const std::string eventRow = LineStarting(base, "<i>,2,", 2);  // after the intervals'
    const std::string at = "<i>,1,";                               // the second interval's line
    // Each helper returns a damage function that captures its arguments by value, so the case list
    // can outlive them.
    auto item = [](std::string from, std::string to) {
        return [from, to](const std::string& text) { return Replaced(text, from, to); };
    };
    auto rowValue = [row](size_t column, std::string value) {
        return [row, column, value](const std::string& text) {
            return Replaced(text, row, WithRowValue(row, column, value));
        };
    };
    // This keeps the text up to the anchor, without the anchor itself. An absent anchor leaves the
    // text whole, which the ASSERT_NE catches.
    auto cutBefore = [](std::string anchor) {
        return [anchor](const std::string& text) { return text.substr(0, text.find(anchor)); };
    };
    // This overwrites 40 bytes from offset 200 of the row with a non-ASCII byte and sets a NUL at
    // 210, so the row must have at least 240 characters. The damaged row is its own anchor, so its
    // line is expected.
    std::string binary = row;
    std::fill(binary.begin() + 200, binary.begin() + 240, '\x9f');
    binary[210] = '\0';
    // "A value too many" drops the closing "</i>" but keeps the last comma, then appends "7,</i>".
    // "A value missing" cuts at the comma before the last value and closes with ",</i>".
    std::vector<Case> cases = {
        // a. A damaged row is refused where it stands, not read shifted.
        {"binary bytes inside a row", item(row, binary), K::TextEncoding, "", binary},
        {"a value too many", item(row, row.substr(0, row.size() - 4) + "7,</i>"), K::RowTooLong,
         "KelvaroIntervals", at},
        {"a value missing", item(row, row.substr(0, row.rfind(',', row.size() - 6)) + ",</i>"),
         K::RowValue, "", at},
        {"a letter in a number", rowValue(3, "50x"), K::RowValue, "Freq10min", at},
        {"an empty value", rowValue(3, ""), K::RowValue, "Freq10min", at},
        {"a time that is none", rowValue(2, "2026-3-2 25:0:0.0"), K::RowValue, "DateTime", at},
        // b. Numbers outside their field are refused, not wrapped.
        {"Interval 2^32 + 600", item("<t>Interval=600", "<t>Interval=4294967896"),
         K::ValueOutOfRange, "Interval", "<t>Interval="},
        {"Interval -2^32 + 600", item("<t>Interval=600", "<t>Interval=-4294966696"),
         K::ValueOutOfRange, "Interval", "<t>Interval="},
        {"Interval 2^62 + 600", item("<t>Interval=600", "<t>Interval=4611686018427388504"),
         K::ValueOutOfRange, "Interval", "<t>Interval="},
        {"EventReady 2^32 + 8", item("<t>EventReady=2", "<t>EventReady=4294967304"),
         K::ValueOutOfRange, "EventReady", "<t>EventReady=4"},
        {"NomVoltRawVal 2^32 + 23000",
         item("<t>NomVoltRawVal=23000", "<t>NomVoltRawVal=4294990296"), K::ValueOutOfRange,
         "NomVoltRawVal", "<t>NomVoltRawVal="},
        {"Freq10min 2^16 + 5000", rowValue(3, "70536"), K::RowValue, "Freq10min", at},
        {"Freq10min 2^32 + 5000", rowValue(3, "4294972296"), K::RowValue, "Freq10min", at},
        {"Freq10min -2^16 + 5000", rowValue(3, "-60536"), K::RowValue, "Freq10min", at},
        // c. The most negative number is refused without being negated.
        {"-2^63 in a row", rowValue(3, "-9223372036854775808"), K::RowValue, "Freq10min", at},
        {"-2^63 in an item", item("<t>Interval=600", "<t>Interval=-9223372036854775808"),
         K::ValueOutOfRange, "Interval", "<t>Interval="},
        {"2^63 in an item", item("<t>Interval=600", "<t>Interval=9223372036854775808"),
         K::ValueOutOfRange, "Interval", "<t>Interval="},
        // d. Counts within their range and the rows that follow.
        {"EventReady -1", item("<t>EventReady=2", "<t>EventReady=-1"), K::ValueOutOfRange,
         "EventReady", "<t>EventReady=-1"},
        {"EventOpen -2^31", item("<t>EventOpen=1", "<t>EventOpen=-2147483648"), K::ValueOutOfRange,
         "EventOpen", "<t>EventOpen=-"},
        {"EventOpen 4", item("<t>EventOpen=1", "<t>EventOpen=4"), K::ValueOutOfRange, "EventOpen",
         "<t>EventOpen=4"},
        {"NrStat -5", item("<t>NrStat=2", "<t>NrStat=-5"), K::ValueOutOfRange, "NrStat",
         "<t>NrStat="},
        {"NrInterval -1", item("<t>NrInterval=3", "<t>NrInterval=-1"), K::ValueOutOfRange,
         "NrInterval", "<t>NrInterval="},
        {"fewer events counted than there are", item("<t>EventReady=2", "<t>EventReady=1"),
         K::TooManyRows, "KelvaroEvents", eventRow},
        {"fewer intervals counted than there are", item("<t>NrInterval=3", "<t>NrInterval=2"),
         K::TooManyRows, "KelvaroIntervals", LineStarting(base, "<i>,2,")},
        // e. A file cut anywhere is refused.
        {"cut in the configuration", cutBefore("<t>ClampId="), K::SectionUnclosed,
         "KelvaroConfiguration", "<KelvaroConfiguration>"},
        {"cut in the job", cutBefore("<t>VoltPowSysType="), K::SectionUnclosed, "KelvaroJob",
         "<KelvaroJob>"},
        {"cut after a row", cutBefore(row), K::EndsEarly, "KelvaroIntervals", ""},
        {"cut before the end line", cutBefore("</Vamor>"), K::EndsEarly, "Vamor", ""},
        // f. Values no measurement can have.
        {"NomVoltRawVal 0", item("<t>NomVoltRawVal=23000", "<t>NomVoltRawVal=0"),
         K::ValueOutOfRange, "NomVoltRawVal", "<t>NomVoltRawVal="},
        {"NomVoltRawVal -23000", item("<t>NomVoltRawVal=23000", "<t>NomVoltRawVal=-23000"),
         K::ValueOutOfRange, "NomVoltRawVal", "<t>NomVoltRawVal="},
        {"PowSysNomFreq 0", item("<t>PowSysNomFreq=50", "<t>PowSysNomFreq=0"), K::ValueOutOfRange,
         "PowSysNomFreq", "<t>PowSysNomFreq="},
        {"threshold nan", item("<t>VoltUpperThreshShort=110", "<t>VoltUpperThreshShort=nan"),
         K::ValueOutOfRange, "VoltUpperThreshShort", "<t>VoltUpperThreshShort="},
        {"hysteresis 1e308", item("<t>EventHysteresis=0", "<t>EventHysteresis=1e308"),
         K::ValueOutOfRange, "EventHysteresis", "<t>EventHysteresis="},
        {"no measurement function", item("<t>MeasFunc=10", "<t>MeasFunc=0"), K::ValueOutOfRange,
         "MeasFunc", "<t>MeasFunc=0"},
        {"a job number with a tail", item("<t>Interval=600", "<t>Interval=600s"),
         K::ValueUnreadable, "Interval", "<t>Interval="},
    };
    return cases;
}

// The undamaged sample must read with every row, so that each refusal below can only come from its
// damage.
TEST(MeasurementFileRefusal, TheSampleReadsWhole) {
    test::TempDir dir;
    dir.Write("m.VXM", SampleText());
    MeasurementData data;
    FileFault fault;
    ASSERT_TRUE(ReadMeasurementFile(dir.File("m.VXM"), data, &fault)) << FileFaultText(fault);
    EXPECT_EQ(data.intervals.size(), 3u);
    EXPECT_EQ(data.statistics.size(), 2u);
    EXPECT_EQ(data.events.size(), 3u);
}

// One temp dir is reused, and m.VXM is overwritten for each case. Fresh data and a fresh fault are
// used each time, so no earlier case leaks in.
TEST(MeasurementFileRefusal, DamageIsRefusedWithItsPlace) {
    const std::string base = SampleText();
    test::TempDir dir;
    for (const Case& c : Cases(base)) {
        const std::string damaged = c.damage(base);
        // This stops the run if a damage left the text unchanged, for example when its search text
        // was not found.
        ASSERT_NE(damaged, base) << c.what;
        dir.Write("m.VXM", damaged);
        MeasurementData data;
        FileFault fault;
        EXPECT_FALSE(ReadMeasurementFile(dir.File("m.VXM"), data, &fault)) << c.what;
        EXPECT_EQ(fault.kind, c.kind) << c.what << ": " << FileFaultText(fault);
        // `item` is a C string, and an empty one starts with NUL, which skips the comparison.
        if (*c.item) {
            EXPECT_EQ(fault.item, c.item) << c.what;
        }
        if (!c.anchor.empty()) {
            // The expected line comes from the damaged text, since cuts and replacements can move
            // lines.
            EXPECT_EQ(fault.line, LineOf(damaged, c.anchor)) << c.what;
        }
    }
}

// The job of a damaged file is never rewritten: what is cut stays cut, and nothing of the
// defaults that would fill the gaps reaches the file.
TEST(MeasurementFileRefusal, ReplacingTheJobLeavesADamagedFileAsItIs) {
    const std::string base = SampleText();
    test::TempDir dir;
    // The three texts are cut inside the job, lowered in interval count so a row exceeds it, and
    // stripped of their last 10 bytes.
    for (const std::string& damaged :
         {base.substr(0, base.find("<t>VoltPowSysType=")),
          Replaced(base, "<t>NrInterval=3", "<t>NrInterval=2"), base.substr(0, base.size() - 10)}) {
        dir.Write("m.VXM", damaged);
        test::RecordingUserInterface ui;
        CMeasurementJob job = Sample().job;
        // The job is changed so that any rewrite would show in the file.
        job.JobText[0] = "changed";
        // ReplaceJob must fail, keep the bytes, and report exactly one message with id 374 whose
        // text holds a line break.
        EXPECT_FALSE(ReplaceJob(dir.File("m.VXM"), job, ui));
        EXPECT_EQ(test::ReadAll(dir.File("m.VXM")), damaged);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].id, 374);
        EXPECT_NE(ui.messages[0].text.find("\n"), std::string::npos);  // with the fault's line
    }
}

}  // namespace
}  // namespace varelo

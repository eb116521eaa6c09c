/*
 * Tests the wire trace text format and the TracingSerialDevice that writes it. WireTrace::Parse
 * turns a trace text into events, each with the number of its source line, and FormatTraceEvent
 * writes one event back as a line. At the first faulty line, parsing stops and reports that line's
 * number and a reason. The fixture wraps a FakeSerialDevice in a TracingSerialDevice; while a
 * trace runs, its events go to a hidden temporary file beside the target, and only FinishTrace
 * puts the trace under its name, ending with an end line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TracingSerialDevice.h"
#include "platform/WireTrace.h"
#include "support/FakeSerialDevice.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

namespace fs = std::filesystem;
using Kind = WireTraceEvent::Kind;

// The first line of every trace text; text without it is refused as not a wire trace.
const std::string kHeader = std::string(kWireTraceHeader) + "\n";

// A short session: wake-up, a Hardware paragraph lost once, its retry, the end.
const std::string kSession = kHeader +
                             "0 open - /dev/pts/7\n"
                             "40 line - 38400\n"
                             "# a comment line\n"
                             "5000100 tx ESC 1 1B\n"
                             "5000900 rx ESC 1 800 2B\n"
                             "5001000 tx y 1 79\n"
                             "8132000 rx y 131 3131000 -\n"
                             "8132010 retry y 2\n"
                             "8232100 stale y 1 2B\n"
                             "8232200 tx y 1 1B\n"
                             "8332300 tx y 1 78\n"
                             "8340000 lineerr y 0x0008\n"
                             "8340100 fail y read 5\n"
                             "8340200 close -\n"
                             "8340300 end -\n";

TEST(WireTrace, ReadsEveryKindOfEventWithItsLine) {
    WireTrace trace;
    WireTraceError error;
    ASSERT_TRUE(WireTrace::Parse(kSession, trace, error)) << error.line << ": " << error.text;
    // The header and the comment line are no events, so 16 lines give 14 events.
    ASSERT_EQ(trace.events.size(), 14u);
    EXPECT_TRUE(trace.ended);
    EXPECT_EQ(trace.events[0].text, "/dev/pts/7");
    EXPECT_EQ(trace.events[1].value, 38400u);
    // Asked for 131 bytes and got none ("-") after 3131000 microseconds, so it timed out; event 3
    // asked for one byte and got it.
    const WireTraceEvent& lost = trace.events[5];
    EXPECT_EQ(lost.kind, Kind::Read);
    EXPECT_EQ(lost.command, "y");
    EXPECT_EQ(lost.asked, 131u);
    EXPECT_EQ(lost.waitedUs, 3131000u);
    EXPECT_TRUE(lost.bytes.empty());
    EXPECT_TRUE(lost.TimedOut());
    EXPECT_FALSE(trace.events[3].TimedOut());
    EXPECT_EQ(trace.events[6].value, 2u);                          // the retry's attempt
    EXPECT_EQ(trace.events[7].bytes, std::vector<uint8_t>{0x2B});  // stale
    EXPECT_EQ(trace.events[10].value, 0x0008u);                    // framing
    EXPECT_EQ(trace.events[11].text, "read");
    // The comment line is skipped in the count of lines, not in their numbering.
    EXPECT_EQ(trace.lines[2], 5u);
    EXPECT_EQ(trace.lines.back(), 16u);
}

// Parsing, formatting each event and parsing again must give equal events, so FormatTraceEvent
// must cover every kind used in kSession.
TEST(WireTrace, EveryEventReadsBackAsWritten) {
    WireTrace trace;
    WireTraceError error;
    ASSERT_TRUE(WireTrace::Parse(kSession, trace, error));
    std::string written = kHeader;
    for (const WireTraceEvent& e : trace.events)
        written += FormatTraceEvent(e) + "\n";
    WireTrace again;
    ASSERT_TRUE(WireTrace::Parse(written, again, error)) << error.line << ": " << error.text;
    EXPECT_EQ(again.events, trace.events);
}

// The first fault is named by its line, whatever kind it is; nothing after it is trusted.
TEST(WireTrace, ABrokenTraceNamesTheLineOfItsFirstFault) {
    // Each case holds the text, the line number the error must name and a piece of text its reason
    // must contain.
    const struct {
        const char* what;
        std::string text;
        size_t line;
        const char* reason;
    } cases[] = {
        {"cut in the middle of a line", kHeader + "0 open - /dev/x\n5 tx m 1 6", 3, "cut off"},
        {"cut inside the header", "VARELO-WIRE", 1, "cut off"},
        {"no header", "0 open - /dev/x\n", 1, "not a wire trace"},
        {"another version", "VARELO-WIRE-TRACE 2\n", 1, "not a wire trace"},
        {"empty", "", 1, "empty"},
        {"a mangled hex byte", kHeader + "1 tx m 1 6D\n2 rx m 3 10 0AZZ0C\n", 3, "'ZZ'"},
        {"half a byte", kHeader + "2 rx m 3 10 0A0\n", 2, "pairs"},
        {"more bytes than asked", kHeader + "2 rx m 1 10 0A0B\n", 2, "at most 1"},
        {"a count beyond any exchange", kHeader + "2 rx m 99999999 10 -\n", 2, "out of range"},
        {"a number that overflows", kHeader + "99999999999999999999999 tx m 1 6D\n", 2,
         "time stamp"},
        {"an unknown event", kHeader + "1 tx m 1 6D\n2 rq m 1 -\n", 3, "unknown event"},
        {"a missing field", kHeader + "2 rx m 1 10\n", 2, "pairs"},
        {"an extra field", kHeader + "2 tx m 1 6D 6D\n", 2, "more fields"},
        {"time going back", kHeader + "5 tx m 1 6D\n4 tx m 1 6D\n", 3, "goes back"},
        {"an event after the end", kHeader + "5 end -\n6 tx m 1 6D\n", 3, "after the end"},
        {"bad line error flags", kHeader + "5 lineerr m 8\n", 2, "0xHHHH"},
        {"an unprintable command", kHeader + "5 tx \x01 1 6D\n", 2, "unprintable"},
    };
    // A fresh trace for each case, so no events carry over from the one before.
    for (const auto& c : cases) {
        WireTrace trace;
        WireTraceError error;
        EXPECT_FALSE(WireTrace::Parse(c.text, trace, error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what << ": " << error.text;
        EXPECT_NE(error.text.find(c.reason), std::string::npos) << c.what << ": " << error.text;
    }
}

// A session that was killed leaves whole lines but no end line: readable, marked as cut off.
TEST(WireTrace, ATraceWithoutItsEndLineIsReadableButNotEnded) {
    // The trace holds whole lines and no end line, so it parses but stays not ended.
    WireTrace trace;
    WireTraceError error;
    ASSERT_TRUE(WireTrace::Parse(kHeader + "0 open - /dev/x\n1 tx ESC 1 1B\n", trace, error));
    EXPECT_FALSE(trace.ended);
    EXPECT_EQ(trace.events.size(), 2u);
}

// Each test gets a new folder, a fake device and a tracing device wrapping it, with the trace
// aimed at field.trace in that folder.
class TracingSerialDeviceTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakeSerialDevice fake;
    TracingSerialDevice device{fake};
    const std::string path = dir.File("field.trace");

    // Fails the test when the file does not parse, but still returns whatever was read.
    WireTrace ReadBack(const std::string& file) {
        WireTrace trace;
        WireTraceError error;
        EXPECT_TRUE(WireTrace::Read(file, trace, error)) << error.line << ": " << error.text;
        return trace;
    }
    // The named temporary file the running trace is written to.
    std::string Temporary() {
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with(".field.trace.~"))
                return entry.path().string();
        }
        return {};
    }
};

// Every byte moved is recorded, with only what came: a short read is a time-out, never
// padded. The protocol's notes name the command and mark retries and stale bytes.
TEST_F(TracingSerialDeviceTest, RecordsTheTrafficAsTheWireCarriedIt) {
    // The trace is started before Open, so the open is the first event recorded.
    ASSERT_FALSE(device.StartTrace(path).Failed());
    ASSERT_FALSE(device.Open("/dev/ttyS0").Failed());
    device.Note({WireNote::Kind::Command, "m", 0});
    size_t moved = 0;
    const uint8_t command = 'm';
    device.Write(&command, 1, moved);
    // Three bytes against eight asked; the 0xEE fill would show any byte written past them.
    fake.Queue(std::string("\x01\x02\x03", 3));
    uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    device.Read(buffer, 8, moved);
    ASSERT_EQ(moved, 3u);
    device.Note({WireNote::Kind::Retry, {}, 2});
    fake.Queue(std::string("\x2B"));
    device.Note({WireNote::Kind::Discard, {}, 0});
    device.Read(buffer, 1, moved);
    fake.pendingErrorFlags = 0x0008;
    uint32_t flags = 0;
    size_t waiting = 0;
    device.ClearErrors(flags, waiting);
    device.Close();
    // Nothing under the name until the session ends, but the events are already on the disk.
    EXPECT_FALSE(fs::exists(path));
    ASSERT_FALSE(Temporary().empty());
    // Seven events so far: open, write, read, retry, stale, line error and close; the end event
    // comes only from FinishTrace.
    EXPECT_EQ(ReadBack(Temporary()).events.size(), 7u);

    ASSERT_FALSE(device.FinishTrace().Failed());
    // Finishing moves the temporary file to its name, so none is left.
    EXPECT_TRUE(Temporary().empty());
    const WireTrace trace = ReadBack(path);
    ASSERT_TRUE(trace.ended);
    const std::vector<Kind> kinds = {Kind::Open,  Kind::Write,     Kind::Read,  Kind::Retry,
                                     Kind::Stale, Kind::LineError, Kind::Close, Kind::End};
    std::vector<Kind> seen;
    for (const WireTraceEvent& e : trace.events)
        seen.push_back(e.kind);
    EXPECT_EQ(seen, kinds);
    // The open came before any command note, so it names no command.
    EXPECT_EQ(trace.events[0].command, "-");
    const WireTraceEvent& read = trace.events[2];
    EXPECT_EQ(read.command, "m");
    EXPECT_EQ(read.bytes, (std::vector<uint8_t>{1, 2, 3}));
    // Eight bytes asked and three came, so the read is recorded as a time-out with just those
    // three.
    EXPECT_TRUE(read.TimedOut());
    // The byte read after the discard note is recorded as stale, not as an ordinary read.
    EXPECT_EQ(trace.events[4].bytes, std::vector<uint8_t>{0x2B});
    EXPECT_EQ(trace.events[5].value, 0x0008u);
}

// Without StartTrace, writes reach the fake unchanged and no file appears in the folder.
TEST_F(TracingSerialDeviceTest, WithoutATraceItOnlyPassesThrough) {
    ASSERT_FALSE(device.Open("/dev/ttyS0").Failed());
    size_t moved = 0;
    const uint8_t command = 'y';
    device.Write(&command, 1, moved);
    EXPECT_EQ(fake.WrittenBytes(), "y");
    EXPECT_FALSE(device.Tracing());
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    // A trace that cannot be made says why and leaves the device untraced.
    EXPECT_TRUE(device.StartTrace(dir.File("no/such/folder/x.trace")).Failed());
    EXPECT_FALSE(device.Tracing());
}

}  // namespace
}  // namespace varelo

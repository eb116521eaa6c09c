#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "logger/IntervalWireFormat.h"
#include "logger/LoggerLink.h"
#include "logger/LoggerProtocol.h"
#include "logger/WireTraceDecoder.h"
#include "measurement/IntervalRecord.h"
#include "platform/TracingSerialDevice.h"
#include "support/FakeSerialDevice.h"
#include "support/LoggerAnswer.h"
#include "support/RecordingUserInterface.h"
#include "support/SimulatedClock.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::FakeSerialDevice;
using test::WithXorTestSum;
using Kind = WireTraceEvent::Kind;
using Sum = DecodedTraceEvent::Sum;

// The protocol over a traced fake Logger whose answers to "m" and "x" come from a queue; an
// empty queue answers nothing.
class TracedProtocolTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScopedEnv documents{"XDG_DOCUMENTS_DIR", dir.Path().c_str()};
    SettingsStore store{dir.File("Varelo.conf")};
    Settings settings{store};
    test::SimulatedClock clock;
    FakeSerialDevice device{&clock};
    TracingSerialDevice tracing{device};
    test::RecordingUserInterface ui;
    std::deque<std::vector<uint8_t>> answers;
    CSerialPort serial{tracing, clock, [](const std::string& n) { return n; }};
    CLoggerLink port{serial, ui};
    CLoggerProtocol protocol{port, settings};

    void SetUp() override {
        device.responder = [this](FakeSerialDevice& d, std::span<const uint8_t> w) {
            if (w.size() != 1) return;
            if (w[0] == cmd::kWakeUp) {
                d.Queue("+");
                return;
            }
            if (answers.empty()) return;
            d.Queue(answers.front());
            answers.pop_front();
        };
        ASSERT_FALSE(tracing.StartTrace(dir.File("t.trace")).Failed());
        ASSERT_EQ(protocol.Connect(CLoggerProtocol::kQuietWakeUp), CLoggerProtocol::kConnected);
    }

    WireTrace Finished() {
        EXPECT_FALSE(tracing.FinishTrace().Failed());
        WireTrace trace;
        WireTraceError error;
        EXPECT_TRUE(WireTrace::Read(dir.File("t.trace"), trace, error)) << error.text;
        return trace;
    }
};

// A bad test sum, then a lost repeat: everything after "m" belongs to "m", both retries are
// marked, the time-out and the bad sum show, and the wake-up bytes of the retry are neither
// counted as commands nor taken for an answer.
TEST_F(TracedProtocolTest, ARetriedIntervalIsTracedUnderItsCommand) {
    const std::vector<uint8_t> interval(kIntervalPDataSize, 0x11);
    answers.push_back(WithXorTestSum(interval, 1));
    answers.push_back({});  // the first repeat is lost
    answers.push_back(WithXorTestSum(interval));
    CIntervalRecord record;
    bool empty = false;
    ASSERT_EQ(protocol.ReadIntervalP(1, record, 2, empty), 1);

    const WireTrace trace = Finished();
    const WireTraceDecoder decoder(trace);
    const TraceSummary& s = decoder.Summary();
    EXPECT_EQ(s.commands, 2u);  // ESC and m
    EXPECT_EQ(s.retries, 2u);
    EXPECT_EQ(s.timeouts, 1u);
    EXPECT_EQ(s.badTestSums, 1u);
    EXPECT_EQ(s.unexpectedLengths, 0u);

    std::string sent;  // the bytes written under "m"
    std::vector<Sum> sums;
    for (const DecodedTraceEvent& d : decoder.Events()) {
        if (d.event.command != "m") continue;
        ASSERT_NE(d.command, nullptr);
        EXPECT_EQ(d.command->name, "Read Interval Data");
        if (d.event.kind == Kind::Write)
            sent += std::string(d.event.bytes.begin(), d.event.bytes.end());
        if (d.event.kind == Kind::Read && !d.event.TimedOut()) sums.push_back(d.testSum);
    }
    EXPECT_EQ(sent, "mx\x1Bx");
    EXPECT_EQ(sums, (std::vector<Sum>{Sum::Bad, Sum::Good}));
}

DecodedTraceEvent Only(const std::string& text, size_t index) {
    WireTrace trace;
    WireTraceError error;
    EXPECT_TRUE(WireTrace::Parse(std::string(kWireTraceHeader) + "\n" + text, trace, error))
        << error.line << ": " << error.text;
    const WireTraceDecoder decoder(trace);
    return decoder.Events().at(index);
}

// Commands that confirm their data with its test sum are checked against the bytes sent;
// an answer asked for with a length its command never has is flagged.
TEST(WireTraceDecoder, ChecksEchoedSumsAndAnswerLengths) {
    // Write Date/Time: 7 bytes whose sum is 0x52.
    const std::string clock = "1 tx Z 1 5A\n2 tx Z 7 180C0D030A1400\n";
    EXPECT_EQ(Only(clock + "3 rx Z 1 5 52\n", 2).testSum, Sum::Good);
    const DecodedTraceEvent wrong = Only(clock + "3 rx Z 1 5 53\n", 2);
    EXPECT_EQ(wrong.testSum, Sum::Bad);
    EXPECT_EQ(wrong.sumComputed, 0x52);
    EXPECT_NE(WireTraceDecoder::Describe(wrong).find("BAD TEST SUM 0x53 (computed 0x52)"),
              std::string::npos);

    const DecodedTraceEvent odd = Only("1 tx y 1 79\n2 rx y 100 5 -\n", 1);
    EXPECT_TRUE(odd.unexpectedLength);
    EXPECT_NE(WireTraceDecoder::Describe(odd).find("TIME-OUT"), std::string::npos);
    // The reset wizard's steps are no commands of the Logger: named by their label only.
    EXPECT_EQ(Only("1 tx reset-step-43 1 00\n", 0).command, nullptr);
}

}  // namespace
}  // namespace varelo

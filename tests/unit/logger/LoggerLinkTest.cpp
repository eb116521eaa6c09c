/*
 * Exercises CLoggerLink over a CSerialPort whose device is a FakeSerialDevice and whose time is a
 * SimulatedClock, with a RecordingUserInterface collecting each message shown. A test arms a
 * failure or data field on the fake device, then calls Open, Transmit or ReceiveExact through the
 * link. It then checks the message ids and their filled-in texts, the paths the device opened, and
 * the sleeps the clock recorded. Tests that need their own clock start value or a different path
 * mapping build the same chain locally.
 */
#include <gtest/gtest.h>

#include "app/StringTable.h"
#include "logger/LoggerLink.h"
#include "support/FakeSerialDevice.h"
#include "support/RecordingUserInterface.h"
#include "support/SimulatedClock.h"

namespace varelo {
namespace {

using test::FakeSerialDevice;

// The clock is shared by the fake device and the serial port, so time the port waits or sleeps is
// what the device sees when it answers.
class LoggerLinkTest : public ::testing::Test {
protected:
    test::SimulatedClock clock;
    FakeSerialDevice device{&clock};
    test::RecordingUserInterface ui;
    // The mapper turns a port name into a device path, so each message names the port as "COM1
    // (/dev/COM1)": the name first, then the mapped path in brackets.
    CSerialPort serial{device, clock, [](const std::string& name) { return "/dev/" + name; }};
    CLoggerLink port{serial, ui};
    // Counts failed reads that were asked to stay quiet; passed by reference to every ReceiveExact
    // call made through Receive.
    int errors = 0;

    // Reads exactly count bytes with a 3000 ms time-out; any negative result is folded into the
    // marker "<failed>", so tests compare one string whether the bytes came or not.
    std::string Receive(size_t count, bool quiet = false) {
        std::string buffer(count, '\0');
        int n = port.ReceiveExact(reinterpret_cast<uint8_t*>(buffer.data()), count, 3000, quiet,
                                  errors);
        return n < 0 ? "<failed>" : buffer;
    }
};

// The third Open argument drives DTR: false here gives dtr false, while the test that opens with
// true sees dtr true after a reopen.
TEST_F(LoggerLinkTest, OpenAppliesTimeoutsAndLineSettingsOnce) {
    ASSERT_TRUE(port.Open("COM1", "57600", false));
    EXPECT_EQ(device.openedPaths, std::vector<std::string>{"/dev/COM1"});
    EXPECT_EQ(device.timeouts, (SerialTimeouts{0, 1, 5000, 1, 5000}));
    EXPECT_EQ(device.lineSettings.baudRate, 57600u);
    EXPECT_FALSE(device.lineSettings.dtr);
    EXPECT_TRUE(device.lineSettings.rts);

    // The same port again re-uses the handle; only a changed baud text is applied again.
    ASSERT_TRUE(port.Open("COM1", "57600", false));
    EXPECT_EQ(device.openedPaths.size(), 1u);
    EXPECT_EQ(device.lineSettingsWrites, 1);
    ASSERT_TRUE(port.Open("COM1", "9600", false));
    EXPECT_EQ(device.openedPaths.size(), 1u);
    EXPECT_EQ(device.lineSettingsWrites, 2);

    // Another port closes the first and applies the line settings after the fresh open.
    ASSERT_TRUE(port.Open("COM2", "9600", false));
    EXPECT_EQ(device.openedPaths.back(), "/dev/COM2");
    EXPECT_EQ(device.lineSettingsWrites, 3);
}

// Only exact texts from the list are taken; "115200 " with a trailing blank falls back to 38400
// just like an empty text.
TEST_F(LoggerLinkTest, BaudTextsOutsideTheListGive38400) {
    for (const char* text : {"4800", "", "115200 "}) {
        EXPECT_EQ(CSerialPort::BaudFromText(text), 38400u) << text;
    }
    EXPECT_EQ(CSerialPort::BaudFromText("115200"), 115200u);
}

// Message 718 takes three fill-ins: the port label, the errno number and the OS text for that
// errno.
TEST_F(LoggerLinkTest, OpenFailuresShowTheirMessageWithPortAndOsError) {
    device.failOpen = OsError::FromErrno(ENOENT);
    EXPECT_FALSE(port.Open("COM3", "115200", false));
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{718});
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(ui.messages[0].text, Msg(718, {"COM3 (/dev/COM3)", std::to_string(ENOENT),
                                             OsError::FromErrno(ENOENT).text}));
    EXPECT_NE(ui.messages[0].text.find("No such file or directory"), std::string::npos);

    // Each later setup step that can fail has its own message id; the timeout read and the timeout
    // write share 736.
    struct Case {
        OsError FakeSerialDevice::*failure;
        int message;
    } cases[] = {{&FakeSerialDevice::failQueueSizes, 719},
                 {&FakeSerialDevice::failGetTimeouts, 736},
                 {&FakeSerialDevice::failSetTimeouts, 736},
                 {&FakeSerialDevice::failGetLine, 720},
                 {&FakeSerialDevice::failSetLine, 721}};
    for (const auto& c : cases) {
        // A fresh chain per case keeps the failure armed in one case from leaking into the next.
        // The identity mapper makes the label plain "COM1".
        test::SimulatedClock clk;
        FakeSerialDevice dev{&clk};
        test::RecordingUserInterface rec;
        CSerialPort serialPort{dev, clk, [](const std::string& n) { return n; }};
        CLoggerLink p{serialPort, rec};
        dev.*c.failure = OsError{5, "I/O error\n"};
        EXPECT_FALSE(p.Open("COM1", "9600", false));
        ASSERT_EQ(rec.MessageIds(), std::vector<int>{c.message});
        EXPECT_NE(rec.messages[0].text.find("COM1"), std::string::npos);
    }
}

// A device that went away (an adapter unplugged, a simulator ended) is closed on its error,
// so the next command opens it afresh; other errors keep the port open.
TEST_F(LoggerLinkTest, ADeviceThatWentAwayIsOpenedAfreshByTheNextCommand) {
    // A write tries the device opened afresh once more before it fails.
    const struct {
        OsError FakeSerialDevice::*failure;
        int error;
        int message;
        bool closed;
        size_t opens;
    } cases[] = {{&FakeSerialDevice::failRead, EIO, 735, true, 2},
                 {&FakeSerialDevice::failRead, ENXIO, 735, true, 2},
                 {&FakeSerialDevice::failWrite, ENODEV, 722, true, 3},
                 {&FakeSerialDevice::failWrite, EIO, 722, true, 3},
                 {&FakeSerialDevice::failRead, EINVAL, 735, false, 1}};
    // The table's opens count shows the close. A read error that closes the port costs one extra
    // open on the next Open, so the count reaches 2. A write reopens once more before failing, so
    // it reaches 3. EINVAL leaves the port open, so the count stays at 1.
    for (const auto& c : cases) {
        // Cleared per case so the opens count and message ids concern this case alone.
        device.openedPaths.clear();
        ui.messages.clear();
        ASSERT_TRUE(port.Open("COM1", "115200", false));
        device.*c.failure = OsError::FromErrno(c.error);
        if (c.failure == &FakeSerialDevice::failRead)
            EXPECT_EQ(Receive(1), "<failed>");
        else
            EXPECT_EQ(port.Transmit(reinterpret_cast<const uint8_t*>("q"), 1, 0), -1);
        ASSERT_EQ(ui.MessageIds(), std::vector<int>{c.message}) << c.error;
        EXPECT_NE(ui.messages[0].text.find("COM1 (/dev/COM1)"), std::string::npos);
        EXPECT_EQ(serial.IsOpen(), !c.closed) << c.error;
        device.*c.failure = OsError::None();
        ASSERT_TRUE(port.Open("COM1", "115200", false));
        EXPECT_EQ(device.openedPaths.size(), c.opens) << c.error;
        EXPECT_EQ(device.lineSettings.baudRate, 115200u);
        // Closing here makes the next case's Open a fresh open, which the next case's opens count
        // relies on.
        serial.Close();
    }
}

// A device that vanished while the port stood open and came back (unplugged and plugged in
// again): the next command's first block reopens it and goes out, with no message.
TEST_F(LoggerLinkTest, ADeviceThatCameBackIsReopenedAndTheCommandSentOnceMore) {
    // With the device vanished, the first Transmit reopens it, reapplies baud and DTR, and writes
    // "q" once. Two opens in all, and nothing is shown.
    ASSERT_TRUE(port.Open("COM1", "115200", true));
    device.vanished = true;
    EXPECT_EQ(port.Transmit(reinterpret_cast<const uint8_t*>("q"), 1, 0), 1);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(device.openedPaths.size(), 2u);
    EXPECT_EQ(device.WrittenBytes(), "q");
    EXPECT_EQ(device.lineSettings.baudRate, 115200u);
    EXPECT_TRUE(device.lineSettings.dtr);
    EXPECT_EQ(Receive(1, true), "<failed>");  // nothing came: a time-out, not a device error
    EXPECT_TRUE(serial.IsOpen());
}

// A device that stays away fails once with its message; what the session tries after that
// (an online diagram's next polls) touches no closed descriptor and shows nothing more.
TEST_F(LoggerLinkTest, ADeviceThatStaysAwayIsOneMessageAndNoUseOfAClosedDescriptor) {
    // Five poll cycles give one 722 message in all. The later Transmit and Receive calls return
    // failure without reaching the device, so usedWhileClosed stays 0.
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    device.vanished = true;
    device.failOpen = OsError::FromErrno(ENOENT);
    const uint8_t poll = 'O';
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_EQ(port.Transmit(&poll, 1, 0), -1);
        EXPECT_EQ(Receive(4), "<failed>");
    }
    EXPECT_EQ(ui.MessageIds(), std::vector<int>{722});
    EXPECT_EQ(device.usedWhileClosed, 0);
    EXPECT_FALSE(serial.IsOpen());
    // Back again: the next command opens it.
    device.failOpen = OsError::None();
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    EXPECT_EQ(port.Transmit(&poll, 1, 0), 1);
}

// The OS text keeps its trailing newline, and the template adds nothing after it, so the message
// ends in "\n".
TEST_F(LoggerLinkTest, TimeoutTemplateIsPrintfStyle) {
    device.failSetTimeouts = OsError{22, "Invalid argument\n"};
    EXPECT_FALSE(port.Open("COM4", "9600", false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(
        ui.messages[0].text,
        "Error serial interface COM4 (/dev/COM4)!\n\nInitialisation of communication parameters "
        "faild.\nError: 22 - Invalid argument\n");
}

// Ten bytes queued against 131 asked for: message 733 carries the asked and the received counts,
// and LastReceivedCount keeps the 10.
TEST_F(LoggerLinkTest, ShortReadReportsExpectedAndReceivedCounts) {
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    device.Queue(std::string(10, 'a'));
    EXPECT_EQ(Receive(131), "<failed>");
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{733});
    EXPECT_EQ(ui.messages[0].text, Msg(733, {"COM1 (/dev/COM1)", "131", "10"}));
    EXPECT_EQ(port.LastReceivedCount(), 10u);

    // Quiet: nothing shown, the caller's counter counts.
    EXPECT_EQ(Receive(5, true), "<failed>");
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(errors, 1);
}

// The texts come out in a fixed order whatever bits are set: break, then overrun, then parity.
// With kMode set, only the mode text appears. The raw flag value is the third fill-in.
TEST_F(LoggerLinkTest, LineErrorsFailACompleteRead) {
    struct Case {
        uint32_t flags;
        std::string texts;
    } cases[] = {
        {line_error::kFraming, "Hardware framing error detected.\n"},
        {line_error::kMode | line_error::kFraming | line_error::kParity,
         "Selected mode is not supported or device parameter is not valid.\n"},
        {line_error::kParity | line_error::kBreak | line_error::kOverrun,
         "Hardware brake condition detected.\nBuffer overflow detected.\nParity error detected.\n"},
    };
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    for (const auto& c : cases) {
        ui.messages.clear();
        device.Queue("abc");
        device.pendingErrorFlags = c.flags;
        EXPECT_EQ(Receive(3), "<failed>");
        ASSERT_EQ(ui.MessageIds(), std::vector<int>{734});
        EXPECT_EQ(ui.messages[0].text,
                  Msg(734, {"COM1 (/dev/COM1)", c.texts, std::to_string(c.flags)}));
    }
}

// Open was 1000 ms ago, so the wait sleeps 5000 − 1000 = 4000 ms. A second call sleeps nothing.
TEST_F(LoggerLinkTest, WaitAfterOpenSleepsTheRestOfFiveSecondsOnce) {
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    clock.Advance(1000);
    port.WaitAfterOpen();
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{4000});
    port.WaitAfterOpen();
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST(LoggerLinkWaitTest, TickCounterWrapStillGivesTheTrueElapsedTime) {
    // Starting 500 ms before the 32-bit tick wraps, 1500 ms later the counter reads 999. Unsigned
    // subtraction still gives 1500 elapsed, so the wait sleeps 5000 − 1500 = 3500 ms.
    test::SimulatedClock clock(0xFFFFFFFFu - 499);  // wraps 500 ms after the open
    FakeSerialDevice device{&clock};
    test::RecordingUserInterface ui;
    CSerialPort serial{device, clock, [](const std::string& n) { return n; }};
    CLoggerLink port{serial, ui};
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    clock.Advance(1500);
    port.WaitAfterOpen();
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{3500});
}

// "stale" is discarded before the write, so the two bytes read are the responder's "OK" and not
// the leftover text.
TEST_F(LoggerLinkTest, TransmitDiscardsUnaskedBytesFirst) {
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    device.Queue("stale");
    device.responder = [](FakeSerialDevice& d, std::span<const uint8_t>) { d.Queue("OK"); };
    EXPECT_EQ(port.Transmit(reinterpret_cast<const uint8_t*>("q"), 1, 0), 1);
    EXPECT_EQ(Receive(2), "OK");
}

// A successful Transmit returns 1 and first sleeps its pre-delay of 10 ms. A short write of 2 of 3
// bytes gives 723 with both counts. An OS write error gives 722.
TEST_F(LoggerLinkTest, TransmitWaitsItsPreDelayAndReportsWriteFailures) {
    ASSERT_TRUE(port.Open("COM1", "115200", false));
    const uint8_t data[] = {1, 2, 3};
    EXPECT_EQ(port.Transmit(data, 3, 10), 1);
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{10});

    device.shortWrite = 2;
    EXPECT_EQ(port.Transmit(data, 3, 0), -1);
    device.shortWrite = SIZE_MAX;
    device.failWrite = OsError{5, "Input/output error\n"};
    EXPECT_EQ(port.Transmit(data, 3, 0), -1);
    EXPECT_EQ(ui.MessageIds(), (std::vector<int>{723, 722}));
    EXPECT_EQ(ui.messages[0].text, Msg(723, {"COM1 (/dev/COM1)", "2", "3"}));
}

}  // namespace
}  // namespace varelo

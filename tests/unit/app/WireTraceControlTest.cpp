#include "app/WireTraceControl.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "platform/WireTrace.h"
#include "support/FakeSerialDevice.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

namespace fs = std::filesystem;

std::time_t At(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class WireTraceControlTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakeSerialDevice fake;
    TracingSerialDevice device{fake};
    test::RecordingUserInterface ui;
    const std::string chosen = dir.File("wire.trace");
};

// Each session writes its own trace beside the chosen name: no session replaces another's.
TEST_F(WireTraceControlTest, EachSessionWritesATraceOfItsOwnBesideTheChosenName) {
    const std::time_t start = At(2026, 12, 14, 9, 15, 0);
    EXPECT_EQ(SessionTracePath(chosen, start), dir.File("wire-20261214-091500.trace"));
    dir.Write("wire-20261214-091500.trace", "an earlier session's");
    EXPECT_EQ(SessionTracePath(chosen, start), dir.File("wire-20261214-091500-2.trace"));

    dir.Write("wire.trace", "a full trace");
    ASSERT_TRUE(StartSessionTrace(device, chosen, start, ui));
    ASSERT_FALSE(device.Open("/dev/ttyS0").Failed());
    device.Close();
    ASSERT_TRUE(FinishWireTrace(device, ui));
    WireTrace trace;
    WireTraceError error;
    ASSERT_TRUE(WireTrace::Read(dir.File("wire-20261214-091500-2.trace"), trace, error));
    EXPECT_TRUE(trace.ended);
    EXPECT_EQ(test::ReadAll(dir.File("wire-20261214-091500.trace")), "an earlier session's");
    EXPECT_EQ(test::ReadAll(chosen), "a full trace");
}

// A session that talked to no Logger leaves no file: an empty trace never stands beside, or
// over, the ones worth having.
TEST_F(WireTraceControlTest, ASessionThatRecordedNothingWritesNothing) {
    dir.Write("exact.trace", "a full trace");
    ASSERT_TRUE(StartWireTrace(device, dir.File("exact.trace"), ui));
    ASSERT_TRUE(FinishWireTrace(device, ui));
    ASSERT_TRUE(StartSessionTrace(device, chosen, At(2026, 12, 14, 9, 15, 0), ui));
    ASSERT_TRUE(FinishWireTrace(device, ui));
    EXPECT_EQ(test::ReadAll(dir.File("exact.trace")), "a full trace");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// The trace of a session that crashed is the one worth having: the next start gives it its
// visible name and says where it is.
TEST_F(WireTraceControlTest, ACrashedSessionsTraceIsKeptUnderAVisibleName) {
    const std::string crashed = dir.File("wire-20261213-080000.trace");
    const pid_t child = ::fork();
    if (child == 0) {
        test::FakeSerialDevice fakeInChild;
        TracingSerialDevice traced(fakeInChild);
        if (traced.StartTrace(crashed).Failed() || traced.Open("/dev/ttyS0").Failed()) ::_exit(3);
        ::_exit(0);  // no end of the session: as a crash ends it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(crashed));

    ASSERT_TRUE(StartSessionTrace(device, chosen, At(2026, 12, 14, 9, 15, 0), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(crashed), std::string::npos) << ui.messages[0].text;
    WireTrace trace;
    WireTraceError error;
    ASSERT_TRUE(WireTrace::Read(crashed, trace, error)) << error.text;
    EXPECT_FALSE(trace.ended);
    EXPECT_EQ(trace.events.size(), 1u);  // the port's opening
    ASSERT_TRUE(FinishWireTrace(device, ui));
}

}  // namespace
}  // namespace varelo

/*
 * Tests online reading against the simulated Logger. CLoggerOperations connects over the fixture's
 * port and returns a COnlineSession, which the document takes over with OpenOnline and then polls
 * one record at a time. SetUp writes a default limit file and registers it in the settings before
 * each test. StartLogger sets the simulated Logger's clock relative to the PC's test clock and
 * replaces the simulation, so a session must be started after it. Polls are driven by advancing
 * the test clock, and record times are compared as seconds from the first record.
 */
#include <gtest/gtest.h>

#include "ProtocolSimFixture.h"
#include "app/AppOptions.h"
#include "app/Settings.h"
#include "document/Vamor800Doc.h"
#include "evaluation/LimitValueFile.h"
#include "logger/LoggerOperations.h"
#include "logger/OnlineSession.h"

namespace varelo {
namespace {

// Copies the calendar fields one to one, so a Logger clock can be set from any PC time.
sim::SimDateTime SimTime(const CTimeStamp& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

class OnlineTest : public ProtocolSimFixture {
protected:
    void SetUp() override {
        CLimitValues limits;
        limits.SetDefaults(50);
        // The limit file and its settings entry exist before any test starts a session, so every
        // test begins from the same limits in the fixture's directory.
        ASSERT_TRUE(WriteLimitFile(dir.File("limits.gwd"), limits));
        settings.Write(setting::LimitFile, dir.File("limits.gwd"));
    }
    // A recording Logger whose clock stands `ahead` seconds before the PC's.
    void StartLogger(sim::Scenario scenario = {}, long long ahead = 0) {
        // With ahead = 90 and the PC clock at T, the simulated Logger starts at calendar time T +
        // 90.
        scenario.clock = SimTime(CTimeStamp::FromCalendarTime(clock.Now() + ahead));
        // Releases the port held for any earlier simulation before StartSim replaces it.
        port.Close();
        StartSim(scenario);
    }
    // Polls after the PC's clock moved on by whole seconds.
    void PollAfter(uint32_t seconds) {
        // The test clock counts milliseconds, so whole seconds are multiplied by 1000.
        clock.Advance(seconds * 1000);
        CIntervalRecord record;
        EXPECT_TRUE(doc.ReadOnlineRecord(record)) << "poll after " << seconds << " s";
    }
    // Each record's time in seconds since the first record; list[0] is only read inside the loop,
    // so an empty list yields an empty vector.
    std::vector<long long> SecondsFromFirst() const {
        std::vector<long long> seconds;
        const CIntervalList& list = doc.Data().intervals;
        for (const CIntervalRecord& r : list)
            seconds.push_back(r.DateTime.SecondsSince(list[0].DateTime));
        return seconds;
    }

    CLoggerOperations operations{port, settings};
    AppOptions options;
    // Once OpenOnline has taken a session, the document, not operations, holds it.
    CVamor800Doc doc{settings, ui, options};
};

TEST_F(OnlineTest, LoggersThatCannotSendOnlineDataAreRefused) {
    struct Case {
        const char* what;
        void (*change)(sim::Scenario&);
        int message;
    } cases[] = {
        {"no job", [](sim::Scenario& s) { s.jobs[0].report.state = 'K'; }, 1097},
        {"function P firmware",
         [](sim::Scenario& s) {
             // All three function strings report P, so no part of the firmware reports another
             // function.
             s.software.measurementFunction = "P Power";
             s.software.cpuFunction = "P;CPU";
             s.software.dspFunction = "P;DSP";
         },
         1089},
        {"basic family", [](sim::Scenario& s) { s.hardware.type = "304b Power Logger   1"; }, 1089},
    };
    // Each case starts a fresh simulation from a default scenario with one change, after clearing
    // the UI's record. StartOnline must return null and show exactly the one message id the case
    // names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui = {};
        sim::Scenario scenario;
        c.change(scenario);
        StartLogger(scenario);
        EXPECT_EQ(operations.StartOnline(), nullptr);
        EXPECT_EQ(ui.MessageIds(), std::vector<int>{c.message});
    }
}

TEST_F(OnlineTest, PollsFillOneMissedSecondAndFollowTheLoggersClock) {
    StartLogger({}, 90);
    const std::time_t before = clock.Now();
    std::unique_ptr<COnlineSession> session = operations.StartOnline();
    ASSERT_NE(session, nullptr) << ui.MessageIds().size();
    // The simulated Logger's clock stands still while connecting takes the PC a few seconds.
    const long long offset = session->ClockOffset();
    // The offset is the 90 seconds given to StartLogger minus the seconds the test clock moved
    // while connecting; for example, 3 seconds of connecting give 87.
    EXPECT_EQ(offset, 90 - (clock.Now() - before));
    ASSERT_TRUE(doc.OpenOnline(std::move(session)));
    EXPECT_TRUE(doc.IsOnline());
    EXPECT_EQ(doc.MeasurementLetter(), 'A');

    CIntervalRecord first;
    ASSERT_TRUE(doc.ReadOnlineRecord(first));
    // The first record carries the Logger's time: the PC's current time shifted by the session's
    // offset.
    EXPECT_EQ(first.DateTime, CTimeStamp::FromCalendarTime(clock.Now() + offset));
    EXPECT_GT(first.VoltAvgPhaseLxRawVal[0], 0);
    PollAfter(1);
    PollAfter(2);  // one poll lost: its second is the one before, again
    PollAfter(4);  // three lost: a gap stays
    // Four polls give five records. The poll at second 3 adds second 2 with second 1's values as
    // well as second 3, while the poll at second 7 adds only second 7, so seconds 4 to 6 stay
    // missing.
    EXPECT_EQ(SecondsFromFirst(), (std::vector<long long>{0, 1, 2, 3, 7}));
    const CIntervalList& list = doc.Data().intervals;
    EXPECT_EQ(list[2].VoltAvgPhaseLxRawVal, list[1].VoltAvgPhaseLxRawVal);
    // The job's measured start and stop follow the first and the last record read.
    EXPECT_EQ(doc.Data().job.MeasStartMeasured, list[0].DateTime);
    EXPECT_EQ(doc.Data().job.MeasStopMeasured, list[4].DateTime);

    // Closing the document ends the connection.
    doc.ClearContents();
    // The end command reaches the simulation's log asynchronously, so the test waits for it before
    // reading the last command.
    ASSERT_TRUE(WaitForCommands(1));
    EXPECT_EQ(Commands().back(), 'X');
}

// Firmware from 5.02 on sends function A layouts for a function P job; 5.01 sends its own.
TEST_F(OnlineTest, AFunctionPJobReadsTheLayoutItsFirmwareSends) {
    const struct {
        const char* cpuVersion;
        char letter;
    } cases[] = {{"5.02", 'A'}, {"5.01", 'P'}};
    // Each case changes only the CPU version of a function P job. The letter the document reports
    // shows which layout was read, and a positive voltage shows that the record was parsed.
    for (const auto& c : cases) {
        sim::Scenario scenario;
        scenario.jobs[0].function = 'P';
        scenario.software.cpuVersion = c.cpuVersion;
        StartLogger(scenario);
        std::unique_ptr<COnlineSession> session = operations.StartOnline();
        ASSERT_NE(session, nullptr) << c.cpuVersion;
        ASSERT_TRUE(doc.OpenOnline(std::move(session))) << c.cpuVersion;
        EXPECT_EQ(doc.MeasurementLetter(), c.letter) << c.cpuVersion;
        CIntervalRecord record;
        EXPECT_TRUE(doc.ReadOnlineRecord(record)) << c.cpuVersion;
        EXPECT_GT(record.VoltAvgPhaseLxRawVal[0], 0) << c.cpuVersion;
        // Ends the session before the next case replaces the simulation.
        doc.ClearContents();
    }
}

}  // namespace
}  // namespace varelo

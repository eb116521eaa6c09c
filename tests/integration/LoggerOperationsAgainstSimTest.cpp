/*
 * Drives CLoggerOperations against the simulator through the fixture's port, settings, recorded ui
 * and clock. It checks what each operation asks or shows, which commands and data reach the
 * Logger, and the state the simulated Logger is left in. StartLogger, and StartWith in
 * JobWriteTest, close the port before starting a new simulator, so the long-lived operations
 * object reopens its line on next use. JobWriteTest adds helpers for writing a job to an
 * up-to-date 408b. Two free functions are also tested: the designation bytes, and the function P
 * flag at offset 422 of a job block.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProtocolSimFixture.h"
#include "app/Settings.h"
#include "logger/LoggerOperations.h"
#include "logger/LoggerProtocol.h"
#include "logger/SoftwareInformation.h"
#include "measurement/MeasurementJob.h"

namespace varelo {
namespace {

using Bytes = std::vector<uint8_t>;

// The operations object below is built once and shares the fixture's port and settings, so each
// test only swaps the simulator behind that port.
class LoggerOperationsTest : public ProtocolSimFixture {
protected:
    // A Logger whose current job is in the given state, its clock fixed.
    void StartLogger(char jobState, sim::FaultSettings faults = {}) {
        // The scenario is otherwise default, so only the job state and the clock differ between
        // cases.
        sim::Scenario scenario;
        scenario.jobs[0].report.state = jobState;
        scenario.clock = sim::SimDateTime{2024, 5, 6, 7, 8, 9};
        port.Close();  // the next operation opens the new Logger's line
        StartSim(scenario, faults);
    }
    // Returns the simulator's scenario as it stands now, so a check sees the effects of the
    // operation just run.
    sim::Scenario LoggerNow() { return sim_->CurrentScenario(); }

    CLoggerOperations operations{port, settings};
};

TEST_F(LoggerOperationsTest, StopAsksWithNoAsDefaultOnlyForAnActiveJob) {
    struct Case {
        char state;
        bool yes;
        OperationResult result;
        std::vector<int> messages;
        std::string stopCommands;  // what reached the Logger after its identification
    };
    // F and V jobs are refused with message 880 before any question. A no for S refuses with no
    // message. A yes for S or A sends the stop, H then escape, and shows 882.
    const Case cases[] = {
        {'F', true, OperationResult::Refused, {880}, ""},
        {'V', true, OperationResult::Refused, {880}, ""},
        {'S', false, OperationResult::Refused, {}, ""},
        {'S', true, OperationResult::Done, {882}, "H\x1B"},
        {'A', true, OperationResult::Done, {882}, "H\x1B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("state ") + c.state + (c.yes ? ", yes" : ", no"));
        ui = {};
        ui.answerYes = c.yes;
        StartLogger(c.state);
        EXPECT_EQ(operations.StopMeasurement(), c.result);
        EXPECT_EQ(ui.MessageIds(), c.messages);
        // Only running states are asked about, with question 257 and no as the default.
        const bool active = c.state == 'S' || c.state == 'A';
        ASSERT_EQ(ui.asked.size(), active ? 1u : 0u);
        if (active) {
            EXPECT_EQ(ui.asked[0].id, 257);
            EXPECT_TRUE(ui.asked[0].noIsDefault);
            EXPECT_EQ(ui.asked[0].icon, MessageIcon::Warning);
        }
        ASSERT_TRUE(WaitForCommands(Commands().size()));
        const std::string commands = Commands();
        // Takes the two characters starting at the first H, or an empty string when no H was sent,
        // so refused cases must send no stop at all.
        EXPECT_EQ(
            commands.find('H') == std::string::npos ? "" : commands.substr(commands.find('H'), 2),
            c.stopCommands)
            << commands;
        // A stopped job ends up finished, with its end time taken from the Logger's fixed clock.
        if (c.result == OperationResult::Done) {
            EXPECT_EQ(LoggerNow().jobs[0].report.state, 'F');
            EXPECT_EQ(LoggerNow().jobs[0].report.end, (sim::SimDateTime{2024, 5, 6, 7, 8, 9}));
        }
        // Every wait cursor the operation pushed must be popped, whether it was done or refused.
        EXPECT_EQ(ui.waitCursorDepth, 0);
    }
}

TEST_F(LoggerOperationsTest, ClockBytesAndTestSumReachTheLogger) {
    struct Case {
        CTimeStamp time;
        Bytes data;
    };
    // Each case pairs a picked time with the exact seven bytes that must arrive as the data of the
    // single Z command.
    const Case cases[] = {
        {CTimeStamp(2001, 3, 5, 14, 7, 9), {0x01, 0x03, 0x05, 0x01, 0x0E, 0x07, 0x09}},
        {CTimeStamp(1999, 12, 31, 23, 59, 58), {0x63, 0x0C, 0x1F, 0x05, 0x17, 0x3B, 0x3A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.FileText());
        ui = {};
        ui.clockAnswer = LoggerClockChoice{.loggerTime = {}, .usePcClock = false, .picked = c.time};
        // A job in state V has not started, so setting the clock must not ask anything and must
        // not send R.
        StartLogger('V');
        EXPECT_EQ(operations.SetDateTime(), OperationResult::Done);
        EXPECT_TRUE(ui.asked.empty()) << "a job that has not started is not asked about";
        // The dialog is shown the Logger's own clock, the fixed time set by StartLogger.
        EXPECT_EQ(ui.shownLoggerClocks, std::vector<CTimeStamp>{CTimeStamp(2024, 5, 6, 7, 8, 9)});
        ASSERT_EQ(DataOf('Z'), std::vector<Bytes>{c.data});
        EXPECT_EQ(Commands().find('R'), std::string::npos);
        EXPECT_EQ(LoggerNow().Clock(),
                  (sim::SimDateTime{c.time.year, c.time.month, c.time.day, c.time.hour,
                                    c.time.minute, c.time.second}));
        // Done means the Logger answered the sum of the bytes (40 = 0x28 for the first).
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ui.waitCursorDepth, 0);
    }
}

// Setting the clock of a running job first asks question 258 with no as the default. After a yes,
// R is sent before Z, and the job ends in state K.
TEST_F(LoggerOperationsTest, ClockOfAnActiveLoggerIsSetOnlyAfterItWasClearedWithNoAsDefault) {
    ui.clockAnswer = LoggerClockChoice{
        .loggerTime = {}, .usePcClock = false, .picked = CTimeStamp(2024, 1, 2, 3, 4, 5)};
    StartLogger('A');
    EXPECT_EQ(operations.SetDateTime(), OperationResult::Done);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].id, 258);
    EXPECT_TRUE(ui.asked[0].noIsDefault);
    const std::string commands = Commands();
    ASSERT_NE(commands.find('R'), std::string::npos) << commands;
    EXPECT_LT(commands.find('R'), commands.find('Z'));
    EXPECT_EQ(LoggerNow().jobs[0].report.state, 'K');
}

// The expected bytes are built from clock.Now() read after SetDateTime returns, so the stamp sent
// must fall in that same second of the fixture's clock.
TEST_F(LoggerOperationsTest, ThePcClockIsTakenJustAfterItsSecondChanged) {
    ui.clockAnswer = LoggerClockChoice{.loggerTime = {}, .usePcClock = true, .picked = {}};
    StartLogger('K');
    EXPECT_EQ(operations.SetDateTime(), OperationResult::Done);
    const CTimeStamp sent = CTimeStamp::FromCalendarTime(clock.Now());
    const auto expected = DateTimeBytes(sent);
    EXPECT_EQ(DataOf('Z'), std::vector<Bytes>{Bytes(expected.begin(), expected.end())});
}

TEST_F(LoggerOperationsTest, NameIsPaddedWithBlanksAndConfirmedByItsXor) {
    ui.designationAnswer = "abc";
    StartLogger('K');
    EXPECT_EQ(operations.SetDesignation(), OperationResult::Done);
    // The dialog starts from the Logger's current name as the simulator reports it.
    EXPECT_EQ(ui.shownDesignations, std::vector<std::string>{"Simulated Logger"});
    Bytes expected{'a', 'b', 'c'};
    // The name always goes out as 20 bytes, blanks filling what the text leaves.
    expected.resize(20, ' ');
    ASSERT_EQ(DataOf('K'), std::vector<Bytes>{expected});
    // "abc" gives 0x61^0x62^0x63 = 0x60. The 17 blanks are an odd count of 0x20 and add 0x20, so
    // the XOR the Logger confirms is 0x40.
    uint8_t x = 0;
    for (uint8_t b : expected)
        x ^= b;
    EXPECT_EQ(x, 0x40);
    // The simulator stores the padded 20-byte name, so its blanks are part of the stored
    // designation.
    EXPECT_EQ(LoggerNow().designation, "abc" + std::string(17, ' '));
}

// A written clock or name is reported in the status bar; a write the Logger did not confirm
// shows why, so it never passes for done.
TEST_F(LoggerOperationsTest, ClockAndNameWritesSayWhatWasSetOrWhyTheyFailed) {
    const CTimeStamp time(2025, 6, 7, 8, 9, 10);
    const struct {
        uint8_t command;
        bool corrupt;
        int message;
        std::string status;
    } cases[] = {
        {'Z', false, 0, "Logger clock set to " + time.DisplayText() + "."},
        {'K', false, 0, "Logger name set to \"Station 7\"."},
        {'Z', true, 419, "Ready"},
        {'K', true, 423, "Ready"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.command)) + (c.corrupt ? " corrupted" : ""));
        ui = {};
        ui.clockAnswer = LoggerClockChoice{.loggerTime = {}, .usePcClock = false, .picked = time};
        ui.designationAnswer = "Station 7";
        sim::FaultSettings faults;
        // Makes the simulator corrupt the test sum it answers for this one command, so the write
        // is never confirmed.
        if (c.corrupt) faults.corruptTestSumEvery[c.command] = 1;
        StartLogger('K', faults);
        const OperationResult result =
            c.command == 'Z' ? operations.SetDateTime() : operations.SetDesignation();
        // An unconfirmed write is Failed and raises message 419 for the clock or 423 for the name.
        // Each shows a Stop icon and text naming the test sum, and the status bar stays at Ready.
        EXPECT_EQ(result, c.corrupt ? OperationResult::Failed : OperationResult::Done);
        EXPECT_EQ(ui.MessageIds(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
        if (c.message != 0) {
            EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
            EXPECT_NE(ui.messages[0].text.find("test sum"), std::string::npos)
                << ui.messages[0].text;
        }
        ASSERT_FALSE(ui.statusTexts.empty());
        EXPECT_EQ(ui.statusTexts.back(), c.status);
        EXPECT_EQ(ui.waitCursorDepth, 0);
    }
}

// A name change for a finished job asks question 1022 with yes as the default. A no ends it before
// the name dialog appears.
TEST_F(LoggerOperationsTest, RefusedOrCancelledDialogsWriteNothing) {
    ui.answerYes = false;
    ui.designationAnswer = "never";
    StartLogger('F');
    EXPECT_EQ(operations.SetDesignation(), OperationResult::Refused);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].id, 1022);
    EXPECT_FALSE(ui.asked[0].noIsDefault);
    EXPECT_TRUE(ui.shownDesignations.empty());

    ui = {};
    // An empty answer stands for a cancelled dialog, and each cancelled dialog makes its operation
    // Refused.
    ui.designationAnswer.reset();
    StartLogger('K');
    EXPECT_EQ(operations.SetDesignation(), OperationResult::Refused);
    ui.clockAnswer.reset();
    EXPECT_EQ(operations.SetDateTime(), OperationResult::Refused);
    ASSERT_TRUE(WaitForCommands(Commands().size()));
    // None of K, Z or R, the commands that change the Logger, may have been sent in either refused
    // case.
    EXPECT_EQ(Commands().find_first_of("KZR"), std::string::npos) << Commands();
}

// A line that went away and came back (the simulator ended and another took its place, as an
// adapter unplugged and plugged in again): the command that meets it opens the port afresh,
// sends once more and reaches the Logger now behind it, without a message.
TEST_F(LoggerOperationsTest, TheCommandAfterALostLineOpensThePortAfreshAndSucceeds) {
    // The first call opens the port on the first simulator's line.
    StartSim();
    ASSERT_EQ(operations.ShowLoggerInformation(), OperationResult::Done);
    StartSim();  // the first simulator ends; its line answers every use with EIO
    ui = {};
    // This call meets the dead line, reopens the port, and must succeed without raising any
    // message.
    EXPECT_EQ(operations.ShowLoggerInformation(), OperationResult::Done);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    // A further call works on the reopened port as usual.
    EXPECT_EQ(operations.ShowLoggerInformation(), OperationResult::Done);
}

TEST_F(LoggerOperationsTest, WithoutALoggerEveryOperationShows322AndEndsItsWaitCursor) {
    // Port 1 is pointed at a device that does not exist, so no operation can reach a Logger.
    settings.Write(setting::DeviceForPort(1), dir.File("no-such-port"));
    ui.clockAnswer = LoggerClockChoice{};
    ui.designationAnswer = "x";
    for (auto operation :
         {&CLoggerOperations::StopMeasurement, &CLoggerOperations::SetDateTime,
          &CLoggerOperations::SetDesignation, &CLoggerOperations::ShowLoggerInformation}) {
        ui = {};
        // Each operation is called through its member pointer and must fail with 322 as its last
        // message and no wait cursor left open.
        EXPECT_EQ((operations.*operation)(), OperationResult::Failed);
        const std::vector<int> ids = ui.MessageIds();
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.back(), 322);
        EXPECT_EQ(ui.waitCursorDepth, 0);
    }
}

TEST_F(LoggerOperationsTest, InformationShowsTheIdentifiedLogger) {
    StartLogger('F');
    EXPECT_EQ(operations.ShowLoggerInformation(), OperationResult::Done);
    ASSERT_EQ(ui.shownInformation.size(), 1u);
    // FirmwDescription may be longer than the simulated designation, so only its first 16
    // characters are compared.
    EXPECT_EQ(ui.shownInformation[0].FirmwDescription.substr(0, 16), "Simulated Logger");
    EXPECT_EQ(ui.shownInformation[0].OperatingState, 'F');
    EXPECT_EQ(ui.shownInformation[0].InstrTime, CTimeStamp(2024, 5, 6, 7, 8, 9));
}

TEST(LoggerDesignationBytes, CutsAtACharacterBoundary) {
    // 25 characters, the umlauts two bytes each in UTF-8 and one on the wire.
    const auto bytes = DesignationBytes(
        "Umspannwerk S\xC3\xBC"
        "d \xC3\xA4\xC3\xB6\xC3\xBC"
        "abcdef");
    // The result keeps the first 20 characters, each umlaut mapped to its one Latin-1 byte.
    // Counted in UTF-8 bytes instead, a cut at 20 would fall inside the ö, which starts at byte
    // 19.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "Umspannwerk S\xFC"
              "d \xE4\xF6\xFC"
              "a");
}

// A 408b whose firmware is that of the demonstration package.
sim::Scenario UpToDateLogger(char jobState) {
    // The leading blanks are part of the version texts as the firmware package holds them.
    // Matching them keeps JobWriteTest's writes free of firmware updates.
    sim::Scenario s;
    s.hardware.bootVersion = " 1.20";
    s.software.cpuVersion = " 5.03";
    s.software.dspVersion = " 5.03";
    s.jobs[0].report.state = jobState;
    s.clock = sim::SimDateTime{2024, 5, 6, 7, 8, 9};
    return s;
}

CMeasurementJob JobFor(uint32_t function) {
    CMeasurementJob job;
    job.MeasFunc = function;
    job.JobType = 1;  // started by hand: no programmed start to be late for
    return job;
}

// Starts simulators of the scenarios given to it, and writes jobs as an extended-family editor
// with clamp id 0.
class JobWriteTest : public LoggerOperationsTest {
protected:
    // Closing the port first makes the next write reopen it on the new simulator's line.
    void StartWith(const sim::Scenario& scenario) {
        port.Close();
        StartSim(scenario);
    }
    OperationResult Write(const CMeasurementJob& job) {
        return operations.WriteJobToLogger(job, {.extendedFamily = true, .clampId = 0});
    }
    // Counts one command character among all the commands the simulator logged.
    size_t Count(char command) const {
        const std::string commands = Commands();
        return size_t(std::count(commands.begin(), commands.end(), command));
    }
};

TEST_F(JobWriteTest, TheLoggersJobStateDecidesTheQuestion) {
    struct Case {
        char state;
        int question;  // 0: none
    };
    // K asks nothing. A and S ask 298, F asks 317, and V asks 318. A yes writes the job with one A
    // command and shows 248.
    for (const Case& c :
         {Case{'K', 0}, Case{'A', 298}, Case{'S', 298}, Case{'F', 317}, Case{'V', 318}}) {
        for (bool yes : {true, false}) {
            // State K has no question to answer no to, so only its yes case runs.
            if (c.question == 0 && !yes) continue;
            SCOPED_TRACE(std::string("state ") + c.state + (yes ? ", yes" : ", no"));
            ui = {};
            ui.answerYes = yes;
            StartWith(UpToDateLogger(c.state));
            EXPECT_EQ(Write(JobFor(kMeasFuncA)),
                      yes ? OperationResult::Done : OperationResult::Refused);
            std::vector<int> asked;
            for (const Question& q : ui.asked)
                asked.push_back(q.id);
            EXPECT_EQ(asked, c.question ? std::vector<int>{c.question} : std::vector<int>{});
            EXPECT_EQ(ui.MessageIds(), yes ? std::vector<int>{248} : std::vector<int>{});
            // Waits for every entry the simulator has logged, so the counts below see the whole
            // exchange.
            ASSERT_TRUE(WaitForCommands(sim_->Log().Entries().size()));
            EXPECT_EQ(Count('A'), yes ? 1u : 0u);
            // Nothing to update and no other function: no restart.
            EXPECT_EQ(Count('R'), 0u);
            EXPECT_EQ(ui.waitCursorDepth, 0);
        }
    }
}

TEST_F(JobWriteTest, RefusalsComeInTheirOrderAndWriteNothing) {
    CMeasurementJob late = JobFor(kMeasFuncA);
    // A time-activated job whose programmed start is before the Logger clock is late, and it is
    // asked about with 319 before the running job's 298.
    late.JobType = kJobTimeActivated;
    late.ProgStartMeas = CTimeStamp(2024, 5, 1, 0, 0, 0);  // before the Logger clock
    ui.answerYes = false;
    StartWith(UpToDateLogger('A'));
    EXPECT_EQ(Write(late), OperationResult::Refused);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].id, 319) << "the late start is asked before the job state";

    ui = {};
    CMeasurementJob odd = JobFor(kMeasFuncA);
    // A nominal frequency of 55 is refused with message 785, which names the value with its unit.
    odd.PowSysNomFreq = 55;
    EXPECT_EQ(Write(odd), OperationResult::Refused);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].id, 785);
    EXPECT_NE(ui.messages[0].text.find("55 Hz"), std::string::npos);

    ui = {};
    // The editor's clamp id 4 refuses the job with message 282.
    EXPECT_EQ(
        operations.WriteJobToLogger(JobFor(kMeasFuncA), {.extendedFamily = true, .clampId = 4}),
        OperationResult::Refused);
    EXPECT_EQ(ui.MessageIds(), std::vector<int>{282}) << "another clamp than the editor's";

    sim::Scenario oldBoot = UpToDateLogger('K');
    // A boot program of 1.00 gets old-boot dialog 137 and a refusal before A, R, B or W is sent.
    oldBoot.hardware.bootVersion = " 1.00";
    ui = {};
    StartWith(oldBoot);
    EXPECT_EQ(Write(JobFor(kMeasFuncA)), OperationResult::Refused);
    EXPECT_EQ(ui.oldBootDialogs, std::vector<int>{137});
    ASSERT_TRUE(WaitForCommands(sim_->Log().Entries().size()));
    EXPECT_EQ(Commands().find_first_of("ARBW"), std::string::npos) << Commands();
}

TEST_F(JobWriteTest, OlderFirmwareIsUpdatedBeforeTheJob) {
    StartWith(ShippedScenario("408b-firmware-update.ini"));
    EXPECT_EQ(Write(JobFor(kMeasFuncA)), OperationResult::Done);
    // Boot program 1.10 shows old-boot dialog 138 instead. The update then runs with one progress
    // window and leaves the baud-rate setting at 19200.
    EXPECT_EQ(ui.oldBootDialogs, std::vector<int>{138}) << "boot program 1.10 asks";
    EXPECT_EQ(settings.ReadString(setting::BaudRate), "19200");
    EXPECT_EQ(ui.MessageIds(), std::vector<int>{248});
    ASSERT_EQ(ui.progressLayouts.size(), 1u);
    ASSERT_TRUE(WaitForCommands(sim_->Log().Entries().size()));
    const std::string commands = Commands();
    // Restart, the download ending in the restart of the new firmware, a fresh
    // identification, the job.
    EXPECT_EQ(Count('R'), 2u) << commands;
    // The first R comes before the download, and the last R comes before the last y. That y, the
    // fresh identification, comes before the job's A.
    EXPECT_LT(commands.find('R'), commands.find('B'));
    EXPECT_LT(commands.rfind('R'), commands.rfind('y'));
    EXPECT_LT(commands.rfind('y'), commands.find('A'));
    EXPECT_EQ(LoggerNow().software.cpuVersion, "5.03");
    // After the update, the job written to the Logger is in state V.
    EXPECT_EQ(LoggerNow().jobs[0].report.state, 'V');
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

// The function P flag of the job block.
bool SentAsFunctionP(const Bytes& block) {
    // Blocks of 422 bytes or fewer count as not P, so the index stays inside the block.
    return block.size() > 422 && (block[422] & 0x02) != 0;
}

TEST_F(JobWriteTest, PJobGoesOutAsFunctionAOnlyOnGenerationZeroFirmware) {
    // A version of 5.03 is generation 2, so a P job keeps its P flag and needs no download.
    StartWith(UpToDateLogger('K'));  // CPU 5.03: generation 2
    EXPECT_EQ(Write(JobFor(kMeasFuncP)), OperationResult::Done);
    ASSERT_EQ(DataOf('A').size(), 1u);
    EXPECT_TRUE(SentAsFunctionP(DataOf('A')[0]));
    EXPECT_EQ(Count('B'), 0u) << "the function A firmware runs function P jobs too";

    // Packages and Logger both at 4.00, before the generations began.
    const std::string firmware = dir.File("firmware");
    std::filesystem::create_directories(firmware);
    std::filesystem::copy(FirmwareFolder() + "/408b", firmware + "/408b");
    const std::string kvr = firmware + "/408b/408b.kvr";
    std::stringstream text;
    text << std::ifstream(kvr).rdbuf();
    // Every " 5.03" in the copied package description becomes " 4.00". The copy and the Logger
    // then agree, so the write needs no update, but the firmware is generation 0.
    std::ofstream(kvr) << std::regex_replace(text.str(), std::regex(" 5\\.03"), " 4.00");
    operations.UseFirmwareFolder(firmware);
    sim::Scenario old = UpToDateLogger('K');
    old.software.cpuVersion = old.software.dspVersion = " 4.00";
    StartWith(old);
    EXPECT_EQ(Write(JobFor(kMeasFuncP)), OperationResult::Done);
    ASSERT_EQ(DataOf('A').size(), 1u);
    // On generation 0 firmware, the same P job goes out with its P flag cleared.
    EXPECT_FALSE(SentAsFunctionP(DataOf('A')[0]));
    EXPECT_EQ(Count('B'), 0u);
}

TEST_F(JobWriteTest, AutoTimeSyncSetsTheClockToThePcPlusFourSecondsJustBeforeTheJob) {
    settings.Write(setting::AutoTimeSync, 1);
    StartWith(UpToDateLogger('K'));
    EXPECT_EQ(Write(JobFor(kMeasFuncA)), OperationResult::Done);
    ASSERT_TRUE(WaitForCommands(sim_->Log().Entries().size()));
    const std::string commands = Commands();
    // "ZA" means the clock was set just before the job, with no command in between.
    ASSERT_NE(commands.find("ZA"), std::string::npos) << commands;
    CTimeStamp expected = CTimeStamp::FromCalendarTime(clock.Now());
    // The expected stamp is the fixture clock's second plus four seconds.
    expected.AddSeconds(4);
    const auto bytes = DateTimeBytes(expected);
    EXPECT_EQ(DataOf('Z'), std::vector<Bytes>{Bytes(bytes.begin(), bytes.end())});
}

}  // namespace
}  // namespace varelo

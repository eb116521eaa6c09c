/*
 * Connects the protocol to the simulator running each shipped scenario and checks what
 * identification produces. It checks which commands the Logger received, the data errors the
 * protocol counted, and how each identity paragraph lands in CLoggerInfo and in the last-used
 * device setting. The Counts overloads turn the protocol's job counts and the simulator's job
 * report into tuples of the same types, so one EXPECT_EQ compares all seven. Every case closes the
 * port before the next scenario starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "ProtocolSimFixture.h"
#include "logger/LoggerProtocol.h"
#include "logger/SoftwareInformation.h"
#include "measurement/LoggerInfo.h"
#include "measurement/MeasurementJob.h"

namespace varelo {
namespace {

// Every identification here connects with a quiet wake-up and takes each job's function from the
// job's own block, unless a test passes other flags.
constexpr unsigned kIdentifyFlags =
    CLoggerProtocol::kQuietWakeUp | CLoggerProtocol::kJobFunctionFromJob;

// The field order must match the sim::JobReport overload below, or the tuples would compare unlike
// counts.
auto Counts(const JobStatusCounts& c) {
    return std::make_tuple(c.intervalMemoryState, c.intervalCount, c.statisticsMemoryState,
                           c.statisticCount, c.eventMemoryState, c.completeEvents,
                           c.incompleteEvents);
}

auto Counts(const sim::JobReport& r) {
    // The casts give each element the type of the matching JobStatusCounts field, so the two
    // tuples have one type and compare with ==.
    return std::make_tuple(int16_t(r.intervalMemory), int32_t(r.intervals),
                           int16_t(r.statisticsMemory), r.statistics, int16_t(r.eventMemory),
                           r.events, int16_t(r.openEvents));
}

CTimeStamp Stamp(const sim::SimDateTime& t) {
    return CTimeStamp(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Identification of the shipped scenarios: what each paragraph says arrives in CLoggerInfo,
// and the protocol takes its decisions (clamp, job selection, Max Numbers) from it.
class IdentificationAgainstSimTest : public ProtocolSimFixture {
protected:
    // A fresh protocol is built for each call and its connection is ended before returning. The
    // diagnostics are copied out while the protocol still exists, and the result is the value
    // Connect returned.
    int Identify(CLoggerInfo& info, unsigned flags = kIdentifyFlags) {
        CLoggerProtocol protocol(port, settings);
        int result = protocol.Connect(info, flags);
        protocol.EndConnection();
        diagnostics = protocol.Diagnostics();
        return result;
    }

    // Holds the diagnostics of the last Identify call only; each call overwrites it.
    ProtocolDiagnostics diagnostics;
};

TEST_F(IdentificationAgainstSimTest, EachFamilyIsIdentifiedFromItsParagraphs) {
    struct Case {
        const char* file;
        const char* designation;
        const char* typeCode;
        char operatingState;
        int32_t intervalCapacity;
        // Each character is one command the simulator logged, from the wake-up escape to the end
        // of the connection.
        std::string commands;  // through the end of the connection
        int dataErrors;
    };
    const Case cases[] = {
        {"408b-function-A.ini", "Logger 408b", "408b", 'f', 8066,
         "\x1b"
         "ybknsaJsaJX",
         0},
        {"404b-on-402.ini", "Logger 402b on 404b hardware, 3 voltage and 3 current inputs", "404b",
         'V', 4032,
         "\x1b"
         "ybknsX",
         0},
        // Basic family: no clamp command; a CPU program of 1.07 knows no job selection.
        {"301b-basic.ini", "Logger 301b, 3 voltage inputs", "301b", 'S', 1008,
         "\x1b"
         "yksX",
         0},
        // "b" stays unanswered; the ESC after it is answered and identification goes on.
        {"408b-old-firmware.ini", "Logger 408b", "408b", 'A', 8066,
         "\x1b"
         "yb\x1b"
         "knsaX",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const sim::Scenario s = ShippedScenario(c.file);
        StartSim(s);
        CLoggerInfo info;
        ASSERT_EQ(Identify(info), CLoggerProtocol::kConnected);
        // The log can lag behind Connect's return, so the test waits until as many commands as
        // expected have arrived before comparing them.
        ASSERT_TRUE(WaitForCommands(c.commands.size()));
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_EQ(diagnostics.dataErrorCount, c.dataErrors);
        EXPECT_EQ(diagnostics.substitutionCount, 0);

        EXPECT_EQ(DeviceDesignation(info), c.designation);
        ASSERT_NE(DeviceTypeRowOf(info), nullptr);
        EXPECT_STREQ(DeviceTypeRowOf(info)->typeCode, c.typeCode);
        EXPECT_EQ(settings.ReadString(setting::LastUsedBoxType), c.designation);

        EXPECT_EQ(info.HardwType, s.hardware.type);
        EXPECT_EQ(info.SerialNr, s.hardware.serial);
        EXPECT_EQ(info.HardwBasicUnit, s.hardware.basicUnit);
        // The scenario keeps these four hardware codes as text, so they are parsed with stoi to
        // compare with the integer fields.
        EXPECT_EQ(std::make_tuple(info.HardwSupplyVoltage, info.HardwNomFreq, info.HardwVoltRange,
                                  info.HardwCurrRange),
                  std::make_tuple(std::stoi(s.hardware.codes[0]), std::stoi(s.hardware.codes[1]),
                                  std::stoi(s.hardware.codes[2]), std::stoi(s.hardware.codes[3])));
        EXPECT_EQ(info.VersionBoot, s.hardware.bootVersion);
        EXPECT_EQ(info.FuncBoot, s.hardware.bootFunction);
        EXPECT_EQ(info.Calibration, s.hardware.calibration);

        EXPECT_EQ(info.MeasFunc, s.software.measurementFunction);
        EXPECT_EQ(info.VersionCPU, s.software.cpuVersion);
        EXPECT_EQ(info.FuncCPU, s.software.cpuFunction);
        EXPECT_EQ(info.VersionDSP, s.software.dspVersion);
        EXPECT_EQ(info.FuncDSP, s.software.dspFunction);

        // A clamp is read only for the extended family and only when the scenario knows one.
        // Otherwise the info keeps clamp id 0 and a maximum current of 1500.
        if (s.IsExtendedFamily() && s.clamp.known) {
            EXPECT_EQ(info.ClampId, s.clamp.id);
            // The scenario's maximum current is fractional, and the info holds it truncated to a
            // whole number.
            EXPECT_EQ(info.MaxClampCurr, uint16_t(std::trunc(s.clamp.maxCurrent)));
            EXPECT_EQ(info.ClampSerNr, s.clamp.serial);
        } else {
            EXPECT_EQ(info.ClampId, 0);
            EXPECT_EQ(info.MaxClampCurr, 1500);
        }
        EXPECT_EQ(info.intervalCapacity, c.intervalCapacity);

        EXPECT_EQ(info.FirmwDescription, s.designation);
        // A scenario without a clock leaves the instrument time unchecked.
        if (s.clock) {
            EXPECT_EQ(info.InstrTime, Stamp(*s.clock));
        }
        EXPECT_EQ(info.OnlineState, char(s.online));
        EXPECT_EQ(info.OperatingState, c.operatingState);
        EXPECT_EQ(Counts(info.currentJob), Counts(s.jobs[0].report));
        // Closing the port lets the next case's Identify open the line of the new simulator.
        port.Close();
    }
}

// The shipped firmware packages are read for every Logger the program meets; a unit or
// configuration they do not describe is warned about on each online start or job transfer.
TEST_F(IdentificationAgainstSimTest, ShippedFirmwarePackagesDescribeEachShippedScenariosLogger) {
    for (const char* file :
         {"408b-function-A.ini", "408b-measured-week.ini", "408b-firmware-update.ini",
          "408b-old-firmware.ini", "404b-on-402.ini", "301b-basic.ini"}) {
        SCOPED_TRACE(file);
        // Resetting the recorder leaves only this scenario's messages in MessageIds.
        ui = {};
        StartSim(ShippedScenario(file));
        CLoggerInfo info;
        ASSERT_EQ(Identify(info), CLoggerProtocol::kConnected);
        SoftwareInformation software(info, ui, FirmwareFolder());
        software.SupportsMeasurementFunction(kMeasFuncA, -1, -1);
        software.CheckFirmwareCompatibility(kMeasFuncA, -1, -1);
        const std::vector<int> ids = ui.MessageIds();
        // Counts message id 352 among everything the two checks raised; none is expected for any
        // shipped scenario.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 352), 0) << testing::PrintToString(ids);
        port.Close();
    }
}

TEST_F(IdentificationAgainstSimTest, OldJobIsReadWithJobOneSelectedAndJobZeroSelectedAgain) {
    const sim::Scenario s = ShippedScenario("408b-function-A.ini");
    ASSERT_TRUE(s.hasOldJob);
    StartSim(s);
    CLoggerInfo info;
    ASSERT_EQ(Identify(info), CLoggerProtocol::kConnected);
    // The twelve commands are the escape, "ybkn" and "saJsaJX". So substr(5) skips the escape and
    // the four letters "ybkn" and keeps the part after them.
    ASSERT_TRUE(WaitForCommands(12));

    // Status and job data of the old job are read between the two selections.
    EXPECT_EQ(Commands().substr(5), "saJsaJX");
    // The data sent with the two J commands selects job 1 first and then job 0, in that order.
    EXPECT_EQ(DataOf('J'), (std::vector<std::vector<uint8_t>>{{1}, {0}}));
    EXPECT_EQ(Counts(info.oldJob), Counts(s.jobs[1].report));
    EXPECT_EQ(Counts(info.currentJob), Counts(s.jobs[0].report));
    // Each job's function comes from its own job block.
    EXPECT_EQ(info.jobFunction, (std::array{kMeasFuncA, kMeasFuncP}));
    // The simulator ends with job 0 selected, so reading the old job leaves the selection as it
    // found it.
    EXPECT_EQ(sim_->CurrentScenario().selectedJob, 0);
}

}  // namespace
}  // namespace varelo

/*
 * Builds the display strings for the Logger information panel from one CLoggerInfo.
 * MakeLoggerInfoTexts cuts text fields through Utf8Prefix, some to a fixed width, and formats the
 * numeric ones. It fills the current-job and old-job rows through JobTexts, which uses Count to
 * add a memory-state marker to each number. JobClass of the operating state decides whether each
 * job row shows its function letter or "-".
 */
#include "logger/LoggerInfoTexts.h"

#include <algorithm>

#include "measurement/MeasurementJob.h"
#include "platform/CodePage.h"

namespace varelo {

namespace {

// Memory state 1 appends " (*)" and 2 appends " (**)"; any other value leaves the bare number, so
// 12 with state 2 gives "12 (**)".
std::string Count(int64_t count, int16_t memoryState) {
    std::string text = std::to_string(count);
    if (memoryState == 1)
        text += " (*)";
    else if (memoryState == 2)
        text += " (**)";
    return text;
}

LoggerJobTexts JobTexts(const JobStatusCounts& counts, uint32_t function, bool exists,
                        bool isOldJob) {
    LoggerJobTexts t;
    // A job that exists but has a function other than A or P shows an empty letter, because
    // FunctionLetter returns "" for it.
    t.function = exists ? FunctionLetter(function) : "-";
    t.intervals = Count(counts.intervalCount, counts.intervalMemoryState);
    // Negative statistic counts are clamped to zero before formatting, so -1 is shown as "0"
    // followed by any marker.
    t.statistics = Count(std::max<int16_t>(counts.statisticCount, 0), counts.statisticsMemoryState);
    t.eventsCompleted = Count(counts.completeEvents, counts.eventMemoryState);
    // The old job row always shows "0" for incomplete events, whatever its counts hold.
    t.eventsNotCompleted = isOldJob ? "0" : std::to_string(counts.incompleteEvents);
    return t;
}

}  // namespace

std::string FunctionLetter(uint32_t function) {
    if (function == kMeasFuncA) return "A";
    if (function == kMeasFuncP) return "P";
    return "";
}

LoggerInfoTexts MakeLoggerInfoTexts(const CLoggerInfo& info) {
    // Copies the Utf8Prefix result into an owned string; calls made without a width pass npos.
    auto text = [](const std::string& utf8, size_t width = std::string::npos) {
        return std::string(Utf8Prefix(utf8, width));
    };
    LoggerInfoTexts t;
    t.designation = text(info.FirmwDescription);
    t.dateTime = info.InstrTime.DisplayText();
    t.deviceType = DeviceTypeText(info);
    t.hardwareType = text(info.HardwType, 30);
    t.serialNumber = text(info.SerialNr, 20);
    t.measurementFunction = text(info.MeasFunc);
    t.clampShown = info.IsExtendedFamily();
    t.clampType = std::to_string(info.ClampId);
    t.maxClampCurrent = std::to_string(info.MaxClampCurr) + " A";
    t.status = OperatingStateText(info.OperatingState);

    // A job class of at least 1 marks the current job as present, and a class of at least 2 marks
    // the old job as present as well.
    const int jobClass = JobClass(info.OperatingState);
    t.job = JobTexts(info.currentJob, info.jobFunction[0], jobClass >= 1, false);
    t.oldJob = JobTexts(info.oldJob, info.jobFunction[1], jobClass >= 2, true);

    t.basicUnit = text(info.HardwBasicUnit);
    t.hardwareCodes = info.HardwareCodeSummary();
    t.calibration = text(info.Calibration, 20);
    // Each software row joins the version and the function with "/  ".
    t.bootSoftware = text(info.VersionBoot) + "/  " + text(info.FuncBoot);
    t.cpuSoftware = text(info.VersionCPU) + "/  " + text(info.FuncCPU);
    t.dspSoftware = text(info.VersionDSP) + "/  " + text(info.FuncDSP);
    return t;
}

}  // namespace varelo

/*
 * Formats a CLoggerInfo either as aligned plain text or as JSON, starting in both cases from the
 * texts MakeLoggerInfoTexts derives. Text output pads each label to 24 columns; in the job table
 * the current job's value is padded to 12 more, followed by the old job's value. JSON output
 * combines those texts with raw fields of the info. The JobClass of the operating state decides
 * whether the job objects carry a function and whether the old job is present at all.
 */
#include "cli/LoggerInfoOutput.h"

#include <cstdio>

#include "logger/LoggerInfoTexts.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

constexpr int kLabelWidth = 24;
constexpr int kJobColumnWidth = 12;

// A label longer than the width is not cut, so it pushes the value right; the buffer holds at most
// 63 characters of the padded label.
void Line(std::string& out, const std::string& label, const std::string& value) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%-*s", kLabelWidth, label.c_str());
    out += prefix + value + "\n";
}

// For example, "Number of intervals:" is padded to 24 columns, "15" to 12 more, and "3" follows,
// giving three aligned columns.
void JobLine(std::string& out, const std::string& label, const std::string& job,
             const std::string& oldJob) {
    char row[128];
    std::snprintf(row, sizeof row, "%-*s%-*s%s", kLabelWidth, label.c_str(), kJobColumnWidth,
                  job.c_str(), oldJob.c_str());
    out += row;
    out += "\n";
}

Json Program(const std::string& version, const std::string& function) {
    return {{"version", version}, {"function", function}};
}

// The function is null when the job does not exist or FunctionLetter yields an empty string; the
// counters are written in every case.
Json Job(const JobStatusCounts& c, uint32_t function, bool exists) {
    const std::string letter = FunctionLetter(function);
    return {{"function", exists && !letter.empty() ? Json(letter) : Json(nullptr)},
            {"intervals", c.intervalCount},
            {"intervalMemory", c.intervalMemoryState},
            {"statistics", c.statisticCount},
            {"statisticsMemory", c.statisticsMemoryState},
            {"completeEvents", c.completeEvents},
            {"eventMemory", c.eventMemoryState},
            {"incompleteEvents", c.incompleteEvents}};
}

}  // namespace

std::string LoggerInfoText(const CLoggerInfo& info) {
    const LoggerInfoTexts t = MakeLoggerInfoTexts(info);
    std::string out;
    Line(out, "Designation:", t.designation);
    Line(out, "Date/Time:", t.dateTime);
    Line(out, "Hardware type:", t.deviceType);
    Line(out, "", t.hardwareType);
    Line(out, "Serial number:", t.serialNumber);
    Line(out, "Measurement function:", t.measurementFunction);
    // The current sensor lines appear only when the texts say the clamp is shown.
    if (t.clampShown) {
        Line(out, "Current sensor type:", t.clampType);
        Line(out, "Max. clamp current:", t.maxClampCurrent);
    }
    Line(out, "Status:", t.status);
    Line(out, "Interval capacity:", std::to_string(info.intervalCapacity));
    out += "\n";
    // A header row with an empty label names the two job columns.
    JobLine(out, "", "Job", "Old job");
    JobLine(out, "Measurement function:", t.job.function, t.oldJob.function);
    JobLine(out, "Number of intervals:", t.job.intervals, t.oldJob.intervals);
    JobLine(out, "Number of statistics:", t.job.statistics, t.oldJob.statistics);
    JobLine(out, "Events completed:", t.job.eventsCompleted, t.oldJob.eventsCompleted);
    JobLine(out, "Events not completed:", t.job.eventsNotCompleted, t.oldJob.eventsNotCompleted);
    out += "(*), (**): memory state 1, 2\n\nDetails\n";
    Line(out, "Basic unit:", t.basicUnit);
    Line(out, "", t.hardwareCodes);
    Line(out, "Calibration:", t.calibration);
    Line(out, "Boot Software:", t.bootSoftware);
    Line(out, "CPU software:", t.cpuSoftware);
    Line(out, "DSP software:", t.dspSoftware);
    return out;
}

std::string LoggerInfoJson(const CLoggerInfo& info) {
    const LoggerInfoTexts t = MakeLoggerInfoTexts(info);
    const DeviceTypeRow* row = DeviceTypeRowOf(info);
    // JobClass 1 or more gives the current job a function letter, and 2 or more adds an old-job
    // object; below that, oldJob is null.
    const int jobClass = JobClass(info.OperatingState);
    Json w = Json::object();
    w["deviceType"] = t.deviceType;
    // Without a matching device type row, typeCode is an empty string rather than null.
    w["typeCode"] = row ? row->typeCode : "";
    w["hardwareType"] = t.hardwareType;
    w["serialNumber"] = t.serialNumber;
    w["basicUnit"] = t.basicUnit;
    w["hardwareCodes"] = t.hardwareCodes;
    w["calibration"] = t.calibration;
    w["boot"] = Program(info.VersionBoot, info.FuncBoot);
    w["cpu"] = Program(info.VersionCPU, info.FuncCPU);
    w["dsp"] = Program(info.VersionDSP, info.FuncDSP);
    w["clamp"] = t.clampShown ? Json{{"id", info.ClampId}, {"maxCurrent", info.MaxClampCurr}}
                              : Json(nullptr);
    w["measurementFunction"] = t.measurementFunction;
    w["clock"] = TimeJson(info.InstrTime);
    w["designation"] = t.designation;
    // The letter is the raw operating state character as a one-character string, next to its text.
    w["jobState"] = {{"letter", std::string(1, info.OperatingState)}, {"text", t.status}};
    w["onlineState"] = std::string(1, info.OnlineState);
    w["intervalCapacity"] = info.intervalCapacity;
    w["currentJob"] = Job(info.currentJob, info.jobFunction[0], jobClass >= 1);
    w["oldJob"] = jobClass >= 2 ? Job(info.oldJob, info.jobFunction[1], true) : Json(nullptr);
    // A trailing newline ends the document, as the text form ends with one.
    return JsonText(w) + "\n";
}

}  // namespace varelo

/*
 * Builds the printout lines of the measurement information dialog from a job and its logger info,
 * in a fixed group order: file path, function and job texts, then period, segments and intervals,
 * voltage, interharmonics, events and currents, logger, and saved values. Many values come from
 * the rows made by MakeMeasurementInformation, looked up by key, so the printout and the dialog
 * show the same texts; the rest are formatted here directly from the job. Heading and Item append
 * to one shared vector and set the flags that tell the printer how to lay out each line.
 */
#include "document/MeasurementInfoPrintLines.h"

#include <algorithm>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/MeasurementInformation.h"
#include "document/Vamor800Doc.h"
#include "job/JobTexts.h"
#include "logger/LoggerInfoTexts.h"

namespace varelo {

namespace {

constexpr const char* kNone = "-";
constexpr int kNotProgrammed = 963;
constexpr char kColumnSeparator = '\t';

bool IsAOrP(const CMeasurementJob& job) {
    return job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
}

std::string Measured(const CTimeStamp& t) {
    return t.IsZero() ? std::string("???") : t.DisplayText();
}

// The value of a row of dialog 129, so both show the same.
const InformationRow& Row(const MeasurementInformation& info, const std::string& key) {
    // Returned for any key not in the rows, so callers read empty value and neutral strings;
    // "hysteresis", for example, is only present for function A or P.
    static const InformationRow kEmpty;
    for (const InformationRow& row : info.rows)
        if (row.key == key) return row;
    return kEmpty;
}

// Cuts a line at each tab and keeps empty columns: "a\tb\t" gives {"a", "b", ""}, and an empty
// line gives one empty column.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == kColumnSeparator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The label is the string table text of id, and the columns become the column heads of the group
// below.
void Heading(std::vector<InfoPrintLine>& out, int id, std::vector<std::string> columns = {}) {
    out.push_back({Str(id), std::move(columns), true, false, false});
}

void Item(std::vector<InfoPrintLine>& out, const std::string& label,
          std::vector<std::string> columns) {
    // An indented line within the current group, with an explicit label that may be empty.
    out.push_back({label, std::move(columns), false, true, false});
}

void PeriodLines(const CMeasurementJob& job, std::vector<InfoPrintLine>& out) {
    // The measured row prints both timestamps for every job type. The programmed row depends on
    // the type: switch-activated and continuous jobs print fixed texts, and all others print their
    // programmed start and stop.
    Heading(out, 237, {Str(tid::kStart), Str(tid::kEnd)});
    if (job.JobType == kJobSwitchActivated)
        Item(out, Str(tid::kProgrammed), {Str(tid::kSwitchOn), Str(tid::kSwitchOff)});
    else if (job.JobType == kJobContinuous)
        Item(out, Str(tid::kProgrammed), {Str(tid::kStartsImmediatelyAfterSavingLogger)});
    else
        Item(out, Str(tid::kProgrammed),
             {job.ProgStartMeas.DisplayText(), job.ProgStopMeas.DisplayText()});
    Item(out, Str(tid::kMeasured),
         {Measured(job.MeasStartMeasured), Measured(job.MeasStopMeasured)});
}

void SegmentAndIntervalLines(const CMeasurementJob& job, std::vector<InfoPrintLine>& out) {
    Heading(out, 236);
    // Capped at kMeasSectionCount; a zero or negative programmed count prints the kNotProgrammed
    // text instead of segment lines.
    const int count = std::min<int>(job.NrMeasSectionsProg, kMeasSectionCount);
    for (int n = 0; n < count; ++n)
        Item(out, "", {job_text::SegmentLine(job, n)});
    if (count <= 0) Item(out, "", {Str(kNotProgrammed)});
    Heading(out, 230);
    Item(out, "",
         {job_text::IntervalLength(job.Interval) + ",  " +
          job_text::MemoryModel(job.IntervalMemModel)});
    // Only memory model 1 adds this further line, and its text depends on whether IntervalMem is
    // zero.
    if (job.IntervalMemModel == 1) Item(out, "", {Str(job.IntervalMem == 0 ? 245 : 246)});
}

void VoltageLines(const MeasurementInformation& info, std::vector<InfoPrintLine>& out) {
    Heading(out, 250);
    Item(out, Str(tid::kPowerType), {Row(info, "powerType").value});
    Item(out, Str(tid::kNominalVoltage), {Row(info, "nominalVoltage").value});
    Item(out, Str(tid::kInputRange), {Row(info, "inputRange").value});
    Item(out, Str(tid::kVoltageTransformer), {Row(info, "voltageTransformer").value});
    Item(out, Str(tid::kMinMaxValue), {Row(info, "voltageMinMax").value});
}

void InterharmonicLines(const CMeasurementJob& job, std::vector<InfoPrintLine>& out) {
    Heading(out, 256,
            {Str(tid::kFrequency), Str(tid::kFrequencyMeas), Str(tid::kMeasPrinciple),
             Str(tid::kChannelSpecificText)});
    // Interharmonics belong to function A only; any other function prints a single "-" line under
    // the four column heads.
    if (job.MeasFunc != kMeasFuncA) {
        Item(out, "", {kNone});
        return;
    }
    // Clamped to 0..kInterharmonicCount. Each channel line is built with a tab separator and split
    // back, so its parts fall into the heading's columns.
    const int count = std::clamp<int>(job.NrInterHarm, 0, kInterharmonicCount);
    for (int n = 0; n < count; ++n)
        Item(out, "",
             Split(InterharmonicChannelLine(job, n, job.PowSysNomFreq,
                                            std::string(1, kColumnSeparator))));
    if (count == 0) Item(out, "", {Str(kNotProgrammed)});
}

void EventAndCurrentLines(const CMeasurementJob& job, const MeasurementInformation& info,
                          std::vector<InfoPrintLine>& out) {
    Heading(out, 223,
            {job_text::EventThresholds(job) + ", " +
             job_text::MemoryModel(uint32_t(job.EventMemModel))});
    // The hysteresis row exists only for A or P, which matches this test.
    Item(out, Str(tid::kHysteresis), {IsAOrP(job) ? Row(info, "hysteresis").value : kNone});
    Heading(out, 253, {Str(tid::kPhase), Str(tid::kNeutral)});
    // Label ids paired with keys of the current rows; each prints its phase value and its neutral
    // value in two columns. The "maxClampCurrent" row that the dialog holds is not among them.
    const struct {
        int label;
        const char* key;
    } rows[] = {{219, "currentInputRange"},
                {211, "numberOfCts"},
                {255, "additionalCt"},
                {234, "currentMaxValue"}};
    for (const auto& r : rows) {
        const InformationRow& row = Row(info, r.key);
        Item(out, Str(r.label), {row.value, row.neutral});
    }
    const std::string shift = Row(info, "phaseShift").value;
    // The phase shift row is always present but has an empty value unless the adjustment applies;
    // an empty value prints as "-".
    Item(out, Str(tid::kPhaseShiftAdjustment), {shift.empty() ? kNone : shift});
    Heading(out, 232);
    Item(out, Str(tid::kMinMaxValue), {Row(info, "powerMinMax").value});
}

void LoggerLines(const CLoggerInfo& logger, std::vector<InfoPrintLine>& out) {
    const LoggerInfoTexts t = MakeLoggerInfoTexts(logger);
    Heading(out, 235);
    Item(out, Str(tid::kLoggerName), {t.designation});
    Item(out, Str(tid::kSerialNumber), {t.serialNumber});
    Item(out, Str(tid::kDataTime), {t.dateTime});
    Item(out, Str(tid::kHardwareTypeMeasFunction),
         {t.deviceType + " " + t.hardwareType + " / " + t.measurementFunction});
    Item(out, Str(tid::kBasicUnit), {t.basicUnit + "  " + t.hardwareCodes});
    Item(out, Str(tid::kBootSoftware), {t.bootSoftware});
    Item(out, Str(tid::kCPUSoftware), {t.cpuSoftware});
    Item(out, Str(tid::kDSPSoftware), {t.dspSoftware});
}

void SavedValueLines(const CMeasurementJob& job, std::vector<InfoPrintLine>& out) {
    Heading(out, 227);
    Item(out, Str(tid::kNumberOfIntervals), {std::to_string(job.NrInterval)});
    Item(out, Str(tid::kNumberStatisticSegments),
         {IsAOrP(job) ? std::to_string(job.NrStat) : kNone});
    // For example, 3 finished and 2 open events print as "5   (3 + 2)".
    Item(out, Str(tid::kNumberEvents),
         {std::to_string(job.EventReady + job.EventOpen) + "   (" + std::to_string(job.EventReady) +
          " + " + std::to_string(job.EventOpen) + ")"});
}

}  // namespace

std::vector<InfoPrintLine> MeasurementInformationLines(const CMeasurementJob& job,
                                                       const CLoggerInfo& logger,
                                                       const std::string& path) {
    // Built once and shared by the voltage group and the event and current group.
    const MeasurementInformation info = MakeMeasurementInformation(job);
    std::vector<InfoPrintLine> out;
    // Only this line sets the path flag, so the printer may shorten it. It and the lines up to the
    // job texts are neither headings nor indented.
    out.push_back({Str(tid::kMeasurementData), {path}, false, false, true});
    out.push_back({Str(tid::kMeasurementFunction), {FunctionLetter(job.MeasFunc)}});
    // One line per job text, with its title as the label.
    for (size_t n = 0; n < size_t(kJobLineCount); ++n)
        out.push_back({job.JobTitle[n], {job.JobText[n]}});
    PeriodLines(job, out);
    SegmentAndIntervalLines(job, out);
    VoltageLines(info, out);
    InterharmonicLines(job, out);
    EventAndCurrentLines(job, info, out);
    LoggerLines(logger, out);
    SavedValueLines(job, out);
    return out;
}

std::vector<InfoPrintLine> MeasurementInformationLines(const CVamor800Doc& doc) {
    return MeasurementInformationLines(doc.Data().job, doc.Data().logger, doc.FilePath(true));
}

}  // namespace varelo

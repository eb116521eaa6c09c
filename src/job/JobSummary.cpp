/*
 * Builds the job summary page as a flat list of lines from one measurement job. The lines come in
 * page order: title and text lines, programmed period, intervals, segments, voltage settings,
 * interharmonics for function A, event recording, then current and power rows where shown.
 * SummaryColumns decides which current and neutral cells carry values. The anonymous helpers
 * append to the shared output vector, so the order of calls in JobSummary is the order on the
 * page.
 */
#include "job/JobSummary.h"

#include <algorithm>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "job/JobTexts.h"

namespace varelo {

namespace {

constexpr const char* kNone = "-";
constexpr int kNotProgrammed = 963;

std::string Period(const CMeasurementJob& job) {
    if (job.JobType != kJobTimeActivated) return kNone;
    return job.ProgStartMeas.DisplayText() + " - " + job.ProgStopMeas.DisplayText();
}

// At most kMeasSectionCount segments are listed even when the stored count is larger; a count of
// zero or below gives the not-programmed text, otherwise the lines are joined by "; ".
std::string Segments(const CMeasurementJob& job) {
    const int count = std::min<int>(job.NrMeasSectionsProg, kMeasSectionCount);
    if (count <= 0) return Str(kNotProgrammed);
    std::string text;
    for (int n = 0; n < count; ++n)
        text += (n ? "; " : "") + job_text::SegmentLine(job, n);
    return text;
}

std::string Interharmonic(const CMeasurementJob& job, int n) {
    const size_t i = size_t(n);
    // Any nominal frequency other than 60 is treated as 50 Hz. Orders are in 0.01 units: with
    // synchronisation code 1 the order itself is shown, 250 as "2.50"; otherwise it becomes a
    // frequency, 250 at 50 Hz giving "125 Hz".
    const int f0 = job.PowSysNomFreq == 60 ? 60 : 50;
    const std::string value =
        job.HarmFreqSync[i] == 1
            ? job_text::Fixed(job.HarmOrder[i] * 0.01, 2)
            : job_text::Fixed(job.HarmOrder[i] * 0.01 * f0, 0) + " " + Str(tid::kHertz);
    const int principle = job.HarmMeasPrinciple[i];
    static const int kPrinciples[] = {1111, 1112, 1107, 1109};
    // A principle code outside 0 to 3 leaves its text empty rather than indexing past the table;
    // an empty free text adds no trailing separator.
    const std::string principleText =
        principle >= 0 && principle < 4 ? Str(kPrinciples[principle]) : "";
    return value + ", " + principleText + (job.HarmText[i].empty() ? "" : ", " + job.HarmText[i]);
}

void VoltageLines(const CMeasurementJob& job, std::vector<JobSummaryLine>& out) {
    out.push_back({Str(tid::kVoltage), "", "", false});
    // The power system type texts follow kWye consecutively; codes above 4 use the text of code 4.
    out.push_back({Str(tid::kPowerType),
                   Str(tid::kWye + int(std::min<uint32_t>(job.VoltPowSysType, 4))), "", true});
    // The raw value is in 0.01 V: 23000 shows as "230 V".
    out.push_back(
        {Str(tid::kNominalVoltage), job_text::Fixed(job.NomVoltRawVal * 0.01, 0) + " V", "", true});
    out.push_back({Str(tid::kInputRange),
                   std::to_string(job_text::InputRangeVolts(job)) + " V, " +
                       Str(job.IsPhaseToPhase() ? 862 : 861) + ", " +
                       std::to_string(job.PowSysNomFreq) + " " + Str(tid::kHertz),
                   "", true});
    out.push_back({Str(tid::kVoltageTransformer),
                   job.VoltTransformer == 1
                       ? job_text::Transformer(job.VoltPrimaryRawVal, job.VoltSecondaryRawVal, "V")
                       : kNone,
                   "", true});
    out.push_back(
        {Str(tid::kMinMaxValue), job_text::Averaging(job.VoltMinMaxValInterval), "", true});
}

void CurrentLines(const CMeasurementJob& job, const JobSummaryColumns& shown,
                  std::vector<JobSummaryLine>& out) {
    // The neutral cells carry values only when the column is shown and the job measured the
    // neutral, while the neutral header cell follows shown.neutral alone.
    const bool neutral = shown.neutral && job.NeutralMeas != 0;
    // Without a sensor and a measured neutral there is no current to speak of.
    if (!shown.currents && !neutral) return;
    // With the phase currents hidden, each phase cell shows "-" while the neutral values stay.
    auto phase = [&](const std::string& text) { return shown.currents ? text : kNone; };
    out.push_back({Str(tid::kCurrent), shown.currents ? Str(tid::kPhase) : "",
                   shown.neutral ? Str(tid::kNeutral) : "", false});
    out.push_back(
        {Str(tid::kInputRange), phase(job_text::Fixed(job.PhCurrClampRawVal * 0.01, 2) + " A"),
         neutral ? job_text::Fixed(job.NeutralClampCurrRawVal * 0.01, 2) + " A" : kNone, true});
    out.push_back(
        {Str(tid::kAdditionalCT),
         phase(job.PhCurrTransformer == 1
                   ? job_text::Transformer(job.PhCurrPrimaryRawVal, job.PhCurrSecondaryRawVal, "A")
                   : kNone),
         neutral && job.NeutralCurrTransformer == 1
             ? job_text::Transformer(job.NeutralCurrPrimaryRawVal, job.NeutralCurrSecondaryRawVal,
                                     "A")
             : kNone,
         true});
    out.push_back({Str(tid::kMaxValue), phase(job_text::Averaging(job.PhMaxValInterval)),
                   neutral ? job_text::Averaging(job.NeutralMaxValInterval) : kNone, true});
    // The correction angle appears only with special transformer phase code 1, in 0.01 units with
    // two decimals; this row has no neutral value.
    out.push_back({Str(tid::kPhaseShiftAdjustment),
                   phase(job.SpecialTransformerPhase == 1
                             ? job_text::Fixed(job.PhaseCorrRawVal * 0.01, 2) + " " + "\xC2\xB0"
                             : kNone),
                   "", true});
}

}  // namespace

// Both columns stay shown for every instrument except hardware number 400, where the neutral
// follows NeutralMeas and the currents follow ClampId.
JobSummaryColumns SummaryColumns(const CMeasurementJob& job) {
    JobSummaryColumns columns;
    if (job.InstrHardwNr == 400) {
        columns.neutral = job.NeutralMeas != 0;
        columns.currents = job.ClampId != 0;
    }
    return columns;
}

std::vector<JobSummaryLine> JobSummary(const CMeasurementJob& job) {
    const JobSummaryColumns shown = SummaryColumns(job);
    std::vector<JobSummaryLine> out;
    for (int n = 0; n < kJobLineCount; ++n)
        out.push_back({job.JobTitle[size_t(n)], job.JobText[size_t(n)], "", false});
    // Flagged as the period line; its bounds stay default-constructed unless the job is
    // time-activated.
    JobSummaryLine period{Str(tid::kMeasurementPeriod), Period(job), "", false, true};
    if (job.JobType == kJobTimeActivated) {
        period.start = job.ProgStartMeas;
        period.end = job.ProgStopMeas;
    }
    out.push_back(period);
    out.push_back({Str(tid::kIntervals),
                   job_text::IntervalLength(job.Interval) + ",  " +
                       job_text::MemoryModel(job.IntervalMemModel),
                   "", false});
    out.push_back({Str(tid::kMeasurementSegments), Segments(job), "", false});
    VoltageLines(job, out);
    // The heading gets no value when interharmonics are programmed, and at most
    // kInterharmonicCount lines follow it.
    if (job.MeasFunc == kMeasFuncA) {
        out.push_back({Str(tid::kInterharmonicVoltages),
                       job.NrInterHarm > 0 ? "" : Str(kNotProgrammed), "", false});
        for (int n = 0; n < job.NrInterHarm && n < kInterharmonicCount; ++n)
            out.push_back({Str(tid::kInterharmonic) + " " + std::to_string(n + 1),
                           Interharmonic(job, n), "", true});
    }
    out.push_back({Str(tid::kRecordingEvents), job_text::EventThresholds(job), "", false});
    // An unlabelled indented line under the event heading carries the event memory model.
    out.push_back({"", job_text::MemoryModel(uint32_t(job.EventMemModel)), "", true});
    out.push_back(
        {Str(tid::kHysteresis), job_text::Fixed(job.EventHysteresis, 2) + " %", "", true});
    CurrentLines(job, shown, out);
    // The power row appears only together with the phase currents.
    if (shown.currents)
        out.push_back(
            {Str(tid::kPower), job_text::PowerAveraging(job.PowMinMaxValInterval), "", false});
    return out;
}

}  // namespace varelo

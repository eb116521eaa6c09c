/*
 * Builds the rows of a measurement's information block from the open document: header rows, then
 * voltage, current, interharmonic and event sections, the limit file and the shares within
 * tolerance. Each row holds a label and up to two values. Its fourth field is false for a
 * section's heading row and true for the rows under it. Values that do not apply show as "-".
 */
#include "document/MeasurementInfoBlock.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "document/Vamor800Doc.h"
#include "logger/LoggerInfoTexts.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

constexpr int kNotProgrammed = 963;
constexpr const char* kNone = "-";

// Hysteresis is shown only for these two measurement functions.
bool IsAOrP(const CMeasurementJob& job) {
    return job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
}

// Lists each of the three phases that is present and has counted values, as label and
// within-tolerance share with two decimals, joined by commas. Gives "-" when there is no
// voltage-variation evaluation or no phase qualifies.
std::string VoltageWithin(const CVamor800Doc& doc) {
    const CVoltageVariation* v = doc.Evaluation().VoltageVariation();
    if (!v) return kNone;
    std::string text;
    for (int p = 0; p < 3; ++p) {
        if (!doc.Evaluation().Presence().Has(p) || v->Count(p) == 0) continue;
        if (!text.empty()) text += ",  ";
        text += PhaseLabel(1, p, AppOptions::Instance().PhaseLabeling()) + ": " +
                job_text::Fixed(v->WithinPercent(0, p), 2) + " %";
    }
    return text.empty() ? kNone : text;
}

// The frequency share with two decimals, or "-" without frequency statistics or values.
std::string FrequencyWithin(const CVamor800Doc& doc) {
    const CFrequencyStatistics* f = doc.Evaluation().Frequency();
    return f && f->HasValues() ? job_text::Fixed(f->WithinPercent(0), 2) + " %" : kNone;
}

void VoltageLines(const CMeasurementJob& job, std::vector<InfoBlockLine>& out) {
    out.push_back({Str(tid::kVoltage), "", "", false});
    // The raw value is in hundredths: 23000 gives 230 V.
    out.push_back(
        {Str(tid::kNominalVoltage), job_text::Fixed(job.NomVoltRawVal * 0.01, 0) + " V", "", true});
    out.push_back({Str(tid::kInputRange),
                   std::to_string(job_text::InputRangeVolts(job)) + " V, " +
                       Str(job.IsPhaseToPhase() ? 862 : 861) + ", " +
                       std::to_string(job.PowSysNomFreq) + " " + Str(tid::kHertz),
                   "", true});
    // The transformer ratio is shown only when VoltTransformer is 1.
    out.push_back({Str(tid::kVoltageTransformer),
                   job.VoltTransformer == 1
                       ? job_text::Transformer(job.VoltPrimaryRawVal, job.VoltSecondaryRawVal, "V")
                       : kNone,
                   "", true});
    out.push_back(
        {Str(tid::kMinMaxValue), job_text::Averaging(job.VoltMinMaxValInterval), "", true});
}

// Rows have a phase and a neutral column. The neutral range and averaging show "-" when no neutral
// is measured, while its transformer text is asked for either way.
void CurrentLines(const CMeasurementJob& job, std::vector<InfoBlockLine>& out) {
    const bool neutral = job.NeutralMeas != 0;
    out.push_back({Str(tid::kCurrent), Str(tid::kPhase), Str(tid::kNeutral), false});
    out.push_back({Str(tid::kInputRange), job_text::Fixed(job.PhCurrClampRawVal * 0.01, 0) + " A",
                   neutral ? job_text::Fixed(job.NeutralSensorCurrent(), 0) + " A" : kNone, true});
    out.push_back({Str(tid::kAdditionalCT), job_text::PhaseCurrentTransformer(job),
                   job_text::NeutralCurrentTransformer(job), true});
    out.push_back({Str(tid::kMaxValue), job_text::Averaging(job.PhMaxValInterval),
                   neutral ? job_text::Averaging(job.NeutralMaxValInterval) : kNone, true});
}

void EventLines(const CMeasurementJob& job, std::vector<InfoBlockLine>& out) {
    out.push_back({Str(tid::kRecordingEvents), job_text::EventThresholds(job), "", false});
    out.push_back({Txt(txt::info_memoryModelForEvents),
                   job_text::MemoryModel(uint32_t(job.EventMemModel)), "", true});
    out.push_back({Str(tid::kHysteresis),
                   IsAOrP(job) ? job_text::Fixed(job.EventHysteresis, 2, 4) + " %" : kNone, "",
                   true});
}

}  // namespace

std::vector<InfoBlockLine> MeasurementInfoBlock(const CVamor800Doc& doc) {
    const CMeasurementJob& job = doc.Data().job;
    const LoggerInfoTexts logger = MakeLoggerInfoTexts(doc.Data().logger);
    std::vector<InfoBlockLine> out;
    out.push_back(
        {Str(tid::kLogger), Str(tid::kSerialNumber) + " " + logger.serialNumber, "", false});
    out.push_back({Str(tid::kMeasurementData), doc.FilePath(true), "", false});
    out.push_back({Str(tid::kMeasurementFunction), FunctionLetter(job.MeasFunc), "", false});
    out.push_back({Str(tid::kMeasurementPeriod), job_text::MeasuredPeriod(job), "", false});
    out.push_back({Str(tid::kMeasurementSegments), job_text::SegmentList(job, "; "), "", false});
    out.push_back({Str(tid::kIntervals),
                   job_text::IntervalLength(job.Interval) + ",  " +
                       job_text::MemoryModel(job.IntervalMemModel),
                   "", false});
    VoltageLines(job, out);
    CurrentLines(job, out);
    // Interharmonics apply only to function A, where a zero count shows the not-programmed text
    // instead.
    std::string interharmonics = kNone;
    if (job.MeasFunc == kMeasFuncA)
        interharmonics =
            job.NrInterHarm > 0 ? std::to_string(job.NrInterHarm) : Str(kNotProgrammed);
    out.push_back({Txt(txt::info_numberOfInterharmonics), interharmonics, "", false});
    EventLines(job, out);
    // The limit file is shown with its full path, unlike the bare file names elsewhere in the
    // block's audit footer.
    out.push_back({Str(tid::kLimitValueFile), doc.LimitFilePath(), "", false});
    out.push_back({Txt(txt::info_measurementsWithinTolerance), VoltageWithin(doc), "", false});
    out.push_back({Txt(txt::info_frequencyWithinTolerance), FrequencyWithin(doc), "", false});
    return out;
}

}  // namespace varelo

/*
 * Turns a measurement job and its logger info into the labelled texts of the information dialogs.
 * MakeMeasurementInformation yields keyed rows that the dialog shows and that the print lines look
 * up by key, so a key renamed here must also be renamed there. MakeMeasurementAssessment checks
 * the job against the EN 50160 conditions and lists the status counts of intervals, statistics and
 * events. LoggerInformationRows describes the logger, and InterharmonicChannelLine formats one
 * interharmonic channel with a caller-chosen separator between its parts.
 */
#include "document/MeasurementInformation.h"

#include <algorithm>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "job/JobTexts.h"
#include "logger/LoggerInfoTexts.h"

namespace varelo {

namespace {

constexpr const char* kNone = "-";
constexpr const char* kNotCounted = "?";
constexpr int kNotProgrammed = 963;
constexpr int kYes = 877;
constexpr int kNo = 1078;
constexpr int kPhaseToNeutral = 861;
constexpr int kPhaseToPhase = 862;
constexpr int kHertz = 824;
constexpr int kPowerSystemTexts = 1518;  // "Wye" ... "Split single phase"
// For example, hardware number 403 divides to 40 and counts as the extended family.
constexpr int kExtendedFamily = 40;      // InstrHardwNr / 10
// The dialog's caption carries the path only while title and path stay below this length.
constexpr size_t kCaptionLimit = 86;
// 1008 intervals of 600 seconds give 604800 seconds, which is exactly kWeekSeconds.
constexpr int kEn50160Intervals = 1008;
constexpr int kEn50160IntervalSeconds = 600;
constexpr long long kWeekSeconds = 7LL * 24 * 3600;
constexpr int kEn50160MaxEvents = 1050;

bool IsAOrP(const CMeasurementJob& job) {
    return job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a two-byte "ä" counts
// once.
size_t Characters(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string YesNo(bool yes) {
    return Str(yes ? kYes : kNo);
}

std::string PeriodLabel(const CMeasurementJob& job) {
    if (job.JobType == kJobSwitchActivated) return Str(tid::kSwitchOnOff);
    if (job.JobType == kJobContinuous) return Str(tid::kContinuousJob);
    return Txt(txt::info_measurementPeriod);
}

std::string PowerType(const CMeasurementJob& job) {
    // The texts for the system types follow kPowerSystemTexts in order, so type 0 reads id 1518
    // and each later type reads the next id. Types past split single phase give an empty text.
    return job.VoltPowSysType <= kPowSysSplitSinglePhase
               ? Str(kPowerSystemTexts + int(job.VoltPowSysType))
               : std::string();
}

std::string InputRange(const CMeasurementJob& job) {
    return std::to_string(job_text::InputRangeVolts(job)) + " V, " +
           Str(job.IsPhaseToPhase() ? kPhaseToPhase : kPhaseToNeutral) + ", " +
           std::to_string(job.PowSysNomFreq) + " " + Str(kHertz);
}

std::string Interharmonics(const CMeasurementJob& job) {
    // Gives "-" for any function but A. For A it gives the count, or the kNotProgrammed text when
    // none are set.
    if (job.MeasFunc != kMeasFuncA) return kNone;
    return job.NrInterHarm > 0 ? std::to_string(job.NrInterHarm) : Str(kNotProgrammed);
}

std::string PowerMinMax(const CMeasurementJob& job) {
    if (!IsAOrP(job)) return kNone;
    return job_text::PowerAveraging(job.PowMinMaxValInterval);
}

void CurrentRows(const CMeasurementJob& job, std::vector<InformationRow>& rows) {
    const bool neutral = job.NeutralMeas != 0;
    // Only the extended family reports a maximum clamp current; other families get an empty phase
    // value and "-" for the neutral.
    const bool extended = job.InstrHardwNr / 10 == kExtendedFamily;
    const std::string clamp = extended ? std::to_string(job.MaxClampCurr) + " A" : "";
    // The neutral column of the CT count: NeutralMeas 1 gives "1", 2 gives "0", and any other
    // value gives "-".
    std::string cts = kNone;
    if (job.NeutralMeas == 1) cts = "1";
    if (job.NeutralMeas == 2) cts = "0";
    // Raw values are hundredths of an ampere, so 10000 prints as "100 A". The neutral column reads
    // "-" whenever no neutral is measured.
    rows.push_back({"currentInputRange", Txt(txt::info_currentInputRange),
                    job_text::Fixed(job.PhCurrClampRawVal * 0.01, 0) + " A",
                    neutral ? job_text::Fixed(job.NeutralSensorCurrent(), 0) + " A" : kNone, true});
    rows.push_back({"maxClampCurrent", Txt(txt::info_maxClampCurrent), clamp,
                    neutral && extended ? clamp : kNone, true});
    rows.push_back({"numberOfCts", Txt(txt::info_numberOfCts),
                    job.VoltPowSysType == kPowSysTwoElementDelta ? "2" : "3", cts, true});
    rows.push_back({"additionalCt", Txt(txt::info_additionalCt),
                    job_text::PhaseCurrentTransformer(job),
                    job_text::NeutralCurrentTransformer(job), true});
    rows.push_back({"currentMaxValue", Txt(txt::info_maxValue),
                    job_text::Averaging(job.PhMaxValInterval),
                    neutral ? job_text::Averaging(job.NeutralMaxValInterval) : kNone, true});
}

}  // namespace

MeasurementInformation MakeMeasurementInformation(const CMeasurementJob& job) {
    MeasurementInformation info;
    std::vector<InformationRow>& rows = info.rows;
    for (size_t n = 0; n < size_t(kJobLineCount); ++n)
        rows.push_back({"text" + std::to_string(n + 1), job.JobTitle[n], job.JobText[n]});
    rows.push_back({"function", Txt(txt::info_measurementFunction), FunctionLetter(job.MeasFunc)});
    rows.push_back({"period", PeriodLabel(job), job_text::MeasuredPeriod(job)});
    rows.push_back({"intervals", Txt(txt::info_intervals),
                    job_text::IntervalLength(job.Interval) + ",  " +
                        job_text::MemoryModel(job.IntervalMemModel)});
    // Segments are joined with line breaks, one segment per line.
    rows.push_back(
        {"segments", Txt(txt::info_measurementSegments), job_text::SegmentList(job, "\n")});
    rows.push_back({"powerType", Txt(txt::info_powerType), PowerType(job)});
    rows.push_back({"nominalVoltage", Txt(txt::info_nominalVoltage),
                    job_text::Fixed(job.NomVoltRawVal * 0.01, 0) + " V"});
    rows.push_back({"inputRange", Txt(txt::info_inputRange), InputRange(job)});
    rows.push_back({"voltageTransformer", Txt(txt::info_voltageTransformer),
                    job.VoltTransformer == 1
                        ? job_text::Transformer(job.VoltPrimaryRawVal, job.VoltSecondaryRawVal, "V")
                        : kNone});
    rows.push_back({"voltageMinMax", Txt(txt::info_minMaxValue),
                    job_text::Averaging(job.VoltMinMaxValInterval)});
    rows.push_back({"interharmonics", Txt(txt::info_interharmonics), Interharmonics(job)});
    rows.push_back({"events", Txt(txt::info_events),
                    job_text::EventThresholds(job) + ", " +
                        job_text::MemoryModel(uint32_t(job.EventMemModel))});
    // For other functions the row is left out rather than filled with "-", so Row in the print
    // lines then yields an empty value.
    if (IsAOrP(job))
        rows.push_back({"hysteresis", Str(tid::kHysteresis),
                        job_text::Fixed(job.EventHysteresis, 2, 4) + " %"});
    CurrentRows(job, rows);
    const bool phaseShift = IsAOrP(job) && job.SpecialTransformerPhase == 1;
    // Always pushed so the key exists, but label and value stay empty unless function A or P uses
    // the special transformer phase. The raw value is in hundredths of a degree, so 150 gives
    // "1.50".
    rows.push_back(
        {"phaseShift", phaseShift ? Str(tid::kPhaseShiftAdjustment) : "",
         phaseShift ? Msg(tid::kDegrees, {job_text::Fixed(job.PhaseCorrRawVal * 0.01, 2)}) : ""});
    rows.push_back({"powerMinMax", Txt(txt::info_minMaxValue), PowerMinMax(job)});
    // True only for function A with at least one interharmonic programmed.
    info.interharmonicButton = job.MeasFunc == kMeasFuncA && job.NrInterHarm > 0;
    return info;
}

std::string InformationCaption(const std::string& title, const std::string& path) {
    // A 30-character title and a 50-character path total 80, which is under the limit and gives
    // "title - path". With a 60-character path the total is 90, and the title is dropped.
    if (Characters(title) + Characters(path) < kCaptionLimit) return title + " - " + path;
    return path;
}

bool IsEn50160Week(const CMeasurementJob& job) {
    const CTimeStamp& start = job.MeasStartMeasured;
    const CTimeStamp& stop = job.MeasStopMeasured;
    // All six conditions must hold: exactly 1008 intervals, no programmed segments, both times
    // recorded, stop exactly one week after start including milliseconds, and interval memory
    // model 0.
    return job.NrInterval == uint32_t(kEn50160Intervals) && job.NrMeasSectionsProg == 0 &&
           !start.IsZero() && !stop.IsZero() && stop.SecondsSince(start) == kWeekSeconds &&
           start.millisecond == stop.millisecond && job.IntervalMemModel == 0;
}

MeasurementAssessment MakeMeasurementAssessment(const CMeasurementJob& job,
                                                const MeasurementStatusCounts* counts) {
    MeasurementAssessment a;
    // The sum of finished and open events feeds both the 1050-event check and the events caption.
    const int events = job.EventReady + job.EventOpen;
    a.en50160 = {
        {"timeJob", Txt(txt::info_timeJob), YesNo(job.JobType == kJobTimeActivated)},
        {"interval10Minutes", Txt(txt::info_interval10Minutes),
         YesNo(job.Interval == kEn50160IntervalSeconds)},
        {"duration1Week", Txt(txt::info_duration1Week), YesNo(IsEn50160Week(job))},
        {"lessThan1050Events", Txt(txt::info_lessThan1050Events),
         YesNo(events < kEn50160MaxEvents)},
    };
    // Without counts every status value reads "?", which marks it as not counted rather than zero.
    auto count = [counts](size_t MeasurementStatusCounts::*member) {
        return counts ? std::to_string(counts->*member) : std::string(kNotCounted);
    };
    a.intervalsCaption = std::to_string(job.NrInterval) + " " + Str(tid::kIntervals864);
    a.intervals = {
        {"lineInterruptions", Txt(txt::info_lineInterruption),
         count(&MeasurementStatusCounts::intervalLineInterruptions)},
        {"unbalanceErrors", Txt(txt::info_unbalanceError),
         count(&MeasurementStatusCounts::intervalUnbalanceErrors)},
        {"synchronizationErrors", Txt(txt::info_synchronizationError),
         count(&MeasurementStatusCounts::intervalSyncErrors)},
        {"voltageOverflows", Txt(txt::info_voltageOverflow),
         count(&MeasurementStatusCounts::intervalVoltageOverflows)},
        {"currentOverflows", Txt(txt::info_currentOverflow),
         count(&MeasurementStatusCounts::intervalCurrentOverflows)},
    };
    const bool aOrP = IsAOrP(job);
    // Statistics exist only for A or P; other functions show "-" whether or not counts are given.
    auto statistic = [&](size_t MeasurementStatusCounts::*member) {
        return aOrP ? count(member) : std::string(kNone);
    };
    a.statisticsCaption = std::to_string(job.NrStat) + " " + Str(tid::kStatistics);
    a.statistics = {
        {"lineInterruptions", Txt(txt::info_lineInterruption),
         statistic(&MeasurementStatusCounts::statisticLineInterruptions)},
        {"synchronizationErrors", Txt(txt::info_synchronizationError),
         statistic(&MeasurementStatusCounts::statisticSyncErrors)},
        {"voltageOverflows", Txt(txt::info_voltageOverflow),
         statistic(&MeasurementStatusCounts::statisticVoltageOverflows)},
    };
    a.eventsCaption = std::to_string(events) + " " + Str(tid::kEvents863);
    a.events = {{"finished", Txt(txt::info_finished), std::to_string(job.EventReady)},
                {"notFinished", Txt(txt::info_notFinished), std::to_string(job.EventOpen)}};
    return a;
}

std::vector<InformationRow> LoggerInformationRows(const CLoggerInfo& info) {
    const LoggerInfoTexts t = MakeLoggerInfoTexts(info);
    std::vector<InformationRow> rows = {
        {"designation", Txt(txt::info_designation), t.designation},
        {"dateTime", Txt(txt::info_dateTime), t.dateTime},
        {"hardwareType", Txt(txt::info_hardwareType), t.deviceType + "\n" + t.hardwareType},
        {"serialNumber", Str(tid::kSerialNumber), t.serialNumber},
        {"measurementFunction", Txt(txt::info_measurementFunction), t.measurementFunction},
    };
    // The basic family has no clamp to speak of.
    if (t.clampShown) {
        rows.push_back({"currentSensorType", Txt(txt::info_currentSensorType), t.clampType});
        rows.push_back({"maxClampCurrent", Txt(txt::info_maxClampCurrent), t.maxClampCurrent});
    }
    // A row that carries only a label, with an empty value, placed between the summary rows and
    // the detail rows.
    rows.push_back({"details", Txt(txt::info_details), ""});
    rows.push_back({"basicUnit", Txt(txt::info_basicUnit), t.basicUnit + "\n" + t.hardwareCodes});
    rows.push_back({"calibration", Txt(txt::info_calibration), t.calibration});
    rows.push_back({"bootSoftware", Txt(txt::info_bootSoftware), t.bootSoftware});
    rows.push_back({"cpuSoftware", Txt(txt::info_cpuSoftware), t.cpuSoftware});
    rows.push_back({"dspSoftware", Txt(txt::info_dspSoftware), t.dspSoftware});
    return rows;
}

std::string InterharmonicChannelLine(const CMeasurementJob& job, int channel, int nominalFrequency,
                                     const std::string& separator) {
    // A channel outside 0..kInterharmonicCount-1 gives an empty line.
    if (channel < 0 || channel >= kInterharmonicCount) return "";
    const size_t i = size_t(channel);
    std::string line;
    // With HarmFreqSync 1 the order, in hundredths of HarmOrder, is marked relative, so 250 prints
    // "2.50". Otherwise the order times the nominal frequency is shown in hertz and marked
    // absolute, so 250 at 50 Hz gives 125.0.
    if (job.HarmFreqSync[i] == 1)
        line = Str(tid::kVoltHarmonicUnit) + job_text::Fixed(job.HarmOrder[i] * 0.01, 2) +
               separator + Str(tid::kRelative);
    else
        line = job_text::Fixed(job.HarmOrder[i] * 0.01 * nominalFrequency, 1, 6) +
               Str(tid::kHertz) + separator + Str(tid::kAbsolute);
    static const int kPrinciples[] = {1111, 1112, 1107, 1109};
    const int principle = job.HarmMeasPrinciple[i];
    // An unknown principle still adds the separator with an empty part, which keeps the principle
    // in the third part. The text part is added only when it is not empty, so a line has three or
    // four parts.
    line += separator + (principle >= 0 && principle < 4 ? Str(kPrinciples[principle]) : "");
    if (!job.HarmText[i].empty()) line += separator + job.HarmText[i];
    return line;
}

}  // namespace varelo

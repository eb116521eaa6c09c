/*
 * Turns job codes and raw values into display texts. Small helpers format days, clock times and
 * fixed-point numbers, and the public functions combine them with string-table texts for
 * intervals, averaging times, transformers, segments, periods and event thresholds.
 */
#include "job/JobTexts.h"

#include <algorithm>
#include <cstdio>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "job/JobCodeTables.h"
#include "measurement/MeasurementJob.h"
#include "measurement/VoltageRangeTable.h"

namespace varelo::job_text {

namespace {

constexpr int kDaily = 1426;  // then 1427 "Monday" ... 1433 "Sunday"

// Weekday 0 gives the full daily text, 1 to 7 the first two characters of that day's name, and any
// other value "?".
std::string DayText(int weekday) {
    if (weekday == 0) return Str(kDaily);
    if (weekday < 1 || weekday > 7) return "?";
    return Str(kDaily + weekday).substr(0, 2);
}

std::string Clock(const CTimeStamp& t) {
    char text[16];
    // Only hour and minute are used, each zero-padded to two digits: 8:05 gives "08:05".
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

}  // namespace

std::string Fixed(double value, int decimals, int width) {
    char text[64];
    // The width pads with spaces on the left and the default 0 adds none: Fixed(7.5, 2, 5) gives "
    // 7.50".
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return text;
}

std::string MemoryModel(uint32_t model) {
    // Code 1 selects one text and every other code the other.
    return Str(model == 1 ? 1444 : 970);
}

std::string Transformer(int32_t primary, int32_t secondary, const char* unit) {
    return Fixed(primary * 0.01, 2) + " " + unit + "/ " + Fixed(secondary * 0.01, 2) + " " + unit;
}

std::string PhaseCurrentTransformer(const CMeasurementJob& job) {
    if (job.PhCurrTransformer != 1) return "-";
    return Transformer(job.PhCurrPrimaryRawVal, job.PhCurrSecondaryRawVal, "A");
}

std::string NeutralCurrentTransformer(const CMeasurementJob& job) {
    // The neutral transformer counts only when the neutral was measured.
    if (job.NeutralMeas == 0 || job.NeutralCurrTransformer != 1) return "-";
    return Transformer(job.NeutralCurrPrimaryRawVal, job.NeutralCurrSecondaryRawVal, "A");
}

std::string IntervalLength(int seconds) {
    if (seconds == 1) return "1 " + Str(tid::kSecond);
    if (seconds < 60) return std::to_string(seconds) + " " + Str(tid::kSeconds);
    if (seconds == 60) return "1 " + Str(tid::kMinute);
    // From 61 seconds on, whole minutes are shown with the remainder dropped, so 600 gives "10
    // minutes"; any value below 60, zero included, uses the plural seconds text.
    return std::to_string(seconds / 60) + " " + Str(tid::kMinutes);
}

std::string Averaging(int code) {
    switch (code) {
        case 0: return Txt(txt::job_period_halfPeriod);
        case 1: return Txt(txt::job_period_onePeriod);
        case 2: return "200 ms";
        case 3: return Str(tid::kN1Second);  // "1 second"
        case 4: return Txt(txt::job_period_threeSeconds);
        case 5: return Txt(txt::job_period_fiveSeconds);
        case 6: return Txt(txt::job_period_tenSeconds);
        case 7: return Txt(txt::job_period_thirtySeconds);
        case 8: return Txt(txt::job_period_fortyFiveSeconds);
        default: return "";
    }
}

std::string PowerAveraging(int code) {
    switch (code) {
        case kPowerAveragingMinute: return Str(tid::kN1Minute);
        case kPowerAveragingSecond: return Str(tid::kN1Second);
        default: return "";
    }
}

int InputRangeVolts(const CMeasurementJob& job) {
    // The range table's 138.5 V shows as 138 V.
    return int(VoltageInputRange(int(job.VoltInputRangeCode), job.IsPhaseToPhase()));
}

std::string SegmentList(const CMeasurementJob& job, const std::string& separator) {
    // The stored count is capped at kMeasSectionCount, and a zero or negative count gives the
    // not-programmed text.
    const int count = std::min<int>(job.NrMeasSectionsProg, kMeasSectionCount);
    if (count <= 0) return Str(tid::kNotProgrammed);
    std::string text;
    for (int n = 0; n < count; ++n)
        text += (n ? separator : std::string()) + SegmentLine(job, n);
    return text;
}

std::string MeasuredPeriod(const CMeasurementJob& job) {
    if (job.MeasStartMeasured.IsZero() && job.MeasStopMeasured.IsZero()) return "??? - ???";
    auto text = [](const CTimeStamp& t) {
        return t.IsZero() ? std::string("???") : t.DisplayText();
    };
    return text(job.MeasStartMeasured) + " - " + text(job.MeasStopMeasured);
}

std::string SegmentLine(const CMeasurementJob& job, int segment) {
    // The segment index is not range-checked, so callers pass one below the capped segment count.
    const CTimeStamp& start = job.NrMeasSectionsProgStart[size_t(segment)];
    const CTimeStamp& end = job.NrMeasSectionsProgEnd[size_t(segment)];
    std::string line = DayText(start.weekday) + " " + Clock(start) + " - ";
    // An end weekday of 0 omits the end day, which is how a daily segment reads with a single day
    // text.
    if (end.weekday != 0) line += DayText(end.weekday) + " ";
    return line + Clock(end);
}

std::string EventThresholds(const CMeasurementJob& job) {
    // Thresholds are percent of nominal: lower 90 and upper 110 each give "10.00", padded to width
    // 5, before the nominal voltage in whole volts goes into the outer message.
    std::string band = Msg(
        tid::kTolerancePercentRange,
        {Fixed(100 - job.VoltLowerThreshShort, 2, 5), Fixed(job.VoltUpperThreshShort - 100, 2, 5)});
    return Msg(tid::kVoltsOfVolts, {band, Fixed(job.NomVoltRawVal * 0.01, 0)});
}

}  // namespace varelo::job_text

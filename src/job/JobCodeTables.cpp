/*
 * Supplies the job editor's choice lists as code and text pairs, together with the rules that tie
 * a logger type to its current inputs and sensors. The type table gives each known type code its
 * fixed number of current inputs, or -1 when an attached sensor decides. From that number follow
 * whether a smart sensor is expected and which neutral measurement code applies. Family and clamp
 * id together choose the offered current ranges, and MapCurrentRange moves a stored range onto one
 * of them.
 */
#include "job/JobCodeTables.h"

#include <algorithm>
#include <iterator>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "job/JobTexts.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

constexpr int kSensorTexts = 2040;  // texts of sensor types 0 to 6
constexpr int kOfferedSensorTypes = 7;
constexpr int32_t kIntervals[] = {1, 3, 5, 10, 30, 60, 300, 600, 900, 1800, 3600};

std::vector<JobCode> Averaging(int lastCode) {
    // Codes run from 0 to lastCode inclusive, so lastCode 5 gives six entries.
    std::vector<JobCode> codes;
    for (int code = 0; code <= lastCode; ++code)
        codes.push_back({code, job_text::Averaging(code)});
    return codes;
}

struct TypeInputs {
    const char* typeCode;
    int currentInputs;
};
// The fixed current inputs of each device type; -1: the attached sensor gives the currents.
constexpr TypeInputs kTypeInputs[] = {
    {"300b", 0}, {"301b", 0}, {"302b", 3}, {"303b", 1}, {"304b", 4},  {"400b", 0},
    {"401b", 0}, {"402b", 3}, {"403b", 1}, {"404b", 4}, {"408b", -1},
};

bool SensorWithNeutral(uint8_t clampId) {
    return clampId == 2 || clampId == 4 || clampId == 6;
}
bool ThreePhaseSensor(uint8_t clampId) {
    return clampId == 1 || clampId == 3 || clampId == 5;
}

}  // namespace

std::vector<JobCode> VoltageAveragingTimes() {
    return Averaging(5);
}

std::vector<JobCode> CurrentAveragingTimes() {
    return Averaging(8);
}

std::vector<JobCode> PowerAveragingTimes(int32_t interval) {
    std::vector<JobCode> codes;
    // The minute averaging is offered, and listed first, only for intervals of 60 seconds or more;
    // shorter intervals get the second averaging alone.
    if (interval >= 60)
        codes.push_back({kPowerAveragingMinute, job_text::PowerAveraging(kPowerAveragingMinute)});
    codes.push_back({kPowerAveragingSecond, job_text::PowerAveraging(kPowerAveragingSecond)});
    return codes;
}

std::vector<JobCode> PowerSystemTypes() {
    std::vector<JobCode> codes;
    for (uint32_t type : {kPowSysDelta, kPowSysTwoElementDelta, kPowSysWye, kPowSysSinglePhase,
                          kPowSysSplitSinglePhase})
        codes.push_back({int(type), Str(tid::kWye + int(type))});
    return codes;
}

std::vector<JobCode> IntervalLengths() {
    std::vector<JobCode> codes;
    for (int32_t seconds : kIntervals)
        codes.push_back({seconds, job_text::IntervalLength(seconds)});
    return codes;
}

std::vector<JobCode> MemoryModels() {
    return {{0, job_text::MemoryModel(0)}, {1, job_text::MemoryModel(1)}};
}

std::vector<JobCode> MeasuringPrinciples() {
    return {{0, Str(tid::kAverageValue)},
            {1, Str(tid::kMin200ms)},
            {2, Str(tid::kMax200ms)},
            {3, Str(tid::kMax3s)}};
}

std::vector<JobCode> CurrentSensorTypes() {
    std::vector<JobCode> codes;
    for (int code = 0; code < kOfferedSensorTypes; ++code)
        codes.push_back({code, Str(kSensorTexts + code)});
    return codes;
}

std::vector<int> NominalFrequencies(int loggerFrequency) {
    // A logger fixed to 50 or 60 Hz offers only that frequency; any other value offers both.
    if (loggerFrequency == 50 || loggerFrequency == 60) return {loggerFrequency};
    return {50, 60};
}

int FamilyOfType(const std::string& typeCode) {
    // Only the first two characters count: "302b" is family 300, and an unknown prefix gives 0.
    if (typeCode.starts_with("30")) return 300;
    if (typeCode.starts_with("40")) return 400;
    return 0;
}

int CurrentInputsOfType(const std::string& typeCode) {
    for (const TypeInputs& row : kTypeInputs)
        if (typeCode == row.typeCode) return row.currentInputs;
    // Type codes missing from the table count as having no current inputs.
    return 0;
}

bool ExpectsSmartSensor(const std::string& typeCode) {
    return CurrentInputsOfType(typeCode) < 0;
}

double SensorMaxCurrent(int family, uint8_t clampId, uint16_t maxClampCurr) {
    // Only a 400-family logger with a clamp attached takes the clamp's maximum; all others use
    // kCurrentWithoutSensor.
    return family == 400 && clampId != 0 ? double(maxClampCurr) : kCurrentWithoutSensor;
}

std::vector<double> OfferedCurrentRanges(int family, uint8_t clampId, uint16_t maxClampCurr) {
    if (family != 400 || clampId == 0) return {1500, 150, 15};
    const double imax = maxClampCurr;
    // Clamps 5 and 6 offer two ranges and the other clamps four. A maximum of 3000 gives 3000 and
    // 300, or 3000, 1500, 150 and 15.
    if (clampId == 5 || clampId == 6) return {imax, imax * 0.1};
    return {imax, imax * 0.5, imax * 0.05, imax * 0.005};
}

double MapCurrentRange(double range, std::span<const double> offered) {
    if (offered.empty()) return range;
    // Picks the smallest offered range at or above the requested one, or the largest when none is
    // big enough. With 1500, 150 and 15, a range of 100 maps to 150 and 2000 maps to 1500. An
    // empty list leaves the range as it is.
    double best = *std::max_element(offered.begin(), offered.end());
    for (double candidate : offered)
        if (candidate >= range && candidate < best) best = candidate;
    return best;
}

int16_t NeutralMeasurement(uint32_t powerSystemType, const std::string& typeCode, uint8_t clampId) {
    // All other power systems get code 0.
    if (powerSystemType != kPowSysWye && powerSystemType != kPowSysSplitSinglePhase) return 0;
    const int inputs = CurrentInputsOfType(typeCode);
    const bool sensor = inputs < 0;
    // Four fixed inputs, or a sensor with neutral (clamps 2, 4, 6), give 1. Three fixed inputs, or
    // a three-phase sensor (clamps 1, 3, 5), give 2. Anything else gives 0.
    if (inputs == 4 || (sensor && SensorWithNeutral(clampId))) return 1;
    if (inputs == 3 || (sensor && ThreePhaseSensor(clampId))) return 2;
    return 0;
}

}  // namespace varelo

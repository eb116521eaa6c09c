/*
 * Checks a read job and a Logger's report against fixed ranges and returns the name of the first
 * item that breaks one. JobValueOutOfRange walks the rule table from top to bottom. A rule marked
 * measurement-only is tested only when the caller asks for measurement checks.
 * LoggerInfoOutOfRange tests two event counts directly. The names returned are string literals, so
 * the views stay valid for the whole run.
 */
#include "measurement/JobValueRanges.h"

#include "measurement/LoggerInfo.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

// Negated comparisons would let nan through; these do not.
bool Within(double value, double min, double max) {
    // Every comparison with nan is false, so nan fails and counts as out of range. Both bounds are
    // inclusive: Within(100.5, 100.5, 120) holds.
    return value >= min && value <= max;
}

bool RawValue(int32_t value) {
    // The int32 value is widened to double, which holds every int32 exactly, so the bounds compare
    // without rounding.
    return Within(value, kRawValueMin, kRawValueMax);
}

// One side of a transformer, where it is used.
bool Side(int16_t used, int32_t value) {
    // Only a used flag of exactly 1 makes the value count. With 0 or any other flag the side
    // passes whatever its value holds, so Side(0, -5) is true.
    return used != 1 || RawValue(value);
}

bool PhaseCurrents(const CMeasurementJob& j) {
    // The clamp value is checked only while CurrPowSys is 1; with any other setting it passes
    // unchecked.
    return j.CurrPowSys != 1 || RawValue(j.PhCurrClampRawVal);
}

bool NeutralCurrent(const CMeasurementJob& j) {
    // The neutral clamp value is checked only while NeutralMeas is nonzero.
    return j.NeutralMeas == 0 || RawValue(j.NeutralClampCurrRawVal);
}

// One entry of the check table: the item name reported on failure, its test, and whether the test
// runs only for measurements (the default) or for every job.
struct JobRule {
    const char* item;
    bool (*holds)(const CMeasurementJob&);
    bool measurementOnly = true;
};

// A percentage any job file may hold for the editor to show and check; beyond it a number is
// no percentage but damage.
bool Percentage(double value) {
    // This is the loose bound used by the rules that run for every job. The stricter
    // measurement-only rules for the same items come later in the table.
    return Within(value, -1000, 1000);
}

// In the order of the job section, so that the first fault found is the first in the file.
constexpr JobRule kJobRules[] = {
    {"PowSysNomFreq",
     [](const CMeasurementJob& j) { return j.PowSysNomFreq == 50 || j.PowSysNomFreq == 60; }},
    {"JobType",
     [](const CMeasurementJob& j) { return Within(j.JobType, kJobTimeActivated, kJobContinuous); }},
    {"NrMeasSectionsProg",
     [](const CMeasurementJob& j) { return Within(j.NrMeasSectionsProg, 0, kMeasSectionCount); },
     false},
    {"Interval",
     [](const CMeasurementJob& j) { return Within(j.Interval, kJobIntervalMin, kJobIntervalMax); },
     false},
    {"IntervalMemModel", [](const CMeasurementJob& j) { return j.IntervalMemModel <= 1; }},
    {"NrInterHarm",
     [](const CMeasurementJob& j) { return Within(j.NrInterHarm, 0, kInterharmonicCount); }, false},
    {"VoltPowSysType",
     [](const CMeasurementJob& j) { return j.VoltPowSysType <= kPowSysSplitSinglePhase; }},
    {"NomVoltRawVal", [](const CMeasurementJob& j) { return RawValue(j.NomVoltRawVal); }},
    {"VoltPrimaryRawVal",
     [](const CMeasurementJob& j) { return Side(j.VoltTransformer, j.VoltPrimaryRawVal); }},
    {"VoltSecondaryRawVal",
     [](const CMeasurementJob& j) { return Side(j.VoltTransformer, j.VoltSecondaryRawVal); }},
    {"VoltUpperThreshShort",
     [](const CMeasurementJob& j) { return Percentage(j.VoltUpperThreshShort); }, false},
    {"VoltLowerThreshShort",
     [](const CMeasurementJob& j) { return Percentage(j.VoltLowerThreshShort); }, false},
    {"VoltUpperThreshShort",
     [](const CMeasurementJob& j) { return Within(j.VoltUpperThreshShort, 100.5, 120); }},
    {"VoltLowerThreshShort",
     [](const CMeasurementJob& j) { return Within(j.VoltLowerThreshShort, 0, 99.5); }},
    {"PhCurrClampRawVal", PhaseCurrents},
    {"PhCurrPrimaryRawVal",
     [](const CMeasurementJob& j) {
         // Phase transformer sides are checked only when phase currents are measured (CurrPowSys
         // 1) and the phase transformer is used; if either is missing, the value passes.
         return j.CurrPowSys != 1 || Side(j.PhCurrTransformer, j.PhCurrPrimaryRawVal);
     }},
    {"PhCurrSecondaryRawVal",
     [](const CMeasurementJob& j) {
         return j.CurrPowSys != 1 || Side(j.PhCurrTransformer, j.PhCurrSecondaryRawVal);
     }},
    {"PhaseCorrRawVal",
     [](const CMeasurementJob& j) { return Within(j.PhaseCorrRawVal, -990, 990); }},
    {"NeutralClampCurrRawVal", NeutralCurrent},
    {"NeutralCurrPrimaryRawVal",
     [](const CMeasurementJob& j) {
         // Neutral transformer sides are checked only when NeutralMeas is nonzero, and then only
         // when the neutral transformer is used.
         return j.NeutralMeas == 0 || Side(j.NeutralCurrTransformer, j.NeutralCurrPrimaryRawVal);
     }},
    {"NeutralCurrSecondaryRawVal",
     [](const CMeasurementJob& j) {
         return j.NeutralMeas == 0 || Side(j.NeutralCurrTransformer, j.NeutralCurrSecondaryRawVal);
     }},
    {"EventReady", [](const CMeasurementJob& j) { return j.EventReady >= 0; }, false},
    {"EventOpen", [](const CMeasurementJob& j) { return Within(j.EventOpen, 0, 3); }, false},
    {"NrStat", [](const CMeasurementJob& j) { return j.NrStat >= 0; }, false},
    {"EventHysteresis", [](const CMeasurementJob& j) { return Percentage(j.EventHysteresis); },
     false},
    {"EventHysteresis", [](const CMeasurementJob& j) { return Within(j.EventHysteresis, 0, 4); }},
};

}  // namespace

// Items named twice are tested twice. Without measurement only the loose rule runs; with it, the
// loose rule runs first and the strict one after. So VoltUpperThreshShort = 150 passes a plain job
// but fails a measurement.
std::string_view JobValueOutOfRange(const CMeasurementJob& job, bool measurement) {
    for (const JobRule& rule : kJobRules) {
        // A rule runs when measurement checks are asked for or when it is not measurement-only.
        // The first failing rule ends the walk.
        if ((measurement || !rule.measurementOnly) && !rule.holds(job)) return rule.item;
    }
    // The default-constructed empty view means no rule failed.
    return {};
}

std::string_view LoggerInfoOutOfRange(const CLoggerInfo& info) {
    // -1 stands for unknown and passes; only counts below it fail.
    if (info.currentJob.completeEvents < -1) return "EventReady";
    // Incomplete events may range from -1 (unknown) up to 3, bounds included.
    if (!Within(info.currentJob.incompleteEvents, -1, 3)) return "EventOpen";
    return {};
}

}  // namespace varelo

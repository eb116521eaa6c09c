#pragma once

#include "evaluation/Verdict.h"
#include "measurement/EvaluationPeriod.h"

namespace varelo {

class CEventList;
class CIntervalList;
class CLimitValues;
class CMeasurementJob;
class CRawScaling;
class CStatisticList;

// How a verdict is taken beyond its rule set.
struct VerdictOptions {
    static constexpr double kDefaultMinimumCoverage = 90;

    // Intervals flagged by an interruption, dip or swell stay in the voltage statistics.
    bool includeFlagged = false;
    // A week needs this share (%) of its expected intervals usable for a verdict.
    double minimumCoverage = kDefaultMinimumCoverage;
    // Judge with limits of another nominal frequency than the measurement's.
    bool acceptOtherFrequency = false;
};

// What a verdict reads: the records of the evaluation period (events classified), the job,
// the limits with their rule set, the measurement's scaling and the period.
struct VerdictInput {
    const CIntervalList& intervals;
    const CStatisticList& statistics;
    const CEventList& events;
    const CMeasurementJob& job;
    const CLimitValues& limits;
    const CRawScaling& scaling;
    EvaluationPeriod period;
    RuleSetId ruleSet = RuleSetId::kTableMarks;
    VerdictOptions options;
};

// Whether the limits are for another nominal frequency than the measurement's.
bool FrequencyMismatch(const CMeasurementJob& job, const CLimitValues& limits);

// The verdicts of a measurement by its rule set: every week from the period's start judged on
// its own, power frequency over the whole period, and the overall verdict. Limits for another
// nominal frequency give no verdict unless the options accept them.
VerdictDocument JudgeMeasurement(const VerdictInput& input);

}  // namespace varelo

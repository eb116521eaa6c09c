/*
 * Evaluates one measurement period into up to ten optional statistics objects, each created only
 * when the job evaluates its quantity. Evaluate runs a fixed order of steps. It first recreates
 * the limit-dependent objects, and on a full rebuild it allocates harmonics, THD and flicker. Next
 * it feeds the interval records in a newest-first pass and an oldest-first pass, with the
 * harmonics on a second thread. It then feeds statistic segments and events, and finally hands the
 * late limits to the objects that keep their data. Running out of memory empties the whole result.
 */
#include "evaluation/EvaluationResult.h"

#include <future>
#include <new>

#include "app/AppOptions.h"
#include "evaluation/EvaluationMath.h"
#include "evaluation/LimitValues.h"
#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/MeasurementFile.h"
#include "measurement/MeasurementJob.h"
#include "measurement/StatisticList.h"

namespace varelo {

namespace {

bool IsAorP(const CMeasurementJob& job) {
    return job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
}

// Without a THD histogram, or with a limit that is not positive (including NaN), the harmonic
// result stays. Otherwise THD, as order 0, wins when there is no harmonic order yet or its share
// of its limit is larger. Example: a harmonic ratio of 0.8 against a THD of 6 % with an 8 % limit
// (0.75) keeps the harmonic.
WorstOrderResult WithThd(WorstOrderResult worst, const CRelativeHistogram* thd, int phase,
                         double x) {
    if (!thd || !(thd->Limit() > 0)) return worst;
    const double value = thd->PercentValue(phase, x);
    const double ratio = value / thd->Limit();
    if (worst.order < 0 || ratio > worst.ratio)
        worst = {0, ratio, value, thd->Maximum(phase), thd->Limit()};
    return worst;
}

}  // namespace

EvaluationInput MakeEvaluationInput(const MeasurementData& data, const CLimitValues& limits,
                                    const AppOptions& options) {
    // The braces follow the member order of EvaluationInput, so a change to that struct must be
    // mirrored here.
    return {data.intervals, data.statistics,          data.events,         data.job,
            limits,         data.intervals.Scaling(), options.ThdHidden(), options.FlickerHidden()};
}

void CEvaluationResult::Clear() {
    *this = CEvaluationResult();
}

bool CEvaluationResult::Evaluate(const EvaluationInput& in, bool fullRebuild) {
    try {
        // Only a full rebuild clears, so a limits-only rebuild keeps the harmonics, THD and
        // flicker objects.
        if (fullRebuild) Clear();
        presence_ = PhasePresence::FromPowerSystem(in.job.VoltPowSysType);
        CreateLimitBound(in);
        if (fullRebuild) CreateIntervalStatistics(in);
        RunIntervalPasses(in, fullRebuild);
        RunSegmentsAndEvents(in);
        HandLimits(in);
        return true;
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
}

// Slow voltage variations, unbalance, frequency, signalling and events take their limits while
// they are built.
void CEvaluationResult::CreateLimitBound(const EvaluationInput& in) {
    const CMeasurementJob& job = in.job;
    // Recreated on every Evaluate, because its classes depend on the limits and on the interval
    // count.
    voltage_ = std::make_unique<CVoltageVariation>();
    voltage_->Configure(in.limits, in.scaling, presence_, in.intervals.size());
    unbalance_.reset();
    // Unbalance is evaluated only for A or P jobs and never on single-phase or split single-phase
    // systems.
    if (IsAorP(job) && job.VoltPowSysType != kPowSysSinglePhase &&
        job.VoltPowSysType != kPowSysSplitSinglePhase)
        unbalance_ =
            std::make_unique<CUnbalanceStatistics>(in.limits.VoltUnbal, job.IsPhaseToPhase());
    frequency_ = std::make_unique<CFrequencyStatistics>();
    frequency_->Configure(JobNominalFrequency(job), in.limits);
    signalling_.reset();
    if (job.NrInterHarm > 0) {
        signalling_ = std::make_unique<CSignallingStatistics>();
        signalling_->Configure(job, in.limits, presence_);
    }
    events_.reset();
    if (job.EventReady + job.EventOpen > 0)
        events_ = std::make_unique<CEventStatistics>(job, presence_);
}

// Harmonics, THD and flicker are handed their limits at the end, so a change of limits does
// not need to rebuild them.
void CEvaluationResult::CreateIntervalStatistics(const EvaluationInput& in) {
    const CMeasurementJob& job = in.job;
    // Runs only after Clear, so absent objects are still null here.
    if (job.MeasFunc == kMeasFuncA) {
        voltageHarmonics_ =
            std::make_unique<CHarmonicStatistics>(CHarmonicStatistics::Kind::kVoltage, presence_);
        currentHarmonics_ =
            std::make_unique<CHarmonicStatistics>(CHarmonicStatistics::Kind::kCurrent, presence_);
    }
    if (IsAorP(job) && !in.thdDisabled) {
        voltageThd_ = std::make_unique<CRelativeHistogram>(HistogramRule::kThd);
        currentThd_ = std::make_unique<CRelativeHistogram>(HistogramRule::kThd);
    }
    if (IsAorP(job) && !in.flickerDisabled)
        flicker_ = std::make_unique<CFlickerStatistics>(presence_, in.intervals.size());
}

// One pass from the newest interval to the oldest builds the top-five lists and maxima, one
// from the oldest to the newest the relative histograms that need them (and the Plt values,
// which are formed in time order). A limits-only rebuild feeds just the voltages and the
// unbalance. The harmonics, the larger half of the work, take their passes on another core
// while this one does the rest; each statistic is fed by one thread only.
void CEvaluationResult::RunIntervalPasses(const EvaluationInput& in, bool full) {
    // On a limits-only rebuild both pointers are null, so no thread starts and the kept harmonic
    // statistics are not fed twice.
    CHarmonicStatistics* const vh = full ? voltageHarmonics_.get() : nullptr;
    CHarmonicStatistics* const ch = full ? currentHarmonics_.get() : nullptr;
    std::future<void> harmonics;
    if (vh || ch)
        harmonics = std::async(std::launch::async,
                               [&in, vh, ch] { RunHarmonicPasses(in.intervals, vh, ch); });
    RunOtherIntervalPasses(in, full);
    if (harmonics.valid()) harmonics.get();  // also hands on a failure of the other thread
}

void CEvaluationResult::RunHarmonicPasses(const CIntervalList& list, CHarmonicStatistics* vh,
                                          CHarmonicStatistics* ch) {
    // Walks newest to oldest. The iterator is decremented before each dereference because end()
    // points past the last record.
    for (auto it = list.end(); it != list.begin();) {
        const CIntervalRecord& r = *--it;
        if (vh) vh->AddTop(r);
        if (ch) ch->AddTop(r);
    }
    for (const CIntervalRecord& r : list) {
        if (vh) vh->AddClass(r);
        if (ch) ch->AddClass(r);
    }
}

void CEvaluationResult::RunOtherIntervalPasses(const EvaluationInput& in, bool full) {
    CRelativeHistogram* const vthd = full ? voltageThd_.get() : nullptr;
    CRelativeHistogram* const cthd = full ? currentThd_.get() : nullptr;
    CFlickerStatistics* const flicker = full ? flicker_.get() : nullptr;
    const CIntervalList& list = in.intervals;

    for (auto it = list.end(); it != list.begin();) {
        const CIntervalRecord& r = *--it;
        for (int p = 0; p < 3; ++p) {
            if (!presence_.Has(p)) continue;
            // The voltage variation is fed on both rebuild kinds, while THD is fed only when it
            // was just rebuilt.
            voltage_->Add(p, r.VoltAvgPhaseLxRawVal[size_t(p)], r.DateTime);
            if (vthd) vthd->AddTop(p, r.VoltTHDAvgCalc[size_t(p)], r.DateTime);
            if (cthd) cthd->AddTop(p, r.CurrTHDAvgCalc[size_t(p)], r.DateTime);
        }
        if (unbalance_) unbalance_->AddTop(r);
    }
    // Finish closes the top-value pass before the classifying pass starts.
    voltage_->Finish();

    // This second pass runs oldest to newest, after the maxima are known, and gives flicker its
    // records in time order.
    for (const CIntervalRecord& r : list) {
        if (unbalance_) unbalance_->AddClass(r);
        for (int p = 0; p < 3; ++p) {
            if (!presence_.Has(p)) continue;
            if (vthd) vthd->AddClass(p, r.VoltTHDAvgCalc[size_t(p)]);
            if (cthd) cthd->AddClass(p, r.CurrTHDAvgCalc[size_t(p)]);
        }
        if (flicker) flicker->Add(r);
    }
    if (flicker) flicker->Finish();
}

void CEvaluationResult::RunSegmentsAndEvents(const EvaluationInput& in) {
    // frequency_ is always created by CreateLimitBound, so it needs no null check.
    for (const CStatisticSegment& segment : in.statistics) {
        frequency_->Add(segment);
        if (signalling_) signalling_->Add(segment);
    }
    if (events_) {
        for (const CEventRecord& e : in.events)
            events_->Add(e);
    }
}

// Runs on both rebuild kinds, so objects kept from an earlier full rebuild get the current limits.
void CEvaluationResult::HandLimits(const EvaluationInput& in) {
    if (voltageHarmonics_) voltageHarmonics_->SetLimits(in.limits, in.job, in.scaling);
    if (voltageThd_) voltageThd_->SetLimit(in.limits.THD);
    if (currentHarmonics_) currentHarmonics_->SetLimits(in.limits, in.job, in.scaling);
    if (currentThd_) currentThd_->SetLimit(in.limits.CurrTHD);
    if (flicker_) flicker_->SetLimit(in.limits.FlickPlt);
}

WorstOrderResult CEvaluationResult::WorstVoltageOrder(int phase, double x) const {
    // A phase absent from the power system gives a default-constructed result.
    if (!presence_.Has(phase)) return {};
    WorstOrderResult worst;
    if (voltageHarmonics_) worst = voltageHarmonics_->WorstOrder(phase, x);
    return WithThd(worst, voltageThd_.get(), phase, x);
}

WorstOrderResult CEvaluationResult::WorstCurrentOrder(int phase, double x) const {
    if (!presence_.Has(phase)) return {};
    WorstOrderResult worst;
    if (currentHarmonics_) worst = currentHarmonics_->WorstOrder(phase, x);
    return WithThd(worst, currentThd_.get(), phase, x);
}

}  // namespace varelo

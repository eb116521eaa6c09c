/*
 * Turns the event list into events judged against each tolerance curve and tallies them. Build
 * resets the classifier and takes the nominal voltage from the job. It then drops events of phases
 * the power system lacks and classifies each remaining event from its duration and voltage. Each
 * classified event goes into both the event vector and the counts, so the two always agree.
 */
#include "evaluation/ToleranceClassifier.h"

#include "evaluation/EventClassification.h"
#include "evaluation/PhasePresence.h"
#include "measurement/EventList.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

int ToleranceCounts::Count(int curve, ToleranceRegion region, int phase) const {
    const int r = int(region);
    // A curve, region or phase out of range reads as zero instead of indexing past the arrays.
    if (curve < 0 || curve >= kToleranceCurves || r < 0 || r >= kToleranceRegions || phase < 0 ||
        phase > 3)
        return 0;
    return counts_[size_t(curve)][size_t(r)][size_t(phase)];
}

void ToleranceCounts::Add(const ClassifiedEvent& event) {
    for (int c = 0; c < kToleranceCurves; ++c) {
        // Each event adds to exactly one region per curve: always to slot 0, and to its phase slot
        // only for phases 1-3.
        auto& row = counts_[size_t(c)][size_t(event.regions[size_t(c)])];
        ++row[0];
        if (event.phase >= 1 && event.phase <= 3) ++row[size_t(event.phase)];
    }
}

ClassifiedEvent ToleranceClassifier::Classify(double durationSeconds, double volts,
                                              double nominalVoltage) {
    ClassifiedEvent e;
    e.durationSeconds = durationSeconds;
    // The nominal voltage must be positive; Build calls this only after HasNominal.
    e.voltagePercent = 100.0 * volts / nominalVoltage;
    // Any voltage above nominal, that is above 100 %, is a swell and is then judged only against
    // upper limits.
    e.swell = volts > nominalVoltage;
    for (int c = 0; c < kToleranceCurves; ++c)
        e.regions[size_t(c)] =
            ToleranceCurveAt(c).Region(durationSeconds, e.voltagePercent, e.swell);
    return e;
}

void ToleranceClassifier::Build(const CEventList& events, const CMeasurementJob& job) {
    *this = ToleranceClassifier();
    // Assigning a fresh object first clears the events and counts of an earlier Build; a job
    // without a positive nominal voltage leaves the classifier empty.
    nominalVoltage_ = job.NomVoltRawVal * 0.01;
    if (!HasNominal()) return;
    const PhasePresence presence = PhasePresence::FromPowerSystem(job.VoltPowSysType);
    for (size_t i = 0; i < events.size(); ++i) {
        const CEventRecord& record = events[i];
        // Phase values outside 1-3 are kept whatever the power system.
        if (record.Phase >= 1 && record.Phase <= 3 && !presence.Has(record.Phase - 1)) continue;
        ClassifiedEvent e =
            Classify(double(EventDurationMs(record)) / 1000.0, record.Value, nominalVoltage_);
        e.eventIndex = i;
        e.start = record.StartDateTime;
        e.phase = record.Phase;
        counts_.Add(e);
        events_.push_back(e);
    }
}

}  // namespace varelo

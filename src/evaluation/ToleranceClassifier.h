#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "evaluation/ToleranceCurve.h"
#include "measurement/TimeStamp.h"

namespace varelo {

class CEventList;
class CMeasurementJob;

// One event as the tolerance curves see it.
struct ClassifiedEvent {
    size_t eventIndex = 0;  // position in the event list
    CTimeStamp start;
    int phase = 0;  // as recorded: 1-3, other values only under all phases
    double durationSeconds = 0;
    // Peak voltage of a swell, residual voltage otherwise, in % of the nominal voltage.
    double voltagePercent = 0;
    bool swell = false;
    std::array<ToleranceRegion, kToleranceCurves> regions{};
};

// Events per curve, region and phase (0 all phases, 1-3 one phase).
class ToleranceCounts {
public:
    int Count(int curve, ToleranceRegion region, int phase) const;
    void Add(const ClassifiedEvent& event);

private:
    std::array<std::array<std::array<int, 4>, kToleranceRegions>, kToleranceCurves> counts_{};
};

// Judges the events the event list shows against the ITI (CBEMA) and SEMI F47 curves, with
// the durations and the nominal voltage of the event classification.
class ToleranceClassifier {
public:
    // The events of a document: already limited to its evaluation period. Events of phases the
    // power system lacks are left out as the event list leaves them out.
    void Build(const CEventList& events, const CMeasurementJob& job);

    // Nominal voltage in V the percentages refer to.
    double NominalVoltage() const { return nominalVoltage_; }
    // Without a positive nominal voltage no percentage exists and no event is judged.
    bool HasNominal() const { return nominalVoltage_ > 0; }
    const std::vector<ClassifiedEvent>& Events() const { return events_; }
    const ToleranceCounts& Counts() const { return counts_; }

    // One event: percentages from its voltage in V, judged against every curve.
    static ClassifiedEvent Classify(double durationSeconds, double volts, double nominalVoltage);

private:
    double nominalVoltage_ = 0;
    std::vector<ClassifiedEvent> events_;
    ToleranceCounts counts_;
};

}  // namespace varelo

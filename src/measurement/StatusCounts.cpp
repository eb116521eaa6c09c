/*
 * Tallies the status conditions of a measurement's records. Each interval and statistic segment is
 * tested flag by flag against its Status bits. Each event is counted as finished or unfinished
 * against the measured stop time. The result is marked as counted.
 */
#include "measurement/StatusCounts.h"

#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/StatisticList.h"

namespace varelo {

MeasurementStatusCounts CountStatusConditions(const CIntervalList& intervals,
                                              const CStatisticList& statistics,
                                              const CEventList& events,
                                              const CTimeStamp& measStopMeasured) {
    MeasurementStatusCounts n;
    n.counted = true;
    const auto count = [](int16_t status, uint16_t bit, size_t& counter) {
        // The cast to unsigned tests the bits alone, so a negative status still matches its flags.
        if (uint16_t(status) & bit) ++counter;
    };
    for (const CIntervalRecord& r : intervals) {
        count(r.Status, kStatusLineInterruption, n.intervalLineInterruptions);
        count(r.Status, kStatusSyncError, n.intervalSyncErrors);
        count(r.Status, kStatusUnbalanceError, n.intervalUnbalanceErrors);
        count(r.Status, kStatusVoltageOverflow, n.intervalVoltageOverflows);
        count(r.Status, kStatusCurrentOverflow, n.intervalCurrentOverflows);
        // A record with several flags adds to each flag's own counter but only once here, so this
        // count can be less than the sum of the five.
        count(r.Status,
              uint16_t(kStatusLineInterruption | kStatusSyncError | kStatusUnbalanceError |
                       kStatusVoltageOverflow | kStatusCurrentOverflow),
              n.intervalsWithFlags);
    }
    // Statistic segments are checked for three of the conditions only.
    for (const CStatisticSegment& s : statistics) {
        count(s.Status, kStatusLineInterruption, n.statisticLineInterruptions);
        count(s.Status, kStatusSyncError, n.statisticSyncErrors);
        count(s.Status, kStatusVoltageOverflow, n.statisticVoltageOverflows);
    }
    for (const CEventRecord& e : events)
        ++(e.IsUnfinished(measStopMeasured) ? n.unfinishedEvents : n.finishedEvents);
    return n;
}

}  // namespace varelo

#pragma once

#include <string>
#include <vector>

#include "measurement/MeasurementFile.h"

namespace varelo {

// Why parts of a measurement cannot be joined: which two parts (indexes into the parts as
// given) and what differs, as the measurement file names the item ("Interval") with a few
// words on its meaning and both values. For an overlap the values are the ISO times of the
// two intervals that collide; for too many records the most a file takes and the count.
struct MergeRefusal {
    enum class Kind { kConfiguration, kOverlap, kTooMany };
    Kind kind = Kind::kConfiguration;
    size_t first = 0;
    size_t second = 0;
    std::string item;
    std::string meaning;
    std::string firstValue;
    std::string secondValue;
};

struct MergeOutcome {
    bool merged = false;
    MeasurementData data;
    MergeRefusal refusal;  // when not merged
};

// Joins consecutive recordings of one site with one job configuration into one measurement in
// time order: intervals, statistic segments and events one after another, the job's counts
// and measured period updated. The parts are taken in the order of their first interval; two
// parts whose intervals overlap, or whose Logger or configuration differ, are refused. A later
// part's first interval that its Logger recorded wrongly is left out, as opening that part
// alone would leave it out; in the joined file it is no longer first and would stay.
MergeOutcome MergeMeasurements(std::vector<MeasurementData> parts);

}  // namespace varelo

#pragma once

#include <string>
#include <vector>

#include "measurement/MeasurementFile.h"

namespace varelo {

// Why parts of a measurement cannot be joined: which two parts (indexes into the parts as
// given) and what differs, as the measurement file names the item ("Interval") with a few
// words on its meaning and both values. For an overlap or a gap the values are the ISO times
// of the last interval of the one part and the first of the next; for too many records the most
// a file takes and the count.
struct MergeRefusal {
    enum class Kind { kConfiguration, kOverlap, kGap, kTooMany };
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
// parts whose intervals overlap, or whose Logger or configuration differ, are refused, and so
// are parts with intervals missing between them unless allowGaps: a joined file would look
// like one recording that went on unnoticed through the missing time. A later
// part's first interval that its Logger recorded wrongly is left out, as opening that part
// alone would leave it out; in the joined file it is no longer first and would stay.
MergeOutcome MergeMeasurements(std::vector<MeasurementData> parts, bool allowGaps = false);

}  // namespace varelo

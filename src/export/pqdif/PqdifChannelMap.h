#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "export/pqdif/PqdifIds.h"
#include "measurement/QuantityCatalogue.h"

namespace varelo::pqdif {

// Which phase identifier a quantity's channels take.
enum class PhaseKind : uint8_t {
    kPerPhase,  // L1-L3 to N, or between phases where the system measures so
    kTotal,     // a total of all phases
    kNone,      // one value of the system: frequency, unbalance
    kNeutral,   // the neutral conductor
};

// How our quantities are written: one row per quantity or run of harmonic orders. Quantities
// whose rows share a name (and phase) become one channel with a series per quantity.
struct QuantityMapping {
    int16_t first;  // quantity identifiers first..last; harmonic rows name the order with %d
    int16_t last;
    const char* name;
    PhaseKind phase;
    uint32_t measured;
    Guid characteristic;
    Guid valueType;
    bool byDefault;  // exported without --all-channels
};

std::span<const QuantityMapping> QuantityMappings();
const QuantityMapping* FindMapping(int quantityId);

// Our unit texts as the format's units; the values are multiplied by scale to reach them.
struct UnitsMapping {
    const char* unit;
    uint32_t units;
    float scale;
};
std::span<const UnitsMapping> UnitsMappings();
const UnitsMapping& UnitsOf(const std::string& unit);

// The phase identifier of a channel (phase index 0-2, 3 = N).
uint32_t PhaseOf(const QuantityMapping& m, int phaseIndex, bool phaseToPhase);
// The harmonic order (or interharmonic channel, counted from 1) a row's quantity stands for;
// 0 for rows of one quantity.
int OrderOf(const QuantityMapping& m, int quantityId);
// The channel's name in the file: the row's name, its order and the phase.
std::string MappedName(const QuantityMapping& m, int quantityId, uint32_t phase);
std::string PhaseName(uint32_t phase);

// The channel identifiers the measurement offers, in table order: the default set, or every
// mapped channel.
std::vector<int> MappedChannels(const AvailabilityContext& available, bool all);

}  // namespace varelo::pqdif

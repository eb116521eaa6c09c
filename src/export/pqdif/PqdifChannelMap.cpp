/*
 * Maps the program's measurement quantity identifiers to what the PQDIF export writes for them:
 * measured quantity, phase kind, characteristic, value type and whether the channel is exported by
 * default. FindMapping finds the table row covering an identifier. PhaseOf, OrderOf and MappedName
 * then turn that row, the identifier and a phase index into the file's phase identifier and
 * channel name. UnitsOf turns a unit text into the format's units and a scale. MappedChannels
 * walks the same table in order and asks CMeasurementChannel which channels the measurement
 * offers. Every function only reads the constant tables, so the order in which they are called
 * does not matter.
 */
#include "export/pqdif/PqdifChannelMap.h"

#include <cstdio>

#include "measurement/MeasurementChannel.h"

namespace varelo::pqdif {

namespace {

using enum PhaseKind;
// One-letter aliases of the measured-quantity identifiers keep each row of the table on one line.
constexpr uint32_t U = kMeasuredVoltage;
constexpr uint32_t I = kMeasuredCurrent;
constexpr uint32_t P = kMeasuredPower;
constexpr uint32_t W = kMeasuredEnergy;

// The README's section "PQDIF export" shows this table; keep the two alike.
const QuantityMapping kMappings[] = {
    {1, 1, "Voltage unbalance", kNone, U, kCharNegativeUnbalance, kValueVal, true},
    {2, 2, "Frequency", kNone, U, kCharFrequency, kValueVal, true},
    {11, 11, "Voltage", kPerPhase, U, kCharRms, kValueAvg, true},
    {12, 12, "Voltage", kPerPhase, U, kCharRms, kValueMax, true},
    {13, 13, "Voltage", kPerPhase, U, kCharRms, kValueMin, true},
    {17, 17, "Flicker Pst", kPerPhase, U, kCharPst, kValueVal, true},
    {18, 18, "Flicker Plt", kPerPhase, U, kCharPlt, kValueVal, true},
    {20, 20, "Voltage fundamental", kPerPhase, U, kCharHarmonicRms, kValueVal, true},
    {21, 21, "Voltage THD", kPerPhase, U, kCharTotalThd, kValueMax, true},
    {22, 22, "Voltage THD", kPerPhase, U, kCharTotalThd, kValueAvg, true},
    {31, 31, "Current", kPerPhase, I, kCharRms, kValueAvg, true},
    {32, 32, "Current", kPerPhase, I, kCharRms, kValueMax, true},
    {33, 33, "Current peak", kPerPhase, I, kCharPeak, kValueMax, true},
    {37, 37, "Current crest factor", kPerPhase, I, kCharCrestFactor, kValueVal, false},
    {38, 38, "Current fundamental", kPerPhase, I, kCharHarmonicRms, kValueVal, true},
    {39, 39, "Current THD", kPerPhase, I, kCharTotalThd, kValueMax, true},
    {40, 40, "Current THD", kPerPhase, I, kCharTotalThd, kValueAvg, true},
    {41, 41, "Current", kNeutral, I, kCharRms, kValueAvg, true},
    {42, 42, "Current", kNeutral, I, kCharRms, kValueMax, true},
    {43, 43, "Current peak", kNeutral, I, kCharPeak, kValueMax, true},
    {47, 47, "Current crest factor", kNeutral, I, kCharCrestFactor, kValueVal, false},
    {48, 48, "Current fundamental", kNeutral, I, kCharHarmonicRms, kValueVal, true},
    {49, 49, "Current THD", kNeutral, I, kCharTotalThd, kValueMax, true},
    {50, 50, "Current THD", kNeutral, I, kCharTotalThd, kValueAvg, true},
    {60, 60, "Apparent power", kPerPhase, P, kCharS, kValueMax, true},
    {61, 61, "Apparent power", kPerPhase, P, kCharS, kValueAvg, true},
    {62, 62, "Apparent power", kPerPhase, P, kCharS, kValueMin, true},
    {63, 63, "Apparent power", kTotal, P, kCharS, kValueMax, true},
    {64, 64, "Apparent power", kTotal, P, kCharS, kValueAvg, true},
    {65, 65, "Apparent power", kTotal, P, kCharS, kValueMin, true},
    {66, 66, "Active power", kPerPhase, P, kCharP, kValueMax, true},
    {67, 67, "Active power", kPerPhase, P, kCharP, kValueAvg, true},
    {68, 68, "Active power", kPerPhase, P, kCharP, kValueMin, true},
    {69, 69, "Active power", kTotal, P, kCharP, kValueMax, true},
    {70, 70, "Active power", kTotal, P, kCharP, kValueAvg, true},
    {71, 71, "Active power", kTotal, P, kCharP, kValueMin, true},
    {72, 72, "Active power magnitude", kPerPhase, P, kCharP, kValueMax, true},
    {73, 73, "Active power magnitude", kPerPhase, P, kCharP, kValueAvg, true},
    {74, 74, "Active power magnitude", kPerPhase, P, kCharP, kValueMin, true},
    {75, 75, "Active power magnitude", kTotal, P, kCharP, kValueMax, true},
    {76, 76, "Active power magnitude", kTotal, P, kCharP, kValueAvg, true},
    {77, 77, "Active power magnitude", kTotal, P, kCharP, kValueMin, true},
    {78, 78, "Reactive power", kPerPhase, P, kCharQ, kValueMax, true},
    {79, 79, "Reactive power", kPerPhase, P, kCharQ, kValueAvg, true},
    {80, 80, "Reactive power", kPerPhase, P, kCharQ, kValueMin, true},
    {81, 81, "Reactive power", kTotal, P, kCharQ, kValueMax, true},
    {82, 82, "Reactive power", kTotal, P, kCharQ, kValueAvg, true},
    {83, 83, "Reactive power", kTotal, P, kCharQ, kValueMin, true},
    {84, 84, "Power factor", kPerPhase, P, kCharPowerFactor, kValueVal, true},
    {85, 85, "Power factor", kTotal, P, kCharPowerFactor, kValueVal, true},
    {86, 86, "tan phi", kPerPhase, P, kCharNone, kValueVal, false},
    {87, 87, "tan phi", kTotal, P, kCharNone, kValueVal, false},
    {88, 88, "Active energy", kPerPhase, W, kCharPIntervalEnergy, kValueVal, false},
    {89, 89, "Active energy", kTotal, W, kCharPIntervalEnergy, kValueVal, false},
    {96, 96, "Distortion power", kPerPhase, P, kCharNone, kValueMax, true},
    {97, 97, "Distortion power", kPerPhase, P, kCharNone, kValueAvg, true},
    {99, 99, "Distortion power", kTotal, P, kCharNone, kValueMax, true},
    {100, 100, "Distortion power", kTotal, P, kCharNone, kValueAvg, true},
    {103, 103, "Active power fundamental", kPerPhase, P, kCharPFundamental, kValueAvg, true},
    {104, 104, "Reactive power fundamental", kPerPhase, P, kCharQFundamental, kValueAvg, true},
    {105, 105, "Active power fundamental", kTotal, P, kCharPFundamental, kValueAvg, true},
    {106, 106, "Reactive power fundamental", kTotal, P, kCharQFundamental, kValueAvg, true},
    {107, 107, "cos phi", kPerPhase, P, kCharDisplacementFactor, kValueVal, true},
    {108, 108, "cos phi", kTotal, P, kCharDisplacementFactor, kValueVal, true},
    {110, 110, "Current unbalance", kNone, I, kCharNegativeUnbalance, kValueVal, true},
    {111, 111, "Voltage deviation unbalance", kNone, U, kCharDeviationUnbalance, kValueVal, true},
    {112, 112, "Current deviation unbalance", kNone, I, kCharDeviationUnbalance, kValueVal, true},
    {kCurrentHarmonicFirst, kCurrentHarmonicLast, "Current harmonic %d", kPerPhase, I,
     kCharHarmonicRms, kValueVal, true},
    {kCurrentInterharmonicFirst, kCurrentInterharmonicLast, "Current interharmonic %d", kPerPhase,
     I, kCharInterharmonicRms, kValueVal, true},
    {kVoltageHarmonicFirst, kVoltageHarmonicLast, "Voltage harmonic %d", kPerPhase, U,
     kCharHarmonicRms, kValueVal, true},
    {kVoltageInterharmonicFirst, kVoltageInterharmonicLast, "Voltage interharmonic %d", kPerPhase,
     U, kCharInterharmonicRms, kValueVal, true},
};

// UnitsOf matches these texts exactly and case-sensitively. The first row, the empty text, is also
// the answer for any unknown text, so such values keep scale 1 and carry no unit. The scale turns
// a value into the format's base unit: 2.5 kW becomes 2500 W.
const UnitsMapping kUnits[] = {
    {"", kUnitsNone, 1},
    {"V", kUnitsVolts, 1},
    {"A", kUnitsAmps, 1},
    {"Hz", kUnitsHertz, 1},
    {"%", kUnitsPercent, 1},
    {"VA", kUnitsVA, 1},
    {"kVA", kUnitsVA, 1000},
    {"W", kUnitsWatts, 1},
    {"kW", kUnitsWatts, 1000},
    {"var", kUnitsVars, 1},
    {"kvar", kUnitsVars, 1000},
    {"Wh", kUnitsWattHours, 1},
    {"kWh", kUnitsWattHours, 1000},
};

// Indexed directly by the phase identifier. An empty entry makes MappedName append no phase
// suffix.
const char* const kPhaseNames[] = {"", "AN", "BN", "CN", "N", "AB", "BC", "CA"};

}  // namespace

std::span<const QuantityMapping> QuantityMappings() {
    return kMappings;
}

// A linear scan in which the first row whose first..last range holds the identifier wins, so an
// earlier row would hide any later row that overlaps it. Returns null when no row covers the
// identifier.
const QuantityMapping* FindMapping(int quantityId) {
    for (const QuantityMapping& m : kMappings)
        if (quantityId >= m.first && quantityId <= m.last) return &m;
    return nullptr;
}

std::span<const UnitsMapping> UnitsMappings() {
    return kUnits;
}

// Falls back to the unitless first row rather than failing.
const UnitsMapping& UnitsOf(const std::string& unit) {
    for (const UnitsMapping& u : kUnits)
        if (unit == u.unit) return u;
    return kUnits[0];
}

// Total, none and neutral rows ignore the phase index. For per-phase rows, index 3 or above is the
// neutral. Otherwise the index is added to the first line-to-neutral identifier, or to the first
// line-to-line identifier for voltages measured between phases; currents never take the
// line-to-line ids. This requires AN, BN, CN and AB, BC, CA to be consecutive identifiers.
// Example: a per-phase voltage with phaseIndex 1 and phaseToPhase gives kPhaseAB + 1.
uint32_t PhaseOf(const QuantityMapping& m, int phaseIndex, bool phaseToPhase) {
    switch (m.phase) {
        case kTotal: return kPhaseTotal;
        case kNone: return kPhaseNone;
        case kNeutral: return kPhaseNG;
        case kPerPhase: break;
    }
    if (phaseIndex >= 3) return kPhaseNG;
    const bool between = phaseToPhase && m.measured == kMeasuredVoltage;
    return uint32_t(phaseIndex) + (between ? kPhaseAB : kPhaseAN);
}

// Counts from 1 within a ranged row. A quantity 4 past the first of a harmonic row gives order 5;
// a row covering one quantity gives 0.
int OrderOf(const QuantityMapping& m, int quantityId) {
    return m.first == m.last ? 0 : quantityId - m.first + 1;
}

// Total is checked first because its identifier need not fall inside the names table. Any other
// identifier past the table gives an empty name.
std::string PhaseName(uint32_t phase) {
    if (phase == kPhaseTotal) return "Total";
    return phase < std::size(kPhaseNames) ? kPhaseNames[phase] : "";
}

// The row's name is used as the printf format. Names of single-quantity rows have no %d, so the
// extra order argument is ignored. The result is cut at 63 characters. Example: "Voltage harmonic
// %d" with order 5 and a phase named "AN" gives "Voltage harmonic 5 AN"; a total gives "Active
// power Total".
std::string MappedName(const QuantityMapping& m, int quantityId, uint32_t phase) {
    char name[64];
    std::snprintf(name, sizeof name, m.name, OrderOf(m, quantityId));
    const std::string suffix = PhaseName(phase);
    return suffix.empty() ? name : std::string(name) + " " + suffix;
}

// Candidates are ordered by table row, then quantity identifier, then phase index. Rows marked not
// byDefault are skipped unless all is set. A candidate is kept only when SetupChannel accepts the
// identifier built by ChannelIdOf and the channel reports itself available in the given context.
std::vector<int> MappedChannels(const AvailabilityContext& available, bool all) {
    std::vector<int> ids;
    for (const QuantityMapping& m : kMappings) {
        if (!m.byDefault && !all) continue;
        // Phase indices to try. Rows that are not per-phase have one channel. Per-phase current
        // rows that IsHarmonicQuantity reports as harmonic have four, index 3 being the neutral
        // that PhaseOf maps. Other per-phase rows have three.
        const int phases = m.phase != kPerPhase                                            ? 1
                           : IsHarmonicQuantity(m.first) && m.measured == kMeasuredCurrent ? 4
                                                                                           : 3;
        for (int q = m.first; q <= m.last; ++q) {
            for (int phase = 0; phase < phases; ++phase) {
                // A fresh channel for every candidate, so no setup carries over from the previous
                // identifier.
                CMeasurementChannel channel;
                if (channel.SetupChannel(ChannelIdOf(phase, q)) && channel.IsAvailable(available))
                    ids.push_back(ChannelIdOf(phase, q));
            }
        }
    }
    return ids;
}

}  // namespace varelo::pqdif

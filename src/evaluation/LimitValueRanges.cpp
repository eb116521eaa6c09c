/*
 * Checks a limit record against the range each value may take, and returns the key of the first
 * value outside it, or an empty string when all are within range. Scalar rules pair a key with an
 * accessor and bounds. Arrays are checked with 0 as their minimum. The groups are tested in file
 * order, so the key reported is the earliest offending one in the file.
 */
#include "evaluation/LimitValueRanges.h"

#include <array>
#include <span>

#include "evaluation/LimitValues.h"

namespace varelo {

namespace {

// Limits in A and kVA have no bound in the editor; this one only keeps them finite figures.
constexpr double kLargest = 1e9;

// Negated comparisons would let nan through; this does not.
bool Within(double value, double min, double max) {
    // nan fails both comparisons, so it is reported as outside the range.
    return value >= min && value <= max;
}

struct ScalarRule {
    const char* key;
    double (*value)(const CLimitValues&);
    double min, max;
};

// In file order. Frequency tolerances of 0 are "no limit", as for every other limit.
constexpr ScalarRule kScalars[] = {
    {"InterruptionLimit", [](const CLimitValues& l) -> double { return l.InterruptionLimit; }, 1,
     40},
    {"NrEvents", [](const CLimitValues& l) -> double { return l.NrEvents; }, 0, 32767},
    {"NminusTol95", [](const CLimitValues& l) -> double { return l.NminusTol95; }, 0, 100},
    {"NplusTol95", [](const CLimitValues& l) -> double { return l.NplusTol95; }, 0, 100},
    {"NminusTol100", [](const CLimitValues& l) -> double { return l.NminusTol100; }, 0, 100},
    {"NplusTol100", [](const CLimitValues& l) -> double { return l.NplusTol100; }, 0, 100},
    {"FminusTol95", [](const CLimitValues& l) -> double { return l.FminusTol95; }, 0, 20},
    {"FplusTol95", [](const CLimitValues& l) -> double { return l.FplusTol95; }, 0, 20},
    {"FminusTol100", [](const CLimitValues& l) -> double { return l.FminusTol100; }, 0, 20},
    {"FplusTol100", [](const CLimitValues& l) -> double { return l.FplusTol100; }, 0, 20},
    {"FlickPst", [](const CLimitValues& l) -> double { return l.FlickPst; }, 0, 30},
    {"FlickPlt", [](const CLimitValues& l) -> double { return l.FlickPlt; }, 0, 30},
    {"VoltUnbal", [](const CLimitValues& l) -> double { return l.VoltUnbal; }, 0, 100},
    {"Histogram", [](const CLimitValues& l) -> double { return l.Histogram; }, 0, 100},
    {"MeasInterval", [](const CLimitValues& l) -> double { return l.MeasInterval; }, 1, 3600},
    {"FreqInterval", [](const CLimitValues& l) -> double { return l.FreqInterval; }, 1, 3600},
    {"SignalInterval", [](const CLimitValues& l) -> double { return l.SignalInterval; }, 1, 3600},
    {"THD", [](const CLimitValues& l) -> double { return l.THD; }, 0, 100},
};

// CurrTHD follows the two bin arrays in the file, so it has its own group to keep the file order.
constexpr ScalarRule kAfterBins[] = {
    {"CurrTHD", [](const CLimitValues& l) -> double { return l.CurrTHD; }, 0, 100},
};

constexpr ScalarRule kVseInputs[] = {
    {"RatedCurrent", [](const CLimitValues& l) -> double { return l.RatedCurrent; }, 0, kLargest},
    {"RatedPower", [](const CLimitValues& l) -> double { return l.RatedPower; }, 0, kLargest},
    {"ShortCircuitPower", [](const CLimitValues& l) -> double { return l.ShortCircuitPower; }, 0,
     kLargest},
};

std::string FirstOutside(std::span<const ScalarRule> rules, const CLimitValues& limits) {
    for (const ScalarRule& rule : rules) {
        if (!Within(rule.value(limits), rule.min, rule.max)) return rule.key;
    }
    return {};
}

// The key of the first entry outside min to max: the stem with the entry's number, counted
// from `first`.
template <size_t N>
std::string FirstOutside(const char* stem, const std::array<float, N>& values, size_t first,
                         double max) {
    for (size_t i = 0; i < N; ++i) {
        // The key's number is the index plus first: with first 1, CurrHarm index 0 reports
        // "CurrHarm1", matching its file key.
        if (!Within(values[i], 0, max)) return stem + std::to_string(i + first);
    }
    return {};
}

}  // namespace

std::string LimitValueOutOfRange(const CLimitValues& l) {
    // The nominal frequency must be exactly 50 or 60, and it is checked before every other value.
    if (l.PowSysNomFreq != 50 && l.PowSysNomFreq != 60) return "PowSysNomFreq";
    // Every group's result is computed before the loop runs, and then the first non-empty key
    // wins. A record with InterruptionLimit 0 and a bad Harm3 reports "InterruptionLimit".
    for (std::string key :
         {FirstOutside(kScalars, l), FirstOutside("Harm", l.Harm, 0, 100),
          FirstOutside("SignallingVolt", l.SignallingVolt, 0, 100), FirstOutside(kAfterBins, l),
          FirstOutside("CurrHarm", l.CurrHarm, 1, kLargest), FirstOutside(kVseInputs, l),
          FirstOutside("ParameterN", l.ParameterN, 1, kLargest)}) {
        if (!key.empty()) return key;
    }
    return {};
}

}  // namespace varelo

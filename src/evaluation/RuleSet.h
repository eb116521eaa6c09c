#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace varelo {

class CLimitValues;

// The rules a verdict follows: those of a standard, or, for a user's own limit file that names
// none, the table summary's own marks.
enum class RuleSetId { kEn50160Lv, kEn50160Mv, kIec61000_2_2, kIeee519, kTableMarks };

// The groups of criteria a verdict judges, in the order a verdict lists them.
enum class CriterionGroup {
    kVoltageBand,     // share of the values within the band of the share's tolerances
    kVoltageHighest,  // every value within the upper tolerance for 100 % of the time
    kVoltageLowest,
    kFrequencyBand,  // share of the 10-second values within the band, over the whole period
    kFrequencyAll,
    kVoltageThd,
    kVoltageHarmonic,
    kInterharmonic,
    kFlickerPlt,
    kUnbalance,
    kSignalling,
    kCurrentThd,
    kCurrentHarmonic,
    kCount
};

// What a criterion's value is.
enum class Statistic {
    kPercentValue,  // the value not exceeded during the share of the time
    kShareWithin,   // the share of the values within the limits, at least the share required
    kHighest,       // the largest value, at most the limit
    kLowest,        // the smallest value, at least the (negative) limit
};

// How one group is judged under a rule set: judged or informative, at which share of the
// time, under which clause of the standard.
struct CriterionRule {
    bool judged = false;
    double share = 95;
    const char* clause = "";
};

struct RuleSet {
    RuleSetId id;
    const char* key;   // what options and JSON name it: "en50160-lv"
    const char* name;  // what people call it: "EN 50160 LV"
    // The maximum of every value must keep within the limit as well (the table summary marks).
    bool maximumJudged = false;
    // The share of the time comes from the limit file's "Histogram" for the 95 % criteria.
    bool fileShare = false;
    std::array<CriterionRule, size_t(CriterionGroup::kCount)> rules;

    const CriterionRule& Rule(CriterionGroup group) const { return rules[size_t(group)]; }
};

const RuleSet& RuleSetOf(RuleSetId id);
// By key or name, letter case and blanks aside ("en50160-lv", "EN 50160 LV").
std::optional<RuleSetId> FindRuleSet(std::string_view text);
// The rule set a limit file names: "Rules: NAME" in its description, else the shipped set its
// file name is ("En50160-MV-50Hz.gwd"), else the table summary marks.
RuleSetId RuleSetForLimits(const std::string& limitFilePath, const CLimitValues& limits);

}  // namespace varelo

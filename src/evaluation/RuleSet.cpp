/*
 * Holds the fixed table of rule sets and picks one for a limit file. Each rule set has one
 * CriterionRule per CriterionGroup, read by the group's enum value, so the rows must follow the
 * enum order. RuleSetForLimits tries a "Rules:" name in the file's description first, then the
 * shipped file-name prefixes, then falls back to the table summary marks. Names match with letter
 * case, blanks and punctuation ignored.
 */
#include "evaluation/RuleSet.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "evaluation/LimitValues.h"

namespace varelo {

namespace {

// A group the set does not judge, with no clause to cite.
constexpr CriterionRule kNone{false, 95, ""};

// Rows in the order of CriterionGroup: voltage band, highest, lowest, frequency band, all
// frequency values, THD V, voltage harmonics, interharmonics, Plt, unbalance, signalling,
// THD I, current harmonics.
const RuleSet kRuleSets[] = {
    {RuleSetId::kEn50160Lv,
     "en50160-lv",
     "EN 50160 LV",
     false,
     false,
     {{{true, 95, "EN 50160:2010 4.2.2.2"},
       {true, 100, "EN 50160:2010 4.2.2.2"},
       {true, 100, "EN 50160:2010 4.2.2.2"},
       {true, 99.5, "EN 50160:2010 4.2.1"},
       {true, 100, "EN 50160:2010 4.2.1"},
       {true, 95, "EN 50160:2010 4.2.5"},
       {true, 95, "EN 50160:2010 4.2.5"},
       {true, 95, "EN 50160:2010 4.2.6"},
       {true, 95, "EN 50160:2010 4.2.3.2"},
       {true, 95, "EN 50160:2010 4.2.4"},
       {true, 99, "EN 50160:2010 4.2.7"},
       kNone,
       kNone}}},
    {RuleSetId::kEn50160Mv,
     "en50160-mv",
     "EN 50160 MV",
     false,
     false,
     {{{true, 99, "EN 50160:2010 5.2.2.2"},
       {true, 100, "EN 50160:2010 5.2.2.2"},
       {true, 100, "EN 50160:2010 5.2.2.2"},
       {true, 99.5, "EN 50160:2010 5.2.1"},
       {true, 100, "EN 50160:2010 5.2.1"},
       {true, 95, "EN 50160:2010 5.2.5"},
       {true, 95, "EN 50160:2010 5.2.5"},
       {true, 95, "EN 50160:2010 5.2.6"},
       {true, 95, "EN 50160:2010 5.2.3.2"},
       {true, 95, "EN 50160:2010 5.2.4"},
       {true, 99, "EN 50160:2010 5.2.7"},
       kNone,
       kNone}}},
    {RuleSetId::kIec61000_2_2,
     "iec61000-2-2",
     "IEC 61000-2-2",
     false,
     false,
     {{kNone,
       kNone,
       kNone,
       {true, 99.5, "IEC 61000-2-2 4.8"},
       {true, 100, "IEC 61000-2-2 4.8"},
       {true, 95, "IEC 61000-2-2 4.3"},
       {true, 95, "IEC 61000-2-2 4.3"},
       {true, 95, "IEC 61000-2-2 4.4"},
       {true, 95, "IEC 61000-2-2 4.2"},
       {true, 95, "IEC 61000-2-2 4.6"},
       {true, 99, "IEC 61000-2-2 4.10"},
       kNone,
       kNone}}},
    {RuleSetId::kIeee519,
     "ieee519",
     "IEEE 519",
     false,
     false,
     {{kNone,
       kNone,
       kNone,
       kNone,
       kNone,
       {true, 95, "IEEE 519-2014 5.1"},
       {true, 95, "IEEE 519-2014 5.1"},
       kNone,
       kNone,
       kNone,
       kNone,
       {false, 95, "IEEE 519-2014 5.2"},
       {false, 95, "IEEE 519-2014 5.2"}}}},
    {RuleSetId::kTableMarks,
     "table-marks",
     "table summary marks",
     true,
     true,
     {{{true, 95, ""},
       {true, 100, ""},
       {true, 100, ""},
       {true, 99.5, ""},
       {true, 100, ""},
       {true, 95, ""},
       {true, 95, ""},
       {true, 95, ""},
       {true, 95, ""},
       {true, 95, ""},
       {true, 95, ""},
       {true, 95, ""},
       {true, 95, ""}}}},
};

// The shipped limit sets by the start of their file names.
struct ShippedRules {
    // Compared case-insensitively with the start of the file name.
    const char* prefix;
    RuleSetId id;
};
// "En50160-MV-" must come before "En50160-", because the shorter prefix also matches MV file names
// and the first match wins.
constexpr ShippedRules kShipped[] = {
    {"En50160-MV-", RuleSetId::kEn50160Mv},
    {"En50160-", RuleSetId::kEn50160Lv},
    {"IEC61000-2-2-", RuleSetId::kIec61000_2_2},
    {"IEEE519-", RuleSetId::kIeee519},
};

// Letters and digits only, lower case: "EN 50160 LV" and "en50160-lv" read alike.
std::string Folded(std::string_view text) {
    // For example, "IEC 61000-2-2" folds to "iec6100022".
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The name after "Rules:" in a description, up to the end of its line or a full stop.
std::optional<RuleSetId> NamedInDescription(const std::string& text) {
    // Lowering each character keeps the length, so a position found in lower is also valid in
    // text.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const size_t at = lower.find("rules:");
    if (at == std::string::npos) return std::nullopt;
    // 6 is the length of "rules:".
    const size_t from = at + 6;
    const size_t to = text.find_first_of(".;\r\n", from);
    // For example, "Rules: EN 50160 MV." passes " EN 50160 MV", which matches the MV name once
    // folded. An unknown name gives nullopt, and the caller falls back to the file name.
    return FindRuleSet(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
}

}  // namespace

const RuleSet& RuleSetOf(RuleSetId id) {
    for (const RuleSet& set : kRuleSets) {
        if (set.id == id) return set;
    }
    // An id not in the table gets the last entry, the table summary marks, so that entry must stay
    // last.
    return kRuleSets[std::size(kRuleSets) - 1];
}

std::optional<RuleSetId> FindRuleSet(std::string_view text) {
    const std::string wanted = Folded(text);
    // Text that folds to nothing matches no set, instead of matching an empty name.
    if (wanted.empty()) return std::nullopt;
    for (const RuleSet& set : kRuleSets) {
        if (Folded(set.key) == wanted || Folded(set.name) == wanted) return set.id;
    }
    return std::nullopt;
}

RuleSetId RuleSetForLimits(const std::string& limitFilePath, const CLimitValues& limits) {
    if (const auto named = NamedInDescription(limits.Text)) return *named;
    const std::string file = std::filesystem::path(limitFilePath).filename().string();
    for (const ShippedRules& shipped : kShipped) {
        const size_t n = std::char_traits<char>::length(shipped.prefix);
        // The name must be longer than the prefix, and it ends in ".gwd" in any letter case. Since
        // every prefix is at least 8 characters, the last 4 characters always exist. For example,
        // "en50160-mv-60hz.GWD" gives the MV set.
        if (file.size() > n && strncasecmp(file.c_str(), shipped.prefix, n) == 0 &&
            strcasecmp(file.c_str() + file.size() - 4, ".gwd") == 0)
            return shipped.id;
    }
    // A file that names no rules and has no shipped name is judged by the table summary marks.
    return RuleSetId::kTableMarks;
}

}  // namespace varelo

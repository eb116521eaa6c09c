#pragma once

#include "app/Settings.h"
#include "evaluation/VerdictEngine.h"

namespace varelo {

class CVamor800Doc;

namespace setting {
// The share (%) of a week's expected intervals a verdict needs, 1 to 100.
inline constexpr SettingKey VerdictMinimumCoverage{
    "Settings", "VerdictMinimumCoverage", false, int(VerdictOptions::kDefaultMinimumCoverage), "",
    true};
}  // namespace setting

// The verdict options the settings give: the minimum coverage, the rest at their defaults.
VerdictOptions SettingsVerdictOptions(Settings& settings);

// The verdicts of an open document's evaluation period against its limits, by the rule set
// its limit file names.
VerdictDocument JudgeDocument(const CVamor800Doc& doc, const VerdictOptions& options);

}  // namespace varelo

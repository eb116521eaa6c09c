#pragma once

#include <array>
#include <string>
#include <vector>

#include "evaluation/SummaryVerdicts.h"
#include "evaluation/Verdict.h"
#include "platform/Json.h"

namespace varelo {

// The "rows" of "evaluate --json": per row its texts and per present phase the maximum and the
// x % value with whether each reached its limit, as the table summary marks them.
Json VerdictRowsJson(const std::vector<VerdictRow>& rows);

// The "verdict" of "evaluate --json": the rule set, every week and the whole period with each
// criterion's statistic, value, limit, share and status, and the overall verdict ("pass",
// "fail", "no-verdict").
Json VerdictDocumentJson(const VerdictDocument& verdict,
                         const std::array<std::string, 3>& phaseNames);

// "pass", "fail" or "no-verdict".
const char* OverallVerdictName(const VerdictDocument& verdict);

// The names the JSON outputs give the event kinds, by Kind: 0 short, 1 long interruptions, 2
// dips and swells.
inline constexpr const char* kEventKindNames[] = {"short interruptions", "long interruptions",
                                                  "dips and swells"};

}  // namespace varelo

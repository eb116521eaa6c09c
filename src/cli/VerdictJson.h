#pragma once

#include <vector>

#include "evaluation/SummaryVerdicts.h"
#include "platform/Json.h"

namespace varelo {

// The "rows" of "evaluate --json": per row its texts and per present phase the maximum and the
// x % value with whether each reached its limit.
Json VerdictRowsJson(const std::vector<VerdictRow>& rows);

// The names the JSON outputs give the event kinds, by Kind: 0 short, 1 long interruptions, 2
// dips and swells.
inline constexpr const char* kEventKindNames[] = {"short interruptions", "long interruptions",
                                                  "dips and swells"};

}  // namespace varelo

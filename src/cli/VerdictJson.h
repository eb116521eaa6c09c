#pragma once

#include <vector>

#include "evaluation/SummaryVerdicts.h"
#include "platform/Json.h"

namespace varelo {

// The "rows" of "evaluate --json": per row its texts and per present phase the maximum and the
// x % value with whether each reached its limit.
Json VerdictRowsJson(const std::vector<VerdictRow>& rows);

}  // namespace varelo

#pragma once

#include <string>

#include "evaluation/Verdict.h"

namespace varelo {

class LibraryConnection;

// Stores the verdict of an evaluation: its windows, every criterion's cells, and the report's
// index of one row per criterion with its verdict over all windows (a failing window fails it).
bool StoreVerdict(LibraryConnection& connection, long long evaluationId, const std::string& site,
                  const std::string& limitSha256, const VerdictDocument& verdict);

// Reads a stored verdict back: windows, criteria and cells as they were stored (the rule set
// and options are not kept per window; the caller has them from the evaluation).
bool ReadVerdict(LibraryConnection& connection, long long evaluationId, VerdictDocument& verdict);

// Removes what StoreVerdict stored for an evaluation.
bool RemoveVerdict(LibraryConnection& connection, long long evaluationId);

// "pass", "fail" or "no-verdict": what the evaluation table keeps of the overall verdict.
const char* StoredOverall(const VerdictDocument& verdict);

}  // namespace varelo

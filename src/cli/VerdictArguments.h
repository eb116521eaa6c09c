#pragma once

#include <vector>

#include "cli/Commands.h"
#include "evaluation/Verdict.h"

namespace varelo {

class Arguments;
class CliContext;
class CVamor800Doc;

// --flagged include|exclude, --min-coverage PERCENT, --other-frequency: how verdicts are taken.
std::vector<Option> VerdictOptionList();

// The verdicts of an open document under those options (the minimum coverage defaults to the
// setting). kExitOk with the verdict; kExitUsage after a wrong option; kExitFailed, with the
// message shown, when the limits are for another nominal frequency and that was not accepted.
int JudgeEvaluatedDocument(CliContext& context, Arguments& args, const CVamor800Doc& doc,
                           VerdictDocument& verdict);

}  // namespace varelo

/*
 * Declares the verdict options and turns them, together with the stored settings, into
 * VerdictOptions for JudgeDocument. Option errors and an unaccepted nominal frequency mismatch are
 * reported through exit codes. Options are read and checked first, and the document is judged only
 * when no problem was collected.
 */
#include "cli/VerdictArguments.h"

#include <cstdio>

#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "document/DocumentVerdict.h"
#include "document/Vamor800Doc.h"
#include "evaluation/EvaluationMath.h"
#include "evaluation/LimitValues.h"

namespace varelo {

std::vector<Option> VerdictOptionList() {
    return {
        ValueOption("flagged", "exclude|include",
                    "intervals flagged by interruptions, dips or swells in the voltage "
                    "statistics (default: exclude)"),
        IntOption("min-coverage", "PERCENT", 1, 100,
                  "the share of a week's intervals a verdict needs (default: the setting "
                  "VerdictMinimumCoverage, 90)"),
        FlagOption("other-frequency", "judge against a limit set for another nominal frequency")};
}

int JudgeEvaluatedDocument(CliContext& context, Arguments& args, const CVamor800Doc& doc,
                           VerdictDocument& verdict) {
    // The settings give the defaults; --min-coverage replaces the minimum coverage only when it is
    // given.
    VerdictOptions options = SettingsVerdictOptions(context.AppSettings());
    const auto flagged = args.Value("flagged");
    if (flagged && *flagged != "include" && *flagged != "exclude")
        args.Fail("--flagged takes include or exclude");
    if (const auto share = args.Int("min-coverage")) options.minimumCoverage = *share;
    if (!args.Problems().empty()) return kExitUsage;
    // An absent --flagged compares unequal to include, so flagged intervals stay excluded by
    // default.
    options.includeFlagged = flagged == "include";
    options.acceptOtherFrequency = args.Flag("other-frequency");
    verdict = JudgeDocument(doc, options);
    // verdict is already filled when a frequency mismatch fails the run; the message names the
    // limit set's frequency first, then the job's.
    if (verdict.frequencyMismatch && !verdict.frequencyMismatchAccepted) {
        const std::string text =
            FormatPositional(Txt(txt::verdict_frequencyMismatch),
                             {std::to_string(doc.Limits().PowSysNomFreq),
                              std::to_string(JobNominalFrequency(doc.Data().job))});
        std::fprintf(stderr, "varelo-cli: %s (--other-frequency judges anyway)\n", text.c_str());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace varelo

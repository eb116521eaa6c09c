// varelo-cli derive and transformer: the 10- and 15-minute files of a measurement, and the
// current transformer correction of a stored measurement's job. Neither ever asks.
#include <cstdio>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "document/DerivedFiles.h"
#include "document/TransformerForm.h"
#include "document/Vamor800Doc.h"

namespace varelo {

namespace {

int Derive(CliContext& context, Arguments& args) {
    auto from = args.Value("from");
    auto to = args.Value("to");
    CTimeStamp start, end;
    // Both dates must be given, or neither. The has_value comparison catches a lone --from or a
    // lone --to, and each date that is given must also parse.
    if (from.has_value() != to.has_value() || (from && !ParseDate(*from, start)) ||
        (to && !ParseDate(*to, end)))
        args.Fail("--from and --to take dates such as 2026-03-02 or \"2026-03-02 10:00\"");
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    // Fail only records a problem, so every argument check runs first. A missing file and a bad
    // date are then reported in the same run, before anything is opened.
    if (!args.Problems().empty()) return kExitUsage;
    // The period goes to the user interface before the document is opened. Without dates, both
    // stamps stay default-constructed and are passed as they are.
    context.Ui().SetEvaluationPeriod(start, end);

    // The lambda receives the job read from the file. A warning from Apply returns false, which
    // reports the change as not made. Otherwise the form's values have been applied to the job.
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    if (!doc.OpenFile(files[0])) return kExitFailed;
    // The desktop program's enabled state for the derived-files command decides whether this
    // measurement qualifies.
    if (!doc.IsCommandEnabled(cmd::kDerivedFiles)) {
        std::fprintf(stderr,
                     "varelo-cli: only a measurement of function A with 5-minute intervals "
                     "gives 10- and 15-minute files\n");
        return kExitFailed;
    }
    const DerivedFilesOutcome outcome = CreateDerivedFiles(doc, context.Ui(), false);
    // Every path the outcome lists is printed, one per line, even when nothing was written. Only
    // written chooses the exit status.
    for (const std::string& path : outcome.paths)
        std::printf("%s\n", path.c_str());
    return outcome.written ? kExitOk : kExitFailed;
}

// "P/S" sets a transformer of P to S amperes, "off" clears it; the texts go through the
// dialog's own checks.
bool ReadTransformer(Arguments& args, const char* name, std::optional<std::string>& value) {
    // An absent option passes, and value stays empty. The return value is not used by Transformer,
    // which relies on Problems instead.
    value = args.Value(name);
    if (!value || *value == "off" || value->find('/') != std::string::npos) return true;
    args.Fail(std::string("--") + name + " takes PRIMARY/SECONDARY in amperes or off");
    return false;
}

// Copies one option into a form group. When the option is absent, the group keeps what
// TransformerForm took from the job.
void Take(const std::optional<std::string>& value, TransformerForm::Group& group) {
    if (!value) return;
    group.transformer = *value != "off";
    if (!group.transformer) return;
    // A slash is always found here. Any text other than "off" or one containing a slash makes
    // Transformer return kExitUsage before the lambda calls Take. For example, "400/5" gives
    // primary "400" and secondary "5", and "1/2/3" gives "1" and "2/3".
    const size_t slash = value->find('/');
    group.primary = value->substr(0, slash);
    group.secondary = value->substr(slash + 1);
}

// Reads both options, edits the job inside ChangeCurrentTransformer through a TransformerForm,
// then reads the job back and prints the result.
int Transformer(CliContext& context, Arguments& args) {
    std::optional<std::string> phase, neutral;
    ReadTransformer(args, "phase", phase);
    ReadTransformer(args, "neutral", neutral);
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    if (!args.Problems().empty()) return kExitUsage;

    UserInterface& ui = context.Ui();
    const bool changed = ChangeCurrentTransformer(
        files[0],
        [&](CMeasurementJob& job) {
            TransformerForm form(job);
            Take(phase, form.phase);
            // Using --neutral on a measurement without a neutral current only prints a warning.
            // Take still fills form.neutral before Apply.
            if (neutral && !form.NeutralShown())
                std::fprintf(stderr,
                             "varelo-cli: the measurement has no neutral current; "
                             "--neutral does not apply\n");
            Take(neutral, form.neutral);
            if (const auto problem = form.Apply(job)) {
                ui.ShowMessage(problem->messageId, problem->text, MessageIcon::Warning);
                return false;
            }
            return true;
        },
        ui);
    if (!changed) return kExitFailed;
    // The job is read from the file again, so the printed figures come from the job rather than
    // from the option texts. If this read fails, nothing is printed, yet the exit status stays
    // kExitOk.
    CMeasurementJob job;
    if (ReadTransformerJob(files[0], job, ui)) {
        // Prints, for example, "phase: 400/5 A" when the transformer is on, or "phase: off".
        auto line = [](const char* what, bool on, long primary, long secondary) {
            if (on)
                std::printf("%s: %s/%s A\n", what, TransformerForm::Amperes(primary).c_str(),
                            TransformerForm::Amperes(secondary).c_str());
            else
                std::printf("%s: off\n", what);
        };
        line("phase", job.PhCurrTransformer != 0, job.PhCurrPrimaryRawVal,
             job.PhCurrSecondaryRawVal);
        // The neutral line appears only when the job's NeutralMeas is nonzero.
        if (job.NeutralMeas != 0)
            line("neutral", job.NeutralCurrTransformer != 0, job.NeutralCurrPrimaryRawVal,
                 job.NeutralCurrSecondaryRawVal);
    }
    return kExitOk;
}

// Each entry holds the name, usage text, description, handler, options and an example.
const Command kCommands[] = {
    {"derive", "derive FILE.VXM [--from DATE --to DATE]",
     "the 10- and 15-minute files of a 5-minute function A measurement, beside it", Derive,
     PeriodOptions(), "derive week.VXM --from 2026-03-02 --to 2026-03-05"},
    {"transformer",
     "transformer FILE.VXM [--phase P/S|off] [--neutral P/S|off]",
     "corrects the current transformers in the measurement's job",
     Transformer,
     {ValueOption("phase", "P/S|off", "the phase conductors' transformer, primary/secondary in A"),
      ValueOption("neutral", "P/S|off", "the neutral conductor's transformer")},
     "transformer week.VXM --phase 400/5 --neutral off"},
};

}  // namespace

// The span refers to an array with static storage, so it stays valid for the whole program.
std::span<const Command> DerivedFileCommands() {
    return kCommands;
}

}  // namespace varelo

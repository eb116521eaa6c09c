/*
 * Reads the arguments shared by evaluating commands and records every problem before returning
 * kExitUsage. It then hands the period to the user interface and any limit override to the
 * document. Only then does it open the file.
 */
#include "cli/EvaluatedDocument.h"

#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "document/Vamor800Doc.h"

namespace varelo {

int OpenEvaluatedDocument(CliContext& context, Arguments& args, CVamor800Doc& doc) {
    const auto limits = LimitFileArgument(args);
    const auto from = args.Value("from");
    const auto to = args.Value("to");
    const auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    CTimeStamp start, end;
    if (from && !ParseDate(*from, start)) args.Fail("--from takes a date YYYY-MM-DD [HH:MM[:SS]]");
    if (to && !ParseDate(*to, end)) args.Fail("--to takes a date YYYY-MM-DD [HH:MM[:SS]]");
    if (!args.Problems().empty()) return kExitUsage;
    context.Ui().SetEvaluationPeriod(start, end);
    if (limits) doc.SetLimitFileOverride(*limits);
    return doc.OpenFile(files[0]) ? kExitOk : kExitFailed;
}

}  // namespace varelo

// varelo-cli merge: consecutive recordings of one site and job configuration joined into one
// measurement file, so that a week read out in two parts is evaluated as one week.
#include <cstdio>
#include <string>
#include <vector>

#include "app/FileErrorMessage.h"
#include "app/FileFault.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ExportSupport.h"
#include "measurement/MeasurementMerge.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// Reads one part and accepts it only for measurement function A or P. A read failure is reported
// through the UI and a wrong function on stderr; either one stops the whole merge.
bool ReadPart(CliContext& context, const std::string& path, MeasurementData& data) {
    FileFault fault;
    if (!ReadMeasurementFile(path, data, &fault)) {
        ShowReadFailure(context.Ui(), path, &fault);
        return false;
    }
    if (data.job.MeasFunc == kMeasFuncA || data.job.MeasFunc == kMeasFuncP) return true;
    std::fprintf(stderr, "varelo-cli: %s holds no measurement of function A or P\n", path.c_str());
    return false;
}

// r.first and r.second are indices into the file list that name the two parts in conflict. For
// kTooMany, firstValue carries the limit and secondValue the merged total.
void ShowRefusal(const MergeRefusal& r, const std::vector<std::string>& files) {
    const char* a = files[r.first].c_str();
    const char* b = files[r.second].c_str();
    switch (r.kind) {
        case MergeRefusal::Kind::kConfiguration:
            std::fprintf(stderr, "varelo-cli: %s and %s differ in the %s (%s): %s against %s\n", a,
                         b, r.meaning.c_str(), r.item.c_str(), r.firstValue.c_str(),
                         r.secondValue.c_str());
            break;
        case MergeRefusal::Kind::kOverlap:
            std::fprintf(stderr,
                         "varelo-cli: %s and %s overlap: %s records up to %s, %s from the "
                         "interval ending at %s\n",
                         a, b, a, r.firstValue.c_str(), b, r.secondValue.c_str());
            break;
        case MergeRefusal::Kind::kGap:
            std::fprintf(stderr,
                         "varelo-cli: intervals are missing between %s and %s: %s records up to "
                         "%s, %s from %s; --allow-gaps joins them all the same\n",
                         a, b, a, r.firstValue.c_str(), b, r.secondValue.c_str());
            break;
        case MergeRefusal::Kind::kTooMany:
            std::fprintf(stderr, "varelo-cli: the parts hold %s %s; a file takes at most %s\n",
                         r.secondValue.c_str(), r.meaning.c_str(), r.firstValue.c_str());
            break;
    }
}

// Summarises the written file: its period from the merged job's measured start and stop, and the
// numbers of intervals, statistic segments and events.
Json MergedJson(const std::string& output, const MeasurementData& data) {
    return {{"file", output},
            {"period",
             {{"start", TimeJson(data.job.MeasStartMeasured)},
              {"end", TimeJson(data.job.MeasStopMeasured)}}},
            {"intervals", data.intervals.size()},
            {"statistics", data.statistics.size()},
            {"events", data.events.size()}};
}

// Parses the options, requires two or more files, reads every part in order and stops at the first
// one rejected, then merges and writes to --output. Nothing is written when any part fails or the
// merge is refused.
int Merge(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    const std::vector<std::string> files = args.Positionals();
    if (files.size() < 2) args.Fail("name at least two measurement files");
    // Fail only records usage problems, which are checked once here, so all of them are reported
    // together before any file is read.
    if (!args.Problems().empty()) return kExitUsage;
    std::vector<MeasurementData> parts(files.size());
    for (size_t n = 0; n < files.size(); ++n) {
        if (!ReadPart(context, files[n], parts[n])) return kExitFailed;
    }
    // The parts are moved into the merge, while the file names stay in files so that a refusal can
    // still name them.
    const MergeOutcome outcome = MergeMeasurements(std::move(parts), args.Flag("allow-gaps"));
    if (!outcome.merged) {
        ShowRefusal(outcome.refusal, files);
        return kExitFailed;
    }
    if (OsError error; !WriteMeasurementFile(c.output, outcome.data, &error)) {
        std::fprintf(stderr, "varelo-cli: cannot write %s: %s", c.output.c_str(),
                     error.text.c_str());
        return kExitFailed;
    }
    // A successful merge prints something only with --json: the output name, the merged period and
    // the record counts.
    if (c.json) std::printf("%s\n", JsonText(MergedJson(c.output, outcome.data)).c_str());
    return kExitOk;
}

// One subcommand, whose only option of its own is --allow-gaps; the other options come from
// OutputOptions.
const Command kCommands[] = {
    {"merge", "merge A.VXM B.VXM ... --output C.VXM [--allow-gaps] [--force] [--json]",
     "join consecutive recordings of one site and job configuration into one measurement file",
     Merge,
     OutputOptions("C.VXM") +
         std::vector<Option>{FlagOption("allow-gaps", "join parts with intervals missing between")},
     "merge week-part1.VXM week-part2.VXM --output week.VXM"},
};

}  // namespace

std::span<const Command> MergeCommands() {
    return kCommands;
}

}  // namespace varelo

// varelo-cli print: a result view's printout of a measurement file as a PDF file, drawn by the
// desktop program's own paint routines.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/CurveOptions.h"
#include "cli/ExceedingsChannels.h"
#include "document/Vamor800Doc.h"
#ifdef VARELO_HAVE_GUI_PRINT
#include "gui/print/PrintToPdf.h"
#endif

namespace varelo {

namespace {

#ifdef VARELO_HAVE_GUI_PRINT

// Handles job-protocol and measurement-info first, since they need no result view and use only the
// file and --output. Every other printout is checked, the document is opened with its options
// applied, and the view is printed to the PDF. After each success the output path is printed on
// stdout.
int Print(CliContext& context, Arguments& args) {
    auto output = args.Value("output");
    auto limits = LimitFileArgument(args);
    CurveOptions curves = ReadCurveOptions(args);
    const bool status = args.Flag("status");
    auto words = args.Positionals();
    if (words.size() == 2 && words[0] == "job-protocol") {
        if (!output || output->empty()) args.Fail("--output names the PDF file");
        if (!args.Problems().empty()) return kExitUsage;
        // The file given here may be a job or a measurement file; a failure gives one message
        // naming both files.
        if (!PrintJobProtocolToPdf(words[1], *output, context.AppSettings(), context.Ui())) {
            std::fprintf(stderr, "varelo-cli: %s holds no readable job, or %s was not written\n",
                         words[1].c_str(), output->c_str());
            return kExitFailed;
        }
        std::printf("%s\n", output->c_str());
        return kExitOk;
    }
    if (words.size() == 2 && words[0] == "measurement-info") {
        if (!output || output->empty()) args.Fail("--output names the PDF file");
        if (!args.Problems().empty()) return kExitUsage;
        if (!PrintMeasurementInfoFileToPdf(words[1], *output, context.AppSettings(), context.Ui()))
            return kExitFailed;
        std::printf("%s\n", output->c_str());
        return kExitOk;
    }
    // Every check below records its problem through Fail, and all are reported together. printout
    // is empty when no words were given, so the comparisons that follow simply do not match.
    if (words.size() != 2)
        args.Fail("name a printout and one measurement file");
    else if (!IsPrintoutName(words[0]))
        args.Fail(std::string("the printout is one of ") + PrintoutNames());
    const std::string printout = words.empty() ? std::string() : words[0];
    // --aoa is accepted for the timeplot printout only.
    if (curves.application && printout != "timeplot")
        args.Fail("--aoa chooses the curves of the timeplot printout");
    if (printout == "exceedings" && curves.channels.empty())
        args.Fail("the exceedings printout needs its channels: --channel ID ...");
    // A --period above 12 is refused only for the value list; other printouts receive it as given.
    if (printout == "value-list" && curves.period > 12)
        args.Fail("--period of the value list is 1 to 12");
    if (!output || output->empty()) args.Fail("--output names the PDF file");
    if (!args.Problems().empty()) return kExitUsage;

    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    // --limits or --limit-set is applied to the document before the file is opened. The --aoa
    // application is resolved afterwards, against the opened document.
    if (limits) doc.SetLimitFileOverride(*limits);
    if (!doc.OpenFile(words[1])) return kExitFailed;
    if (curves.application && !ResolveApplication(context, doc, curves)) return kExitFailed;
    // Without --start, the start is a default-constructed CTimeStamp.
    const PrintChoices choices{curves.channels,
                               curves.period,
                               curves.energy,
                               curves.limitCurve,
                               curves.limitBand,
                               status,
                               curves.start.value_or(CTimeStamp()),
                               curves.ranges};
    // The exceedings channels can only be checked once the measurement is open; a channel that is
    // not offered is a usage error.
    if (printout == "exceedings" && !ExceedingsChannelsOffered(doc, choices.channels))
        return kExitUsage;
    if (!PrintToPdf(doc, words[0], *output, context.AppSettings(), context.Ui(), choices)) {
        std::fprintf(stderr, "varelo-cli: %s was not written\n", output->c_str());
        return kExitFailed;
    }
    std::printf("%s\n", output->c_str());
    return kExitOk;
}

#else

// Without GUI print support every print call fails with this message, while the command and its
// options stay listed.
int Print(CliContext&, Arguments&) {
    std::fprintf(stderr,
                 "varelo-cli: printing needs the desktop build (Qt); this build has no GUI\n");
    return kExitFailed;
}

#endif

// --output, --status and --force are declared here; the limit and curve options come from
// LimitOptions and CurveOptionList.
const Command kCommands[] = {
    {"print",
     "print job-protocol|measurement-info|graphical-summary|table-summary|events|disdip|"
     "tolerance-curve|timeplot|"
     "voltage-cumulative|current-cumulative|statistical-values|most-critical|exceedings|value-list "
     "FILE --output "
     "OUT.pdf [--force] [--limits FILE.GWD|--limit-set NAME] [--channel ID ...] [--period N] "
     "[--energy] "
     "[--limit-line ID[:BAND]] [--status] [--start DATE] "
     "[--aoa GROUP/APP [--phase L1|L2|L3|all|mixed] [--aoa-file F.aoa]]",
     "print a result view of a measurement file, or the job protocol of a job or measurement "
     "file, or the information about a measurement file, into a PDF file",
     Print,
     std::vector<Option>{ValueOption("output", "OUT.pdf", "the PDF file to write"),
                         FlagOption("status", "the interval status in the lists"), ForceOption()} +
         LimitOptions() + CurveOptionList(),
     "print timeplot week.VXM --output week.pdf --channel 1011 --channel 2011"},
};

}  // namespace

std::span<const Command> PrintCommands() {
    return kCommands;
}

}  // namespace varelo

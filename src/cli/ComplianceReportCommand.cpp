// varelo-cli report: the compliance report of a measurement file as one PDF file: the verdict
// on its cover, the data coverage and the views' own printouts as sections.

#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/EvaluatedDocument.h"
#include "cli/VerdictArguments.h"
#include "document/Vamor800Doc.h"
#include "evaluation/VerdictTable.h"
#ifdef VARELO_HAVE_GUI_PRINT
#include "gui/report/ComplianceReport.h"
#include "gui/report/ReportSections.h"
#endif

namespace varelo {

namespace {

#ifdef VARELO_HAVE_GUI_PRINT

// Works in this order: usage checks, then opening and evaluating the file, then checking that the
// report command is enabled, then the verdict, then the PDF, then the path and overall verdict on
// stdout. A usage problem returns 2 before the file is opened, and each later failure returns its
// own status or 1.
int Report(CliContext& context, Arguments& args) {
    ReportRequest request;
    request.output = args.Value("output").value_or("");
    request.sections = args.Value("sections").value_or("");
    request.limitSetName = args.Value("limit-set").value_or("");
    if (request.output.empty()) args.Fail("--output names the PDF file");
    // On failure, bad receives the section names that were not recognised, and they are shown
    // after the list of valid names.
    if (std::string bad; !AreReportSectionNames(request.sections, &bad))
        args.Fail("--sections lists names of " + std::string(ReportSectionNames()) + ": " + bad);
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    if (!args.Problems().empty()) return kExitUsage;
    if (const int status = OpenEvaluatedDocument(context, args, doc); status != kExitOk)
        return status;
    // Uses the same enable test as cmd::kComplianceReport. A measurement that fails it gets exit
    // status 1 and no PDF.
    if (!doc.IsCommandEnabled(cmd::kComplianceReport)) {
        std::fprintf(stderr,
                     "varelo-cli: a compliance report needs a function A or P "
                     "measurement with its statistics\n");
        return kExitFailed;
    }
    VerdictDocument verdict;
    if (const int status = JudgeEvaluatedDocument(context, args, doc, verdict); status != kExitOk)
        return status;
    request.verdict = verdict;
    // The verdict goes into the request, so the PDF's cover carries the same judgment that is
    // printed to stdout after it.
    if (!PrintComplianceReportToPdf(doc, request, context.AppSettings(), context.Ui())) {
        std::fprintf(stderr, "varelo-cli: %s was not written\n", request.output.c_str());
        return kExitFailed;
    }
    // NO VERDICT is a result too: the report says why, and the command did its work.
    std::printf("%s\n%s: %s\n", request.output.c_str(), Txt(txt::report_overall).c_str(),
                OverallVerdictText(verdict).c_str());
    return kExitOk;
}

#else

// In a build without GUI printing, the command is still defined, so help, the manual page and
// completion list it. Running it always returns 1, whatever the arguments.
int Report(CliContext&, Arguments&) {
    std::fprintf(stderr,
                 "varelo-cli: the report needs the desktop build (Qt); this build has no GUI\n");
    return kExitFailed;
}

#endif

// The options are --output, --sections and --force, followed by the limit, period and verdict
// option lists, in that order.
const Command kCommands[] = {
    {"report",
     "report FILE --output REPORT.pdf [--limits FILE.GWD|--limit-set NAME] "
     "[--from DATE --to DATE] [--sections coverage,graphical-summary,table-summary,voltages,thd,"
     "plt,voltage-cumulative,events,tolerance-curve,disdip,statistical-values,most-critical] "
     "[--flagged include|exclude] [--min-coverage PERCENT] [--other-frequency] [--force]",
     "make the compliance report of a measurement file: a PDF with the verdict on its cover, a "
     "contents page, the data coverage and the result views, with bookmarks per section",
     Report,
     std::vector<Option>{ValueOption("output", "REPORT.pdf", "the PDF file to write"),
                         ValueOption("sections", "LIST",
                                     "the sections after the cover, separated by commas "
                                     "(default: all the measurement has data for)"),
                         FlagOption("force", "overwrite the file if it exists")} +
         LimitOptions() + PeriodOptions() + VerdictOptionList(),
     "report week.VXM --output week-report.pdf --limit-set En50160-MV-50Hz"},
};

}  // namespace

std::span<const Command> ComplianceReportCommands() {
    return kCommands;
}

}  // namespace varelo

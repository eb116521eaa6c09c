// varelo-cli export: the ASCII exports and the Spanish report of a measurement file. Options
// left out take the stored settings as the desktop program's dialogs would; nothing is stored.
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ExportSupport.h"
#include "document/Vamor800Doc.h"
#include "export/AsciiExport.h"
#include "export/ExportSource.h"
#include "export/SpanishReport.h"
#include "timeplot/ChannelSelection.h"

namespace varelo {

namespace {

// Starts from the ASCII format stored in the settings, loaded with the locale's decimal separator.
// Each option that is given then overrides one field. Path and code page are set last.
AsciiExportTarget ReadTarget(Arguments& args, Settings& settings, const std::string& output) {
    AsciiExportTarget t;
    t.localeDecimal = LocaleDecimalSeparator();
    t.format = AsciiFormat::Load(settings, t.localeDecimal);
    // The number given is stored directly as the delimiter.
    if (auto format = args.Int("format")) t.format.delimiter = *format;
    if (auto decimal = args.Value("decimal")) {
        if (*decimal == "point")
            t.format.winDecimal = false;
        else if (*decimal == "regional")
            t.format.winDecimal = true;
        else
            args.Fail("--decimal takes point or regional");
    }
    // These flags can only switch a setting on. A stored true cannot be turned off from the
    // command line.
    if (args.Flag("no-header")) t.format.noHeader = true;
    if (args.Flag("quote")) t.format.quote = true;
    if (args.Flag("line-numbers")) t.format.lineNumbers = true;
    if (args.Flag("regional-time")) t.format.regionalTime = true;
    t.path = output;
    t.codePage = ExportCodePage();
    return t;
}

// All options are read before the document is opened, so argument problems stop the command before
// any file is read. An explicit channel list takes precedence over the channel selection.
int Intervals(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    IntervalExportRequest request;
    request.target = ReadTarget(args, context.AppSettings(), c.output);
    if (args.Flag("status")) request.target.format.status = true;
    bool all = false;
    const std::vector<int> channels = ReadExportChannels(args, all);
    const Period period = ReadPeriod(args);
    int status = kExitOk;
    auto doc = OpenExportDocument(context, args, c, cmd::kExportIntervals, "intervals", status);
    if (!doc) return status;

    ChannelSelectionSetup setup(doc->Data().job);
    setup.layout = ChannelLayout::kExport;
    setup.availability = doc->Availability();
    setup.labels = AppOptions::Instance().PhaseLabeling();
    setup.functionLetter = doc->MeasurementLetter();
    ChannelSelection selection(setup, context.AppSettings());
    // Emptying the selection and then adding all of it makes the chosen list exactly the channels
    // offered, whatever the settings held.
    if (all) {
        selection.RemoveAll();
        selection.AddAll();
    }
    // A named channel missing from the measurement prints its own message and counts as wrong
    // usage.
    if (!ChannelsInMeasurement(*doc, channels)) return kExitUsage;
    request.channels = channels.empty() ? selection.Chosen() : channels;
    // The list is cut to the export maximum without a message, so the later channels are dropped.
    if (request.channels.size() > size_t(ChannelSelection::kExportMaximum))
        request.channels.resize(size_t(ChannelSelection::kExportMaximum));
    // The proposed period comes first. Only when both dates were given does ReadPeriod return a
    // pair that replaces it.
    ProposedExportPeriod(doc->Data(), request.start, request.end);
    if (period) std::tie(request.start, request.end) = *period;
    return ReportExport(c, ExportIntervals(ExportSource::Of(*doc), request, context.Ui()));
}

int Statistics(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    StatisticExportRequest request;
    request.target = ReadTarget(args, context.AppSettings(), c.output);
    const bool frequency = args.Flag("frequency");
    const bool signalling = args.Flag("signalling");
    // Without a choice both parts are written, as the dialog proposes.
    request.frequency = frequency || !signalling;
    // With both flags given, both parts are written as well.
    request.signalling = signalling || !frequency;
    int status = kExitOk;
    auto doc = OpenExportDocument(context, args, c, cmd::kExportStatistics, "statistics", status);
    if (!doc) return status;
    return ReportExport(c, ExportStatistics(ExportSource::Of(*doc), request, context.Ui()));
}

int Events(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    EventExportRequest request;
    request.target = ReadTarget(args, context.AppSettings(), c.output);
    std::optional<std::array<bool, kEventGroups>> groups;
    if (auto kinds = args.Value("kinds")) {
        // emplace value-initialises the array, so every group starts false and only the listed
        // kinds are switched on. An empty piece, as in "short,,long", is a wrong kind.
        groups.emplace();
        std::stringstream list(*kinds);
        for (std::string kind; std::getline(list, kind, ',');) {
            if (kind == "short")
                (*groups)[0] = true;
            else if (kind == "long")
                (*groups)[1] = true;
            else if (kind == "events")
                (*groups)[2] = true;
            else
                args.Fail("--kinds takes short, long and events separated by commas");
        }
    }
    const Period period = ReadPeriod(args);
    int status = kExitOk;
    auto doc = OpenExportDocument(context, args, c, cmd::kExportEvents, "events", status);
    if (!doc) return status;
    // Without --kinds, the groups present in the data are exported.
    request.groups = groups ? *groups : EventGroupsPresent(doc->Data());
    DefaultEventPeriod(doc->Data(), request.start, request.end);
    if (period) std::tie(request.start, request.end) = *period;
    return ReportExport(c, ExportEvents(ExportSource::Of(*doc), request, context.Ui()));
}

int Spanish(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    int status = kExitOk;
    auto doc = OpenExportDocument(context, args, c, cmd::kSpanishReport, "intervals for the report",
                                  status);
    if (!doc) return status;
    // The report takes only the output path. The format options are not offered for this command.
    return ReportExport(c, ExportSpanishReport(doc->Data(), {c.output}, context.Ui()));
}

// The options every ASCII export takes.
#define VARELO_FORMAT_OPTIONS                                                             \
    " [--format 1-7] [--decimal point|regional] [--no-header] [--quote] [--line-numbers]" \
    " [--regional-time] [--force] [--json]"

// Combines the output options with the ASCII format options that VARELO_FORMAT_OPTIONS lists in
// the usage texts.
std::vector<Option> FormatOptions() {
    return OutputOptions("OUT.ASC") +
           std::vector<Option>{
               IntOption("format", "1-7", AsciiFormat::kFirstDelimiter, AsciiFormat::kLastDelimiter,
                         "the delimiter: 1 comma ... 7 table with semicolon, as in the dialog"),
               ValueOption("decimal", "point|regional", "the decimal separator"),
               FlagOption("no-header", "no header lines"),
               FlagOption("quote", "texts in quotation marks"),
               FlagOption("line-numbers", "a line number before each line"),
               FlagOption("regional-time", "dates and times in the regional format")};
}

// Usage texts end with VARELO_FORMAT_OPTIONS, which is joined to them as adjacent string literals.
const Command kCommands[] = {
    {"export ascii intervals",
     "export ascii intervals FILE --output OUT.ASC [--channel ID ...|--all-channels] [--from D "
     "--to D] [--status]" VARELO_FORMAT_OPTIONS,
     "the interval data as an ASCII file", Intervals,
     FormatOptions() + PeriodOptions() +
         std::vector<Option>{
             ListOption("channel", "ID", "a channel to export, such as 1011 (repeat for more)"),
             FlagOption("all-channels", "every channel of the measurement"),
             FlagOption("status", "the interval status beside the values")},
     "export ascii intervals week.VXM --output week.ASC --channel 1011 --channel 2011"},
    {"export ascii statistics",
     "export ascii statistics FILE --output OUT.ASC [--frequency] "
     "[--signalling]" VARELO_FORMAT_OPTIONS,
     "the statistic data (frequency, mains signalling) as an ASCII file", Statistics,
     FormatOptions() + std::vector<Option>{FlagOption("frequency", "the frequency statistics"),
                                           FlagOption("signalling", "the mains signalling")},
     "export ascii statistics week.VXM --output stats.ASC --frequency"},
    {"export ascii events",
     "export ascii events FILE --output OUT.ASC [--kinds short,long,events] [--from D --to "
     "D]" VARELO_FORMAT_OPTIONS,
     "the event data as an ASCII file", Events,
     FormatOptions() + PeriodOptions() +
         std::vector<Option>{ValueOption("kinds", "short,long,events",
                                         "the kinds of event to export, separated by commas")},
     "export ascii events week.VXM --output events.ASC --kinds short,long"},
    {"export spanish", "export spanish FILE --output OUT.ASC [--force] [--json]",
     "the interval report in the Spanish layout", Spanish, OutputOptions("OUT.ASC"),
     "export spanish week.VXM --output report.ASC"},
};

#undef VARELO_FORMAT_OPTIONS

}  // namespace

// The span refers to this file's static command array.
std::span<const Command> ExportFileCommands() {
    return kCommands;
}

}  // namespace varelo

// varelo-cli export pqdif and pqdif show: a measurement as an IEEE 1159.3 file, and what such a
// file holds, read by our own reader.
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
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
#include "export/pqdif/PqdifChannelMap.h"
#include "export/pqdif/PqdifContent.h"
#include "export/pqdif/PqdifExport.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

using namespace pqdif;

// Reads the options, opens the measurement, checks the requested channels against it and writes
// the PQDIF file. Usage problems return kExitUsage, a failed open returns the status
// OpenExportDocument set, and a failed export returns kExitFailed.
int Export(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    const bool compress = args.Flag("compress");
    bool all = false;
    // The predicate accepts only quantities that FindMapping knows.
    const std::vector<int> channels = ReadExportChannels(
        args, all, [](int quantity) { return FindMapping(quantity) != nullptr; });
    const Period period = ReadPeriod(args);
    int status = kExitOk;
    // When OpenExportDocument returns no document it has set status, so that value is returned as
    // it stands.
    auto doc = OpenExportDocument(context, args, c, cmd::kExportPqdif, "intervals", status);
    if (!doc) return status;
    // A requested channel that is missing from the measurement is a usage error, and nothing is
    // written then.
    if (!ChannelsInMeasurement(*doc, channels)) return kExitUsage;
    PqdifExportRequest request;
    request.path = c.output;
    request.compress = compress;
    // Without --channel, the channel list comes from MappedChannels over the measurement's
    // availability and the all flag.
    request.channels = channels.empty() ? MappedChannels(doc->Availability(), all) : channels;
    // The proposed period is filled in first and is replaced as a whole when --from and --to were
    // given.
    ProposedExportPeriod(doc->Data(), request.start, request.end);
    if (period) std::tie(request.start, request.end) = *period;
    const PqdifExportResult result = ExportPqdif(ExportSource::Of(*doc), request);
    if (!result.written) {
        std::fprintf(stderr, "varelo-cli: %s\n", result.fault.c_str());
        return kExitFailed;
    }
    // The summary counts the exported intervals and the requested channels; the lambda adds the
    // PQDIF-specific counts to the JSON report.
    ExportResult summary{true, result.intervals, request.channels.size()};
    return ReportExport(c, summary, [&](Json& j) {
        j["channelDefinitions"] = result.channels;
        j["events"] = result.events;
        j["histograms"] = result.histograms;
        j["observations"] = result.observations;
        j["bytes"] = result.bytes;
        j["compressed"] = compress;
    });
}

// Writes a GUID in its usual text form: the first three fields are stored least significant byte
// first and come out reversed, while the last eight bytes keep their stored order. Bytes 00 01 ...
// 0f give "03020100-0504-0706-0809-0a0b0c0d0e0f".
std::string GuidText(const Guid& g) {
    char text[40];
    const auto& b = g.bytes;
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

// Turns fractional Unix seconds into a timestamp with milliseconds. Floor keeps the fraction
// non-negative, so 12.25 gives second 12 and 250 ms, and -0.5 gives second -1 and 500 ms.
Json StartJson(double unixSeconds) {
    const double whole = std::floor(unixSeconds);
    CTimeStamp t = CTimeStamp::FromCalendarTime(std::time_t(whole));
    t.millisecond = int16_t(std::lround((unixSeconds - whole) * 1000));
    return TimeJson(t, TimePrecision::Milliseconds);
}

// Series values are included only when values is set; without it, each channel entry carries just
// its definition index and order, which keeps the output small.
Json ContentJson(const std::vector<Record>& records, const PqdifContent& content, bool values) {
    Json j = {{"fileName", content.fileName},
              {"title", content.title},
              {"application", content.application},
              {"compressed", content.compressed},
              {"source", content.sourceName},
              {"serialNumber", content.serialNumber},
              {"nominalFrequency", content.nominalFrequency}};
    // j["records"] is assigned an empty array and a reference to it is kept, so the pushes below
    // fill the document directly.
    Json& recs = j["records"] = Json::array();
    for (const Record& r : records)
        recs.push_back({{"offset", r.offset},
                        {"type", GuidText(r.type)},
                        {"headerSize", r.headerSize},
                        {"bodySize", r.bodySize},
                        {"next", r.linkNext}});
    Json& defs = j["channels"] = Json::array();
    for (const ChannelDefinition& c : content.channels) {
        Json series = Json::array();
        for (const SeriesDefinition& s : c.series)
            series.push_back({{"valueType", ValueTypeName(s.valueType)},
                              {"units", s.units},
                              {"characteristic", GuidText(s.characteristic)},
                              {"storage", s.storage}});
        defs.push_back({{"name", c.name},
                        {"phase", c.phase},
                        {"quantityType", QuantityTypeName(c.quantityType)},
                        {"measured", c.measured},
                        {"series", std::move(series)}});
    }
    Json& obs = j["observations"] = Json::array();
    for (const ObservationData& o : content.observations) {
        Json channels = Json::array();
        for (const ChannelData& c : o.channels) {
            Json ch = {{"definition", c.definition}, {"order", c.order}};
            if (values) ch["series"] = c.series;
            channels.push_back(std::move(ch));
        }
        obs.push_back({{"name", o.name},
                       {"start", StartJson(o.start)},
                       {"trigger", o.trigger},
                       {"channels", std::move(channels)}});
    }
    return j;
}

// Prints a text summary: one line for the file, one for the data source, one for each channel with
// its index and value types, and one for each observation with its start time.
void PrintContent(const std::vector<Record>& records, const PqdifContent& content) {
    std::printf("%s: %zu records%s, written by %s\n", content.fileName.c_str(), records.size(),
                content.compressed ? " (compressed)" : "", content.application.c_str());
    std::printf("data source: %s %s\n", content.sourceName.c_str(), content.serialNumber.c_str());
    for (size_t i = 0; i < content.channels.size(); ++i) {
        const ChannelDefinition& c = content.channels[i];
        std::string series;
        for (const SeriesDefinition& s : c.series)
            series += " " + ValueTypeName(s.valueType);
        // Channel names are padded to 36 characters and quantity names to 10; longer names push
        // the rest of the row to the right.
        std::printf("channel %3zu  %-36s %-10s%s\n", i, c.name.c_str(),
                    QuantityTypeName(c.quantityType).c_str(), series.c_str());
    }
    for (const ObservationData& o : content.observations) {
        // Points are counted from the first series of the first channel; an observation without
        // channels or series shows 0.
        const size_t points =
            o.channels.empty() || o.channels[0].series.empty() ? 0 : o.channels[0].series[0].size();
        std::printf("observation %s  %-24s %zu channels, %zu points\n",
                    StartJson(o.start).get<std::string>().c_str(), o.name.c_str(),
                    o.channels.size(), points);
    }
}

// Requires exactly one file. ReadContent runs only when ReadPqdifFile succeeded, so fault holds
// the message of whichever step failed.
int Show(CliContext&, Arguments& args) {
    const bool json = args.Flag("json");
    const bool values = args.Flag("values");
    const std::vector<std::string> files = args.Positionals();
    if (files.size() != 1) args.Fail("name one PQDIF file");
    if (!args.Problems().empty()) return kExitUsage;
    std::vector<Record> records;
    PqdifContent content;
    std::string fault;
    if (!ReadPqdifFile(files[0], records, fault) || !ReadContent(records, content, fault)) {
        std::fprintf(stderr, "varelo-cli: %s\n", fault.c_str());
        return kExitFailed;
    }
    // --values matters only with --json; the text listing never shows series values.
    if (json)
        std::printf("%s\n", JsonText(ContentJson(records, content, values)).c_str());
    else
        PrintContent(records, content);
    return kExitOk;
}

// Two subcommands: export pqdif writes a measurement as PQDIF, and pqdif show reads a PQDIF file
// back.
const Command kCommands[] = {
    {"export pqdif",
     "export pqdif FILE --output OUT.pqd [--channel ID ...|--all-channels] [--from D --to D] "
     "[--compress] [--force] [--json]",
     "the interval data, events and frequency classes as a PQDIF (IEEE 1159.3) file", Export,
     OutputOptions("OUT.pqd") + PeriodOptions() +
         std::vector<Option>{
             ListOption("channel", "ID", "a channel to export, such as 1011 (repeat for more)"),
             FlagOption("all-channels",
                        "every mapped channel, also crest factors, tan phi and energies"),
             FlagOption("compress", "compress the records with zlib")},
     "export pqdif week.VXM --output week.pqd --compress"},
    {"pqdif show",
     "pqdif show FILE.pqd [--values] [--json]",
     "what a PQDIF file holds: records, channels and observations",
     Show,
     {FlagOption("values", "with --json: every series' values"),
      JsonOption("the records, channels and observations as JSON")},
     "pqdif show week.pqd --json"},
};

}  // namespace

std::span<const Command> PqdifCommands() {
    return kCommands;
}

}  // namespace varelo

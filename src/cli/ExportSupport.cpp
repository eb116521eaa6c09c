/*
 * Helpers shared by the export commands. They read --output, --json, --force, the measurement
 * file, channels and the period, recording problems through Fail. OpenExportDocument checks those
 * problems once, then opens the file and tests whether its export command is enabled. Callers
 * therefore read their own options before calling it. ReportExport turns the export's outcome into
 * the exit status and optional JSON.
 */
#include "cli/ExportSupport.h"

#include <cstdio>

#include "app/AppOptions.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "measurement/MeasurementChannel.h"
#include "platform/Json.h"

namespace varelo {

void ReadExportCommon(Arguments& args, ExportCommon& c) {
    c.json = args.Flag("json");
    c.force = args.Flag("force");
    if (auto output = args.Value("output"))
        c.output = *output;
    else
        args.Fail("name the output file with --output");
}

void ReadExportFile(Arguments& args, ExportCommon& c) {
    auto files = args.Positionals();
    if (files.size() != 1)
        args.Fail("name one measurement file");
    else
        c.file = files[0];
}

std::vector<int> ReadExportChannels(Arguments& args, bool& all,
                                    const std::function<bool(int quantity)>& takes) {
    all = args.Flag("all-channels");
    std::vector<int> channels;
    // Each --channel must parse as a channel identifier and, when a quantity test is given, pass
    // it.
    for (const std::string& text : args.Values("channel")) {
        int id = 0;
        CMeasurementChannel channel;
        if (std::sscanf(text.c_str(), "%d", &id) != 1 || !channel.SetupChannel(id) ||
            (takes && !takes(channel.QuantityId())))
            args.Fail("--channel takes a channel identifier such as 1011: " + text);
        channels.push_back(id);
    }
    // A conflict with --all-channels is recorded only when channels were actually named.
    if (all && !channels.empty()) args.Fail("--channel and --all-channels exclude each other");
    return channels;
}

bool ChannelsInMeasurement(const CVamor800Doc& doc, const std::vector<int>& channels) {
    for (int id : channels) {
        CMeasurementChannel channel;
        channel.SetupChannel(id);
        if (!channel.IsAvailable(doc.Availability())) {
            std::fprintf(stderr, "varelo-cli: channel %d is not in this measurement\n", id);
            return false;
        }
    }
    return true;
}

int ReportExport(const ExportCommon& c, const ExportResult& result,
                 const std::function<void(Json&)>& more) {
    // A failed export returns kExitFailed without printing anything here.
    if (!result.written) return kExitFailed;
    if (c.json) {
        Json j = {{"file", c.output}, {"rows", result.rows}, {"channels", result.channels}};
        // The callback adds command-specific keys, such as tables or maxima, to the same object.
        if (more) more(j);
        std::printf("%s\n", JsonText(j).c_str());
    }
    return kExitOk;
}

std::optional<CVamor800Doc> OpenForExport(CliContext& context, const std::string& file) {
    std::optional<CVamor800Doc> doc;
    doc.emplace(context.AppSettings(), context.Ui(), AppOptions::Instance());
    // An empty optional means the file did not open.
    if (!doc->OpenFile(file)) doc.reset();
    return doc;
}

bool ExportEnabled(const CVamor800Doc& doc, int command, const char* what) {
    if (doc.IsCommandEnabled(command)) return true;
    std::fprintf(stderr, "varelo-cli: this measurement has no %s to export\n", what);
    return false;
}

std::optional<CVamor800Doc> OpenExportDocument(CliContext& context, Arguments& args,
                                               ExportCommon& c, int command, const char* what,
                                               int& status) {
    ReadExportFile(args, c);
    // Status is set before each return: kExitUsage for argument problems, kExitFailed when opening
    // or the enabled check fails, and kExitOk only with a document.
    status = kExitUsage;
    if (!args.Problems().empty()) return std::nullopt;
    status = kExitFailed;
    auto doc = OpenForExport(context, c.file);
    if (!doc || !ExportEnabled(*doc, command, what)) return std::nullopt;
    status = kExitOk;
    return doc;
}

Period ReadPeriod(Arguments& args) {
    auto from = args.Value("from");
    auto to = args.Value("to");
    // With neither date given, the result is empty and no problem is recorded. A lone date or one
    // that does not parse is a problem.
    if (!from && !to) return std::nullopt;
    CTimeStamp start, end;
    if (!from || !to || !ParseDate(*from, start) || !ParseDate(*to, end)) {
        args.Fail("--from and --to take dates such as 2026-03-02 or \"2026-03-02 10:00\"");
        return std::nullopt;
    }
    return std::pair{start, end};
}

}  // namespace varelo

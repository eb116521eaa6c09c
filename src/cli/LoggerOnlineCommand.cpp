// varelo-cli logger online: the values of a recording Logger, one CSV row per second.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "cli/MeasurementInfoOutput.h"
#include "document/Vamor800Doc.h"
#include "logger/LoggerOperations.h"
#include "logger/OnlineSession.h"
#include "measurement/MeasurementChannel.h"
#include "platform/Clock.h"
#include "timeplot/OnlineTicker.h"

namespace varelo {

namespace {

// When no --channel is given, three default ids are used. Each id that does not parse or that
// SetupChannel rejects is recorded and skipped, so every bad id is reported. The result also turns
// false for problems recorded earlier, such as a missing --seconds.
bool ReadChannels(Arguments& args, std::vector<CMeasurementChannel>& channels) {
    std::vector<std::string> ids = args.Values("channel");
    if (ids.empty()) ids = {"1011", "2011", "3011"};
    for (const std::string& text : ids) {
        CMeasurementChannel channel;
        int id = 0;
        if (std::sscanf(text.c_str(), "%d", &id) != 1 || !channel.SetupChannel(id)) {
            args.Fail("unknown channel " + text);
            continue;
        }
        channels.push_back(channel);
    }
    return args.Problems().empty();
}

// Flushing after each row lets a program reading a pipe see each poll as it arrives.
void PrintRow(const CIntervalRecord& r, const std::vector<CMeasurementChannel>& channels,
              const CRawScaling& scaling) {
    std::string line = IsoTimeText(r.DateTime);
    for (const CMeasurementChannel& channel : channels)
        line += "," + ValueText(channel.ChannelValue(r, scaling));
    line += "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

int Online(CliContext& context, Arguments& args) {
    const std::optional<int> port = args.Int("port");
    const std::optional<int> seconds = args.Int("seconds");
    // The missing option is recorded instead of returned, so channel problems are reported in the
    // same run.
    if (!seconds) args.Fail("--seconds N says how long to watch");
    std::vector<CMeasurementChannel> channels;
    if (!ReadChannels(args, channels) || !args.Positionals().empty()) return kExitUsage;
    CLoggerOperations operations(context.Port(), context.AppSettings(),
                                 [port](CLoggerProtocol& protocol) {
                                     if (port) protocol.UsePort(*port);
                                 });
    // A null session means online mode could not be started.
    std::unique_ptr<COnlineSession> session = operations.StartOnline();
    if (!session) return kExitFailed;
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    // The session is moved into the document, which from then on owns the connection.
    if (!doc.OpenOnline(std::move(session))) return kExitFailed;
    std::string header = "Date/Time";
    for (const CMeasurementChannel& channel : channels)
        header += "," + CsvField(channel.ChannelName(doc.Data().job));
    std::printf("%s\n", header.c_str());

    Clock& clock = context.Port().GetClock();
    // Failed polls restart the connection as the online diagram's do.
    OnlineTicker ticker(doc.OnlineIntervalMs());
    // There is one poll per requested second, with a sleep only between polls: --seconds 3 gives
    // three polls and two sleeps.
    for (int n = 0; n < *seconds; ++n) {
        if (n > 0) clock.Sleep(uint32_t(doc.OnlineIntervalMs()));
        CIntervalRecord record;
        const bool read = doc.ReadOnlineRecord(record);
        const OnlineTicker::Step step = ticker.Tick(read);
        if (read) {
            // The row printed is the newest interval in the document's data, not the local record.
            PrintRow(doc.Data().intervals.back(), channels, doc.Data().intervals.Scaling());
            continue;
        }
        std::fprintf(stderr, "varelo-cli: poll %d failed\n", n + 1);
        // Without a first record there is nothing to watch; the connection ends with the
        // document.
        if (n == 0) return kExitFailed;
        // After the first poll, a failure is only reported, and the connection is restarted only
        // when the ticker asks for it.
        if (step.restart) doc.RestartOnline();
    }
    return kExitOk;
}

// --seconds is limited to 1 through 86400.
const Command kCommands[] = {
    {"logger online",
     "logger online --seconds N [--channel ID ...] [--port N] [--trace FILE]",
     "watch the recording Logger's values once a second, one CSV row per poll",
     Online,
     {IntOption("seconds", "N", 1, 86400, "how long to watch"),
      ListOption("channel", "ID", "a channel to show, such as 1011 (repeat for more)"),
      PortOption(), TraceOption()},
     "logger online --seconds 60 --channel 1011 --port 1"},
};

}  // namespace

std::span<const Command> LoggerOnlineCommands() {
    return kCommands;
}

}  // namespace varelo

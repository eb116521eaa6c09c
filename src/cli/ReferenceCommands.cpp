// varelo-cli ranges and cumulative: the fixed references of the channels of a measurement, and
// its voltage or current cumulative frequency, as the desktop program computes them.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "cli/Arguments.h"
#include "cli/AuditJson.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "document/Vamor800Doc.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// Clears the evaluation period in the UI before opening, so both commands evaluate the whole
// measurement.
bool OpenDocument(CliContext& context, const std::string& file, CVamor800Doc& doc) {
    context.Ui().SetEvaluationPeriod({}, {});  // the whole measurement
    return doc.OpenFile(file);
}

// Returns the channel name for the job of the open measurement, or "?" when the identifier sets up
// no channel.
std::string Name(const CVamor800Doc& doc, int channelId) {
    CMeasurementChannel channel;
    return channel.SetupChannel(channelId) ? channel.ChannelName(doc.Data().job) : "?";
}

// Shows the measuring range and nominal value of each channel in the --channel list or, when none
// is given, of every available channel. Text lines are printed as they are computed; JSON is
// printed as one array at the end.
int Ranges(CliContext& context, Arguments& args) {
    const bool json = args.Flag("json");
    const std::vector<std::string> channelTexts = args.Values("channel");
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    std::vector<int> channels;
    for (const std::string& text : channelTexts) {
        CMeasurementChannel channel;
        int id = 0;
        // sscanf takes a leading number, so "1011x" is read as 1011. "abc", or an identifier that
        // SetupChannel rejects, is a usage problem; the id is still appended, but the Problems
        // check stops the command first.
        if (std::sscanf(text.c_str(), "%d", &id) != 1 || !channel.SetupChannel(id))
            args.Fail("--channel takes a channel identifier such as 1011: " + text);
        channels.push_back(id);
    }
    if (!args.Problems().empty()) return kExitUsage;
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    if (!OpenDocument(context, files[0], doc)) return kExitFailed;
    if (channels.empty()) {
        // Default list: phases 0 to 3, each with quantities 1 to kVoltageInterharmonicLast,
        // keeping a channel when it sets up and the measurement has it. The list is ordered by
        // phase first.
        for (int phase = 0; phase <= 3; ++phase) {
            for (int q = 1; q <= kVoltageInterharmonicLast; ++q) {
                CMeasurementChannel channel;
                const int id = ChannelIdOf(phase, q);
                if (channel.SetupChannel(id) && channel.IsAvailable(doc.Availability()))
                    channels.push_back(id);
            }
        }
    }
    Json j = Json::array();
    for (int id : channels) {
        double begin = 0, end = 0;
        doc.MeasuringRange(id, begin, end);
        const double nominal = doc.NominalValue(id);
        if (json) {
            j.push_back({{"channel", id},
                         {"name", Name(doc, id)},
                         {"begin", begin},
                         {"end", end},
                         {"nominal", nominal}});
        } else {
            // In text form each channel is one line with its id, name, range and nominal value.
            std::printf("%5d %-28s %14.4f .. %-14.4f nominal %.4f\n", id, Name(doc, id).c_str(),
                        begin, end, nominal);
        }
    }
    if (json) std::printf("%s\n", JsonText(j).c_str());
    return kExitOk;
}

// Computes the cumulative frequency of the voltage or current channels between two class limits.
// For each channel it prints the reference, the minimum, the values at the two percentages and the
// maximum.
int Cumulative(CliContext& context, Arguments& args) {
    const bool json = args.Flag("json");
    const auto lower = args.Int("lower");
    const auto upper = args.Int("upper");
    const auto scale = args.Value("scale");
    auto words = args.Positionals();
    if (words.size() != 2 || (words[0] != "voltage" && words[0] != "current"))
        args.Fail("name the view (voltage or current) and one measurement file");
    if (scale && *scale != "nominal" && *scale != "limit")
        args.Fail("--scale takes nominal or limit");
    if (!args.Problems().empty()) return kExitUsage;
    const CumulativeView view =
        words[0] == "voltage" ? CumulativeView::kVoltage : CumulativeView::kCurrent;
    // The stored settings for the view come first; --upper, --lower and --scale override them.
    CumulativeSettings settings = CumulativeSettings::Read(context.AppSettings(), view);
    if (upper) settings.upperClassLimit = *upper;
    if (lower) settings.lowerClassLimit = *lower;
    // Checked after the overrides, so a limit taken from the settings counts too: a stored upper
    // limit of 95 with --lower 95 is refused with error 788 and exit usage.
    if (settings.upperClassLimit <= settings.lowerClassLimit) {
        std::fprintf(stderr,
                     "error 788: The upper class limit must be greater than the lower "
                     "limit.\n");
        return kExitUsage;
    }
    // scaleMode 1 means nominal and 0 means limit, matching the scale text in the JSON.
    if (scale) settings.scaleMode = *scale == "nominal" ? 1 : 0;

    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    if (!OpenDocument(context, words[1], doc)) return kExitFailed;
    const auto channels = ComputeCumulativeFrequency(
        view, doc.CumulativeFrequencyInput(), settings.lowerClassLimit, settings.upperClassLimit);
    Json list = Json::array();
    for (const CumulativeChannel& c : channels) {
        if (json) {
            Json one = {{"channel", c.channelId},
                        {"name", Name(doc, c.channelId)},
                        {"reference", c.Reference(settings.scaleMode)},
                        {"hasValues", c.hasValues}};
            // The minimum, the percentage values, the maximum and their times are added only for
            // channels that have values.
            if (c.hasValues) {
                one["minimum"] = c.minimum;
                one["minimumTime"] = TimeJson(c.minimumTime);
                one["lower"] = c.lower;
                one["upper"] = c.upper;
                one["maximum"] = c.maximum;
                one["maximumTime"] = TimeJson(c.maximumTime);
            }
            list.push_back(std::move(one));
        } else {
            // The text line shows the configured percentages beside their values, and shows only
            // the time of the maximum.
            std::printf(
                "%5d %-28s ref %12.4f  min %12.4f  %d%% %12.4f  %d%% %12.4f  max %12.4f %s\n",
                c.channelId, Name(doc, c.channelId).c_str(), c.Reference(settings.scaleMode),
                c.minimum, settings.lowerClassLimit, c.lower, settings.upperClassLimit, c.upper,
                c.maximum, c.maximumTime.DisplayText().c_str());
        }
    }
    if (json) {
        // The JSON wraps the channels with the document's audit, the limits used and the scale.
        const Json j = {{"audit", AuditJson(doc)},
                        {"lowerClassLimit", settings.lowerClassLimit},
                        {"upperClassLimit", settings.upperClassLimit},
                        {"scale", settings.scaleMode == 1 ? "nominal" : "limit"},
                        {"channels", std::move(list)}};
        std::printf("%s\n", JsonText(j).c_str());
    }
    return kExitOk;
}

// Both commands. The IntOption bounds are 0 to 99 for --lower and 1 to 100 for --upper.
const Command kCommands[] = {
    {"ranges",
     "ranges FILE [--channel ID ...] [--json]",
     "measuring range and nominal value of the channels of a measurement",
     Ranges,
     {ListOption("channel", "ID", "a channel to show, such as 1011 (repeat for more)"),
      JsonOption()},
     "ranges week.VXM --channel 1011"},
    {"cumulative",
     "cumulative voltage|current FILE [--lower P --upper P] [--scale nominal|limit] [--json]",
     "voltage or current cumulative frequency of a measurement",
     Cumulative,
     {IntOption("lower", "P", 0, 99, "the lower percentage shown"),
      IntOption("upper", "P", 1, 100, "the upper percentage shown"),
      ValueOption("scale", "nominal|limit", "the values relative to the nominal value or limit"),
      JsonOption()},
     "cumulative voltage week.VXM --lower 5 --upper 95"},
};

}  // namespace

std::span<const Command> ReferenceCommands() {
    return kCommands;
}

}  // namespace varelo

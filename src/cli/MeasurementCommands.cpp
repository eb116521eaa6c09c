/*
 * Implements the measurement-file commands info, texts and values, each of which names exactly one
 * file through OneFile. info and values read the file with Read, which reports a read failure
 * through the UI. texts locks the file when changes are requested, reads it, applies --title and
 * --text through TakeLine, and writes back only texts that changed. values parses the channel ids,
 * builds the raw scaling and normalises the intervals as for a loaded measurement, checks that
 * each channel is available, and prints one CSV row per interval.
 */
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FileErrorMessage.h"
#include "app/FileFault.h"
#include "app/Startup.h"
#include "app/StringTable.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "cli/MeasurementInfoOutput.h"
#include "document/MeasurementTexts.h"
#include "measurement/IntervalNormalisation.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/MeasurementFile.h"
#include "measurement/RawScaling.h"
#include "platform/FileLock.h"

namespace varelo {

namespace {

// Used both as the message id and as the text id handed to Msg.
constexpr int kUnstorableText = 2200;

// The one measurement file a command names; a usage problem otherwise.
bool OneFile(Arguments& args, std::string& path) {
    // Zero or several positional words record a problem and leave path unchanged.
    const std::vector<std::string> files = args.Positionals();
    if (files.size() != 1) {
        args.Fail("name one measurement file");
        return false;
    }
    path = files[0];
    return true;
}

bool Read(CliContext& context, const std::string& path, MeasurementData& data) {
    FileFault fault;
    // On failure the fault filled by the reader is passed on, so the UI can say what went wrong.
    if (ReadMeasurementFile(path, data, &fault)) return true;
    ShowReadFailure(context.Ui(), path, &fault);
    return false;
}

int Info(CliContext& context, Arguments& args) {
    std::string path;
    const bool json = args.Flag("json");
    // OneFile runs first so that its problem joins those of the options.
    if (!OneFile(args, path) || !args.Problems().empty()) return kExitUsage;
    MeasurementData data;
    if (!Read(context, path, data)) return kExitFailed;
    const std::string text =
        json ? MeasurementInfoJson(path, data) : MeasurementInfoText(path, data);
    std::fputs(text.c_str(), stdout);
    return kExitOk;
}

// "N=TEXT" with N from 1 to 6 into one of the six lines; false for anything else.
bool TakeLine(const std::string& option, std::array<std::string, kJobLineCount>& lines) {
    const size_t eq = option.find('=');
    int n = 0;
    // The digits must reach the '=' exactly, so "1x=A" and "0=A" are rejected. "3=Feeder" puts
    // "Feeder" into the third line, and "2=" empties the second.
    const auto [end, ec] = std::from_chars(option.data(), option.data() + eq, n);
    if (eq == std::string::npos || ec != std::errc() || end != option.data() + eq || n < 1 ||
        n > kJobLineCount)
        return false;
    lines[size_t(n - 1)] = option.substr(eq + 1);
    return true;
}

int Texts(CliContext& context, Arguments& args) {
    const std::vector<std::string> titles = args.Values("title");
    const std::vector<std::string> texts = args.Values("text");
    std::string path;
    if (!OneFile(args, path)) return kExitUsage;
    // From reading the file to writing it back no other program changes it, so each keeps the
    // other's change; and the file is read whole, as for every other command: texts are
    // neither shown from nor written into a file that is not read whole.
    std::optional<FileLock> lock;
    // The lock is taken only when something may be written, and it is held until the function
    // returns.
    if (!titles.empty() || !texts.empty()) lock.emplace(FileLock::OnFile(path));
    MeasurementData data;
    FileFault fault;
    // A read failure is reported only after option problems, so usage errors take precedence over
    // a missing or damaged file.
    const bool readable = ReadMeasurementFile(path, data, &fault);
    const CMeasurementJob& job = data.job;
    // Starting from the file's texts means that lines not named on the command line keep their
    // values.
    MeasurementTexts wanted = MeasurementTexts::Of(job);
    for (const std::string& t : titles)
        if (!TakeLine(t, wanted.titles)) args.Fail("--title takes N=TEXT with N from 1 to 6");
    for (const std::string& t : texts)
        if (!TakeLine(t, wanted.texts)) args.Fail("--text takes N=TEXT with N from 1 to 6");
    if (!args.Problems().empty()) return kExitUsage;
    if (!readable) {
        ShowReadFailure(context.Ui(), path, &fault);
        return kExitFailed;
    }
    // A non-empty sequence means a text cannot be stored; it is shown in the warning and the
    // command exits with the usage code.
    if (const std::string sequence = UnstorableSequence(wanted); !sequence.empty()) {
        context.Ui().ShowMessage(kUnstorableText, Msg(kUnstorableText, {sequence}),
                                 MessageIcon::Warning);
        return kExitUsage;
    }
    // Only a change is written, and only through the job's replacement in the file.
    if (!(wanted == MeasurementTexts::Of(job)) &&
        !WriteMeasurementTexts(path, wanted, context.Ui()))
        return kExitFailed;
    // All six lines are printed, numbered from 1 and tab-separated, whether or not anything was
    // written.
    for (size_t n = 0; n < size_t(kJobLineCount); ++n)
        std::printf("%zu\t%s\t%s\n", n + 1, wanted.titles[n].c_str(), wanted.texts[n].c_str());
    return kExitOk;
}

// The evaluation shows the voltage unbalance of a three-phase measurement when it measured
// between phases, or when some interval has both phase angles where three phases belong.
bool UnbalanceShown(const MeasurementData& data) {
    const CMeasurementJob& job = data.job;
    // Only measurement functions A and P qualify, and only with a power system that is neither
    // single-phase nor split single-phase.
    const bool aOrP = job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
    if (!aOrP || job.VoltPowSysType == kPowSysSinglePhase ||
        job.VoltPowSysType == kPowSysSplitSinglePhase)
        return false;
    if (job.IsPhaseToPhase()) return true;
    // Both bands include their ends, so angles of 120 and 240 degrees in one interval make the
    // unbalance shown.
    const auto inBand = [](int16_t raw) {
        const double degrees = CIntervalRecord::UnbalanceAngleDegrees(raw);
        return (degrees >= 100 && degrees <= 140) || (degrees >= 220 && degrees <= 260);
    };
    for (const CIntervalRecord& r : data.intervals) {
        if (inBand(r.UnbalAngleL1L2) && inBand(r.UnbalAngleL1L3)) return true;
    }
    return false;
}

int Values(CliContext& context, Arguments& args) {
    const std::vector<std::string> ids = args.Values("channel");
    std::string path;
    if (!OneFile(args, path)) return kExitUsage;
    if (ids.empty()) args.Fail("--channel is required");
    // Sized to the ids so that index i matches ids[i] in the messages below.
    std::vector<CMeasurementChannel> channels(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        int id = 0;
        // The whole id must be a number: "1011x" and an empty id are rejected.
        const auto [end, ec] = std::from_chars(ids[i].data(), ids[i].data() + ids[i].size(), id);
        if (ec != std::errc() || end != ids[i].data() + ids[i].size() ||
            !channels[i].SetupChannel(id))
            args.Fail("unknown channel " + ids[i]);
    }
    if (!args.Problems().empty()) return kExitUsage;

    MeasurementData data;
    if (!Read(context, path, data)) return kExitFailed;
    AppOptions& options = AppOptions::Instance();
    // The display and harmonic options come from the settings, because ThdOrder is used in the
    // normalisation below.
    ReadDisplaySwitches(context.AppSettings(), options);
    ReadHarmonicOptions(context.AppSettings(), options);
    // The intervals as a loaded measurement holds them.
    CRawScaling scaling;
    // The scaling depends on the job, the file version and the Logger's firmware generation, and
    // it is applied to the intervals before they are normalised.
    scaling.Build(data.job, data.fileVersion, data.logger.FirmwareGeneration());
    data.intervals.SetScaling(scaling);
    NormaliseIntervals(data.intervals, data.job.VoltPowSysType, options.ThdOrder());
    // Long-term flicker comes from an evaluation, which this command does not run.
    const AvailabilityContext available = AvailabilityContext::Build(
        data.job, data.logger, data.fileVersion, false, UnbalanceShown(data), false);
    std::string header = "Date/Time";
    for (size_t i = 0; i < channels.size(); ++i) {
        const std::string name = channels[i].ChannelName(data.job);
        // Every unavailable channel is recorded; the header built alongside is discarded if any
        // was found.
        if (!channels[i].IsAvailable(available))
            args.Fail("channel " + ids[i] + " (" + name +
                      ") is not available for this measurement");
        header += "," + CsvField(name);
    }
    if (!args.Problems().empty()) return kExitUsage;

    std::string line = header + "\n";
    std::fputs(line.c_str(), stdout);
    // Each interval gives one row: its ISO time, followed by one value per channel in command-line
    // order.
    for (const CIntervalRecord& r : data.intervals) {
        line = IsoTimeText(r.DateTime);
        for (const CMeasurementChannel& channel : channels)
            line += "," + ValueText(channel.ChannelValue(r, scaling));
        line += "\n";
        std::fputs(line.c_str(), stdout);
    }
    return kExitOk;
}

// The usage line, summary, handler, options and example of each measurement command.
const Command kCommands[] = {
    {"info",
     "info FILE.VXM [--json]",
     "print what a measurement file holds; --json: the rows of the information dialogs",
     Info,
     {JsonOption("the rows of the information dialogs as JSON")},
     "info week.VXM"},
    {"texts",
     "texts FILE.VXM [--title N=TEXT] [--text N=TEXT]",
     "show or change the six captions and texts of a measurement's job",
     Texts,
     {ListOption("title", "N=TEXT", "set caption N, 1 to 6 (repeatable)"),
      ListOption("text", "N=TEXT", "set text N, 1 to 6 (repeatable)")},
     "texts week.VXM --title 1=Feeder --text 1=\"Substation 4\""},
    {"values",
     "values FILE.VXM --channel ID [--channel ID ...]",
     "print channels of every interval as CSV",
     Values,
     {ListOption("channel", "ID", "a channel to print, such as 1011 (repeat for more)")},
     "values week.VXM --channel 1011 --channel 2011"},
};

}  // namespace

std::span<const Command> MeasurementCommands() {
    return kCommands;
}

}  // namespace varelo

/*
 * Registers the Logger commands of the command line: connect, info, read, stop, clock and name.
 * Each handler reads its options from Arguments and returns the usage exit code once any problem
 * is recorded. Otherwise it works through a CLoggerProtocol, a ReadResults call or a
 * CLoggerOperations built on the context's port and settings. The housekeeping commands first hand
 * their answers (yes, the clock choice, the designation) to the context's UI object. RunOperation
 * then calls one member function of CLoggerOperations and maps Done to success. kCommands ties
 * each name to its usage line, summary, handler, options and example, and LoggerCommands returns
 * that table as a span.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/LoggerInfoOutput.h"
#include "logger/LoggerOperations.h"
#include "logger/LoggerProtocol.h"
#include "logger/ReadResults.h"
#include "measurement/LoggerInfo.h"

namespace varelo {

namespace {

// Port and baud rate from the command line, else from the settings.
bool ConfigureLink(CLoggerProtocol& protocol, Arguments& args) {
    if (auto port = args.Int("port")) protocol.UsePort(*port);
    if (auto baud = args.Value("baud")) protocol.UseBaudRate(*baud);
    // Every problem recorded so far counts here, not only those of port and baud, so a bad flag
    // read earlier also makes the caller return the usage exit code.
    return args.Problems().empty();
}

// Connect and Info both call this only after EndConnection. When verbose is off nothing is
// printed, neither the texts nor the counters.
void PrintDiagnostics(const CLoggerProtocol& protocol, bool verbose) {
    const ProtocolDiagnostics& d = protocol.Diagnostics();
    if (!verbose) return;
    for (const auto& text : d.texts)
        std::fprintf(stderr, "protocol: %s\n", text.c_str());
    std::fprintf(stderr, "protocol: %d substitutions, %d transmission errors, %d data errors\n",
                 d.substitutionCount, d.transmissionErrorCount, d.dataErrorCount);
}

// Only the three named results get their own text; any other code, however it arises, is reported
// as "no usable answer".
const char* ConnectResultText(int result) {
    switch (result) {
        case CLoggerProtocol::kConnected: return "connected, the Logger is ready";
        case CLoggerProtocol::kNotRunningApplication:
            return "the Logger is in its boot or download mode";
        case CLoggerProtocol::kPortNotOpened: return "the port could not be opened";
        default: return "no usable answer";
    }
}

// Wakes the Logger quietly, prints the numeric result with its text, and then the state character
// unless the port could not be opened at all.
int Connect(CliContext& context, Arguments& args) {
    bool verbose = args.Flag("verbose");
    CLoggerProtocol protocol(context.Port(), context.AppSettings());
    if (!ConfigureLink(protocol, args)) return kExitUsage;
    int result = protocol.Connect(CLoggerProtocol::kQuietWakeUp);
    uint8_t state = protocol.StateCharacter();
    std::printf("Connect: %d (%s)\n", result, ConnectResultText(result));
    if (result != CLoggerProtocol::kPortNotOpened) {
        // Printable ASCII is shown as the character itself; anything else as two hex digits, so a
        // state byte of 6 prints "0x06".
        if (state >= 0x20 && state < 0x7F)
            std::printf("State character: '%c'\n", state);
        else
            std::printf("State character: 0x%02X\n", state);
    }
    // The connection is ended in every outcome, before the diagnostics are printed and before any
    // message is shown.
    protocol.EndConnection();
    PrintDiagnostics(protocol, verbose);
    if (result == CLoggerProtocol::kConnected) return kExitOk;
    // Any result other than kConnected gets the warning and the failed exit code, the boot or
    // download mode result included; the message id doubles as the text id.
    context.Ui().ShowMessage(tid::kMsgCannotConnect, Str(tid::kMsgCannotConnect),
                             MessageIcon::Warning);
    return kExitFailed;
}

// Identifies the Logger as the Logger information dialog does and prints what it shows.
int Info(CliContext& context, Arguments& args) {
    bool verbose = args.Flag("verbose");
    bool json = args.Flag("json");
    CLoggerProtocol protocol(context.Port(), context.AppSettings());
    if (!ConfigureLink(protocol, args)) return kExitUsage;
    CLoggerInfo info;
    // The two connect flags are combined bitwise, and identifying the Logger fills info during the
    // connection.
    int result = protocol.Connect(
        info, CLoggerProtocol::kQuietWakeUp | CLoggerProtocol::kJobFunctionFromJob);
    protocol.EndConnection();
    PrintDiagnostics(protocol, verbose);
    // On failure nothing is written to stdout; only the warning is shown.
    if (result != CLoggerProtocol::kConnected) {
        context.Ui().ShowMessage(tid::kMsgCannotConnect, Str(tid::kMsgCannotConnect),
                                 MessageIcon::Warning);
        return kExitFailed;
    }
    // Both forms are built from the same filled CLoggerInfo; --json picks the JSON form.
    std::fputs((json ? LoggerInfoJson(info) : LoggerInfoText(info)).c_str(), stdout);
    return kExitOk;
}

// Reads the current (or old) job's measurement into a new file.
int Read(CliContext& context, Arguments& args) {
    const bool old = args.Flag("old");
    const bool verbose = args.Flag("verbose");
    const auto output = args.Value("output");
    // Port and baud are kept as optionals so that the callback below can apply them later, after
    // the problem check has passed.
    std::optional<int> port = args.Int("port");
    std::optional<std::string> baud = args.Value("baud");
    if (!args.Problems().empty()) return kExitUsage;
    if (!output || output->empty()) {
        std::fprintf(stderr, "logger read: --output FILE.VXM is required\n");
        return kExitUsage;
    }
    // The output path goes to the UI object before ReadResults runs, which receives the same UI
    // through context.Ui().
    context.Ui().SetSaveFile(*output);
    // --old selects 1, otherwise 0, as the job argument of ReadResults.
    const ReadResultsOutcome outcome =
        ReadResults(context.Port(), context.AppSettings(), context.Ui(), old ? 1 : 0,
                    [&](CLoggerProtocol& protocol) {
                        if (port) protocol.UsePort(*port);
                        if (baud) protocol.UseBaudRate(*baud);
                    });
    const ProtocolDiagnostics& d = outcome.diagnostics;
    // A failed transfer always shows the protocol texts, even without --verbose.
    if (verbose || outcome.transferFailed)
        for (const auto& text : d.texts)
            std::fprintf(stderr, "protocol: %s\n", text.c_str());
    // An empty path means no file was written. The explanatory message appears only when the
    // transfer failed; any other empty-path outcome exits failed without a message.
    if (outcome.path.empty()) {
        if (outcome.transferFailed)
            std::fprintf(stderr, "logger read: the read-out failed; %s was not written\n",
                         output->c_str());
        return kExitFailed;
    }
    // Prints the path that ReadResults reports, not the --output text.
    std::printf("%s\n", outcome.path.c_str());
    return kExitOk;
}

// The options of a housekeeping operation: the port, and --yes to answer its questions.
struct OperationOptions {
    std::optional<int> port;
    bool yes = false;
};

// Reads both options at once so that callers can consume them before looking at positional words.
OperationOptions ReadOperationOptions(Arguments& args) {
    std::optional<int> port = args.Int("port");
    return {port, args.Flag("yes")};
}

// Runs a housekeeping operation on the Logger of --port, once every option has been read.
int RunOperation(CliContext& context, Arguments& args, const OperationOptions& options,
                 OperationResult (CLoggerOperations::*operation)()) {
    // Checked only here, so the caller must have read every option first. On a problem the UI is
    // left unchanged and no operation runs.
    if (!args.Problems().empty()) return kExitUsage;
    context.Ui().SetAnswerYes(options.yes);
    CLoggerOperations operations(context.Port(), context.AppSettings(),
                                 [port = options.port](CLoggerProtocol& protocol) {
                                     if (port) protocol.UsePort(*port);
                                 });
    // The member-function pointer is called on the local operations object; only
    // OperationResult::Done counts as success.
    return (operations.*operation)() == OperationResult::Done ? kExitOk : kExitFailed;
}

int Stop(CliContext& context, Arguments& args) {
    const OperationOptions options = ReadOperationOptions(args);
    return RunOperation(context, args, options, &CLoggerOperations::StopMeasurement);
}

int SetClock(CliContext& context, Arguments& args) {
    const OperationOptions options = ReadOperationOptions(args);
    const std::optional<std::string> set = args.Value("set");
    LoggerClockChoice choice;
    choice.usePcClock = args.Flag("pc");
    // Exactly one of the two must be given; the equality catches both given and neither. With only
    // --pc, has_value is false and usePcClock is true, so the check passes.
    if (set.has_value() == choice.usePcClock) {
        std::fprintf(stderr, "logger clock: give either --set \"YYYY-MM-DD HH:MM:SS\" or --pc\n");
        return kExitUsage;
    }
    // The --set text must parse into choice.picked and fall within the earliest and latest Logger
    // clock, both ends included.
    if (set && (!ParseDate(*set, choice.picked) || choice.picked < EarliestLoggerClock() ||
                choice.picked > LatestLoggerClock())) {
        std::fprintf(stderr, "logger clock: %s is not a time from %s to %s\n", set->c_str(),
                     EarliestLoggerClock().FileText().c_str(),
                     LatestLoggerClock().FileText().c_str());
        return kExitUsage;
    }
    // The choice reaches the UI object before RunOperation runs SetDateTime.
    context.Ui().SetClock(choice);
    return RunOperation(context, args, options, &CLoggerOperations::SetDateTime);
}

int SetName(CliContext& context, Arguments& args) {
    // The options first, so that only the name is left as a word.
    const OperationOptions options = ReadOperationOptions(args);
    const std::vector<std::string> words = args.Positionals();
    // No word, or several words (such as an unquoted name with a space), is rejected before
    // anything is sent.
    if (words.size() != 1) {
        std::fprintf(stderr, "logger name: give the new name as one word (quote it)\n");
        return kExitUsage;
    }
    // The designation goes to the UI object before SetDesignation runs.
    context.Ui().SetDesignation(words.front());
    return RunOperation(context, args, options, &CLoggerOperations::SetDesignation);
}

// These two options are shared by several table entries.
const Option kVerbose = FlagOption("verbose", "show the exchange with the Logger on stderr");
const Option kYes = FlagOption("yes", "answer yes instead of asking");

// Each entry holds the name, usage line, summary, handler, options and an example.
const Command kCommands[] = {
    {"logger connect",
     "logger connect [--port N] [--baud RATE] [--verbose] [--trace FILE]",
     "wake the Logger on COM<N> and print its state",
     Connect,
     {PortOption(), BaudOption(), kVerbose, TraceOption()},
     "logger connect --port 1"},
    {"logger info",
     "logger info [--port N] [--baud RATE] [--json] [--verbose] [--trace FILE]",
     "identify the Logger on COM<N> and print its information",
     Info,
     {PortOption(), BaudOption(), JsonOption(), kVerbose, TraceOption()},
     "logger info --port 1 --json"},
    {"logger read",
     "logger read [--old] [--port N] [--baud RATE] --output FILE.VXM [--force] [--verbose] "
     "[--trace FILE]",
     "read the Logger's measurement (or its old job's) into FILE.VXM",
     Read,
     {FlagOption("old", "the measurement of the job before the current one"), PortOption(),
      BaudOption(), ValueOption("output", "FILE.VXM", "the measurement file to write"),
      FlagOption("force", "overwrite the file if it exists"), kVerbose, TraceOption()},
     "logger read --port 1 --output week.VXM"},
    {"logger stop",
     "logger stop [--port N] [--yes] [--trace FILE]",
     "stop the Logger's active job (asks first: --yes answers yes)",
     Stop,
     {PortOption(), kYes, TraceOption()},
     "logger stop --port 1 --yes"},
    {"logger clock",
     "logger clock (--set \"YYYY-MM-DD HH:MM:SS\" | --pc) [--port N] [--yes] [--trace FILE]",
     "set the Logger's clock to a time or to the PC clock",
     SetClock,
     {ValueOption("set", "\"YYYY-MM-DD HH:MM:SS\"", "the time to set"),
      FlagOption("pc", "the PC's clock"), PortOption(), kYes, TraceOption()},
     "logger clock --pc --port 1 --yes"},
    {"logger name",
     "logger name TEXT [--port N] [--yes] [--trace FILE]",
     "set the Logger's designation (20 characters at most)",
     SetName,
     {PortOption(), kYes, TraceOption()},
     "logger name \"Substation 4\" --port 1"},
};

}  // namespace

std::span<const Command> LoggerCommands() {
    return kCommands;
}

}  // namespace varelo

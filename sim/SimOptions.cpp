/*
 * Turns logger-sim's argument list into a SimOptions, then lays those options over a scenario and
 * its fault settings. ParseSimOptions takes an optional leading command word. It handles the bare
 * flags itself and passes every other argument, through TakeOption, to ApplyOption, which stores
 * the value or says why it is unusable. ApplyTo runs after any scenario file is loaded, so the
 * command line overrides or extends the file's settings. SimUsage returns the help text.
 */
#include "sim/SimOptions.h"

#include <string_view>

#include "sim/ByteText.h"
#include "sim/OptionArgument.h"

namespace varelo::sim {

namespace {

// The only command word accepted here; main catches "generate" before parsing starts.
const char* const kCommands[] = {"serve"};

bool IsCommand(std::string_view word) {
    for (const char* c : kCommands) {
        if (word == c) return true;
    }
    return false;
}

// One option and its value; false with an error message for an unusable value.
bool ApplyOption(std::string_view name, const std::string& value, SimOptions& options,
                 std::string& error) {
    // Shared by the drop, count and baud branches, each of which fills it before reading it.
    int count = 0;
    if (name == "--link") {
        options.link = value;
    } else if (name == "--scenario") {
        options.scenarioFile = value;
    } else if (name == "--log") {
        options.logFile = value;
    } else if (name == "--replay") {
        options.replayFile = value;
    } else if (name == "--state") {
        uint8_t state = 0;
        // A state is a single character or a 0xHH byte, as the usage text states; anything else
        // ends parsing with a message.
        if (!ParseByte(value, state)) {
            error = "--state: '" + value + "' is not one character or 0xHH";
            return false;
        }
        options.state = state;
    } else if (name == "--drop") {
        uint8_t command = 0;
        // Each repeat of --drop appends a pair, so the vector keeps every occurrence in order;
        // ApplyTo later writes them into a map, where a later rule for the same command wins.
        if (!ParseDropRule(value, command, count, error)) return false;
        options.drops.emplace_back(command, count);
    } else if (name == "--corrupt") {
        CorruptRule rule;
        if (!ParseCorruptRule(value, rule, error)) return false;
        options.corrupts.push_back(rule);
    } else if (name == "--corrupt-test-sum-every") {
        uint8_t command = 0;
        // Uses the same C:N form and parser as --drop, but the pair fills a separate list.
        if (!ParseDropRule(value, command, count, error)) return false;
        options.corruptTestSumEvery.emplace_back(command, count);
    } else if (name == "--noise" || name == "--silent-after" || name == "--drop-every") {
        if (!ParseCount(value, count)) {
            error = std::string(name) + ": '" + value + "' is not a count";
            return false;
        }
        (name == "--noise"          ? options.noise
         : name == "--silent-after" ? options.silentAfter
                                    : options.dropEvery) = count;
    } else if (name == "--baud") {
        // Zero is rejected because a baud of 0 in SimOptions means unthrottled output.
        if (!ParseCount(value, count) || count <= 0) {
            error = "--baud: '" + value + "' is not a baud rate";
            return false;
        }
        options.baud = count;
    } else {
        // Any name not matched above, including a bare flag misspelled, fails here.
        error = "unknown option " + std::string(name);
        return false;
    }
    return true;
}

}  // namespace

bool ParseSimOptions(std::span<const std::string> args, SimOptions& options, std::string& error) {
    // Resets the options first so nothing from an earlier call survives.
    options = {};
    size_t i = 0;
    // Only a first argument without a leading '-' counts as a command word; "--link x" as the
    // first argument gives the default "serve".
    if (!args.empty() && !args[0].starts_with("-")) {
        if (!IsCommand(args[0])) {
            error = "unknown command '" + args[0] + "'";
            return false;
        }
        options.command = args[i++];
    } else {
        options.command = "serve";
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--boot") {
            options.boot = true;
            continue;
        }
        if (arg == "--bootstrap") {
            options.bootstrap = true;
            continue;
        }
        if (arg == "--replay-timing") {
            options.replayTiming = true;
            continue;
        }
        // Every argument that is not a bare flag must be an option carrying a value.
        std::string_view name;
        std::string value;
        if (!TakeOption(args, i, name, value, error)) return false;
        if (!ApplyOption(name, value, options, error)) return false;
    }
    return true;
}

void SimOptions::ApplyTo(Scenario& scenario, FaultSettings& faults) const {
    // Applied before boot, so --boot overrides --state when both are given.
    if (state) scenario.state = *state;
    if (boot) scenario.state = kBootProgramState;
    if (bootstrap) scenario.power = Power::Bootstrap;
    // Assigning by command replaces the scenario file's drop for that command and keeps its drops
    // for other commands.
    for (auto [command, count] : drops)
        faults.drop[command] = count;
    // Corrupt rules are appended, so the file's rules and the command line's all apply.
    faults.corrupt.insert(faults.corrupt.end(), corrupts.begin(), corrupts.end());
    // Only options that were given overwrite the file's values; an empty optional leaves them
    // alone.
    if (noise) faults.noise = *noise;
    if (silentAfter) faults.silentAfter = *silentAfter;
    if (dropEvery) faults.dropEvery = *dropEvery;
    for (auto [command, every] : corruptTestSumEvery)
        faults.corruptTestSumEvery[command] = every;
}

std::string SimUsage() {
    return R"(usage: logger-sim [serve] [options]
       logger-sim generate --function A|P --intervals N ... --output FILE.VXM

A Logger in software on a pseudo-terminal. It serves until SIGINT or SIGTERM. "generate"
writes a generated measurement to a file instead; see 'logger-sim generate --help'.

options:
  --link PATH          publish the port as a symbolic link at PATH (removed on exit)
  --scenario FILE      the Logger's state and faults from a scenario file
  --state C            the character answered to the wake-up (default '+')
  --boot               the Logger waits in its boot program (wake-up answers 'P')
  --bootstrap          the Logger is in its processor's bootstrap mode, for the reset
                       wizard: silent until a zero byte (see sim/README.md)
  --drop C:N           drop the first N transmissions of the answer to command C
  --corrupt C:N:OFF    flip the byte at offset OFF of the N-th transmission of C's answer
  --noise N            send a noise byte 0x00 before the first N wake-up answers
  --silent-after N     answer nothing once N commands have been received
  --drop-every N       lose every N-th answer longer than 16 bytes
  --corrupt-test-sum-every C:N
                       flip the test sum (last byte) of every N-th answer to command C
  --baud N             send answers at N baud, 8N1 (10 bits a byte)
  --log FILE           write every received command to FILE, one line each
  --replay TRACE       answer each request with the answer a wire trace recorded for it
                       (varelo-cli --trace), instead of as the scenario's Logger
  --replay-timing      send the replayed answers at the traced pace
  --help               show this text

C is one character or 0xHH. --drop and --corrupt may be repeated; command-line settings
override the scenario file's. A repeat of an answer by "x" counts as a transmission of the
command that answer belongs to.
)";
}

}  // namespace varelo::sim

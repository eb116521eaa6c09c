#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varelo {

class Arguments;
class CliContext;

// Exit statuses of the command-line program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// How an option is written: alone, with one value, repeated with a value each time, or with a
// whole number in [low, high].
enum class OptionKind { kFlag, kValue, kList, kInt };

// One option of a command, "--name VALUE". The parser, the per-command help, the manual page and
// the shell completion are all made from these.
struct Option {
    std::string_view name;  // without "--"
    OptionKind kind = OptionKind::kFlag;
    std::string_view value;  // what the value looks like ("FILE.GWD"); empty for a flag
    std::string_view help;
    int low = 0;
    int high = 0;
};

constexpr Option FlagOption(std::string_view name, std::string_view help) {
    return {name, OptionKind::kFlag, {}, help};
}
constexpr Option ValueOption(std::string_view name, std::string_view value, std::string_view help) {
    return {name, OptionKind::kValue, value, help};
}
constexpr Option ListOption(std::string_view name, std::string_view value, std::string_view help) {
    return {name, OptionKind::kList, value, help};
}
constexpr Option IntOption(std::string_view name, std::string_view value, int low, int high,
                           std::string_view help) {
    return {name, OptionKind::kInt, value, help, low, high};
}

// Options several commands share.
Option PortOption();   // --port N, the serial port COM<N>
Option BaudOption();   // --baud RATE
Option TraceOption();  // --trace FILE, the wire trace of a Logger command
Option JsonOption(std::string_view help = "print the result as JSON");
// --limits FILE.GWD or --limit-set NAME, one of the shipped sets.
std::vector<Option> LimitOptions();
// The limit file those options name: none when neither was given; a usage problem when both
// were, or when no shipped set has the name.
std::optional<std::string> LimitFileArgument(Arguments& args);
std::vector<Option> PeriodOptions();  // --from DATE --to DATE
Option ForceOption();                 // --force: replace the files written
// --output FILE --force --json of the exports
std::vector<Option> OutputOptions(std::string_view file);
std::vector<Option> CurveOptionList();  // the curves of a level-time diagram
// a followed by b.
std::vector<Option> operator+(std::vector<Option> a, const std::vector<Option>& b);

// One command: its words ("logger connect"), its usage line, what it does, its options and an
// example of its use (without "varelo-cli ").
struct Command {
    std::string_view words;
    std::string_view usage;
    std::string_view summary;
    int (*run)(CliContext& context, Arguments& args);
    std::vector<Option> options;
    std::string_view example;
};

std::span<const Command> LoggerCommands();
std::span<const Command> LoggerOnlineCommands();
std::span<const Command> LoggerResetCommands();
std::span<const Command> JobCommands();
std::span<const Command> LimitCommands();
std::span<const Command> EvaluateCommands();
std::span<const Command> IticCommands();
std::span<const Command> MeasurementCommands();
std::span<const Command> PrintCommands();
std::span<const Command> ComplianceReportCommands();
std::span<const Command> ReferenceCommands();
std::span<const Command> ReportCommands();
std::span<const Command> CompareCommands();
std::span<const Command> MergeCommands();
std::span<const Command> TimeplotCommands();
std::span<const Command> ListCommands();
std::span<const Command> ExportFileCommands();
std::span<const Command> PqdifCommands();
std::span<const Command> ExportDatabaseCommands();
std::span<const Command> DerivedFileCommands();
std::span<const Command> AoaCommands();
std::span<const Command> AuditCommands();
std::span<const Command> TraceCommands();
std::span<const Command> LibraryCommands();

// Every command, in the order of the overview.
std::vector<const Command*> AllCommands();

}  // namespace varelo

// The options several commands share, and the list of every command.
#include "cli/Commands.h"

#include "cli/Arguments.h"
#include "evaluation/LimitSetLibrary.h"

namespace varelo {

Option PortOption() {
    return IntOption("port", "N", 1, 9, "the serial port COM<N> the Logger is on");
}

Option BaudOption() {
    return ValueOption("baud", "RATE", "the baud rate instead of the usual one");
}

Option TraceOption() {
    return ValueOption("trace", "FILE",
                       "record every byte to and from the Logger in this wire trace");
}

Option JsonOption(std::string_view help) {
    return FlagOption("json", help);
}

std::vector<Option> LimitOptions() {
    return {ValueOption("limits", "FILE.GWD",
                        "evaluate against this limit value level file instead of the set one"),
            ValueOption("limit-set", "NAME",
                        "evaluate against this shipped limit set (see limits list)")};
}

std::optional<std::string> LimitFileArgument(Arguments& args) {
    const auto file = args.Value("limits");
    const auto name = args.Value("limit-set");
    if (file && name) args.Fail("--limits and --limit-set exclude each other");
    if (!name) return file;
    if (auto path = LimitSetPath(*name)) return path;
    args.Fail("no shipped limit set is called " + *name + "; varelo-cli limits list names them");
    return std::nullopt;
}

Option ForceOption() {
    return FlagOption("force", "overwrite the file if it exists");
}

std::vector<Option> OutputOptions(std::string_view file) {
    return {ValueOption("output", file, "the file to write"), ForceOption(),
            JsonOption("print what was written as JSON")};
}

std::vector<Option> PeriodOptions() {
    return {ValueOption("from", "DATE", "start of the period, YYYY-MM-DD [HH:MM[:SS]]"),
            ValueOption("to", "DATE", "end of the period, YYYY-MM-DD [HH:MM[:SS]]")};
}

std::vector<Option> CurveOptionList() {
    return {
        ListOption("channel", "ID", "a channel to draw, such as 1011 (repeat for more)"),
        IntOption("period", "N", 1, 26,
                  "the time window as the view chooses it: 16 a day, 22 a week, 26 all"),
        ValueOption("start", "DATE", "the first time shown, YYYY-MM-DD [HH:MM[:SS]]"),
        ValueOption("limit-line", "ID[:BAND]", "draw the limit of this --channel (band 0 or 1)"),
        FlagOption("energy", "the energy view"),
        ValueOption("aoa", "GROUP/APP", "the curves of an application-oriented analysis"),
        ValueOption("phase", "L1|L2|L3|all|mixed", "the phases of the --aoa application"),
        ValueOption("aoa-file", "F.aoa", "the analysis definitions to take --aoa from"),
    };
}

std::vector<Option> operator+(std::vector<Option> a, const std::vector<Option>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<const Command*> AllCommands() {
    const std::span<const Command> groups[] = {MeasurementCommands(),
                                               EvaluateCommands(),
                                               IticCommands(),
                                               ReferenceCommands(),
                                               TimeplotCommands(),
                                               PrintCommands(),
                                               ComplianceReportCommands(),
                                               LoggerCommands(),
                                               JobCommands(),
                                               LimitCommands(),
                                               ReportCommands(),
                                               ListCommands(),
                                               ExportFileCommands(),
                                               ExportDatabaseCommands(),
                                               DerivedFileCommands(),
                                               LoggerOnlineCommands(),
                                               LoggerResetCommands(),
                                               TraceCommands(),
                                               AoaCommands(),
                                               AuditCommands(),
                                               CompareCommands(),
                                               MergeCommands(),
                                               PqdifCommands(),
                                               LibraryCommands()};
    std::vector<const Command*> all;
    for (auto group : groups) {
        for (const Command& c : group)
            all.push_back(&c);
    }
    return all;
}

}  // namespace varelo

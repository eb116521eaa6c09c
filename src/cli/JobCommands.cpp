// The job commands: a new job by the editor's opening rules, a job file shown and checked as
// the editor's pages would, the job templates, and a job written to or read from the Logger.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "app/FileFault.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "job/JobCheck.h"
#include "job/JobEditor.h"
#include "job/JobFile.h"
#include "job/JobSummary.h"
#include "job/JobTemplatesForm.h"
#include "job/LoggerJobAccess.h"
#include "logger/LoggerOperations.h"
#include "logger/LoggerProtocol.h"
#include "logger/SoftwareInformation.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"
#include "platform/Paths.h"

namespace varelo {

namespace {

// Accepts A or P in either case; an absent option or any other text gives none, which callers
// treat as a usage problem.
std::optional<uint32_t> FunctionOf(const std::optional<std::string>& letter) {
    if (letter == "A" || letter == "a") return kMeasFuncA;
    if (letter == "P" || letter == "p") return kMeasFuncP;
    return std::nullopt;
}

// The PC's current wall-clock time, which JobEditor::Open takes as its reference time.
CTimeStamp PcNow() {
    return CTimeStamp::FromCalendarTime(std::time(nullptr));
}

// Gathers the settings, UI and data, firmware and user-data folders the job editor needs.
JobEditorContext EditorContext(CliContext& context) {
    return {context.AppSettings(), context.Ui(), DataFolder(), FirmwareFolder(), UserDataFolder()};
}

// The returned callback selects a port only when --port was given; otherwise the protocol keeps
// its configured port. The optional is captured by value because the callback is called after this
// function returns.
CLoggerOperations::Configure PortOf(std::optional<int> port) {
    return [port](CLoggerProtocol& protocol) {
        if (port) protocol.UsePort(*port);
    };
}

// On failure, reports to stderr with the command's name as prefix, followed by the file fault's
// text when one was recorded.
std::optional<CMeasurementJob> ReadJob(const std::string& path, const char* command) {
    CMeasurementJob job;
    FileFault fault;
    if (ReadJobFile(path, job, &fault)) return job;
    std::fprintf(stderr, "%s: %s is not a readable job file\n", command, path.c_str());
    if (fault) std::fprintf(stderr, "%s\n", FileFaultText(fault).c_str());
    return std::nullopt;
}

// With --json, prints an array with one object per summary line; a period line carries start and
// end, and any other line carries its value instead.
void PrintSummary(const CMeasurementJob& job, bool json) {
    const std::vector<JobSummaryLine> lines = JobSummary(job);
    if (json) {
        Json out = Json::array();
        for (const JobSummaryLine& line : lines) {
            Json one = {{"label", line.label}};
            if (line.period) {
                one["start"] = TimeJson(line.start);
                one["end"] = TimeJson(line.end);
            } else {
                one["value"] = line.value;
            }
            one["neutral"] = line.neutralValue;
            one["indented"] = line.indented;
            out.push_back(std::move(one));
        }
        std::printf("%s\n", JsonText(out).c_str());
        return;
    }
    // Text form: an indented line gets two leading spaces, the value follows after two spaces only
    // when there is a label, and the neutral value follows after "  |  ", e.g. "Voltage  230 V  |
    // N".
    for (const JobSummaryLine& line : lines) {
        std::string text = (line.indented ? "  " : "") + line.label;
        if (!line.value.empty()) text += (line.label.empty() ? "" : "  ") + line.value;
        if (!line.neutralValue.empty()) text += "  |  " + line.neutralValue;
        std::printf("%s\n", text.c_str());
    }
}

// Every option is read before Problems is checked, so all usage problems are reported together.
int New(CliContext& context, Arguments& args) {
    const std::optional<uint32_t> function = FunctionOf(args.Value("function"));
    const bool useLogger = args.Flag("logger");
    const std::optional<int> port = args.Int("port");
    const std::optional<std::string> output = args.Value("output");
    if (!args.Problems().empty()) return kExitUsage;
    if (!function || !output) {
        std::fprintf(stderr, "job new: give --function A|P and --output FILE\n");
        return kExitUsage;
    }
    // The Logger operations are built even offline; the editor gets the Logger access only with
    // --logger and gets nullptr otherwise.
    CLoggerOperations operations(context.Port(), context.AppSettings(), PortOf(port));
    LoggerJobAccess access(operations);
    std::optional<JobEditor> editor =
        JobEditor::Open(*function, useLogger ? &access : nullptr, EditorContext(context), PcNow());
    // A refused or cancelled start gives a failure without writing a file; on success only the
    // output path is printed.
    if (!editor) return kExitFailed;
    if (SaveJobFile(editor->Job(), *output, context.Ui()) != JobSaveResult::Saved)
        return kExitFailed;
    std::printf("%s\n", output->c_str());
    return kExitOk;
}

// Reads exactly one job file and prints its summary; an unreadable file gives a failure, and a
// wrong word count gives a usage error.
int Show(CliContext&, Arguments& args) {
    const bool json = args.Flag("json");
    const std::vector<std::string> words = args.Positionals();
    if (!args.Problems().empty()) return kExitUsage;
    if (words.size() != 1) {
        std::fprintf(stderr, "job show: give one job file\n");
        return kExitUsage;
    }
    const std::optional<CMeasurementJob> job = ReadJob(words.front(), "job show");
    if (!job) return kExitFailed;
    PrintSummary(*job, json);
    return kExitOk;
}

// Succeeds only when the file reads as a job, the editor opens it offline, and the page check
// gives neither a message nor a beep.
int Check(CliContext& context, Arguments& args) {
    const std::vector<std::string> words = args.Positionals();
    if (!args.Problems().empty()) return kExitUsage;
    if (words.size() != 1) {
        std::fprintf(stderr, "job check: give one job file\n");
        return kExitUsage;
    }
    const std::optional<CMeasurementJob> job = ReadJob(words.front(), "job check");
    if (!job) return kExitFailed;
    // The editor is opened with the job's own measuring function, then loads the same file, so the
    // pages check it exactly as the editor would.
    std::optional<JobEditor> editor =
        JobEditor::Open(job->MeasFunc, nullptr, EditorContext(context), PcNow());
    if (!editor || !editor->LoadJobFile(words.front())) return kExitFailed;
    const PageCheck check = CheckJobPages(*editor);
    if (check.message != 0) {
        std::printf("warning %d: %s\n", check.message, check.text.c_str());
        return kExitFailed;
    }
    // A beep without a message number still counts as a refusal; only a generic warning can be
    // printed for it.
    if (check.beep) {
        std::printf("warning: a page refuses the job\n");
        return kExitFailed;
    }
    std::printf("ok\n");
    return kExitOk;
}

// Applies --set first, then --clear, and stores the form only when one of them was given; both
// template rows are then printed, P first.
int Templates(CliContext& context, Arguments& args) {
    const std::vector<std::string> set = args.Values("set");
    const std::optional<uint32_t> clear = FunctionOf(args.Value("clear"));
    if (!args.Problems().empty()) return kExitUsage;
    JobTemplatesForm form(context.AppSettings());
    if (!set.empty()) {
        const std::vector<std::string> words = args.Positionals();
        const std::optional<uint32_t> function = FunctionOf(set.front());
        if (!function || words.size() != 1) {
            std::fprintf(stderr, "job templates: --set A|P PATH\n");
            return kExitUsage;
        }
        const size_t row =
            *function == kMeasFuncP ? JobTemplatesForm::kRowP : JobTemplatesForm::kRowA;
        // Made absolute so the stored template does not depend on the directory the command ran
        // from.
        const std::string path = std::filesystem::absolute(words.front()).string();
        // The chooser callback stands in for a file dialog: it ignores its arguments and returns
        // the given path.
        form.ClickSelect(row, [&](uint32_t, const std::string&) { return path; });
    }
    if (clear) {
        const size_t row = *clear == kMeasFuncP ? JobTemplatesForm::kRowP : JobTemplatesForm::kRowA;
        // Initial values are clicked only when the row is not already on them, so repeating
        // --clear leaves the row as it is.
        if (!form.RowAt(row).initialValues) form.ClickInitialValues(row, {});
    }
    if (!set.empty() || clear) form.Store();
    if (context.SettingsFailed()) return kExitFailed;  // nothing changed: nothing to show
    for (size_t row : {JobTemplatesForm::kRowP, JobTemplatesForm::kRowA}) {
        const JobTemplatesForm::Row& r = form.RowAt(row);
        std::printf("%s  %s\n", JobFileNamesOf(r.function).letter.c_str(),
                    r.initialValues ? "(initial values)" : r.path.c_str());
    }
    return kExitOk;
}

// The job file is read first, so an unreadable file fails before any Logger traffic; --yes makes
// the UI answer its confirmation question with yes.
int WriteJob(CliContext& context, Arguments& args) {
    const std::optional<int> port = args.Int("port");
    const bool yes = args.Flag("yes");
    const std::vector<std::string> words = args.Positionals();
    if (!args.Problems().empty()) return kExitUsage;
    if (words.size() != 1) {
        std::fprintf(stderr, "logger write-job: give one job file\n");
        return kExitUsage;
    }
    const std::optional<CMeasurementJob> job = ReadJob(words.front(), "logger write-job");
    if (!job) return kExitFailed;
    context.Ui().SetAnswerYes(yes);
    CLoggerOperations operations(context.Port(), context.AppSettings(), PortOf(port));
    // The editor state is taken from the job itself: whether its hardware number is 400, and its
    // clamp id.
    const JobEditorState state{job->InstrHardwNr == 400, job->ClampId};
    return operations.WriteJobToLogger(*job, state) == OperationResult::Done ? kExitOk
                                                                             : kExitFailed;
}

// Reads the current job, or the one before it with --old, then saves it; the identity callback
// lets the editor's rules refuse the Logger before the job is read.
int ReadJobFromLogger(CliContext& context, Arguments& args) {
    const bool old = args.Flag("old");
    const std::optional<int> port = args.Int("port");
    const std::optional<std::string> output = args.Value("output");
    if (!args.Problems().empty()) return kExitUsage;
    if (!output || output->empty()) {
        std::fprintf(stderr, "logger read-job: --output FILE is required\n");
        return kExitUsage;
    }
    CLoggerOperations operations(context.Port(), context.AppSettings(), PortOf(port));
    CMeasurementJob job;
    CLoggerInfo info;
    int refused = 0;
    const OperationResult result = operations.ReadJobForEditor(
        old,
        [&](const CLoggerInfo& identity) {
            // The refusal is kept outside the callback so it can be reported after the operation
            // returns; 0 means accepted.
            refused = JobEditor::LoggerJobRefusal(identity, old);
            return refused;
        },
        job, info);
    // The refusal is checked before the operation result so the user gets its message rather than
    // only a failed exit status.
    if (refused != 0) {
        context.Ui().ShowMessage(refused, Str(refused),
                                 refused == 1011 ? MessageIcon::Warning : MessageIcon::None);
        return kExitFailed;
    }
    if (result != OperationResult::Done) return kExitFailed;
    if (SaveJobFile(job, *output, context.Ui()) != JobSaveResult::Saved) return kExitFailed;
    std::printf("%s\n", output->c_str());
    return kExitOk;
}

// Job and Logger commands: name, usage, description, handler, options and example for each.
const Command kCommands[] = {
    {"job new",
     "job new --function A|P [--logger] [--port N] --output FILE [--force]",
     "a new job as the job editor starts it (offline without --logger)",
     New,
     {ValueOption("function", "A|P", "the measuring function of the job"),
      FlagOption("logger", "start from the connected Logger's job, as online"), PortOption(),
      ValueOption("output", "FILE", "the job file to write"), ForceOption()},
     "job new --function A --output week.aua"},
    {"job show",
     "job show FILE [--json]",
     "the job summary of a job file",
     Show,
     {JsonOption()},
     "job show week.aua --json"},
    {"job check",
     "job check FILE",
     "check a job file as the job editor's pages do",
     Check,
     {},
     "job check week.aua"},
    {"job templates",
     "job templates [--set A|P PATH] [--clear A|P]",
     "show or set the job templates of both functions",
     Templates,
     {ValueOption("set", "A|P", "make the PATH that follows the template of function A or P"),
      ValueOption("clear", "A|P", "forget the template of function A or P")},
     "job templates --set A week.aua"},
    {"logger write-job",
     "logger write-job FILE.aua|FILE.AUP [--port N] [--yes] [--trace FILE]",
     "write a job file to the Logger (asks first: --yes answers yes)",
     WriteJob,
     {PortOption(), FlagOption("yes", "answer yes instead of asking"), TraceOption()},
     "logger write-job week.aua --port 1 --yes"},
    {"logger read-job",
     "logger read-job [--old] --output FILE [--force] [--port N] [--trace FILE]",
     "read the Logger's current (or old) job into a job file",
     ReadJobFromLogger,
     {FlagOption("old", "the job before the current one"),
      ValueOption("output", "FILE", "the job file to write"),
      FlagOption("force", "overwrite the file if it exists"), PortOption(), TraceOption()},
     "logger read-job --output current.aua --port 1"},
};

}  // namespace

// Exposes the static table; the span stays valid for the program's lifetime.
std::span<const Command> JobCommands() {
    return kCommands;
}

}  // namespace varelo

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Language.h"
#include "app/ProductVersion.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/WireTraceControl.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/CommandText.h"
#include "cli/Commands.h"
#include "cli/OutputGuard.h"
#include "measurement/TimeStamp.h"
#include "platform/Paths.h"
#include "platform/RegionalSettings.h"

namespace varelo {
namespace {

// "--language CODE" anywhere on the line, taken out of the words: the language's code, empty
// without the option, "?" when the option lacks its code.
std::string TakeLanguageOption(std::vector<std::string>& words) {
    auto it = std::find(words.begin(), words.end(), "--language");
    if (it == words.end()) return {};
    if (it + 1 == words.end()) {
        words.erase(it);
        return "?";
    }
    std::string code(*(it + 1));
    words.erase(it, it + 2);
    return code;
}

// The language of messages and exports: the option's, else the one stored for the desktop
// program. Nothing is stored.
bool LoadCliLanguage(const std::string& code, CliContext& context) {
    const Language* language =
        code.empty() ? FindLanguage(context.AppSettings().ReadInt(setting::DialogLanguage))
                     : FindLanguage(code);
    if (!language) {
        if (code.empty()) return true;  // nothing stored: English
        std::fprintf(stderr, "varelo-cli: --language takes one of");
        for (const Language& l : Languages())
            std::fprintf(stderr, " %s", l.code);
        std::fprintf(stderr, "\n");
        return false;
    }
    if (language->id != kEnglish) LoadLanguageModule(*language, DataFolder(), context.Ui());
    return true;
}

// The parser of the whole command line: a subcommand for each word of the commands ("export",
// "ascii", "intervals"), the last one holding the command's options and positional words.
class CommandLine {
public:
    CommandLine() {
        app_.allow_extras();
        app_.require_subcommand(0, 1);
        version_ = app_.add_flag("--version");
        generate_ =
            app_.add_option("--generate")->group("");  // man | bash-completion, for the build
        for (const Command* c : AllCommands())
            AddCommand(*c);
    }

    // The command chosen, or nullptr for none; throws CLI11's errors.
    const Command* Parse(std::vector<std::string> words) {
        std::reverse(words.begin(), words.end());
        app_.parse(words);
        const CLI::App* app = Chosen();
        auto it = commands_.find(app);
        return it == commands_.end() ? nullptr : it->second;
    }

    // The deepest subcommand chosen so far.
    const CLI::App* Chosen() const {
        const CLI::App* app = &app_;
        while (!app->get_subcommands().empty())
            app = app->get_subcommands().front();
        return app;
    }

    // The commands at or beneath the chosen words.
    std::vector<const Command*> CommandsBeneath(const CLI::App* app) const {
        std::vector<const Command*> found;
        for (const Command* command : AllCommands()) {
            for (const CLI::App* a = nodes_.at(command); a; a = a->get_parent()) {
                if (a == app) {
                    found.push_back(command);
                    break;
                }
            }
        }
        return found;
    }

    bool VersionWanted() const { return version_->count() > 0; }
    std::string Generate() const { return generate_->count() ? generate_->as<std::string>() : ""; }
    bool IsRoot(const CLI::App* app) const { return app == &app_; }

    // Unknown options and words left over anywhere on the line.
    std::vector<std::string> Extras() const { return app_.remaining(true); }

    // afterOptions: the words after "--", positional whatever they look like.
    Arguments ArgumentsOf(const Command& command,
                          const std::vector<std::string>& afterOptions) const {
        Arguments::OptionValues values;
        for (const auto& [name, option] : options_.at(&command)) {
            if (option->count() == 0) continue;
            auto& given = values[name];
            if (option->get_type_size() == 0) {  // a flag: one empty value per use
                given.assign(option->count(), std::string());
            } else {
                given = option->results();
            }
        }
        std::vector<std::string> positionals = positionals_.at(&command)->results();
        positionals.insert(positionals.end(), afterOptions.begin(), afterOptions.end());
        return Arguments(std::move(values), std::move(positionals));
    }

private:
    void AddCommand(const Command& command) {
        CLI::App* node = &app_;
        std::string_view rest = command.words;
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            const std::string word(rest.substr(0, space));
            CLI::App*& child = children_[{node, word}];
            if (!child) {
                child = node->add_subcommand(word);
                child->allow_extras();
                // Once chosen, a command's words are its own: "print timeplot" is no second
                // command.
                child->require_subcommand(0, 1);
            }
            node = child;
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        commands_[node] = &command;
        nodes_[&command] = node;
        auto& options = options_[&command];
        for (const Option& o : command.options) {
            const std::string name = "--" + std::string(o.name);
            CLI::Option* option = nullptr;
            switch (o.kind) {
                case OptionKind::kFlag: option = node->add_flag(name); break;
                case OptionKind::kValue:
                case OptionKind::kInt:
                    option = node->add_option(name)->multi_option_policy(
                        CLI::MultiOptionPolicy::TakeLast);
                    if (o.kind == OptionKind::kInt) option->check(CLI::Range(o.low, o.high));
                    break;
                case OptionKind::kList:
                    option = node->add_option(name)->expected(1)->multi_option_policy(
                        CLI::MultiOptionPolicy::TakeAll);
                    break;
            }
            if (!o.value.empty()) option->type_name(std::string(o.value));
            options[std::string(o.name)] = option;
        }
        positionals_[&command] = node->add_option("words", words_[&command])
                                     ->expected(0, CLI::detail::expected_max_vector_size);
    }

    CLI::App app_{"", "varelo-cli"};
    CLI::Option* version_ = nullptr;
    CLI::Option* generate_ = nullptr;
    std::map<std::pair<const CLI::App*, std::string>, CLI::App*> children_;
    std::map<const CLI::App*, const Command*> commands_;
    std::map<const Command*, const CLI::App*> nodes_;
    std::map<const Command*, std::map<std::string, CLI::Option*>> options_;
    std::map<const Command*, CLI::Option*> positionals_;
    std::map<const Command*, std::vector<std::string>> words_;
};

int Usage(const std::string& problems, const Command* command) {
    std::fprintf(stderr, "varelo-cli: %s", problems.c_str());
    if (command)
        std::fprintf(stderr, "usage: varelo-cli %s\nsee varelo-cli %s --help\n",
                     std::string(command->usage).c_str(), std::string(command->words).c_str());
    else
        std::fprintf(stderr, "see varelo-cli --help\n");
    return kExitUsage;
}

// The words after the first "--", taken off the line: they end the options.
std::vector<std::string> TakeWordsAfterOptions(std::vector<std::string>& words) {
    const auto end = std::find(words.begin(), words.end(), "--");
    if (end == words.end()) return {};
    std::vector<std::string> after(end + 1, words.end());
    words.erase(end, words.end());
    return after;
}

// --from and --to of a period, both given and readable, name no time at all unless the first
// comes before the second.
bool PeriodIsOrdered(const Arguments& args) {
    const auto from = args.Value("from");
    const auto to = args.Value("to");
    CTimeStamp start, end;
    if (!from || !to || !ParseDate(*from, start) || !ParseDate(*to, end) || start < end)
        return true;
    std::fprintf(stderr, "varelo-cli: --from %s is not before --to %s\n", from->c_str(),
                 to->c_str());
    return false;
}

// Whatever the command printed must have reached its reader: a full disk or a closed pipe
// behind standard output is a failure.
int StandardOutputChecked(int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    // An earlier failed write keeps no reason; a failure of this last flush does.
    const int reason = errno;
    std::fprintf(stderr, "varelo-cli: the output cannot be written%s%s\n", reason ? ": " : "",
                 reason ? std::strerror(reason) : "");
    return status == kExitOk ? kExitFailed : status;
}

int Run(std::vector<std::string> words) {
    const std::vector<std::string> afterOptions = TakeWordsAfterOptions(words);
    const std::string language = TakeLanguageOption(words);
    if (words.empty()) {
        std::fputs(OverviewHelp().c_str(), stdout);
        return kExitUsage;
    }
    CommandLine line;
    const Command* command = nullptr;
    try {
        command = line.Parse(words);
    } catch (const CLI::CallForHelp&) {
        const CLI::App* chosen = line.Chosen();
        if (line.IsRoot(chosen)) {
            std::fputs(OverviewHelp().c_str(), stdout);
            return kExitOk;
        }
        const auto commands = line.CommandsBeneath(chosen);
        for (size_t i = 0; i < commands.size(); ++i)
            std::printf("%s%s", i ? "\n" : "", CommandHelp(*commands[i]).c_str());
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        const auto it = line.CommandsBeneath(line.Chosen());
        return Usage(std::string(e.what()) + "\n", it.size() == 1 ? it.front() : nullptr);
    }
    if (!command) {
        if (line.VersionWanted()) {
            std::printf("varelo-cli %s\n", kProductVersion);
            return kExitOk;
        }
        if (const std::string what = line.Generate(); what == "man") {
            std::fputs(ManualPage().c_str(), stdout);
            return kExitOk;
        } else if (what == "bash-completion") {
            std::fputs(BashCompletion().c_str(), stdout);
            return kExitOk;
        }
        // No command's words: name the commands that begin with the words that were right.
        std::string words;
        for (const std::string& extra : line.Extras())
            words += " " + extra;
        const CLI::App* chosen = line.Chosen();
        std::string known;
        if (!line.IsRoot(chosen)) {
            for (const Command* c : line.CommandsBeneath(chosen))
                known += "  varelo-cli " + std::string(c->words) + "\n";
        }
        return Usage("unknown command" + (words.empty() ? "" : ":" + words) + "\n" +
                         (known.empty() ? "" : "the commands here are\n" + known),
                     nullptr);
    }
    std::string problems;
    for (const std::string& extra : line.Extras())
        problems +=
            (extra.starts_with("-") ? "unknown option " : "unexpected word ") + extra + "\n";
    if (!problems.empty()) return Usage(problems, command);
    Arguments args = line.ArgumentsOf(*command, afterOptions);
    if (!PeriodIsOrdered(args)) return kExitUsage;
    if (!OutputsMayBeWritten(*command, args)) return kExitFailed;
    CliContext context;
    if (!LoadCliLanguage(language, context)) return kExitUsage;
    const std::optional<std::string> trace = args.Value("trace");
    if (trace && !StartWireTrace(context.Tracing(), *trace, context.Ui())) return kExitFailed;
    int status = command->run(context, args);
    // The port is closed first, so that the trace shows the whole session.
    if (trace) context.Port().Close();
    if (!FinishWireTrace(context.Tracing(), context.Ui()) && status == kExitOk)
        status = kExitFailed;
    if (context.SettingsFailed() && status == kExitOk) status = kExitFailed;
    if (std::string found = args.Problems(); !found.empty()) return Usage(found, command);
    return status;
}

}  // namespace
}  // namespace varelo

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // results and messages stay in order on a terminal
    varelo::ApplyRegionalSettings();           // dates as in the desktop program
    return varelo::StandardOutputChecked(
        varelo::Run(std::vector<std::string>(argv + 1, argv + argc)));
}

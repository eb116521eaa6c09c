// The parsing of varelo-cli's command line: per-command help, the version, and lines refused
// before the command runs; and the completion script made from the same definitions.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// An empty part always counts as found, because find("") returns 0.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One measurement file serves every test in the suite. It is generated once and kept in the static
// folder dir_.
class CliCommandLineTest : public ::testing::Test {
protected:
    // This runs once before the first test. A failed ASSERT only returns from this function, so
    // later tests then see no file and fail on their own.
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        ASSERT_EQ(
            RunProgram(test::BuiltProgramLine(
                           dir_->Path(), "logger-sim",
                           "generate --function A --intervals 144 --output " + ShellQuote(File())))
                .status,
            0);
    }
    // Deleting the TempDir releases the folder that holds the generated file. The pointer is
    // cleared so nothing can use it after the suite.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // The path is valid only between SetUpTestSuite and TearDownTestSuite, because it uses dir_.
    static std::string File() { return dir_->File("day.VXM"); }
    // Standard output only, or standard error only (in a group, as RunProgram joins the two).
    static test::ProgramResult Stdout(const std::string& arguments) {
        // The braces make a shell group, so the redirection applies to the whole command. The
        // status that RunProgram reports is still that of varelo-cli.
        return RunProgram("{ " + test::BuiltProgramLine(dir_->Path(), "varelo-cli", arguments) +
                          " 2>/dev/null; }");
    }
    static test::ProgramResult Stderr(const std::string& arguments) {
        // Order matters: 2>&1 points standard error at the captured stream first, and only then is
        // standard output sent to /dev/null. The other order would discard both.
        return RunProgram("{ " + test::BuiltProgramLine(dir_->Path(), "varelo-cli", arguments) +
                          " 2>&1 >/dev/null; }");
    }
    static test::TempDir* dir_;
};

test::TempDir* CliCommandLineTest::dir_ = nullptr;

TEST_F(CliCommandLineTest, HelpShowsTheCommandsOwnUsageOptionsAndExample) {
    const struct {
        std::string args;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    } cases[] = {
        {"export ascii intervals --help",
         {"Usage: varelo-cli export ascii intervals FILE --output OUT.ASC", "  --output OUT.ASC ",
          "  --format 1-7 ", "Example:\n  varelo-cli export ascii intervals "},
         {"export ascii events", "logger"}},
        // A group of commands: the help of each command in it.
        {"export ascii --help",
         {"Usage: varelo-cli export ascii intervals", "Usage: varelo-cli export ascii statistics",
          "Usage: varelo-cli export ascii events", "  --kinds short,long,events ",
          "Example:\n  varelo-cli export ascii events "},
         {"export vse", "export spanish"}},
        {"logger read -h",
         {"Usage: varelo-cli logger read [--old] [--port N]", "  --port N ", "(1 to 9)",
          "  --output FILE.VXM ", "Example:\n  varelo-cli logger read "},
         {"read-job", "logger connect"}},
        // Help wins over the rest of the line, wherever it stands.
        {"--language GER evaluate " + ShellQuote(File()) + " --help",
         {"Usage: varelo-cli evaluate FILE", "  --limits FILE.GWD ", "Example:\n"},
         {"En50160"}},
        {"--help", {"Usage: varelo-cli COMMAND", "logger read [--old]", "export vse FILE"}, {}},
        {"--version", {"varelo-cli 1."}, {"Usage"}},
    };
    for (const auto& c : cases) {
        const test::ProgramResult run = Stdout(c.args);
        // Every case, including --help and --version, must end with status 0.
        EXPECT_EQ(run.status, 0) << c.args << "\n" << run.output;
        for (const std::string& part : c.shown)
            EXPECT_TRUE(Has(run.output, part)) << c.args << ": no " << part << "\n" << run.output;
        for (const std::string& part : c.notShown)
            EXPECT_FALSE(Has(run.output, part)) << c.args << ": " << part << "\n" << run.output;
    }
}

TEST_F(CliCommandLineTest, BadLinesAreRefusedByNameBeforeTheCommandRuns) {
    // The refused lines must never create this file. The valid run after the loop is the first to
    // write it.
    const std::string out = dir_->File("out.ASC");
    const std::string intervals =
        "export ascii intervals " + ShellQuote(File()) + " --output " + ShellQuote(out);
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"evaluate " + ShellQuote(File()) + " --limitz x", "unknown option --limitz"},
        {intervals + " --limitz x", "unknown option --limitz"},
        {intervals + " -x", "unknown option -x"},
        {"export ascii intervals " + ShellQuote(File()) + " --output", "--output"},
        {intervals + " --format x", "--format"},
        {intervals + " --format 9", "--format"},
        {intervals + " --format 2.5", "--format"},
        {"logger connect --port 1x", "--port"},
        {"cumulative voltage " + ShellQuote(File()) + " --upper 101", "--upper"},
        {"export asci intervals " + ShellQuote(File()), "unknown command"},
        {"export ascii", "export ascii events"},  // a group names its commands
    };
    for (const auto& c : cases) {
        // Refusals are read from standard error alone, with exit status 2.
        const test::ProgramResult run = Stderr(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, c.message)) << c.args << "\n" << run.output;
        // Nothing ran: no file written, no evaluation opened.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
        EXPECT_FALSE(Has(run.output, "En50160")) << c.args << "\n" << run.output;
        // The same line is run a second time to check that standard output stays empty.
        EXPECT_TRUE(Stdout(c.args).output.empty()) << c.args;
    }
    // The same lines without the fault run.
    EXPECT_EQ(Stdout(intervals + " --format 2").status, 0);
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_TRUE(Has(Stdout("evaluate " + ShellQuote(File())).output, "En50160"));
}

// The completion script offers each command's words and options, and the usage line of every
// command names exactly the options its definition declares.
TEST_F(CliCommandLineTest, CompletionAndUsageFollowTheDefinitions) {
    const std::string script =
        std::string(VARELO_BIN_DIR) + "/../share/bash-completion/completions/varelo-cli";
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    // The line is split into the COMP_WORDS array and COMP_CWORD points at its last word. The
    // completion function is then called, and echo prints COMPREPLY joined by spaces plus a
    // newline. For example, "varelo-cli export ascii ''" gives four words, with COMP_CWORD equal
    // to 3.
    auto complete = [&](const std::string& line) {
        const std::string command =
            "source " + ShellQuote(script) + "; COMP_WORDS=(" + line +
            "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _varelo_cli; echo \"${COMPREPLY[*]}\"";
        return RunProgram("bash -c " + ShellQuote(command)).output;
    };
    EXPECT_EQ(complete("varelo-cli export ascii ''"), "events intervals statistics\n");
    EXPECT_EQ(complete("varelo-cli logger read --ou"), "--output\n");
    EXPECT_EQ(complete("varelo-cli --language GER logger read-job --f"), "--force\n");
    EXPECT_EQ(complete("varelo-cli --language F"), "FRA\n");
    EXPECT_TRUE(Has(complete("varelo-cli ev"), "evaluate")) << complete("varelo-cli ev");

    const std::string text = test::ReadAll(script);
    // This matches rows such as 'logger read') options='...' values='...'. Group 1 holds the
    // command words and group 2 the options separated by spaces.
    const std::regex row("'([a-z -]+)'\\) options='([^']*)' values='([^']*)'");
    int commands = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row);
         it != std::sregex_iterator(); ++it, ++commands) {
        const std::string words = (*it)[1];
        std::set<std::string> declared;
        std::istringstream options((*it)[2].str());
        for (std::string o; options >> o;)
            if (o != "--help" && o != "--language") declared.insert(o);
        const test::ProgramResult help = Stdout(words + " --help");
        ASSERT_EQ(help.status, 0) << words << help.output;
        // The first line of help is the usage line. If there is no newline, npos makes this the
        // whole output.
        const std::string usage = help.output.substr(0, help.output.find('\n'));
        std::set<std::string> inUsage;
        // Only option names are taken, so "--port N" yields "--port".
        const std::regex option("--[a-z-]+");
        for (auto o = std::sregex_iterator(usage.begin(), usage.end(), option);
             o != std::sregex_iterator(); ++o)
            inUsage.insert(o->str());
        // The sets must be equal, so the usage line may neither add an option nor leave one out.
        EXPECT_EQ(inUsage, declared) << words;
        for (const std::string& o : declared)
            EXPECT_TRUE(Has(help.output, "\n  " + o)) << words << " " << o;
    }
    // If the script's row format changed and the regex matched nothing, the loop above would pass
    // without checking anything. This count catches that.
    EXPECT_GT(commands, 40);
}

}  // namespace
}  // namespace varelo

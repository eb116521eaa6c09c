// Programs started at once share one settings file: each keeps what the others wrote.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

class CliSettingsAtOnceTest : public ::testing::Test {
protected:
    test::TempDir dir;

    // The command lines run at once, each followed by its exit status; the number that exited 0.
    int SucceededAtOnce(const std::vector<std::string>& lines) {
        std::string script;
        for (const std::string& line : lines)
            script += "(" + line + "; echo \"exit $?\") & ";
        const test::ProgramResult result = RunProgram(script + "wait");
        int succeeded = 0;
        for (size_t at = result.output.find("exit 0\n"); at != std::string::npos;
             at = result.output.find("exit 0\n", at + 1))
            ++succeeded;
        if (succeeded != static_cast<int>(lines.size())) ADD_FAILURE() << result.output;
        return succeeded;
    }
    void RemoveSettings() { std::filesystem::remove_all(dir.File("Orbant")); }
    std::string Cli(const std::string& args) {
        return test::BuiltProgramLine(dir.Path(), "varelo-cli", args);
    }
};

// Each program finds the default settings on its first start (in memory: reading commands write
// nothing); none may miss the limit value file.
TEST_F(CliSettingsAtOnceTest, TwentyEvaluationsStartedAtOnceWithoutSettingsAllSucceed) {
    const std::string file = dir.File("day.VXM");
    ASSERT_EQ(RunProgram(test::BuiltProgramLine(
                             dir.Path(), "logger-sim",
                             "generate --function A --intervals 144 --output " + ShellQuote(file)))
                  .status,
              0);
    const std::vector<std::string> evaluations(20, Cli("evaluate " + ShellQuote(file)));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        RemoveSettings();
        ASSERT_EQ(SucceededAtOnce(evaluations), 20);
    }
}

TEST_F(CliSettingsAtOnceTest, TwoTemplatesSetAtOnceAreBothKept) {
    const std::string a = dir.File("a.aua");
    const std::string p = dir.File("p.AUP");
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        RemoveSettings();
        ASSERT_EQ(SucceededAtOnce({Cli("job templates --set A " + ShellQuote(a)),
                                   Cli("job templates --set P " + ShellQuote(p))}),
                  2);
        const test::ProgramResult shown = RunProgram(Cli("job templates"));
        ASSERT_EQ(shown.status, 0) << shown.output;
        ASSERT_NE(shown.output.find("A  " + a), std::string::npos) << shown.output;
        ASSERT_NE(shown.output.find("P  " + p), std::string::npos) << shown.output;
    }
}

}  // namespace
}  // namespace varelo

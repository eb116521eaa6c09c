/*
 * Runs varelo-cli's "logger info" against the logger simulator, which serves a scenario file
 * chosen per case. The test checks that the text or JSON output holds the hardware, clamp, job and
 * firmware values the scenario sets. A connection that cannot be made must end with status 1 and
 * the connect warning, and must print no JSON at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

std::string Cli(const test::TempDir& home, const std::string& port, const std::string& args) {
    return test::BuiltProgramLine(home.Path(), "varelo-cli", args, {{"VARELO_COM1", port}});
}

// Every run waits the five seconds the Logger's interface needs after the port opens, so the
// cases are few and each checks much.
TEST(CliLoggerInfo, PrintsWhatTheLoggerReportsAsTextOrJson) {
    // A scenario file name under VARELO_SIM_SCENARIOS_DIR, the command arguments, and fragments
    // that must each appear somewhere in the output.
    struct Case {
        const char* scenario;
        const char* args;
        std::vector<std::string> expected;
    };
    // The fragments include line ends, column padding and JSON indentation, so they also fix the
    // layout of the output.
    const Case cases[] = {
        {"408b-function-A.ini",
         "logger info --port 1",
         {"Hardware type:          Logger 408b\n"
          "                        408b Power Logger   1\n",
          "Serial number:          408-100234\n", "Current sensor type:    3\n",
          "Max. clamp current:     1000 A\n",
          "Status:                 Job is completed, old job is available\n",
          "Interval capacity:      8066\n", "Measurement function:   A           P\n",
          "Number of intervals:    4032 (*)    1008\n", "Events completed:       17 (**)     3\n",
          "CPU software:           5.03/  A;CPU 408\n"}},
        {"404b-on-402.ini",
         "logger info --port 1 --json",
         {"\"deviceType\": \"Logger 402b on 404b hardware, 3 voltage and 3 current inputs\"",
          "\"typeCode\": \"404b\"", "\"clamp\": {\n    \"id\": 5,\n    \"maxCurrent\": 600\n  }",
          "\"clock\": \"2024-06-01T09:00:00\"", "\"letter\": \"V\"",
          "\"currentJob\": {\n    \"function\": \"P\",\n    \"intervals\": 0,\n",
          "\"oldJob\": null\n}\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " " + c.args);
        // Each case gets a fresh folder and a fresh simulator, so one scenario's state cannot leak
        // into the next.
        test::TempDir dir;
        test::SimProcess sim(std::string(VARELO_BIN_DIR) + "/logger-sim");
        std::string link = dir.File("ttyLogger");
        ASSERT_TRUE(sim.Serve(
            link, {"--scenario", std::string(VARELO_SIM_SCENARIOS_DIR) + "/" + c.scenario}))
            << sim.Output();

        test::ProgramResult run = RunProgram(Cli(dir, link, c.args));
        EXPECT_EQ(run.status, 0) << run.output;
        for (const std::string& text : c.expected)
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n---\n" << run.output;
    }
}

TEST(CliLoggerInfo, FailedConnectionShowsTheMessageAndFails) {
    test::TempDir dir;
    test::ProgramResult run =
        RunProgram(Cli(dir, dir.File("no-such-port"), "logger info --port 1 --json"));
    // The options are valid and only the connection fails, so the status is 1 rather than the
    // usage status 2.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("warning 322: Cannot connect to a Logger."), std::string::npos)
        << run.output;
    // Even with --json, a failed connection must print no '{', so no partial JSON document is
    // written.
    EXPECT_EQ(run.output.find('{'), std::string::npos) << run.output;
}

}  // namespace
}  // namespace varelo

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <utility>

#include "support/RunProgram.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

std::string Cli(const test::TempDir& home, const std::string& port, const std::string& args) {
    return test::BuiltProgramLine(home.Path(), "varelo-cli", args, {{"VARELO_COM1", port}});
}

std::string Sim() {
    return std::string(VARELO_BIN_DIR) + "/logger-sim";
}

// A field problem brought to the desk: a read-out over a line that loses the first interval
// answer and spoils the test sum of every third is traced; the trace shows what happened;
// the replay of the trace gives the same measurement file without the faulty Logger.
// (Each read-out waits the seconds the Logger's interface needs after the port opens.)
TEST(CliLoggerTrace, AFaultyReadOutIsTracedShownAndReplayed) {
    test::TempDir dir;
    const std::string scenario = dir.File("small.ini");
    std::ofstream(scenario) << "[Logger]\nstate = +\n\n[Measurement]\nfunction = A\nintervals = "
                               "6\ninterval = 600\nseed = 3\n";
    const std::string trace = dir.File("field.trace");
    const std::string field = dir.File("field.VXM");
    {
        test::SimProcess sim(Sim());
        const std::string link = dir.File("ttyField");
        ASSERT_TRUE(sim.Serve(
            link, {"--scenario", scenario, "--drop", "m:1", "--corrupt-test-sum-every", "m:3"}))
            << sim.Output();
        const test::ProgramResult read =
            test::RunProgram(Cli(dir, link,
                                 "logger read --port 1 --output " + test::ShellQuote(field) +
                                     " --trace " + test::ShellQuote(trace)));
        ASSERT_EQ(read.status, 0) << read.output;
    }

    const test::ProgramResult shown = test::RunProgram(Cli(dir, "", "trace show " + trace));
    ASSERT_EQ(shown.status, 0) << shown.output;
    for (const char* text :
         {"the session ended", "ESC wake-up", "y Hardware paragraph", "m Read Interval Data",
          "TIME-OUT", "RETRY, attempt 2", "BAD TEST SUM", "test sum 0x"})
        EXPECT_NE(shown.output.find(text), std::string::npos) << text << "\n" << shown.output;
    const test::ProgramResult json = test::RunProgram(Cli(dir, "", "trace show --json " + trace));
    ASSERT_EQ(json.status, 0) << json.output;
    const auto summary = nlohmann::json::parse(json.output)["summary"];
    EXPECT_EQ(summary["timeouts"], 1) << summary;
    EXPECT_EQ(summary["badTestSums"], 3) << summary;
    EXPECT_EQ(summary["retries"], 4) << summary;  // the lost answer's and three bad sums'
    EXPECT_EQ(summary["lineErrors"], 0) << summary;
    EXPECT_EQ(summary["unexpectedLengths"], 0) << summary;

    const std::string desk = dir.File("desk.VXM");
    {
        test::SimProcess replay(Sim());
        const std::string link = dir.File("ttyDesk");
        ASSERT_TRUE(replay.Serve(link, {"--replay", trace})) << replay.Output();
        const test::ProgramResult read = test::RunProgram(
            Cli(dir, link, "logger read --port 1 --output " + test::ShellQuote(desk)));
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(replay.Output().find("replay:"), std::string::npos) << replay.Output();
    }
    // The only clock a read-out file holds is the Logger's (InstrTime), and it comes from the
    // traced answers; the PC's time is not in the file. So the two are the same to the byte.
    const std::string fieldFile = test::ReadAll(field);
    ASSERT_GT(fieldFile.size(), 10000u);
    EXPECT_NE(fieldFile.find("<t>InstrTime="), std::string::npos);
    EXPECT_TRUE(test::ReadAll(desk) == fieldFile) << "the replayed read-out differs";
}

// A trace cut in the middle of a line, or one with a damaged line, is refused by the line.
TEST(CliLoggerTrace, ABrokenTraceIsRefusedNamingTheLine) {
    test::TempDir dir;
    const std::string header = "VARELO-WIRE-TRACE 1\n0 open - /dev/x\n";
    dir.Write("cut.trace", header + "5 tx ESC 1 1");
    dir.Write("mangled.trace", header + "5 tx ESC 1 1B\n6 rx ESC 1 10 2G\n7 end -\n");
    for (const auto& [file, line] :
         {std::pair{"cut.trace", "line 3"}, {"mangled.trace", "line 4"}}) {
        const test::ProgramResult shown =
            test::RunProgram(Cli(dir, "", "trace show " + dir.File(file)));
        EXPECT_EQ(shown.status, 1) << file;
        EXPECT_NE(shown.output.find(line), std::string::npos) << shown.output;
    }
    test::SimProcess replay(Sim());
    ASSERT_TRUE(replay.Start({"--replay", dir.File("mangled.trace")}));
    EXPECT_EQ(replay.Wait(), 2);
    EXPECT_NE(replay.Output().find("line 4"), std::string::npos) << replay.Output();
}

// The trace of a session that is killed stays under its temporary name, whole up to the last
// event: it reads, and says it was cut off. A later trace to the same name would remove it.
TEST(CliLoggerTrace, AKilledSessionLeavesItsTraceUnderItsTemporaryName) {
    test::TempDir dir;
    test::SimProcess sim(Sim());
    const std::string link = dir.File("ttyLogger");
    ASSERT_TRUE(sim.Serve(link, {})) << sim.Output();
    const test::ScopedEnv home{"XDG_CONFIG_HOME", dir.Path().c_str()};
    const test::ScopedEnv port{"VARELO_COM1", link.c_str()};
    test::SimProcess online(std::string(VARELO_BIN_DIR) + "/varelo-cli");
    const std::string trace = dir.File("online.trace");
    ASSERT_TRUE(
        online.Start({"logger", "online", "--seconds", "60", "--port", "1", "--trace", trace}));
    auto leftover = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with(".online.trace.~"))
                return entry.path().string();
        }
        return std::string();
    };
    // Until the first online record has come.
    for (int i = 0; i < 200 && test::ReadAll(leftover()).find(" rx O ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(online.Signal(SIGKILL));
    online.Wait();

    EXPECT_FALSE(std::filesystem::exists(trace));
    ASSERT_FALSE(leftover().empty()) << online.Output();
    const test::ProgramResult shown =
        test::RunProgram(Cli(dir, "", "trace show " + test::ShellQuote(leftover())));
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("CUT OFF"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("O Read Online Data"), std::string::npos) << shown.output;
}

// A trace that cannot be written stops the command before it talks to the Logger.
TEST(CliLoggerTrace, ATraceThatCannotBeWrittenStopsTheCommand) {
    test::TempDir dir;
    const test::ProgramResult run = test::RunProgram(
        Cli(dir, dir.File("nothing"),
            "logger connect --port 1 --trace " + test::ShellQuote(dir.File("no/folder/t.trace"))));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.output.find("The wire trace " + dir.File("no/folder/t.trace") + " cannot be written"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("718"), std::string::npos) << "the port was tried: " << run.output;
}

}  // namespace
}  // namespace varelo

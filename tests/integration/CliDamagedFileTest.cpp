#include <gtest/gtest.h>
#include <sys/stat.h>

#include "measurement/MeasurementFileWriter.h"
#include "measurement/MeasurementJob.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// One rule for every command: a file is read whole and checked before anything uses or
// rewrites it. Each command refuses the damaged file with exit status 1 and the fault's place,
// comes back at once (the time limit catches a reader that waits or never ends) and leaves the
// file as it was.
class CliDamagedFile : public ::testing::Test {
protected:
    CliDamagedFile() {
        const test::ProgramResult run = RunProgram(
            test::BuiltProgramLine(dir.Path(), "logger-sim",
                                   "generate --function A --intervals 144 --seed 3 --output " +
                                       ShellQuote(dir.File("week.VXM"))));
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string week = test::ReadAll(dir.File("week.VXM"));
        dir.Write("cut-job.VXM", week.substr(0, week.find("<t>VoltPowSysType=")));
        dir.Write("cut-config.VXM", week.substr(0, week.find("<t>ClampId=")));
        CMeasurementJob job;
        job.MeasFunc = kMeasFuncA;
        EXPECT_TRUE(WriteJobFile(dir.File("job.aua"), job));
        const std::string jobFile = test::ReadAll(dir.File("job.aua"));
        dir.Write("cut.aua", jobFile.substr(0, jobFile.find("<t>NomVoltRawVal=")));
        const std::string limits = test::ReadAll(DataFile("En50160-50Hz.gwd"));
        dir.Write("cut.gwd", limits.substr(0, limits.find("<KelvaroLimitValues>")));
        dir.Write("bad.gwd", limits.substr(0, limits.find("<t>Histogram=")) + "<t>Histogram=200" +
                                 limits.substr(limits.find("</t>", limits.find("<t>Histogram="))));
        EXPECT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    }

    static std::string DataFile(const std::string& name) {
        const char* data = std::getenv("VARELO_DATA_DIR");
        return std::string(data ? data : "") + "/" + name;
    }

    test::ProgramResult Cli(const std::string& args) const {
        return RunProgram("timeout 20 " + test::BuiltProgramLine(dir.Path(), "varelo-cli", args));
    }

    test::TempDir dir;
};

TEST_F(CliDamagedFile, EveryCommandRefusesAndLeavesTheFileAsItIs) {
    struct Case {
        std::string args;  // "{d}" stands for the folder
        std::string file;  // the damaged file, which must stay as it is; empty: none
        std::string says;  // in the output
    } cases[] = {
        // e: a measurement cut in its configuration or job section.
        {"info {d}/cut-job.VXM", "cut-job.VXM", "the section <KelvaroJob> begins here"},
        {"info {d}/cut-config.VXM", "cut-config.VXM",
         "the section <KelvaroConfiguration> begins here"},
        {"texts {d}/cut-job.VXM --title 1=Plant", "cut-job.VXM", "374"},
        {"evaluate {d}/cut-job.VXM", "cut-job.VXM", "374"},
        // i: a cut job file is neither shown, checked nor written to a Logger.
        {"job show {d}/cut.aua", "cut.aua", "the section <KelvaroJob> begins here"},
        {"job check {d}/cut.aua", "cut.aua", "the section <KelvaroJob> begins here"},
        {"logger write-job {d}/cut.aua --port 1 --yes", "cut.aua", "not a readable job file"},
        // g, h: a limit file cut before its block, or with a value out of range.
        {"limits show {d}/cut.gwd", "cut.gwd", "<KelvaroLimitValues>"},
        {"evaluate {d}/week.VXM --limits {d}/cut.gwd", "cut.gwd", "<KelvaroLimitValues>"},
        {"limits show {d}/bad.gwd", "bad.gwd", "the value of Histogram is out of range"},
        // j: no reader waits for a pipe or reads a device without end.
        {"info {d}/pipe", "", "not a regular file"},
        {"evaluate {d}/week.VXM --limits {d}/pipe", "", "not a regular file"},
        {"trace show /dev/zero", "", "not a regular file"},
        {"pqdif show /dev/zero", "", "not a regular file"},
        {"aoa show /dev/zero", "", "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string args = c.args;
        for (size_t at; (at = args.find("{d}")) != std::string::npos;)
            args.replace(at, 3, dir.Path());
        const std::string before = c.file.empty() ? "" : test::ReadAll(dir.File(c.file));
        const test::ProgramResult run = Cli(args);
        EXPECT_EQ(run.status, 1) << args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << args << "\n" << run.output;
        if (!c.file.empty()) {
            EXPECT_EQ(test::ReadAll(dir.File(c.file)), before) << args;
        }
    }
}

}  // namespace
}  // namespace varelo

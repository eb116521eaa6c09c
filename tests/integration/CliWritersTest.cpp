// What varelo-cli writes: never over its own input, never over a file it was not allowed to
// replace, never losing another program's change, and never calling a failure a success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/TransformerForm.h"
#include "measurement/MeasurementFileReader.h"
#include "support/GeneratedWeekTest.h"

namespace varelo {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::ShellQuote;

class CliWriters : public test::GeneratedWeekTest {
protected:
    // The command line with {file} standing for the week, {dir} for the test's folder.
    std::string Expand(std::string line) const {
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"{file}", ShellQuote(file)},
              {"{dir}", ShellQuote(dir.Path())}}) {
            for (size_t at = line.find(name); at != std::string::npos; at = line.find(name))
                line.replace(at, name.size(), value);
        }
        return line;
    }
    ProgramResult Run(const std::string& args) { return Cli(Expand(args)); }
    // The lines run at once, each followed by "exit N".
    ProgramResult AtOnce(const std::vector<std::string>& args) {
        std::string script;
        for (const std::string& a : args)
            script += "(" + test::BuiltProgramLine(dir.Path(), "varelo-cli", Expand(a)) +
                      " 2>&1; echo \"exit $?\") & ";
        return test::RunProgram(script + "wait");
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

// A command's output that is one of its inputs, by name or through a link, would destroy what
// it reads: refused whatever --force says, and the input stays as it was.
TEST_F(CliWriters, AnOutputThatIsAnInputIsRefusedWhateverForceSays) {
    fs::create_symlink(file, dir.File("link.VXM"));
    ASSERT_EQ(Run("limits default --output {dir}/mine.gwd").status, 0);
    const std::string limits = test::Sha256Sum(dir.File("mine.gwd"));
    const std::string week = test::Sha256Sum(file);
    const char* lines[] = {
        "export ascii intervals {file} --all-channels --output {file}",
        "export ascii intervals {file} --all-channels --output {dir}/link.VXM --force",
        "export spanish {file} --output {file} --force",
        "export pqdif {file} --output {file} --force",
        "merge {file} {dir}/link.VXM --output {file} --force",
        "limits set {dir}/mine.gwd --output {dir}/mine.gwd --force --thd 9",
#ifdef VARELO_CLI_PRINTS
        "print graphical-summary {file} --output {file}",
        "print graphical-summary {file} --output {dir}/link.VXM --force",
        "report {file} --output {file} --force",
#endif
    };
    for (const char* line : lines) {
        const ProgramResult r = Run(line);
        EXPECT_EQ(r.status, 1) << line;
        EXPECT_NE(r.output.find("is also an input"), std::string::npos) << line << r.output;
    }
    EXPECT_EQ(test::Sha256Sum(file), week);
    EXPECT_EQ(test::Sha256Sum(dir.File("mine.gwd")), limits);
    EXPECT_TRUE(fs::is_symlink(dir.File("link.VXM")));
}

// Every command that writes a file leaves one that exists alone unless --force is given.
TEST_F(CliWriters, EveryWriterRefusesToReplaceAFileWithoutForce) {
    ASSERT_EQ(Run("limits default --output {dir}/mine.gwd").status, 0);
    const char* lines[] = {
        "limits default --output {dir}/taken",
        "limits set {dir}/mine.gwd --output {dir}/taken --thd 9",
        "job new --function A --output {dir}/taken",
        "aoa write {dir}/definitions.json --output {dir}/taken",
        "export vse {file} --output {dir}/new.OSM --protocol {dir}/taken --all-channels",
        "export ascii intervals {file} --all-channels --output {dir}/taken",
#ifdef VARELO_CLI_PRINTS
        "print table-summary {file} --output {dir}/taken",
        "limits print {dir}/mine.gwd --output {dir}/taken",
        "report {file} --output {dir}/taken",
#endif
    };
    for (const char* line : lines) {
        dir.Write("taken", "keep me");
        const ProgramResult r = Run(line);
        EXPECT_EQ(r.status, 1) << line;
        EXPECT_NE(r.output.find("taken exists; --force replaces it"), std::string::npos)
            << line << r.output;
        EXPECT_EQ(test::ReadAll(dir.File("taken")), "keep me") << line;
    }
    EXPECT_FALSE(fs::exists(dir.File("new.OSM")));
    // Allowed, they replace it.
    for (const char* line : {"limits default --output {dir}/taken --force",
                             "job new --function A --output {dir}/taken --force"}) {
        dir.Write("taken", "keep me");
        EXPECT_EQ(Run(line).status, 0) << line;
        EXPECT_NE(test::ReadAll(dir.File("taken")), "keep me") << line;
    }
}

// Two programs writing one new output at once: one writes it, the other fails saying it exists,
// however their steps interleave; the file is the winner's whole.
TEST_F(CliWriters, OfTwoWritersOfOneNewOutputOneFailsSayingItExists) {
    std::vector<std::string> rounds(8, "limits default --output {dir}/race.gwd");
#ifdef VARELO_CLI_PRINTS
    rounds.resize(10, "report {file} --output {dir}/race.gwd --sections table-summary");
#endif
    for (size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(rounds[round]);
        fs::remove(dir.File("race.gwd"));
        const ProgramResult r = AtOnce({rounds[round], rounds[round]});
        EXPECT_EQ(Count(r.output, "exit 0\n"), 1) << r.output;
        EXPECT_EQ(Count(r.output, "exit 1\n"), 1) << r.output;
        EXPECT_NE(r.output.find("exists"), std::string::npos) << r.output;
        EXPECT_TRUE(fs::exists(dir.File("race.gwd")));
    }
}

// Programs rewriting one measurement at once each read it, change it and write it back under
// one lock: no change is lost.
TEST_F(CliWriters, ProgramsChangingOneMeasurementAtOnceKeepEveryChange) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::string n = std::to_string(round);
        const std::string primary = std::to_string(100 + round);
        const ProgramResult r =
            AtOnce({"texts {file} --title 1=Title" + n, "texts {file} --text 2=Text" + n,
                    "transformer {file} --phase " + primary + "/5"});
        ASSERT_EQ(Count(r.output, "exit 0\n"), 3) << r.output;
        CMeasurementJob job;
        ASSERT_TRUE(ReadJobFile(file, job));
        const ProgramResult shown = Run("texts {file}");
        EXPECT_NE(shown.output.find("1\tTitle" + n + "\t"), std::string::npos) << shown.output;
        EXPECT_NE(shown.output.find("\tText" + n + "\n"), std::string::npos) << shown.output;
        EXPECT_EQ(job.PhCurrTransformer, 1);
        EXPECT_EQ(TransformerForm::Amperes(job.PhCurrPrimaryRawVal), primary);
    }
}

// A setting that cannot be stored is a failure: the message names the settings file, the
// exit status is 1 and the unstored template is not shown as set.
TEST_F(CliWriters, ASettingThatCannotBeStoredFailsTheCommand) {
    fs::create_directories(dir.File("Orbant/Varelo.conf"));  // no file can replace a folder
    const ProgramResult r = Run("job templates --set A {dir}/mine.aua");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("The settings cannot be written to " + dir.File("Orbant/Varelo.conf")),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find(dir.File("mine.aua")), std::string::npos) << r.output;
}

// Reading commands never rewrite the settings file, not even to repair what they read past.
TEST_F(CliWriters, ReadingCommandsLeaveTheSettingsFileAsItWas) {
    fs::create_directories(dir.File("Orbant"));
    const std::string text =
        "[Settings]\nFrequency=60\n[Settings\\60 Hz\\Communication]\n"
        "ComPort=0\nBaudRate=\"1\"\n";
    dir.Write("Orbant/Varelo.conf", text);
    ASSERT_EQ(Run("library add {file} --store {dir}/lib.sqlite").status, 0);
    dir.Write("Orbant/Varelo.conf", text);
    for (const char* line : {"library list --store {dir}/lib.sqlite",
                             "library report --store "
                             "{dir}/lib.sqlite",
                             "evaluate {file}", "info {file}", "texts {file}", "limits list"}) {
        EXPECT_EQ(Run(line).status, 0) << line;
        EXPECT_EQ(test::ReadAll(dir.File("Orbant/Varelo.conf")), text) << line;
    }
}

// --from not before --to names no time at all: a usage error naming both, never a silent
// evaluation of everything or an empty export.
TEST_F(CliWriters, APeriodThatEndsBeforeItBeginsIsAUsageError) {
    const char* lines[] = {
        "evaluate {file} --from 2024-01-05 --to 2024-01-02",
        "evaluate {file} --from \"2024-01-03 10:00\" --to \"2024-01-03 10:00\"",
        "export ascii intervals {file} --all-channels --output {dir}/x.ASC --from 2024-01-05 "
        "--to 2024-01-02",
        "library list --store {dir}/lib.sqlite --from 2024-01-05 --to 2024-01-02",
        "derive {file} --from 2024-01-05 --to 2024-01-02",
    };
    for (const char* line : lines) {
        const ProgramResult r = Run(line);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.output.find("--from 2024-01-0"), std::string::npos) << line << r.output;
        EXPECT_NE(r.output.find("is not before --to"), std::string::npos) << line << r.output;
    }
    EXPECT_FALSE(fs::exists(dir.File("x.ASC")));
}

// What cannot reach standard output is a failure, said on standard error.
TEST_F(CliWriters, AnOutputThatCannotBeWrittenFailsTheCommand) {
    for (const char* line : {"evaluate --json {file}", "info {file}", "limits list"}) {
        const ProgramResult r =
            test::RunProgram("{ " + test::BuiltProgramLine(dir.Path(), "varelo-cli", Expand(line)) +
                             " 2>&1 >/dev/full; }");
        EXPECT_EQ(r.status, 1) << line;
        EXPECT_NE(r.output.find("varelo-cli: the output cannot be written"), std::string::npos)
            << line << r.output;
    }
}

// "--" ends the options: a file whose name begins with a dash is a file.
TEST_F(CliWriters, DoubleDashEndsTheOptions) {
    fs::copy_file(file, dir.File("-leading-dash.VXM"));
    const ProgramResult r = test::RunProgram(
        "cd " + ShellQuote(dir.Path()) + " && " +
        test::BuiltProgramLine(dir.Path(), "varelo-cli", "info --json -- -leading-dash.VXM"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("-leading-dash.VXM"), std::string::npos) << r.output;
}

// Failures say what went wrong, in words that fit: no "warning 0", no "Unknown error.", no
// printing-function names for a full disk, no refusal to start the program for a bad file.
TEST_F(CliWriters, FailuresSayWhatWentWrong) {
    fs::create_directory(dir.File("folder"));
    fs::create_symlink("loop", dir.File("loop"));
    dir.Write("bad.gwd", "no limits here\n");
    // A file may grow to 8 KiB: larger ones fail as on a full disk.
    const std::string small = "trap '' XFSZ; ulimit -f 8; ";
    const struct {
        std::string line;
        std::string says;
    } cases[] = {
        {"job new --function A --output {dir}/folder --force", "folder is not a regular file"},
        {"limits default --output {dir}/loop --force", "Too many levels of symbolic links"},
        {"evaluate {file} --limits {dir}/bad.gwd", "Error in limit value file"},
        {small + "export pqdif {file} --output {dir}/big.pqd",
         "the file could not be written: File too large"},
#ifdef VARELO_CLI_PRINTS
        {small + "print table-summary {file} --output {dir}/big.pdf", "Disk full!"},
#endif
    };
    for (const auto& c : cases) {
        const bool limited = c.line.starts_with("trap");
        const std::string args = limited ? c.line.substr(small.size()) : c.line;
        const ProgramResult r =
            limited ? test::RunProgram(
                          small + test::BuiltProgramLine(dir.Path(), "varelo-cli", Expand(args)))
                    : Run(c.line);
        EXPECT_EQ(r.status, 1) << c.line << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.line << r.output;
        for (const char* wrong :
             {"warning 0", "error 0", "Unknown error", "372", "StartPage", "cannot be started"})
            EXPECT_EQ(r.output.find(wrong), std::string::npos) << c.line << r.output;
    }
    EXPECT_FALSE(fs::exists(dir.File("big.pqd")));
    EXPECT_FALSE(fs::exists(dir.File("big.pdf")));
}

}  // namespace
}  // namespace varelo

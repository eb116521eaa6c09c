/*
 * Runs the built varelo-cli in a temporary folder against its aoa subcommands. The shipped default
 * files must survive show --json followed by write byte for byte, and a float field given as hex
 * text must come back unchanged. Malformed or invalid JSON must be refused with a message naming
 * the fault, and no output file may be left behind. Cli keeps everything the program reports, so
 * error texts can be searched. CliOut drops standard error, so only the JSON on standard output is
 * parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Paths.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "timeplot/AoaDefinition/AOARootObj.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// Reads the whole file in binary, so comparisons are exact bytes. A file that cannot be opened
// yields an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliAoa : public ::testing::Test {
protected:
    test::TempDir dir;

    test::ProgramResult Cli(const std::string& args) {
        return RunProgram(test::BuiltProgramLine(dir.Path(), "varelo-cli", args));
    }
    // Standard output alone, for the JSON.
    test::ProgramResult CliOut(const std::string& args) {
        // Redirecting standard error to /dev/null leaves only the JSON in the captured output, so
        // it can be written straight back as input.
        return RunProgram(test::BuiltProgramLine(dir.Path(), "varelo-cli", args) + " 2>/dev/null");
    }
};

TEST_F(CliAoa, ShowJsonThenWriteGivesTheShippedDefaultsBackByteForByte) {
    // Each language's shipped default goes through the same show-then-write round trip.
    for (const char* code : {"ENG", "GER", "CHN"}) {
        const std::string shipped = DataFolder() + "/Default-" + code + ".aoa";
        ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
        const test::ProgramResult shown = CliOut("aoa show --json " + ShellQuote(shipped));
        ASSERT_EQ(shown.status, 0) << shown.output;
        dir.Write("def.json", shown.output);
        const test::ProgramResult written =
            Cli("aoa write " + ShellQuote(dir.File("def.json")) + " --output " +
                ShellQuote(dir.File("out.aoa")) + " --force");
        ASSERT_EQ(written.status, 0) << written.output;
        // Equal bytes prove that show --json loses nothing that write needs.
        EXPECT_EQ(FileBytes(dir.File("out.aoa")), FileBytes(shipped)) << code;
    }
    CAOARootObj root;
    ASSERT_EQ(root.Read(DataFolder() + "/Default-ENG.aoa", 0), AoaReadError::None);
    EXPECT_EQ(root.Count(), 2u);  // functions A and P

    const test::ProgramResult text =
        Cli("aoa show " + ShellQuote(DataFolder() + "/Default-ENG.aoa"));
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find("Function A"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Application \"Slow voltage variations\" (All)"), std::string::npos);
    // The plain text form prints a channel's quantity with its begin and end bounds relative to
    // Nominal.
    EXPECT_NE(text.output.find("quantity 11: Nominal -15 .. Nominal 15"), std::string::npos);
}

TEST_F(CliAoa, WriteKeepsFloatsJsonCannotCarry) {
    // frequencyOrOrder is given as hex text rather than a JSON number. The test expects that exact
    // text back after writing and reading the file.
    const std::string json = R"({"entries": [{"key": 10, "groups": [{"name": "G",
        "applications": [{"phaseMode": 2, "name": "App", "limitFile": "", "description": "D",
        "channels": [{"phase": 0, "quantity": 11, "frequencyMeasurement": 0,
        "frequencyOrOrder": "0x7FC00001", "principle": 0, "beginType": 3, "beginValue": -10,
        "endType": 3, "endValue": 10, "rounding": 0}]}]}]}]})";
    dir.Write("nan.json", json);
    ASSERT_EQ(Cli("aoa write " + ShellQuote(dir.File("nan.json")) + " --output " +
                  ShellQuote(dir.File("nan.aoa")))
                  .status,
              0);
    EXPECT_EQ(FileBytes(dir.File("nan.aoa")).size(), 235u);
    const test::ProgramResult shown = CliOut("aoa show --json " + ShellQuote(dir.File("nan.aoa")));
    // Finding the same hex text after reading the written file shows that its bits survived both
    // directions.
    EXPECT_NE(shown.output.find("\"frequencyOrOrder\": \"0x7FC00001\""), std::string::npos)
        << shown.output;
}

TEST_F(CliAoa, RefusesBadInputAndLeavesNoFile) {
    const std::string good = R"({"entries": [{"key": 3, "groups": []}]})";
    const struct {
        std::string json;
        std::string says;
    } cases[] = {
        {"{\"entries\": [", "not JSON"},
        {"{\"entries\": [\n  {\"key\": 3,\n   \"groups\": [] x}]}",
         "not JSON: line 3, column 17: "},
        {"{\"entries\": [{\"key\": 3, \"groups\": [{\"name\": \"Z\xFCrich\", "
         "\"applications\": []}]}]}",
         "ill-formed UTF-8"},
        {R"({"entries": [{"key": 3, "groups": [{"name": "\ud800", "applications": []}]}]})",
         "surrogate"},
        {R"({"entries": [{"key": 3, "key": 4, "groups": []}]})", "\"key\" appears twice"},
        {R"({"entries": [{"key": 3, "groups": [], "colour": 1}]})", "unknown field \"colour\""},
        {R"({"entries": [{"key": -1, "groups": []}]})", "\"key\" out of its range"},
        {R"({"entries": [{"key": 3, "groups": [{"name": "G"}]}]})", "lacks \"applications\""},
        {R"({"entries": [{"key": 1, "groups": []}, {"key": 1, "groups": []}]})", "repeats key 1"},
        {R"({"entries": [{"key": 1, "groups": []}, {"key": 2, "groups": []},
            {"key": 3, "groups": []}, {"key": 4, "groups": []}, {"key": 5, "groups": []}]})",
         "fifth entry"},
    };
    // Each bad input is written to the same bad.json, and each must fail with status 1 and name
    // its fault.
    for (const auto& c : cases) {
        dir.Write("bad.json", c.json);
        const test::ProgramResult r = Cli("aoa write " + ShellQuote(dir.File("bad.json")) +
                                          " --output " + ShellQuote(dir.File("bad.aoa")));
        EXPECT_EQ(r.status, 1) << c.json;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // A refused write must leave no output file, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(dir.File("bad.aoa"))) << c.json;
    }
    dir.Write("good.json", good);
    ASSERT_EQ(Cli("aoa write " + ShellQuote(dir.File("good.json")) + " --output " +
                  ShellQuote(dir.File("v2.aoa")))
                  .status,
              0);
    std::string file = FileBytes(dir.File("v2.aoa"));
    // Setting the first byte of a valid written file to 2 must make show refuse it with the schema
    // message.
    file[0] = 2;
    dir.Write("v2.aoa", file);
    const test::ProgramResult r = Cli("aoa show " + ShellQuote(dir.File("v2.aoa")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("61879: " + dir.File("v2.aoa") + " contains an incorrect schema."),
              std::string::npos)
        << r.output;
    // A file that does not exist also fails with status 1.
    EXPECT_EQ(Cli("aoa show " + ShellQuote(dir.File("missing.aoa"))).status, 1);
}

}  // namespace
}  // namespace varelo

/*
 * Checks varelo-cli's info, texts, evaluate and job show commands on an A-function measurement of
 * 1008 intervals that logger-sim generates in SetUp. Each test gets a fresh folder and file from
 * the fixture. Tests read the file back with ReadJobFile and ReadMeasurementFile to see what the
 * commands changed. Damaged copies are rebuilt from the file's lines with Lines, Joined and
 * LineOf, so every expected "Line N" follows from where each section sits in the generated file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "measurement/MeasurementFile.h"
#include "measurement/MeasurementFileReader.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// Reads in binary mode so that "\r\n" line ends survive and byte-for-byte comparisons are exact.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CliMeasurementInfo : public ::testing::Test {
protected:
    // A fixed seed and interval count make the file the same on every run, so tests can rely on
    // its layout.
    void SetUp() override {
        ASSERT_EQ(RunProgram(test::BuiltProgramLine(
                                 dir.Path(), "logger-sim",
                                 "generate --function A --intervals 1008 --seed 3 --output " +
                                     ShellQuote(path)))
                      .status,
                  0);
    }
    test::ProgramResult Cli(const std::string& args) {
        return RunProgram(test::BuiltProgramLine(dir.Path(), "varelo-cli", args));
    }
    // The value of a row in the JSON: "key": "K", ..., "value": "V".
    static std::string JsonValue(const std::string& json, const std::string& key) {
        std::smatch m;
        // The key is pasted into the pattern unescaped, so keys must hold no regex special
        // characters. The label is matched but ignored, and a missing row returns "(missing)" so a
        // failed expectation shows the absence.
        const std::regex row("\"key\": \"" + key +
                             "\",\\s*\"label\": \"[^\"]*\",\\s*\"value\": \"([^\"]*)\"");
        return std::regex_search(json, m, row) ? m[1].str() : "(missing)";
    }

    test::TempDir dir;
    std::string path = dir.File("week.VXM");
};

TEST_F(CliMeasurementInfo, JsonHoldsTheRowsOfTheInformationDialogs) {
    const test::ProgramResult run = Cli("info " + ShellQuote(path) + " --json");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& json = run.output;
    EXPECT_EQ(JsonValue(json, "function"), "A");
    EXPECT_EQ(JsonValue(json, "inputRange"), "230 V, P-N, 50 Hz");
    EXPECT_EQ(JsonValue(json, "intervals"), "10 minutes,  linear");
    // The generated week: time job, 600 s, exactly seven days in 1008 linear intervals.
    for (const char* key : {"timeJob", "interval10Minutes", "duration1Week", "lessThan1050Events"})
        EXPECT_EQ(JsonValue(json, key), "Yes") << key;
    EXPECT_NE(json.find("\"caption\": \"1008 Intervals\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"interharmonics\": ["), std::string::npos);
    // Counted, not "?": the command counts the records it read.
    EXPECT_NE(JsonValue(json, "lineInterruptions"), "?");
    // The plain form stays what it was.
    const test::ProgramResult plain = Cli("info " + ShellQuote(path));
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.output.find("Measurement period:"), std::string::npos);
}

TEST_F(CliMeasurementInfo, TextsChangeTheJobThroughItsReplacementOnly) {
    CMeasurementJob before;
    ASSERT_TRUE(ReadJobFile(path, before));
    test::ProgramResult run =
        Cli("texts " + ShellQuote(path) + " --title '2=Feeder' --text '6=Substation North'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("2\tFeeder\t"), std::string::npos) << run.output;
    CMeasurementJob after;
    ASSERT_TRUE(ReadJobFile(path, after));
    // Text numbers on the command line are 1-based: "2=Feeder" lands in JobTitle[1] and "6=..." in
    // JobText[5].
    EXPECT_EQ(after.JobTitle[1], "Feeder");
    EXPECT_EQ(after.JobText[5], "Substation North");
    // Applying the same two edits to the earlier copy and comparing whole jobs shows that nothing
    // else in the job changed.
    before.JobTitle[1] = "Feeder";
    before.JobText[5] = "Substation North";
    EXPECT_EQ(after, before);
    MeasurementData data;
    EXPECT_TRUE(ReadMeasurementFile(path, data));  // the records came through
    EXPECT_EQ(data.intervals.size(), 1008u);

    // The same texts again, no options, a refused text, a bad line number: nothing written.
    const std::string bytes = FileBytes(path);
    const auto written = std::filesystem::last_write_time(path);
    struct Case {
        const char* args;
        int status;
    } cases[] = {{" --title '2=Feeder'", 0},
                 {"", 0},
                 {" --text '1=a</t>b=c'", 2},
                 {" --title '7=x'", 2},
                 {" --title 'x'", 2}};
    for (const Case& c : cases) {
        run = Cli("texts " + ShellQuote(path) + c.args);
        EXPECT_EQ(run.status, c.status) << c.args << run.output;
        EXPECT_EQ(FileBytes(path), bytes) << c.args;
        EXPECT_EQ(std::filesystem::last_write_time(path), written) << c.args;
    }
    // The refused text is reported with message 2200.
    EXPECT_NE(Cli("texts " + ShellQuote(path) + " --text '1=a</t>b=c'").output.find(" 2200: "),
              std::string::npos);
}

TEST_F(CliMeasurementInfo, TextsOnAFileWithoutAcceptedHeaderShow374AndKeepIt) {
    const std::string broken = dir.File("broken.VXM");
    std::string bytes = FileBytes(path);
    // The replacement has the same 24 characters as "<Version>1.0.2</Version>", so only the
    // version differs from the readable file.
    bytes.replace(bytes.find("<Version>1.0.2</Version>"), 24, "<Version>7.7.7</Version>");
    { std::ofstream(broken, std::ios::binary) << bytes; }
    const test::ProgramResult run = Cli("texts " + ShellQuote(broken) + " --title '1=New'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(" 374: "), std::string::npos) << run.output;
    EXPECT_EQ(FileBytes(broken), bytes);
    // After the refusal no ".temp" file remains beside the measurement.
    EXPECT_FALSE(std::filesystem::exists(broken + ".temp"));
}

// The file's lines without their line ends, and the file again from such lines.
std::vector<std::string> Lines(const std::string& bytes) {
    // Drops a trailing '\r', so CRLF and LF files split into the same lines.
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    // Every line, the last included, gets "\r\n", so Joined(Lines(b)) equals b for a CRLF file
    // that ends with a line end.
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Returns the 1-based number of the first line that begins with start, or 0 when none does. The
// 1-based numbering matches the "Line N" in the messages.
size_t LineOf(const std::vector<std::string>& lines, const std::string& start) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(start)) return i + 1;
    return 0;
}

TEST_F(CliMeasurementInfo, UnreadableFilesNameTheLineOfTheirFault) {
    const std::string bytes = FileBytes(path);
    const std::vector<std::string> lines = Lines(bytes);
    const size_t firstRow = LineOf(lines, "<KelvaroIntervals>") + 4;
    const size_t jobCount = LineOf(lines, "<t>NrInterHarm=");
    // If the heading were missing, LineOf would return 0 and firstRow would be exactly 4, so this
    // assert proves the heading was found.
    ASSERT_GT(firstRow, 4u);
    ASSERT_GT(jobCount, 0u);
    struct Case {
        const char* damage;
        std::string content;
        std::string expected;
    };
    std::vector<std::string> mangled = lines;
    mangled[firstRow + 499] = "<i>,garbage";
    std::vector<std::string> badCount = lines;
    // jobCount is 1-based, so index jobCount - 1 is the NrInterHarm line itself.
    badCount[jobCount - 1] = "<t>NrInterHarm=99</t>";
    std::vector<std::string> badVersion = lines;
    badVersion[4] = "<Version>9.9.9</Version>";
    // Keeps every line before <KelvaroEvents>, so the message names the last remaining line,
    // noEvents.size().
    std::vector<std::string> noEvents(lines.begin(),
                                      lines.begin() + LineOf(lines, "<KelvaroEvents>") - 1);
    const std::vector<std::string> cutAtLine(lines.begin(), lines.begin() + firstRow + 700);
    // Cut inside a row: the rest of the row is no row.
    const std::string cutInRow = Joined(cutAtLine) + lines[firstRow + 700].substr(0, 20);
    const Case cases[] = {
        {"a row mangled", Joined(mangled),
         "Line " + std::to_string(firstRow + 500) +
             ": this line is not a row of the section <KelvaroIntervals>"},
        {"cut inside a row", cutInRow,
         "Line " + std::to_string(firstRow + 701) +
             ": this line is not a row of the section <KelvaroIntervals>"},
        {"cut between rows", Joined(cutAtLine),
         "Line " + std::to_string(firstRow + 700) +
             ": the file ends inside the section <KelvaroIntervals>"},
        {"a job count out of range", Joined(badCount),
         "Line " + std::to_string(jobCount) + ": the value of NrInterHarm is out of range"},
        {"an unknown version", Joined(badVersion),
         "Line 5: the file has no version this program can read"},
        {"no event section", Joined(noEvents),
         "Line " + std::to_string(noEvents.size()) +
             ": the file ends without the section <KelvaroEvents>"},
        {"no declaration", bytes.substr(bytes.find('\n') + 1),
         "Line 1: the file does not begin with an XML declaration"},
    };
    const std::string damaged = dir.File("damaged.VXM");
    for (const Case& c : cases) {
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << c.content;
        // info and evaluate must report the same line and the same fault for every damage.
        for (const char* command : {"info", "evaluate"}) {
            const test::ProgramResult run = Cli(std::string(command) + " " + ShellQuote(damaged));
            EXPECT_NE(run.status, 0) << c.damage;
            EXPECT_NE(run.output.find("The file may be corrupted."), std::string::npos)
                << c.damage << ": " << run.output;
            EXPECT_NE(run.output.find(c.expected), std::string::npos)
                << c.damage << ", " << command << ": " << run.output;
        }
    }
    // A job file says where its job is out of range as well.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << Joined(badCount);
    const test::ProgramResult job = Cli("job show " + ShellQuote(damaged));
    EXPECT_NE(job.status, 0);
    EXPECT_NE(job.output.find("Line " + std::to_string(jobCount) +
                              ": the value of NrInterHarm is out of range"),
              std::string::npos)
        << job.output;
}

}  // namespace
}  // namespace varelo

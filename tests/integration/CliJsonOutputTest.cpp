// What every --json output of a measurement shares: times in ISO 8601 or null, never in the
// regional display form, and valid JSON whatever bytes the measurement's texts hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "support/GeneratedWeekTest.h"

namespace varelo {
namespace {

using test::ShellQuote;

// Members whose values are times, and arrays whose items are.
const std::set<std::string> kTimeKeys = {"start",       "end",         "time",
                                         "clock",       "windowStart", "windowEnd",
                                         "minimumTime", "maximumTime", "gaps"};
const std::regex kIso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{3})?)");
// A date as a text could hold one: 2024-3-8, 03/08/24, 8.3.2024, 2024-03-08 07:20 ... (and
// not a version such as 1.0.0.1).
const std::regex kDateLike(R"(\d{4}-\d{1,2}-\d{1,2}|\d{1,2}[/.]\d{1,2}[/.]\d{2,4})");

struct TimeWalk {
    int isoTimes = 0;
    int nulls = 0;
    int millisecondTimes = 0;
    std::vector<std::string> wrong;  // "where: value"

    void Value(const Json& v, const std::string& where, bool isTime) {
        if (v.is_object()) {
            for (const auto& [key, member] : v.items())
                Value(member, where + "." + key, kTimeKeys.count(key) > 0);
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i)
                Value(v[i], where + "[" + std::to_string(i) + "]", isTime);
        } else if (v.is_string()) {
            const std::string text = v.get<std::string>();
            if (std::regex_match(text, kIso)) {
                ++isoTimes;
                millisecondTimes += text.size() == 23 ? 1 : 0;
            } else if (isTime || std::regex_search(text, kDateLike)) {
                wrong.push_back(where + ": " + text);
            }
        } else if (v.is_null()) {
            nulls += isTime ? 1 : 0;
        } else if (isTime) {
            wrong.push_back(where + ": " + v.dump());
        }
    }
};

class CliJsonOutput : public test::GeneratedWeekTest {
protected:
    // Standard output alone, which must be one JSON document.
    Json JsonOf(const std::string& args) {
        const test::ProgramResult r = Cli(args + " 2>/dev/null");
        EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
        const Json json = Json::parse(r.output, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << args << "\n" << r.output;
        return json;
    }
};

TEST_F(CliJsonOutput, EveryTimeIsIso8601OrNull) {
    const struct {
        const char* command;
        int milliseconds;  // at least so many times to the millisecond (events)
    } commands[] = {
        {"exceedings --channel 1011 --channel 1017 --status", 0},
        {"value-list --channel 1011 --status", 0},
        {"statistics", 0},
        {"critical", 1},
        {"itic", 1},
        {"evaluate", 0},
        {"info", 0},
        {"timeplot --channel 1011", 0},
        {"cumulative voltage", 0},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const Json json = JsonOf(std::string(c.command) + " --json " + ShellQuote(file));
        TimeWalk walk;
        walk.Value(json, "", false);
        for (const std::string& wrong : walk.wrong)
            ADD_FAILURE() << wrong;
        EXPECT_GE(walk.isoTimes, 2);  // the period's start and end at the least
        EXPECT_GE(walk.millisecondTimes, c.milliseconds);
    }
    // The value list has one time per interval, in its first column.
    const Json values = JsonOf("value-list --channel 1011 --json " + ShellQuote(file));
    ASSERT_EQ(values["rows"].size(), 1008u);
    EXPECT_EQ(values["rows"][0][0], "2024-01-01T00:10:00");
    EXPECT_EQ(values["audit"]["period"]["start"], "2024-01-01T00:00:00");
}

TEST_F(CliJsonOutput, AbsentTimesAreNull) {
    // The generated week keeps the 3rd harmonic within its limit: the section's "no" row has
    // no interval and no time.
    const Json json = JsonOf("exceedings --channel 1303 --json " + ShellQuote(file));
    const Json& rows = json["sections"][0]["rows"];
    ASSERT_EQ(rows.size(), 1u) << json.dump(2);
    EXPECT_FALSE(rows[0].contains("interval"));
    EXPECT_TRUE(rows[0]["time"].is_null());
}

TEST_F(CliJsonOutput, JobShowGivesTheProgrammedPeriodAsIsoOrNull) {
    const std::string job = dir.File("new.job");
    ASSERT_EQ(Cli("job new --function A --output " + ShellQuote(job)).status, 0);
    // The same job started by hand rather than at a time.
    std::string bytes = test::ReadAll(job);
    const size_t type = bytes.find("<t>JobType=0</t>");
    ASSERT_NE(type, std::string::npos);
    dir.Write("manual.job", bytes.replace(type, 16, "<t>JobType=1</t>"));
    for (const bool timed : {true, false}) {
        SCOPED_TRACE(timed ? "time-activated" : "manual");
        const Json lines =
            JsonOf("job show --json " + ShellQuote(timed ? job : dir.File("manual.job")));
        ASSERT_TRUE(lines.is_array());
        int periods = 0;
        for (const Json& line : lines) {
            if (!line.contains("start")) continue;
            ++periods;
            EXPECT_FALSE(line.contains("value"));
            for (const char* bound : {"start", "end"}) {
                if (timed) {
                    EXPECT_TRUE(std::regex_match(line[bound].get<std::string>(), kIso)) << line;
                } else {
                    EXPECT_TRUE(line[bound].is_null()) << line;
                }
            }
        }
        EXPECT_EQ(periods, 1);
        TimeWalk walk;
        walk.Value(lines, "", false);
        EXPECT_TRUE(walk.wrong.empty()) << walk.wrong.front();
    }
}

TEST_F(CliJsonOutput, TextsWithControlCharactersAndBrokenUtf8GiveValidJson) {
    const std::string title = "Ctl\x01\x1b end";
    const std::string broken = "bad \xC3 byte";
    const std::string tagLike = "<t>x</t ";
    ASSERT_EQ(Cli("texts " + ShellQuote(file) + " --title " + ShellQuote("1=" + title) +
                  " --text " + ShellQuote("1=" + broken) + " --text " + ShellQuote("2=" + tagLike) +
                  " --title " + ShellQuote("2=tab\there"))
                  .status,
              0);
    // A file name that is no UTF-8 either.
    const std::string odd = dir.File("w\xFF.VXM");
    std::filesystem::copy_file(file, odd);
    for (const std::string& command :
         {"info --json " + ShellQuote(file), "evaluate --json " + ShellQuote(odd)}) {
        SCOPED_TRACE(command);
        const std::string out = dir.File("out.json");
        ASSERT_EQ(Cli(command + " >" + ShellQuote(out)).status, 0);
        const test::ProgramResult check =
            test::RunProgram("python3 -m json.tool " + ShellQuote(out) + " >/dev/null");
        EXPECT_EQ(check.status, 0) << check.output;
    }

    const Json info = JsonOf("info --json " + ShellQuote(file));
    std::map<std::string, Json> rows;
    for (const Json& row : info["information"])
        rows[row["key"].get<std::string>()] = row;
    EXPECT_EQ(rows["text1"]["label"], title);
    EXPECT_EQ(rows["text1"]["value"], "bad \xEF\xBF\xBD byte");  // U+FFFD for the lone byte
    EXPECT_EQ(rows["text2"]["label"], "tab\there");
    EXPECT_EQ(rows["text2"]["value"], tagLike);
}

}  // namespace
}  // namespace varelo

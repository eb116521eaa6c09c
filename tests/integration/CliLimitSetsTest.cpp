/*
 * Runs the built varelo-cli against the limit sets it ships and checks them against the tables of
 * the README's "## Limit sets" section. ReadmeTables turns each markdown table of that section
 * into a map keyed by (row label, set name), and uses Cells to split every row. The first test
 * lists the sets, shows each one as JSON, and compares its scalar limits and voltage harmonics
 * with the README's second and third tables. The second test evaluates a generated measurement
 * with a set chosen by name, and checks that bad set options end with status 2 and a message.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Paths.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

// Drops the leading '|' so that the first field read is the first cell. getline yields no empty
// field after a closing '|', so "| a | `b` |" gives {"a", "b"}. Each cell is trimmed of blanks and
// backticks at both ends.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
        // When begin is npos the cell holds only blanks and backticks and becomes ""; end is used
        // only when begin was found.
        const size_t begin = cell.find_first_not_of(" `"), end = cell.find_last_not_of(" `");
        cells.push_back(begin == std::string::npos ? "" : cell.substr(begin, end - begin + 1));
    }
    return cells;
}

// A table of the README's limit set section: the cell of each (row, set) pair. A heading cell
// may name several sets, "A, B", which then share the column.
using Table = std::map<std::pair<std::string, std::string>, std::string>;

// A table is a run of consecutive lines starting with '|'. Its first line is the heading, and each
// heading cell is split at commas into set names. Every later row maps (its first cell, each set
// named in that column's heading) to the cell in that column.
std::vector<Table> ReadmeTables() {
    std::istringstream in(test::ReadAll(VARELO_README));
    std::vector<Table> tables;
    std::vector<std::vector<std::string>> heads;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        // Every level-two heading sets the section flag, and only this exact heading turns it on,
        // so the next "## " heading ends the section.
        if (line.starts_with("## ")) inSection = line == "## Limit sets";
        // Clearing heads here means the next table line opens a new table, so a blank line between
        // two tables separates them.
        if (!inSection || !line.starts_with("|")) {
            heads.clear();
            continue;
        }
        std::vector<std::string> cells = Cells(line);
        if (heads.empty()) {
            tables.emplace_back();
            for (const std::string& cell : cells) {
                std::vector<std::string> names;
                std::istringstream list(cell);
                for (std::string name; std::getline(list, name, ',');)
                    names.push_back(name.substr(name.find_first_not_of(' ')));
                heads.push_back(names);
            }
            continue;
        }
        // Skips the separator row "|---|---|", whose first cell starts with dashes.
        if (cells[0].starts_with("---")) continue;
        // Column 0 holds the row label, so values start at column 1. Cells beyond the heading's
        // width are ignored.
        for (size_t c = 1; c < cells.size() && c < heads.size(); ++c) {
            for (const std::string& set : heads[c])
                tables.back()[{cells[0], set}] = cells[c];
        }
    }
    return tables;
}

TEST(CliLimitSets, EveryShippedSetLoadsAndHoldsTheValuesTheReadmeStates) {
    test::TempDir home;
    const test::ProgramResult list =
        RunProgram(test::BuiltProgramLine(home.Path(), "varelo-cli", "limits list --json"));
    ASSERT_EQ(list.status, 0) << list.output;
    const Json sets = Json::parse(list.output);
    const std::vector<Table> tables = ReadmeTables();
    // The sets come from the second table's scalar rows and the third table's harmonic rows. The
    // first table, which lists the sets, is not read.
    ASSERT_EQ(tables.size(), 3u);  // the sets, their scalar values, their harmonics
    const Table& scalars = tables[1];
    const Table& harmonics = tables[2];
    ASSERT_EQ(sets.size(), 9u);
    Json signalling;
    for (const Json& set : sets) {
        const std::string name = set["name"];
        SCOPED_TRACE(name);
        const test::ProgramResult shown = RunProgram(test::BuiltProgramLine(
            home.Path(), "varelo-cli", "limits show --json " + ShellQuote(set["file"])));
        ASSERT_EQ(shown.status, 0) << shown.output;
        const Json limits = Json::parse(shown.output);
        int compared = 0;
        // Only rows in this set's column are compared. Requiring exactly 17 catches a set that is
        // missing from a heading or named twice.
        for (const auto& [key, text] : scalars) {
            if (key.second != name) continue;
            ++compared;
            EXPECT_NEAR(limits[key.first].get<double>(), std::stod(text), 1e-4) << key.first;
        }
        EXPECT_EQ(compared, 17);
        std::map<int, double> stated, held;
        for (const auto& [key, text] : harmonics) {
            // A "-" cell means the set gives no limit for that order, so the order stays out of
            // stated, and the size check requires the JSON to omit it too.
            if (key.second == name && text != "-") stated[std::stoi(key.first)] = std::stod(text);
        }
        for (const Json& h : limits["voltageHarmonics"])
            held[h["order"].get<int>()] = h["limit"].get<double>();
        EXPECT_EQ(stated.size(), held.size());
        for (const auto& [order, limit] : stated)
            EXPECT_NEAR(held[order], limit, 1e-4) << "order " << order;
        EXPECT_TRUE(limits["interharmonics"].empty());
        EXPECT_TRUE(limits["currentHarmonics"].empty());
        // The first set's signalling curve becomes the reference that every later set must equal.
        if (signalling.is_null()) signalling = limits["signalling"];
        EXPECT_EQ(limits["signalling"], signalling);  // the default curve in every set
    }
}

TEST(CliLimitSets, ASetIsChosenByNameAndAnUnknownNameIsAUsageError) {
    test::TempDir home;
    const std::string file = home.File("week.VXM");
    ASSERT_EQ(RunProgram(test::BuiltProgramLine(
                             home.Path(), "logger-sim",
                             "generate --function A --intervals 144 --output " + ShellQuote(file)))
                  .status,
              0);
    const test::ProgramResult ieee = RunProgram(test::BuiltProgramLine(
        home.Path(), "varelo-cli",
        "evaluate --json --limit-set ieee519-69kv-50hz " + ShellQuote(file)));
    ASSERT_EQ(ieee.status, 0) << ieee.output;
    // The lower-case name selects a file spelled in mixed case, so the test expects set names to
    // be matched without regard to case. The result names the file inside the data folder.
    EXPECT_EQ(Json::parse(ieee.output)["limitFile"], DataFolder() + "/IEEE519-69kV-50Hz.gwd");
    // Each refused combination must exit with status 2 and print its message fragment.
    const struct {
        std::string args;
        std::string message;
    } refused[] = {
        {"--limit-set nothing", "no shipped limit set is called nothing"},
        {"--limit-set En50160-50Hz --limits x.gwd", "exclude each other"},
    };
    for (const auto& r : refused) {
        const test::ProgramResult run = RunProgram(test::BuiltProgramLine(
            home.Path(), "varelo-cli", "evaluate " + r.args + " " + ShellQuote(file)));
        EXPECT_EQ(run.status, 2) << r.args;
        EXPECT_NE(run.output.find(r.message), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace varelo

// varelo-cli --language: messages, printouts and exports in the chosen language, nothing stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/StringTable.h"
#include "platform/CodePage.h"
#include "support/GeneratedWeekTest.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::ShellQuote;

using test::ReadAll;

std::string ChineseText(int id) {
    StringTable module;
    EXPECT_TRUE(module.LoadFile(std::string(std::getenv("VARELO_DATA_DIR")) + "/VareloCHN.lng"));
    const std::string* text = module.Find(id);
    return text ? *text : std::string("(missing)");
}

using CliLanguage = test::GeneratedWeekTest;

TEST_F(CliLanguage, ChineseExportsWriteCodePage936AndEnglishStaysTheDefault) {
    const std::string chinese = dir.File("chinese.ASC");
    ASSERT_EQ(Cli("--language CHN export ascii intervals " + ShellQuote(file) + " --output " +
                  ShellQuote(chinese))
                  .status,
              0);
    const std::string date = ChineseText(756);
    EXPECT_NE(date, "Date");
    EXPECT_NE(ReadAll(chinese).find(Utf8ToCodePage(date, 936)), std::string::npos);

    // The option is not stored: the next run is English again.
    const std::string english = dir.File("english.ASC");
    ASSERT_EQ(Cli("export ascii intervals " + ShellQuote(file) + " --output " + ShellQuote(english))
                  .status,
              0);
    EXPECT_NE(ReadAll(english).find("Date"), std::string::npos);
    EXPECT_EQ(ReadAll(english).find(Utf8ToCodePage(date, 936)), std::string::npos);
}

TEST_F(CliLanguage, UnknownLanguageIsAUsageError) {
    const test::ProgramResult r = Cli("--language XYZ info " + ShellQuote(file));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("GER ENG FRA ITL SPA PTG CHN"), std::string::npos) << r.output;
    EXPECT_EQ(Cli("info " + ShellQuote(file) + " --language").status, 2);
}

// A German locale compiled into the test's folder, so the machine needs none installed: the
// environment of a program that runs in it.
std::vector<std::pair<std::string, std::string>> GermanLocale(const test::TempDir& dir) {
    const std::string locales = dir.File("locales");
    std::filesystem::create_directory(locales);
    const test::ProgramResult made =
        RunProgram("localedef -i de_DE -f UTF-8 " + ShellQuote(locales + "/de_DE.UTF-8") + " 2>&1");
    EXPECT_EQ(made.status, 0) << made.output;
    return {{"LOCPATH", locales}, {"LC_ALL", "de_DE.UTF-8"}};
}

// Dates are shown in the regional format, as the desktop program shows them.
TEST_F(CliLanguage, DatesFollowTheRegionalTimeFormat) {
    const test::ProgramResult r = RunProgram(test::BuiltProgramLine(
        dir.Path(), "varelo-cli", "evaluate " + ShellQuote(file), GermanLocale(dir)));
    ASSERT_EQ(r.status, 0) << r.output;
    // German dates read "31.12.2023", the C locale's "12/31/23".
    EXPECT_TRUE(std::regex_search(r.output, std::regex(R"(Evaluation period: \d\d\.\d\d\.\d{4} )")))
        << r.output;
}

#ifdef VARELO_CLI_PRINTS
TEST_F(CliLanguage, ChinesePrintoutHoldsTheModulesTitle) {
    const std::string pdf = dir.File("summary.pdf");
    ASSERT_EQ(Cli("--language CHN print table-summary " + ShellQuote(file) + " --output " +
                  ShellQuote(pdf))
                  .status,
              0);
    const test::ProgramResult text = RunProgram("pdftotext " + ShellQuote(pdf) + " -");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.output.find(ChineseText(1315)), std::string::npos) << text.output;
}

// Printing starts a Qt application, which takes the whole locale from the environment; the
// numbers must keep their point all the same (only dates follow the region).
TEST_F(CliLanguage, PrintoutsKeepTheDecimalPointInAnyRegion) {
    const std::string pdf = dir.File("summary.pdf");
    const test::ProgramResult r = RunProgram(test::BuiltProgramLine(
        dir.Path(), "varelo-cli",
        "print table-summary " + ShellQuote(file) + " --output " + ShellQuote(pdf),
        GermanLocale(dir)));
    ASSERT_EQ(r.status, 0) << r.output;
    const test::ProgramResult text = RunProgram("pdftotext " + ShellQuote(pdf) + " -");
    ASSERT_EQ(text.status, 0);
    EXPECT_TRUE(std::regex_search(text.output, std::regex(R"(L1: \d+\.\d\d %)"))) << text.output;
    EXPECT_FALSE(std::regex_search(text.output, std::regex(R"(\d,\d\d %)"))) << text.output;
    EXPECT_TRUE(std::regex_search(text.output, std::regex(R"(\d\d\.\d\d\.\d{4} )")));
}
#endif

}  // namespace
}  // namespace varelo

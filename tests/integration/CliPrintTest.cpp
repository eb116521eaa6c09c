// Printing from the command line where the session sets up no runtime folder for Qt.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GeneratedWeekTest.h"

namespace varelo {
namespace {

using test::ShellQuote;

class CliPrintTest : public test::GeneratedWeekTest {};

#ifdef VARELO_CLI_PRINTS
// Without XDG_RUNTIME_DIR a printout says nothing but its own messages, and the private folder
// that stands in for it is gone afterwards.
TEST_F(CliPrintTest, PrintsQuietlyWithoutARuntimeFolderAndLeavesNoneBehind) {
    const std::string temp = dir.File("tmp");
    const std::string pdf = dir.File("summary.pdf");
    std::filesystem::create_directory(temp);
    const test::ProgramResult printed = test::RunProgram(test::BuiltProgramLine(
        dir.Path(), "varelo-cli",
        "print table-summary " + ShellQuote(file) + " --output " + ShellQuote(pdf),
        {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", temp}}));
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.output, pdf + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}
#endif

}  // namespace
}  // namespace varelo

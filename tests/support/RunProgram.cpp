/*
 * Runs shell commands through popen for the tests and builds their command lines, quoting each
 * word so spaces and quotes in paths reach the program unchanged.
 */
#include "support/RunProgram.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace varelo::test {

ProgramResult RunProgram(const std::string& commandLine) {
    ProgramResult result;
    // Appending 2>&1 joins standard error into the captured output.
    std::FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = ::pclose(pipe);
    // Status stays -1 when pclose fails or the command ended by a signal.
    if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string ShellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        // A quote ends the quoted part, adds an escaped quote and starts a new quoted part: it's
        // becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string Sha256Sum(const std::string& path) {
    const ProgramResult sum = RunProgram("sha256sum " + ShellQuote(path));
    EXPECT_EQ(sum.status, 0) << sum.output;
    // sha256sum prints the digest first and the file name after it, so the first 64 characters are
    // the digest.
    return sum.output.substr(0, 64);
}

std::string ProgramLine(const std::string& home, const std::string& program,
                        const std::string& args,
                        const std::vector<std::pair<std::string, std::string>>& env) {
    std::string line = "env XDG_CONFIG_HOME=" + ShellQuote(home);
    for (const auto& [name, value] : env)
        line += " " + name + "=" + ShellQuote(value);
    // args goes in unquoted, so the caller may pass several words or its own quoting.
    return line + " " + ShellQuote(program) + " " + args;
}

std::string BuiltProgramLine(const std::string& home, const std::string& name,
                             const std::string& args,
                             const std::vector<std::pair<std::string, std::string>>& env) {
    return ProgramLine(home, std::string(VARELO_BIN_DIR) + "/" + name, args, env);
}

}  // namespace varelo::test

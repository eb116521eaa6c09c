/*
 * Stops a command from writing over one of its own inputs, and, without --force, from writing over
 * an existing file. Inputs gathers the command's positional words and the values of its options
 * that are neither flags nor outputs. MayWrite stats an output and compares its device and inode
 * with those of each input. OutputsMayBeWritten applies this to --output and --protocol in turn
 * and stops at the first refusal.
 */
#include "cli/OutputGuard.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "platform/AtomicFile.h"

namespace varelo {

namespace {

constexpr const char* kOutputOptions[] = {"output", "protocol"};

bool IsOutputOption(std::string_view name) {
    for (const char* output : kOutputOptions)
        if (name == output) return true;
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every word the command was given that names an existing file: its positional words and the
// values of its other options.
std::vector<std::string> Inputs(const Command& command, const Arguments& args) {
    std::vector<std::string> words = args.Positionals();
    for (const Option& option : command.options) {
        if (option.kind == OptionKind::kFlag || IsOutputOption(option.name)) continue;
        for (const std::string& value : args.Values(option.name))
            words.push_back(value);
    }
    return words;
}

bool MayWrite(const std::string& output, const std::vector<std::string>& inputs, bool force) {
    struct stat target {};
    // An output that cannot be stat-ed counts as new and is allowed; without --force,
    // RefuseReplacing is called first.
    if (::stat(output.c_str(), &target) != 0) {
        if (!force) RefuseReplacing(output);
        return true;
    }
    for (const std::string& input : inputs) {
        struct stat read {};
        // Comparing device and inode catches the same file reached by another name, a hard link
        // or, since stat follows links, a symbolic link. Inputs that do not exist are skipped.
        if (::stat(input.c_str(), &read) == 0 && SameFile(read, target)) {
            std::fprintf(stderr, "varelo-cli: %s is also an input (%s); name another output\n",
                         output.c_str(), input.c_str());
            return false;
        }
    }
    if (force) return true;
    std::fprintf(stderr, "varelo-cli: %s exists; --force replaces it\n", output.c_str());
    return false;
}

}  // namespace

bool OutputsMayBeWritten(const Command& command, const Arguments& args) {
    const bool force = args.Flag("force");
    const std::vector<std::string> inputs = Inputs(command, args);
    for (const char* name : kOutputOptions) {
        const auto output = args.Value(name);
        // An empty output value is skipped rather than checked.
        if (output && !output->empty() && !MayWrite(*output, inputs, force)) return false;
    }
    return true;
}

}  // namespace varelo

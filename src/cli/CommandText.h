#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"

namespace varelo {

// The help of one command: usage, what it does, its options and an example.
std::string CommandHelp(const Command& command);
// The overview of all commands that varelo-cli --help prints.
std::string OverviewHelp();
// The manual page varelo-cli(1) in roff.
std::string ManualPage();
// A bash completion script for varelo-cli.
std::string BashCompletion();

}  // namespace varelo

#pragma once

namespace varelo {

class Arguments;
struct Command;

// Before a command writes the files it names with --output or --protocol: none of them may be
// a file the command reads (the same file, also through a link), whatever --force says, and
// none may exist unless --force allows replacing it. Without --force an output that another
// program creates meanwhile is not replaced either: the write then fails. False after the
// message.
bool OutputsMayBeWritten(const Command& command, const Arguments& args);

}  // namespace varelo

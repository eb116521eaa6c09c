#pragma once

namespace varelo {

class Arguments;
class CliContext;
class CVamor800Doc;

// The measurement of an evaluating command, "FILE [--limits F.GWD] [--from DATE --to DATE]",
// opened as the desktop program opens it. The command takes its own options first. kExitOk when
// the document is open, kExitUsage after wrong arguments, kExitFailed when a file cannot be read.
int OpenEvaluatedDocument(CliContext& context, Arguments& args, CVamor800Doc& doc);

}  // namespace varelo

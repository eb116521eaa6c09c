#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/Vamor800Doc.h"
#include "export/ExportFile.h"
#include "platform/Json.h"

namespace varelo {

class Arguments;
class CliContext;

// What every export command reads before its own options: the file, the output and --force.
struct ExportCommon {
    std::string file;
    std::string output;
    bool force = false;
    bool json = false;
};

void ReadExportCommon(Arguments& args, ExportCommon& c);
// After every option was read: what is left is the measurement file.
void ReadExportFile(Arguments& args, ExportCommon& c);
// --channel ID ... or --all-channels (all): the channel identifiers named, each one whose
// quantity the export takes; a usage problem on args for any other, or for both options.
std::vector<int> ReadExportChannels(Arguments& args, bool& all,
                                    const std::function<bool(int quantity)>& takes = {});
// Whether the measurement has every channel named; says which it lacks.
bool ChannelsInMeasurement(const CVamor800Doc& doc, const std::vector<int>& channels);
// The exit status; with --json what was written, and what the export adds to it.
int ReportExport(const ExportCommon& c, const ExportResult& result,
                 const std::function<void(Json&)>& more = {});
std::optional<CVamor800Doc> OpenForExport(CliContext& context, const std::string& file);
// Once the command's own options are read: the measurement file, the output check and the
// document, whose command rules must allow the export. None with the exit status in status.
std::optional<CVamor800Doc> OpenExportDocument(CliContext& context, Arguments& args,
                                               ExportCommon& c, int command, const char* what,
                                               int& status);
// Whether the document's command rules allow the export; says why not.
bool ExportEnabled(const CVamor800Doc& doc, int command, const char* what);

// --from and --to, both or neither; none when neither was given.
using Period = std::optional<std::pair<CTimeStamp, CTimeStamp>>;
Period ReadPeriod(Arguments& args);

}  // namespace varelo

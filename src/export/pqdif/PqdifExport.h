#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "measurement/TimeStamp.h"

namespace varelo {

struct ExportSource;

// What the desktop's dialog and the command line ask for.
struct PqdifExportRequest {
    std::string path;
    std::vector<int> channels;  // channel identifiers with a row in the mapping table
    CTimeStamp start;           // intervals and events after start, up to end
    CTimeStamp end;
    bool compress = false;
};

// Called after each observation with the intervals done of all; false cancels the export.
using PqdifProgress = std::function<bool(size_t done, size_t total)>;

struct PqdifExportResult {
    bool written = false;    // the file is complete under its name
    bool cancelled = false;  // stopped by the progress callback; nothing written
    std::string fault;       // why not written, for the user
    size_t channels = 0;     // channel definitions of the interval data
    size_t intervals = 0;
    size_t events = 0;
    size_t histograms = 0;
    size_t observations = 0;
    uint64_t bytes = 0;
};

// Writes the measurement's intervals, events and frequency classes in the period as a PQDIF
// file: a container, the data source, the monitor settings, one observation per calendar day
// of intervals, one per event and one per statistic segment.
PqdifExportResult ExportPqdif(const ExportSource& source, const PqdifExportRequest& request,
                              const PqdifProgress& progress = {});

}  // namespace varelo

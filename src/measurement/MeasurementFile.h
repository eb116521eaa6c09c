#pragma once

#include <string>

#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/LoggerInfo.h"
#include "measurement/MeasurementJob.h"
#include "measurement/StatisticList.h"
#include "platform/OsError.h"

namespace varelo {

struct FileFault;
class UserInterface;

// Everything a measurement data file holds.
struct MeasurementData {
    int fileVersion = 0;
    CLoggerInfo logger;
    CMeasurementJob job;
    CIntervalList intervals;
    CStatisticList statistics;
    CEventList events;
};

// Reads a whole measurement file in its order; the series only for measurement functions A
// and P. False on any format error, with its place in fault when given.
bool ReadMeasurementFile(const std::string& path, MeasurementData& data,
                         FileFault* fault = nullptr);
// As above, and the file's SHA-256 as 64 hex digits, taken in the same pass over its bytes;
// empty when the file was read but could not be hashed.
bool ReadMeasurementFile(const std::string& path, MeasurementData& data, std::string& sha256,
                         FileFault* fault = nullptr);
// Writes a whole measurement file in the newest version; false when it cannot be written.
// error says why it was not written.
bool WriteMeasurementFile(const std::string& path, const MeasurementData& data,
                          OsError* error = nullptr);

// Replaces the job of a measurement file. The new file is written beside the old one and put
// in its place when complete, so the file's own name always holds either the old or the new
// measurement. On failure message 374 is shown.
bool ReplaceJob(const std::string& path, const CMeasurementJob& newJob, UserInterface& ui);

}  // namespace varelo

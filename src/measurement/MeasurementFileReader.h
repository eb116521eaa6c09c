#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/FileFault.h"
#include "measurement/LineReader.h"
#include "measurement/RecordColumns.h"

namespace varelo {

struct CLoggerInfo;
class CMeasurementJob;
class CIntervalList;
class CStatisticList;
class CEventList;
class ItemBlockReader;

// Reads the measurement data file container: header check, sections found by their tag,
// item blocks taken by position, record series. Every read returns false on a format error.
class CMeasurementFileReader {
public:
    // With hashBytes, the file's SHA-256 is taken while it is read (see FileDigest).
    bool Open(const std::string& path, bool hashBytes = false);
    void Close() { lines_.Close(); }
    // The SHA-256 of the whole file when it was opened with hashBytes, else none.
    std::optional<std::string> FileDigest() { return lines_.Digest(); }
    // 100, 101 or 102 once the header was accepted.
    int Version() const { return version_; }
    // 65001 when the header declares UTF-8, else the 8-bit code page.
    int CodePage() const { return codePage_; }
    // Where and why the first read that failed gave up.
    const FileFault& Fault() const { return fault_; }

    // Also false for a value no Logger reports (JobValueRanges.h).
    bool ReadLoggerInfo(CLoggerInfo& info);
    // Also false for a value no job can have (a count outside its arrays, an interval no Logger
    // measures) and, for the job of a measurement, no measurement (JobValueRanges.h).
    bool ReadJob(CMeasurementJob& job, bool ofMeasurement = false);
    // The series, at most as many rows as the job announces and then the section's closing tag;
    // a list holds only what was read.
    bool ReadIntervals(const CMeasurementJob& job, CIntervalList& list);
    bool ReadStatistics(const CMeasurementJob& job, CStatisticList& list);
    bool ReadEvents(const CMeasurementJob& job, CEventList& list);

    // The block `name` through visit; false, with the fault, for a value the visit could not
    // read or the item outOfRange names afterwards.
    bool ReadItems(std::string_view name, const std::function<void(ItemBlockReader&)>& visit,
                   const std::function<std::string()>& outOfRange);
    // Passes over lines up to the root's closing line; false when the file ends first.
    bool ReadRootEnd();
    // The number of the first line of the item block read last.
    uint64_t ItemBlockLine() const { return blockLine_; }
    // Records the first fault; always false, for returning it.
    bool Fail(FileFault::Kind kind, uint64_t line, std::string_view item = {});
    // The fault of a line that could not be had: unreadable, or the file ended inside `item`.
    bool FailAtEnd(FileFault::Kind endKind, std::string_view item);

private:
    bool CheckHeader();
    // The lines after the opening tag up to the one with the closing tag, joined by CR LF; false
    // when the closing tag does not come within the length limit.
    bool ReadItemBlock(std::string_view name, std::string& block);
    // Passes over lines until one contains "<name>".
    bool FindSection(std::string_view name);
    template <typename Record, typename List>
    bool ReadSeries(std::string_view name, std::span<const RecordColumn> columns, uint64_t rows,
                    bool realCounters, List& list, void (*finish)(Record&, const CMeasurementJob&),
                    const CMeasurementJob& job);

    LineReader lines_;
    int version_ = 0;
    int codePage_ = 0;
    uint64_t blockLine_ = 0;
    FileFault fault_;
};

// True when the file opens and its header is accepted.
bool CheckFile(const std::string& path);
// The job of a job file (or of any file of the container); where it failed in fault, if given.
bool ReadJobFile(const std::string& path, CMeasurementJob& job, FileFault* fault = nullptr);

}  // namespace varelo

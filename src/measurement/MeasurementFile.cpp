#include "measurement/MeasurementFile.h"

#include <fstream>

#include "app/FileErrorMessage.h"
#include "app/FileFault.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "measurement/LineReader.h"
#include "measurement/MeasurementFileFormat.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/MeasurementFileWriter.h"
#include "measurement/MeasurementItems.h"

namespace varelo {

namespace ff = file_format;

namespace {

bool HasSeries(const CMeasurementJob& job) {
    return job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
}

// A newest-version UTF-8 file keeps every line but those of its job section.
bool CopyWithNewJob(const std::string& path, const CMeasurementJob& newJob,
                    CMeasurementFileWriter& writer) {
    LineReader lines;
    if (!lines.Open(path)) return false;
    const std::string open = "<" + std::string(ff::kJob) + ">";
    const std::string close = "</" + std::string(ff::kJob) + ">";
    std::string_view line;
    bool replaced = false;
    int headerLines = 5;  // the writer has written the header already
    while (lines.Next(line)) {
        if (headerLines > 0 && !replaced) {
            // Skip the old header up to and including its version line.
            if (line.find("<Version>") != std::string_view::npos) headerLines = 0;
            continue;
        }
        if (!replaced && line == open) {
            while (lines.Next(line) && line != close) {
            }
            writer.WriteJob(newJob);
            replaced = true;
            continue;
        }
        if (line == "</" + std::string(ff::kRoot) + ">") continue;  // Close() writes it
        writer.WriteLine(line);
    }
    return replaced && !lines.Failed();
}

// Every section and the file's end: a file is used, or rewritten, only when all of it reads.
bool ReadContents(CMeasurementFileReader& reader, MeasurementData& data) {
    data.fileVersion = reader.Version();
    if (!reader.ReadLoggerInfo(data.logger) || !reader.ReadJob(data.job, true)) return false;
    // Only these functions have series; a job without one is no measurement.
    if (!HasSeries(data.job))
        return reader.Fail(FileFault::Kind::ValueOutOfRange, reader.ItemBlockLine(), "MeasFunc");
    return reader.ReadIntervals(data.job, data.intervals) &&
           reader.ReadStatistics(data.job, data.statistics) &&
           reader.ReadEvents(data.job, data.events) && reader.ReadRootEnd();
}

// Any other file, read completely, is written anew in the newest version.
void RewriteWithNewJob(const MeasurementData& data, const CMeasurementJob& newJob,
                       CMeasurementFileWriter& writer) {
    writer.WriteLoggerInfo(data.logger);
    writer.WriteJob(newJob);
    // The old job says how the series were read; the statistics are written for every
    // function, since a file without them cannot be read again.
    writer.WriteSeries(data.job, data.intervals, data.statistics, data.events);
}

}  // namespace

bool ReadMeasurementFile(const std::string& path, MeasurementData& data, FileFault* fault) {
    CMeasurementFileReader reader;
    if (reader.Open(path) && ReadContents(reader, data)) return true;
    if (fault) *fault = reader.Fault();
    return false;
}

bool ReadMeasurementFile(const std::string& path, MeasurementData& data, std::string& sha256,
                         FileFault* fault) {
    CMeasurementFileReader reader;
    if (!reader.Open(path, true) || !ReadContents(reader, data)) {
        if (fault) *fault = reader.Fault();
        return false;
    }
    sha256 = reader.FileDigest().value_or("");
    return true;
}

bool WriteMeasurementFile(const std::string& path, const MeasurementData& data, OsError* error) {
    CMeasurementFileWriter writer(path);
    bool written = writer.Create();
    if (written) {
        writer.WriteLoggerInfo(data.logger);
        writer.WriteJob(data.job);
        writer.WriteSeries(data.job, data.intervals, data.statistics, data.events);
        written = writer.Close();
    }
    if (!written && error) *error = writer.Error();
    return written;
}

bool ReplaceJob(const std::string& path, const CMeasurementJob& newJob, UserInterface& ui) {
    // The whole file first: copying the lines of a damaged one would keep its damage under a
    // new job, and a cut one would be completed with defaults.
    MeasurementData data;
    if (FileFault fault; !ReadMeasurementFile(path, data, &fault)) {
        ShowReadFailure(ui, path, &fault);
        return false;
    }
    CMeasurementFileReader reader;
    bool ok = reader.Open(path);
    bool current =
        ok && reader.Version() == kFileVersion102 && reader.CodePage() == ff::kUtf8CodePage;
    reader.Close();
    if (!ok) {
        ShowReadFailure(ui, path);
        return false;
    }
    CMeasurementFileWriter writer(path);
    if (!writer.Create()) {
        ShowFileError(ui, writer.Error(), path);
        return false;
    }
    if (!current) RewriteWithNewJob(data, newJob, writer);
    if (current && !CopyWithNewJob(path, newJob, writer)) {
        writer.Abandon();
        ShowReadFailure(ui, path);
        return false;
    }
    if (writer.Close()) return true;
    ShowFileError(ui, writer.Error(), path);
    return false;
}

}  // namespace varelo

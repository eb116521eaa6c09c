/*
 * Writes the container line by line through an AtomicFile. Create opens the file and writes the
 * declaration, the comments, the opening root tag and the first version line. The section writers
 * then add the Logger configuration, the job and the three series, each as an opening tag, its
 * lines and a closing tag. Complete writes the closing root tag and finishes the file, and Close
 * commits it into place. Single lines report no write failure; an error shows up only through
 * WriteFailed, Complete or Close.
 */
#include "measurement/MeasurementFileWriter.h"

#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/ItemBlock.h"
#include "measurement/LoggerInfo.h"
#include "measurement/MeasurementFileFormat.h"
#include "measurement/MeasurementItems.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RowCodec.h"
#include "measurement/StatisticList.h"

namespace varelo {

namespace ff = file_format;

// complete_ is reset so that Complete writes the closing root tag for this file.
bool CMeasurementFileWriter::Create() {
    error_ = file_.Open();
    complete_ = false;
    if (error_.Failed()) return false;
    // setvbuf must come before the first write to the stream, so it sits between Open and the
    // header lines; the buffer is 1 MiB and fully buffered.
    std::setvbuf(file_.Stream(), nullptr, _IOFBF, 1u << 20);
    WriteLine(ff::kXmlDeclaration);
    WriteLine(ff::kComment);
    WriteLine(ff::kInternalComment);
    OpenElement(ff::kRoot);
    WriteLine(ff::kVersionLines[0]);
    return true;
}

// Every line ends in CR LF on every platform, which is the line end the reader joins item blocks
// with.
void CMeasurementFileWriter::WriteLine(std::string_view line) {
    file_.Write(line);
    file_.Write("\r\n");
}

void CMeasurementFileWriter::OpenElement(std::string_view name) {
    WriteLine("<" + std::string(name) + ">");
}

void CMeasurementFileWriter::CloseElement(std::string_view name) {
    WriteLine("</" + std::string(name) + ">");
}

// The items are built in full before the opening tag is written, and Result is written as it
// stands, with no line end added here.
void CMeasurementFileWriter::WriteLoggerInfo(const CLoggerInfo& info) {
    ItemBlockWriter items(ff::kConfiguration);
    VisitLoggerInfoItems(items, info);
    OpenElement(ff::kConfiguration);
    file_.Write(items.Result());
    CloseElement(ff::kConfiguration);
}

void CMeasurementFileWriter::WriteJob(const CMeasurementJob& job) {
    // Segments and interharmonic channels beyond their counts are written empty.
    CMeasurementJob written = job;
    // std::max guards a negative count. With NrMeasSectionsProg = 1 only segment 1 is cleared;
    // with -1 both segments are cleared.
    for (int n = std::max<int>(job.NrMeasSectionsProg, 0); n < kMeasSectionCount; ++n) {
        written.NrMeasSectionsProgStart[size_t(n)].SetZero();
        written.NrMeasSectionsProgEnd[size_t(n)].SetZero();
    }
    for (int j = std::max<int>(job.NrInterHarm, 0); j < kInterharmonicCount; ++j) {
        written.HarmOrder[size_t(j)] = 0;
        written.HarmText[size_t(j)].clear();
        written.HarmFreqSync[size_t(j)] = 0;
        written.HarmMeasPrinciple[size_t(j)] = 0;
    }
    // Only a 2-Element Delta system passes 1 here; every other system type passes 0.
    int phNrCurrTransducer = job.VoltPowSysType == kPowSysTwoElementDelta ? 1 : 0;
    ItemBlockWriter items(ff::kJob);
    // The copy is written, so the caller's job keeps its unused segments and channels.
    VisitJobItems(items, written, kFileVersion102, phNrCurrTransducer);
    OpenElement(ff::kJob);
    file_.Write(items.Result());
    CloseElement(ff::kJob);
}

void CMeasurementFileWriter::BeginSeries(std::string_view name, std::string_view title) {
    OpenElement(name);
    WriteLine(title);
    WriteLine("<Unit>,(not implemented),</Unit>");
    WriteLine("<Scale>,(not implemented),</Scale>");
}

void CMeasurementFileWriter::BeginIntervals(const CMeasurementJob& job) {
    // WriteInterval formats with the columns stored here, so its rows match the title line only if
    // BeginIntervals comes first.
    intervalFunction_ = job.MeasFunc;
    BeginSeries(ff::kIntervals, row_codec::TitleLine(IntervalColumns(intervalFunction_)));
}

void CMeasurementFileWriter::WriteInterval(const CIntervalRecord& record, int number) {
    row_codec::Format(record, number, IntervalColumns(intervalFunction_), true, row_);
    WriteLine(row_);
}

void CMeasurementFileWriter::EndIntervals() {
    CloseElement(ff::kIntervals);
}

void CMeasurementFileWriter::BeginStatistics() {
    BeginSeries(ff::kStatistics, row_codec::TitleLine(StatisticColumns()));
}

void CMeasurementFileWriter::WriteStatistic(const CStatisticSegment& segment, int number) {
    row_codec::Format(segment, number, StatisticColumns(), false, row_);
    WriteLine(row_);
}

void CMeasurementFileWriter::EndStatistics() {
    CloseElement(ff::kStatistics);
}

void CMeasurementFileWriter::BeginEvents() {
    BeginSeries(ff::kEvents, row_codec::TitleLine(EventColumns()));
}

void CMeasurementFileWriter::WriteEvent(const CEventRecord& event, int number) {
    row_codec::Format(event, number, EventColumns(), true, row_);
    WriteLine(row_);
}

void CMeasurementFileWriter::EndEvents() {
    CloseElement(ff::kEvents);
}

// Each series numbers its rows from 0 on its own, and the three series are written in this order:
// intervals, statistics, events.
void CMeasurementFileWriter::WriteSeries(const CMeasurementJob& job, const CIntervalList& intervals,
                                         const CStatisticList& statistics,
                                         const CEventList& events) {
    int n = 0;
    BeginIntervals(job);
    for (const auto& r : intervals)
        WriteInterval(r, n++);
    EndIntervals();
    n = 0;
    BeginStatistics();
    for (const auto& s : statistics)
        WriteStatistic(s, n++);
    EndStatistics();
    n = 0;
    BeginEvents();
    for (const auto& e : events)
        WriteEvent(e, n++);
    EndEvents();
}

bool CMeasurementFileWriter::Complete() {
    // A second call writes no second root tag and returns the result of the first, so Close still
    // works after an explicit Complete.
    if (complete_) return !error_.Failed();
    complete_ = true;
    CloseElement(ff::kRoot);
    error_ = file_.Finish();
    return !error_.Failed();
}

bool CMeasurementFileWriter::Close() {
    if (!Complete()) return false;
    // Commit runs only after Complete succeeded; if Complete fails, the file is never put in
    // place.
    error_ = file_.Commit();
    return !error_.Failed();
}

bool WriteJobFile(const std::string& path, const CMeasurementJob& job, OsError* error) {
    CMeasurementFileWriter writer(path);
    bool written = writer.Create();
    if (written) {
        writer.WriteJob(job);
        written = writer.Close();
    }
    // error is filled only on failure, and WriteJob is skipped when Create fails.
    if (!written && error) *error = writer.Error();
    return written;
}

}  // namespace varelo

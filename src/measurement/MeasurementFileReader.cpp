/*
 * Reads a measurement file strictly forward: first the header, then each section located by its
 * opening tag, then the root's closing tag. Item sections are gathered into a text block, parsed
 * by ItemBlockReader and checked against the range rules. Series sections are parsed row by row
 * with row_codec and appended to their lists. Every failure passes through Fail, which keeps only
 * the first fault with its line and item. Sections must be read in file order, and the job must be
 * read before the series whose row counts it supplies.
 */
#include "measurement/MeasurementFileReader.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/ItemBlock.h"
#include "measurement/JobValueRanges.h"
#include "measurement/LoggerInfo.h"
#include "measurement/MeasurementFileFormat.h"
#include "measurement/MeasurementItems.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RowCodec.h"
#include "measurement/StatisticList.h"

namespace varelo {

namespace ff = file_format;

namespace {

// Casting to unsigned char keeps bytes above 127 valid arguments for isspace.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The value of the attribute encoding="..." of the declaration line.
std::string_view EncodingOf(std::string_view declaration) {
    // Takes the first "encoding=" and skips its 9 characters. Either quote character may open the
    // value; without a closing quote the value runs to the end of the line.
    size_t at = declaration.find("encoding=");
    if (at == std::string_view::npos) return {};
    std::string_view rest = declaration.substr(at + 9);
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return {};
    char quote = rest.front();
    rest.remove_prefix(1);
    return rest.substr(0, rest.find(quote));
}

std::string Tag(std::string_view name, bool closing) {
    return std::string(closing ? "</" : "<") + std::string(name) + ">";
}

// The line of the item "name=" in a block that starts at firstLine; the block's first line
// when the item is not there.
uint64_t ItemLine(std::string_view block, uint64_t firstLine, std::string_view name) {
    const size_t at = block.find("<t>" + std::string(name) + "=");
    if (at == std::string_view::npos) return firstLine;
    uint64_t line = firstLine;
    for (size_t lf = block.find('\n'); lf < at; lf = block.find('\n', lf + 1))
        ++line;
    return line;
}

// Rows are printable ASCII; anything else in one is binary damage, not a mistyped number.
bool IsText(std::string_view line) {
    // Any control character other than tab, and every byte above 126 including UTF-8 bytes, counts
    // as damage.
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return (c >= ' ' && c <= '~') || c == '\t'; });
}

// The title of a row's column for a fault; the section's name for a discarded one.
std::string ColumnLabel(std::span<const RecordColumn> columns, size_t index,
                        std::string_view section) {
    // An index past the columns, or a column without a name, falls back to the section name.
    const std::string name = index < columns.size() ? ColumnName(columns[index]) : std::string();
    return name.empty() ? std::string(section) : name;
}

}  // namespace

bool CMeasurementFileReader::Fail(FileFault::Kind kind, uint64_t line, std::string_view item) {
    // Only the first fault is kept, so follow-on failures do not hide its cause. The result is
    // always false, so callers can return it directly.
    if (!fault_) fault_ = {kind, line, std::string(item)};
    return false;
}

bool CMeasurementFileReader::FailAtEnd(FileFault::Kind endKind, std::string_view item) {
    // A read error is reported at the line after the last one read, where reading stopped. A clean
    // end reports the last line with the caller's kind.
    if (lines_.Failed()) return Fail(FileFault::Kind::LineUnreadable, lines_.LineNumber() + 1);
    return Fail(endKind, lines_.LineNumber(), item);
}

bool CMeasurementFileReader::Open(const std::string& path, bool hashBytes) {
    version_ = 0;
    // Resetting here lets a reader be reopened. A file without a UTF-8 declaration is read as code
    // page 1252.
    codePage_ = ff::kAnsiCodePage;
    fault_ = {};
    if (!lines_.Open(path, hashBytes)) {
        // Only a path that is not a regular file records a fault here; other open failures leave
        // the fault empty.
        if (lines_.NotRegular()) Fail(FileFault::Kind::NotRegular, 0);
        return false;
    }
    if (CheckHeader()) return true;
    // A file with a bad header is closed, so later Read calls find nothing to read.
    lines_.Close();
    return false;
}

bool CMeasurementFileReader::CheckHeader() {
    using K = FileFault::Kind;
    std::string_view line;
    // A byte-order mark before "<?xml " fails here: the declaration must come first.
    if (!lines_.Next(line) || !Trim(line).starts_with("<?xml "))
        return lines_.Failed() ? FailAtEnd(K::LineUnreadable, {}) : Fail(K::NoDeclaration, 1);
    // Only the exact spelling "UTF-8" selects UTF-8; "utf-8" or a missing attribute stays on 1252.
    if (EncodingOf(Trim(line)) == "UTF-8") codePage_ = ff::kUtf8CodePage;
    // Lines between the declaration and the root tag, such as the comment lines, are skipped
    // without checks.
    do {
        if (!lines_.Next(line)) return FailAtEnd(K::SectionMissing, ff::kRoot);
    } while (!Trim(line).starts_with("<Vamor>"));
    // The version line must directly follow the root tag.
    if (!lines_.Next(line)) return FailAtEnd(K::UnknownVersion, {});
    line = Trim(line);
    for (size_t i = 0; i < std::size(ff::kVersionLines); ++i) {
        // starts_with lets text follow the version tag on the same line. The index links
        // kVersionLines to kVersions, so both arrays must stay in the same order.
        if (line.starts_with(ff::kVersionLines[i])) {
            version_ = ff::kVersions[i];
            return true;
        }
    }
    return Fail(K::UnknownVersion, lines_.LineNumber());
}

bool CMeasurementFileReader::FindSection(std::string_view name) {
    std::string tag = Tag(name, false);
    std::string_view line;
    while (lines_.Next(line)) {
        // The tag may appear anywhere within a line. Lines before it are discarded, so a section
        // earlier than the current position is never found.
        if (line.find(tag) != std::string_view::npos) return true;
    }
    return FailAtEnd(FileFault::Kind::SectionMissing, name);
}

bool CMeasurementFileReader::ReadItemBlock(std::string_view name, std::string& block) {
    block.clear();
    if (!FindSection(name)) return false;
    const LineReader::Mark afterTag = lines_.Here();
    // The block's first line is the one after the tag line, counted from 1 as LineReader counts.
    blockLine_ = afterTag.lineNumber + 1;
    std::string closing = Tag(name, true);
    std::string_view line;
    while (lines_.Next(line)) {
        // Lines are joined with CRLF, which lets ItemLine count LFs to find an item's line.
        if (!block.empty()) block += "\r\n";
        block += line;
        if (line.find(closing) != std::string_view::npos) return true;
        // The limit is checked after the closing-tag test, so a block's last line may take it past
        // the limit and still be accepted.
        if (block.size() > ff::kMaxItemBlockLength) break;
    }
    // A block without its closing tag is a file cut short or damaged: its values, and the
    // defaults standing in for the missing ones, would be taken for the file's.
    if (lines_.Failed()) return FailAtEnd(FileFault::Kind::LineUnreadable, {});
    // A missing closing tag and an oversized block both fail at the line of the section's opening
    // tag.
    return Fail(FileFault::Kind::SectionUnclosed, afterTag.lineNumber, name);
}

bool CMeasurementFileReader::ReadItems(std::string_view name,
                                       const std::function<void(ItemBlockReader&)>& visit,
                                       const std::function<std::string()>& outOfRange) {
    std::string block;
    if (!ReadItemBlock(name, block)) return false;
    ItemBlockReader reader(block, codePage_, blockLine_);
    visit(reader);
    // A fault found while parsing items takes precedence over the range check.
    if (const FileFault& fault = reader.Fault(); fault)
        return Fail(fault.kind, fault.line, fault.item);
    // outOfRange runs only after visit has stored the block's values.
    const std::string item = outOfRange();
    if (item.empty()) return true;
    return Fail(FileFault::Kind::ValueOutOfRange, ItemLine(block, blockLine_, item), item);
}

bool CMeasurementFileReader::ReadRootEnd() {
    const std::string closing = Tag(ff::kRoot, true);
    std::string_view line;
    while (lines_.Next(line)) {
        // Every line after the last section is read through until the trimmed root end tag
        // appears.
        if (Trim(line) == closing) return true;
    }
    return FailAtEnd(FileFault::Kind::EndsEarly, ff::kRoot);
}

bool CMeasurementFileReader::ReadLoggerInfo(CLoggerInfo& info) {
    return ReadItems(
        ff::kConfiguration, [&](ItemBlockReader& reader) { VisitLoggerInfoItems(reader, info); },
        [&] { return std::string(LoggerInfoOutOfRange(info)); });
}

bool CMeasurementFileReader::ReadJob(CMeasurementJob& job, bool ofMeasurement) {
    return ReadItems(
        ff::kJob,
        [&](ItemBlockReader& reader) {
            // Starts from the job's current power system, so a job passed in as 2-Element Delta
            // begins at one transducer.
            int phNrCurrTransducer = job.VoltPowSysType == kPowSysTwoElementDelta ? 1 : 0;
            VisitJobItems(reader, job, version_, phNrCurrTransducer);
            // Older files tell Delta from 2-Element Delta by the number of current transducers.
            if (version_ < kFileVersion102 && (job.VoltPowSysType == kPowSysDelta ||
                                               job.VoltPowSysType == kPowSysTwoElementDelta)) {
                // In versions before 1.0.2, one current transducer means 2-Element Delta and any
                // other count means Delta, whichever of the two the block named.
                job.VoltPowSysType =
                    phNrCurrTransducer == 1 ? kPowSysTwoElementDelta : kPowSysDelta;
            }
        },
        [&] { return std::string(JobValueOutOfRange(job, ofMeasurement)); });
}

template <typename Record, typename List>
bool CMeasurementFileReader::ReadSeries(std::string_view name,
                                        std::span<const RecordColumn> columns, uint64_t rows,
                                        bool realCounters, List& list,
                                        void (*finish)(Record&, const CMeasurementJob&),
                                        const CMeasurementJob& job) {
    using K = FileFault::Kind;
    if (!FindSection(name)) return false;
    std::string_view line;
    // The three header lines of a series are skipped without checks.
    for (int i = 0; i < 3; ++i) {  // Title, Unit, Scale
        if (!lines_.Next(line)) return FailAtEnd(K::EndsEarly, name);
    }
    std::string closing = Tag(name, true);
    // One record object is reused for every row of the series.
    Record record;
    // Fewer rows than the count are a measurement with gaps; more are a count gone wrong.
    for (uint64_t n = 0;; ++n) {
        // A series must close with its tag; if the file ends first, the fault is EndsEarly.
        if (!lines_.Next(line)) return FailAtEnd(K::EndsEarly, name);
        size_t bad = 0;
        switch (row_codec::Parse(line, closing, columns, realCounters, record, bad)) {
            case row_codec::Result::End: return true;
            case row_codec::Result::Bad: return Fail(K::RowUnreadable, lines_.LineNumber(), name);
            case row_codec::Result::TooLong: return Fail(K::RowTooLong, lines_.LineNumber(), name);
            case row_codec::Result::BadValue:
                return Fail(IsText(line) ? K::RowValue : K::TextEncoding, lines_.LineNumber(),
                            ColumnLabel(columns, bad, name));
            case row_codec::Result::Row: break;
        }
        // Example: with rows 2, rows 0 and 1 are kept and a third row fails at its own line. A
        // count of 0 accepts no rows at all.
        if (n >= rows) return Fail(K::TooManyRows, lines_.LineNumber(), name);
        // finish adjusts each record with the job before it is added to the list.
        if (finish) finish(record, job);
        // A failing Add is reported as out of memory at the row's line.
        if (!list.Add(record)) return Fail(K::OutOfMemory, lines_.LineNumber(), name);
    }
}

bool CMeasurementFileReader::ReadIntervals(const CMeasurementJob& job, CIntervalList& list) {
    // Interval columns depend on the measurement function and file version. Counters here are read
    // with realCounters false, unlike statistics.
    return ReadSeries<CIntervalRecord>(ff::kIntervals, IntervalColumns(job.MeasFunc, version_),
                                       job.NrInterval, false, list, nullptr, job);
}

bool CMeasurementFileReader::ReadStatistics(const CMeasurementJob& job, CStatisticList& list) {
    // A negative NrStat, such as -1 for unknown, allows no rows.
    return ReadSeries<CStatisticSegment>(ff::kStatistics, StatisticColumns(),
                                         uint64_t(std::max<int>(job.NrStat, 0)), true, list,
                                         nullptr, job);
}

namespace {
// An event that did not end before it started ends with the measurement.
void FinishEvent(CEventRecord& event, const CMeasurementJob& job) {
    // Only operator< is used, so an end equal to the start is replaced as well.
    if (!(event.StartDateTime < event.EndDateTime)) event.EndDateTime = job.MeasStopMeasured;
    event.ComputeValue(job);
}
}  // namespace

bool CMeasurementFileReader::ReadEvents(const CMeasurementJob& job, CEventList& list) {
    // Each count is clamped at 0 before the sum, so -1 for unknown adds nothing.
    uint64_t rows =
        uint64_t(std::max<int>(job.EventReady, 0)) + uint64_t(std::max<int>(job.EventOpen, 0));
    return ReadSeries<CEventRecord>(ff::kEvents, EventColumns(), rows, false, list, FinishEvent,
                                    job);
}

bool CheckFile(const std::string& path) {
    CMeasurementFileReader reader;
    // Only the header is checked; nothing after the version line is read.
    return reader.Open(path);
}

bool ReadJobFile(const std::string& path, CMeasurementJob& job, FileFault* fault) {
    CMeasurementFileReader reader;
    // Whatever follows the job, the file must end as it was written.
    CMeasurementJob read = job;
    // Reads into a copy, so job stays unchanged unless both the job section and the file's end
    // read successfully.
    if (reader.Open(path) && reader.ReadJob(read) && reader.ReadRootEnd()) {
        job = read;
        return true;
    }
    if (fault) *fault = reader.Fault();
    return false;
}

}  // namespace varelo

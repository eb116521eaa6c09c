// varelo-cli exceedings and value-list: the all exceedings report and the measurement value list of
// a measurement file, as text or JSON.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "cli/Arguments.h"
#include "cli/AuditJson.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ExceedingsChannels.h"
#include "document/Vamor800Doc.h"
#include "evaluation/ExceedingsChannelChoice.h"
#include "evaluation/ExceedingsReport.h"
#include "evaluation/MeasurementValueList.h"
#include "measurement/IntervalRecord.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// This mark is written beside the cell text in the JSON output for every column whose exceeding
// bit is set.
constexpr int kExceedingMark = 2;  // the mark of a value at or beyond its limit

// Parses each --channel as an integer id and checks it with SetupChannel. A refused id is still
// added after Fail, so callers must check Problems() before using the list.
std::vector<int> ReadChannels(Arguments& args) {
    std::vector<int> channels;
    for (const std::string& text : args.Values("channel")) {
        CMeasurementChannel channel;
        int id = 0;
        if (std::sscanf(text.c_str(), "%d", &id) != 1 || !channel.SetupChannel(id))
            args.Fail("--channel takes a channel identifier such as 1011: " + text);
        channels.push_back(id);
    }
    return channels;
}

}  // namespace

// Checks each channel against the exceedings choice built from the document's limits, job and
// availability. Every failing channel is reported, not only the first, and the result is false if
// any channel failed.
bool ExceedingsChannelsOffered(const CVamor800Doc& doc, const std::vector<int>& channels) {
    const ExceedingsChannelChoice choice(doc.Limits(), doc.Data().job, doc.Availability());
    bool fine = true;
    for (int id : channels) {
        // id % 1000 is the quantity part of the id, so 1011 and 2011 both ask for quantity 11.
        const std::vector<int> offered = choice.ChannelsOf(id % 1000);
        // A channel passes when its id is among the channels offered for its quantity. An id below
        // 1000 also passes when the quantity offers exactly that one id, e.g. 11 when
        // ChannelsOf(11) is {11}.
        const bool phaseOffered = std::find(offered.begin(), offered.end(), id) != offered.end() ||
                                  (id < 1000 && offered == std::vector<int>{id});
        if (!choice.IsOffered(id % 1000) || !phaseOffered) {
            std::fprintf(stderr,
                         "varelo-cli: channel %d is not offered for all exceedings: it has no "
                         "limit or does not exist in this measurement\n",
                         id);
            fine = false;
        }
    }
    return fine;
}

namespace {

// Writes the report as JSON: the document's audit block, then one object per section with its
// quantity, heading, active flag, column titles and rows.
void WriteExceedingsJson(const CVamor800Doc& doc, const ExceedingsReport& report,
                         PhaseLabels labels) {
    const CIntervalList& intervals = doc.Data().intervals;
    Json sections = Json::array();
    for (const ExceedingsSection& s : report.Sections()) {
        Json rows = Json::array();
        for (const ExceedingsRow& row : s.rows) {
            // The "no" row of a section without exceedings has no interval and no time.
            const CIntervalRecord* record =
                row.interval >= 0 && size_t(row.interval) < intervals.size()
                    ? &intervals[size_t(row.interval)]
                    : nullptr;
            Json r = Json::object();
            // Interval numbers are 1-based in the output, so row.interval 0 becomes 1; a row with
            // a negative index gets no "interval" and a null time.
            if (row.interval >= 0) r["interval"] = row.interval + 1;
            r["time"] = record ? TimeJson(record->DateTime) : Json(nullptr);
            // The status letter is written only when the report was built with status and the row
            // has a record.
            if (report.Status() && record) r["status"] = StatusLetterCode(uint16_t(record->Status));
            Json cells = Json::array();
            const std::vector<std::string> texts = report.CellTexts(s, row);
            for (size_t c = 0; c < texts.size(); ++c) {
                // Bit c of row.exceeding marks column c, so 0b101 marks the first and third cells.
                // Marked cells become {text, mark} objects, and the others stay plain strings.
                if (row.exceeding & (1u << c))
                    cells.push_back({{"text", texts[c]}, {"mark", kExceedingMark}});
                else
                    cells.push_back(texts[c]);
            }
            r["cells"] = std::move(cells);
            rows.push_back(std::move(r));
        }
        sections.push_back({{"quantity", s.quantity},
                            {"heading", s.heading},
                            {"active", s.band.active},
                            {"columns", report.ColumnTitles(s, labels)},
                            {"rows", std::move(rows)}});
    }
    Json j = {{"audit", AuditJson(doc)}, {"sections", std::move(sections)}};
    std::printf("%s\n", JsonText(j).c_str());
}

// Writes each section as its heading, then a title line that starts with a tab because the time
// column has no title, then tab-separated rows, with a blank line after each section.
void WriteExceedingsText(const ExceedingsReport& report, PhaseLabels labels) {
    for (const ExceedingsSection& s : report.Sections()) {
        std::printf("%s\n", s.heading.c_str());
        for (const std::string& title : report.ColumnTitles(s, labels))
            std::printf("\t%s", title.c_str());
        std::printf("\n");
        for (const ExceedingsRow& row : s.rows) {
            std::printf("%s", report.TimeText(row).c_str());
            for (const std::string& cell : report.CellTexts(s, row))
                std::printf("\t%s", cell.c_str());
            std::printf("\n");
        }
        std::printf("\n");
    }
}

// Checks the arguments, opens the file with any limit file override, answers kExitUsage for
// channels the file does not offer, then builds and prints the report.
int Exceedings(CliContext& context, Arguments& args) {
    const bool json = args.Flag("json");
    const bool status = args.Flag("status");
    auto limits = LimitFileArgument(args);
    const std::vector<int> channels = ReadChannels(args);
    if (channels.empty()) args.Fail("name at least one channel with --channel");
    if (channels.size() > size_t(ExceedingsChannelChoice::kMaximum))
        args.Fail("at most 99 channels");
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    if (!args.Problems().empty()) return kExitUsage;
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    // The override is set before OpenFile, so it is already in place while the file is opened.
    if (limits) doc.SetLimitFileOverride(*limits);
    if (!doc.OpenFile(files[0])) return kExitFailed;
    if (!ExceedingsChannelsOffered(doc, channels)) return kExitUsage;
    const ExceedingsReport report =
        ExceedingsReport::Build(doc.Evaluated(), doc.Data().intervals, channels, status);
    const PhaseLabels labels = AppOptions::Instance().PhaseLabeling();
    json ? WriteExceedingsJson(doc, report, labels) : WriteExceedingsText(report, labels);
    return kExitOk;
}

// Lists the values of the chosen channels, one row per interval, as tab-separated text or JSON;
// each column uses the document's decimals for its channel.
int Values(CliContext& context, Arguments& args) {
    const bool json = args.Flag("json");
    const bool status = args.Flag("status");
    const std::vector<int> channels = ReadChannels(args);
    if (channels.empty()) args.Fail("name at least one channel with --channel");
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    if (!args.Problems().empty()) return kExitUsage;
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    if (!doc.OpenFile(files[0])) return kExitFailed;
    std::vector<ValueListColumn> columns;
    for (int id : channels)
        columns.push_back({id, doc.ChannelDecimals(id)});
    MeasurementValueList list(doc.Data().intervals, doc.Data().job, columns,
                              doc.GetIntervalLength(), doc.Plt());
    list.SetStatus(status);
    const std::vector<std::string> titles =
        list.ColumnTitles(AppOptions::Instance().PhaseLabeling());
    if (json) {
        // The date column as ISO 8601; the row's record is the interval of the same index.
        Json rows = Json::array();
        for (size_t i = 0; i < list.Rows(); ++i) {
            std::vector<std::string> texts = list.RowTexts(i);
            Json row = Json::array();
            // The first cell is replaced by the interval's time as JSON, and the value cells
            // follow from index 1.
            row.push_back(TimeJson(doc.Data().intervals[i].DateTime));
            for (size_t c = 1; c < texts.size(); ++c)
                row.push_back(std::move(texts[c]));
            rows.push_back(std::move(row));
        }
        const Json j = {{"audit", AuditJson(doc)}, {"columns", titles}, {"rows", std::move(rows)}};
        std::printf("%s\n", JsonText(j).c_str());
        return kExitOk;
    }
    // Text rows separate cells with tabs and have no leading tab.
    for (size_t c = 0; c < titles.size(); ++c)
        std::printf(c ? "\t%s" : "%s", titles[c].c_str());
    std::printf("\n");
    for (size_t i = 0; i < list.Rows(); ++i) {
        const std::vector<std::string> texts = list.RowTexts(i);
        for (size_t c = 0; c < texts.size(); ++c)
            std::printf(c ? "\t%s" : "%s", texts[c].c_str());
        std::printf("\n");
    }
    return kExitOk;
}

// The exceedings options are its own options followed by LimitOptions(), joined with + on a
// std::vector<Option>.
const Command kCommands[] = {
    {"exceedings",
     "exceedings FILE --channel ID ... [--status] [--limits FILE.GWD|--limit-set NAME] [--json]",
     "every interval in which a chosen quantity reached its limit", Exceedings,
     std::vector<Option>{
         ListOption("channel", "ID", "a quantity to look at, such as 1011 (repeat for more)"),
         FlagOption("status", "the interval status as well"), JsonOption()} +
         LimitOptions(),
     "exceedings week.VXM --channel 1011 --channel 2011 --status"},
    // "values" already prints the channels as CSV; this is the value list's own text.
    {"value-list",
     "value-list FILE --channel ID ... [--status] [--json]",
     "the measurement value list of the channels, as the desktop program shows it",
     Values,
     {ListOption("channel", "ID", "a channel to list, such as 1011 (repeat for more)"),
      FlagOption("status", "the interval status as well"), JsonOption()},
     "value-list week.VXM --channel 1011"},
};

}  // namespace

// kCommands has static storage, so the span stays valid for the whole run of the program.
std::span<const Command> ListCommands() {
    return kCommands;
}

}  // namespace varelo

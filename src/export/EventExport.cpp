// The event data export: the counts of the three kinds and one line per event of each kind
// chosen.
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "export/AsciiExport.h"
#include "export/AsciiLineWriter.h"
#include "export/ExportSource.h"
#include "measurement/EventList.h"
#include "measurement/MeasurementChannel.h"

namespace varelo {

namespace {

// Text ids passed to Str for the labels; the numbers have no other use here.
constexpr int kShortTime = 1184;
constexpr int kMinutes = 1064;
constexpr int kShortText = 762;
constexpr int kLongText = 763;
constexpr int kInterruptions = 769;
constexpr int kEventsText = 758;
constexpr int kVoltage = 768;
constexpr int kDuration = 757;
constexpr int kDate = 756;
constexpr int kTime = 771;
// Written only as a number in the header; events are grouped by their Kind, not by this value.
constexpr int kShortMinutes = 3;

// In table format, phase p's block starts at kFirstColumn + p * block. A block is 25 columns, or
// 45 for the voltage kind. For voltage and p = 2, the voltage goes at 118, the duration at 138 and
// its milliseconds at 158.
constexpr int kFirstColumn = 28;
constexpr int kFieldWidth = 18;
constexpr int kMsOffset = 20;  // from a duration to its milliseconds
constexpr int kMsWidth = 3;
constexpr int kPhaseBlock = 25;
constexpr int kVoltageBlock = 20;
constexpr int kLabelSetPhases = 1;

// The event counts if it overlaps the period at all, with both ends inclusive, so one that starts
// before start but ends after it is included.
bool InPeriod(const CEventRecord& e, const CTimeStamp& start, const CTimeStamp& end) {
    return !(end < e.StartDateTime) && !(e.EndDateTime < start);
}

std::string CountLabel(int kind) {
    // Any kind other than kEventOther or the short interruption gets the long label.
    if (kind == kEventOther) return Str(kEventsText);
    return Str(kind == kEventShortInterruption ? kShortText : kLongText) + " " +
           Str(kInterruptions);
}

std::string Milliseconds(long long ms) {
    // The double modulo keeps the remainder in 0..999 even for negative spans: -1250 gives -250,
    // then 750. The padding gives "005" for 5, and since the text has at most three digits the
    // padding length never goes negative.
    std::string text = std::to_string(((ms % 1000) + 1000) % 1000);
    return std::string(3 - text.size(), '0') + text;
}

long long SpanMs(const CTimeStamp& from, const CTimeStamp& to) {
    // The millisecond difference may be negative: from 2.900 s to 4.100 s gives 2 * 1000 + (100 -
    // 900) = 1200.
    return to.SecondsSince(from) * 1000 + (to.millisecond - from.millisecond);
}

}  // namespace

void DefaultEventPeriod(const MeasurementData& data, CTimeStamp& start, CTimeStamp& end) {
    // With no events, the interval-based proposal is used instead.
    if (data.events.empty()) {
        ProposedExportPeriod(data, start, end);
        return;
    }
    start = data.events[0].StartDateTime;
    end = data.events[data.events.size() - 1].EndDateTime;
    // All events are scanned, so the list order does not matter.
    for (const CEventRecord& e : data.events) {
        if (e.StartDateTime < start) start = e.StartDateTime;
        if (end < e.EndDateTime) end = e.EndDateTime;
    }
    start.millisecond = 0;
    end.millisecond = 0;
    // The milliseconds are dropped, so the end is moved on one second to still cover them:
    // 10:00:00.700 becomes 10:00:01.
    end.AddSeconds(1);
}

std::array<bool, kEventGroups> EventGroupsPresent(const MeasurementData& data) {
    std::array<bool, kEventGroups> present{};
    for (const CEventRecord& e : data.events)
        if (e.Kind >= 0 && e.Kind < kEventGroups) present[size_t(e.Kind)] = true;
    return present;
}

ExportResult ExportEvents(const ExportSource& source, const EventExportRequest& request,
                          UserInterface& ui) {
    const AsciiExportTarget& target = request.target;
    const bool table = target.format.TableFormat();
    // Outside table format these pass -1 and 0 instead of a column and a width.
    auto col = [table](int column) { return table ? column : -1; };
    auto width = [table](int w) { return table ? w : 0; };
    // The counts cover every kind in the period, including kinds not selected in request.groups,
    // so the summary lines list all kinds.
    std::array<size_t, kEventGroups> counts{};
    for (const CEventRecord& e : source.data.events)
        if (e.Kind >= 0 && e.Kind < kEventGroups && InPeriod(e, request.start, request.end))
            ++counts[size_t(e.Kind)];

    ExportFile file(target.path, target.codePage, ui);
    // A failed open returns an empty result; the file object has already shown the error.
    if (!file.Open()) return {};
    WaitCursor wait(ui);
    AsciiLineWriter w(target.format, target.format.DecimalSeparator(target.localeDecimal));
    w.WriteHeaderBlock(ExportHeader::Of(source.data, request.start, request.end));
    w.NewLine();
    w.WriteLabeled(Str(kShortTime), std::to_string(kShortMinutes) + " " + Str(kMinutes));
    for (int kind = 0; kind < kEventGroups; ++kind) {
        w.NewLine();
        w.WriteLabeled(CountLabel(kind), std::to_string(counts[size_t(kind)]));
    }

    ExportResult result;
    // Becomes false once a chunk write fails, which ends both the event loop and the kind loop.
    bool writing = true;
    for (int kind = 0; kind < kEventGroups && writing; ++kind) {
        if (!request.groups[size_t(kind)]) continue;
        const bool voltage = kind == kEventOther;
        const int block = kPhaseBlock + (voltage ? kVoltageBlock : 0);
        w.NewLine();
        w.WriteLabeled(CountLabel(kind), std::to_string(counts[size_t(kind)]));
        w.NewLine();
        w.WriteField(Str(kDate));
        w.WriteField(Str(kTime));
        w.WriteField("ms ");
        for (int p = 0; p < kPhaseCount; ++p) {
            const std::string label = PhaseLabel(kLabelSetPhases, p, source.labels);
            int column = kFirstColumn + p * block;
            if (voltage) {
                w.WriteField(Str(kVoltage) + " " + label, col(column), width(kFieldWidth));
                column += kVoltageBlock;
            }
            w.WriteField(Str(kDuration) + " " + label, col(column), width(kFieldWidth));
            w.WriteField("ms ", col(column + kMsOffset), width(kMsWidth));
        }
        for (const CEventRecord& e : source.data.events) {
            if (e.Kind != kind || !InPeriod(e, request.start, request.end)) continue;
            w.NewLine();
            w.WriteTimestamp(e.StartDateTime);
            w.WriteField(Milliseconds(e.StartDateTime.millisecond));
            const long long ms = SpanMs(e.StartDateTime, e.EndDateTime);
            for (int p = 0; p < kPhaseCount; ++p) {
                // Phase is 1-based, so Phase 2 fills only the block for p = 1. The other phases
                // get empty fields, and an event whose Phase is outside 1..kPhaseCount fills none.
                const bool here = e.Phase == p + 1;
                int column = kFirstColumn + p * block;
                if (voltage) {
                    here ? w.WriteNumber(e.Value, 2, col(column), width(kFieldWidth))
                         : w.WriteField("", col(column), width(kFieldWidth));
                    column += kVoltageBlock;
                }
                w.WriteField(here ? DurationText(ms) : "", col(column), width(kFieldWidth));
                w.WriteField(here ? Milliseconds(ms) : "", col(column + kMsOffset),
                             width(kMsWidth));
            }
            ++result.rows;
            // Take writes only once the writer's text has reached kChunk; otherwise the lines keep
            // collecting.
            writing = file.Take(w.Text());
            if (!writing) break;
        }
    }
    w.NewLine();
    // After a failed Take this returns false, because the file has already failed.
    result.written = file.Finish(w.Text());
    return result;
}

}  // namespace varelo

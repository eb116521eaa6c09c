/*
 * Builds the "most critical values" report: one block per quantity the evaluation holds, each
 * listing up to five highest values with their time and phase column. Build sets the report kind
 * and phases before Builder runs, and Builder reads out_.presence to take values only from the
 * phases present. Builder::Build visits the quantities in a fixed sequence and appends to
 * out_.blocks, so that sequence is the order of the report. A quantity missing from the evaluation
 * produces no block, and most quantities with no values at all produce a row that says so.
 */
#include "evaluation/MostCriticalValues.h"

#include <algorithm>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "evaluation/EvaluatedMeasurement.h"
#include "evaluation/EvaluationMath.h"
#include "evaluation/EvaluationResult.h"
#include "evaluation/EventListModel.h"
#include "measurement/EventRecord.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RawScaling.h"

namespace varelo {

namespace {

constexpr int kNotDefinedText = 1333;
constexpr int kNoneText = 1330;  // "no"
constexpr const char* kNoTime = "-";
// Column 1 holds rows tied to no phase: "no" and "not defined" rows, unbalance and frequency.
constexpr int kMiddle = 1;
constexpr int kRanks = 5;
constexpr int kHarmonicOrders[] = {3, 5, 7, 9};

// Used where no timestamp exists; the timestamp field stays empty and the time is the given text,
// such as "-" or "".
CriticalRow Row(std::string unit, std::string time, int column, std::string value,
                std::string duration = "") {
    return {std::move(unit), std::move(time), {}, column, std::move(value), std::move(duration)};
}

// A row of a value at a time: the time as the event list shows it, to the millisecond.
CriticalRow Row(std::string unit, const CTimeStamp& time, int column, std::string value,
                std::string duration = "") {
    // Keeps the time both as display text and as a timestamp.
    return {std::move(unit),    CEventListModel::StartText(time), time, column, std::move(value),
            std::move(duration)};
}

class Builder {
public:
    Builder(const EvaluatedMeasurement& m, BlockReport& out)
        : eval_(m.evaluation), job_(m.job), scaling_(m.scaling), out_(out) {}

    void Build() {
        // Raw values are multiplied by the voltage scale and written with 2 decimals.
        if (const CVoltageVariation* v = eval_.VoltageVariation())
            TopValues({{Str(tid::kVoltageVariations), "V", ""}}, v->TopFive(0), scaling_.VoltScale,
                      2);
        // The interruption and event blocks are built only when event statistics exist; kinds 0
        // and 1 are short and long interruptions.
        if (eval_.Events()) {
            Interruptions(Txt(txt::statistics_shortInterruptions), 0);
            Interruptions(Txt(txt::statistics_longInterruptions), 1);
            Events();
        }
        if (const CHarmonicStatistics* h = eval_.VoltageHarmonics()) {
            // Builds one block for each of orders 3, 5, 7 and 9, with the order put into the
            // label.
            for (int order : kHarmonicOrders)
                TopValues(
                    {{FormatPositional(Txt(txt::statistics_harmonicOrder), {std::to_string(order)}),
                      "% [Vn]", ""}},
                    MergedTopFive(h->Order(order), out_.presence), scaling_.HarmPercentScale, 2);
        }
        if (const CRelativeHistogram* thd = eval_.VoltageThd())
            TopValues({{Str(tid::kTHDV), "%", ""}}, MergedTopFive(*thd, out_.presence), 1.0, 2);
        // Flicker is skipped unless some present phase has at least one value; Plt is written with
        // 3 decimals.
        if (const CFlickerStatistics* f = eval_.Flicker(); f && HasValues(*f))
            TopValues({{Txt(txt::statistics_flicker), "Plt", ""}},
                      MergedTopFive(f->Histogram(), out_.presence), 1.0, 3);
        if (eval_.Unbalance()) Unbalance();
        if (eval_.Signalling()) Signalling();
        if (const CHarmonicStatistics* h = eval_.VoltageHarmonics()) {
            // Capped by both the job's channel count and the statistics' channel count, so neither
            // is read beyond its channels.
            const int channels = std::min<int>(job_.NrInterHarm, h->ChannelCount());
            for (int j = 0; j < channels; ++j)
                TopValues({{Txt(txt::statistics_interharmonicShort), "% [Vn]", ""},
                           {ChannelLabel(job_, j), "", ""}},
                          MergedTopFive(h->Channel(j), out_.presence), scaling_.HarmPercentScale,
                          2);
        }
        if (eval_.Frequency()) Frequency();
    }

private:
    bool HasValues(const CFlickerStatistics& f) const {
        for (int p = 0; p < 3; ++p) {
            if (out_.presence.Has(p) && f.Count(p) > 0) return true;
        }
        return false;
    }

    // A block of top-five entries, each in the column of its phase.
    void TopValues(std::vector<BlockHeaderLine> header, const std::vector<TopFiveEntry>& top,
                   double scale, int decimals) {
        ReportBlock block;
        block.header = std::move(header);
        // Takes the unit from the first header line, so every caller passes at least one.
        const std::string unit = block.header[0].unit;
        for (const TopFiveEntry& e : top)
            block.critical.push_back(
                Row(unit, e.time, e.phase, Written(e.value * scale, decimals).text));
        out_.blocks.push_back(std::move(block));
    }

    void Interruptions(const std::string& label, int kind) {
        ReportBlock block;
        block.header = {{label, Txt(txt::statistics_number), ""},
                        {Str(tid::kInterruptions), Txt(txt::statistics_perMeasurementPeriod), ""}};
        const CEventStatistics& events = *eval_.Events();
        // With no interruptions of this kind, one "no" row goes in the middle column with no time.
        // Otherwise each of the longest interruptions gets an "x" and its duration.
        if (events.Total(kind) == 0) {
            block.critical.push_back(Row("", "", kMiddle, Str(kNoneText)));
        } else {
            for (const EventEntry& e : events.Longest(kind))
                block.critical.push_back(
                    Row("", e.start, e.phase, "x", CEventListModel::DurationText(e.durationMs)));
        }
        out_.blocks.push_back(std::move(block));
    }

    void Events() {
        ReportBlock block;
        block.header = {{Str(tid::kEvents), Txt(txt::statistics_number), ""},
                        {"", Txt(txt::statistics_perMeasurementPeriod), ""}};
        const CEventStatistics& events = *eval_.Events();
        // The event block counts and lists only events of kind kEventOther.
        if (events.Total(kEventOther) == 0) {
            block.critical.push_back(Row("V", "", kMiddle, Str(kNoneText)));
        } else {
            for (const EventEntry& e : events.TopDeviations())
                block.critical.push_back(Row("V", e.start, e.phase, Written(e.voltage, 1).text,
                                             CEventListModel::DurationText(e.durationMs)));
        }
        out_.blocks.push_back(std::move(block));
    }

    void Unbalance() {
        const CUnbalanceStatistics& u = *eval_.Unbalance();
        ReportBlock block;
        block.header = {{Str(tid::kUnbalanceV), "%", ""}};
        // An undefined unbalance gets a single "not defined" row instead of values.
        if (!u.IsDefined()) {
            block.critical.push_back(Row("%", "", kMiddle, Str(kNotDefinedText)));
        } else {
            // A raw value of 153 is written as 1.53.
            for (const TopFiveEntry& e : u.TopFive())  // raw 0.01 %
                block.critical.push_back(Row("%", e.time, kMiddle, Written(e.value / 100, 2).text));
        }
        out_.blocks.push_back(std::move(block));
    }

    void Signalling() {
        const CSignallingStatistics& s = *eval_.Signalling();
        const int channels = std::min<int>(job_.NrInterHarm, CSignallingStatistics::kChannels);
        for (int j = 0; j < channels; ++j) {
            // Each phase's 1st to 5th highest values, merged: equal values keep phase order.
            CTopFive<> merged;
            // Each present phase adds five candidates, so up to 15 entries go into the merge;
            // phases that are absent add none.
            for (int p = 0; p < 3; ++p) {
                if (!out_.presence.Has(p)) continue;
                for (int rank = 1; rank <= kRanks; ++rank)
                    merged.Insert({s.HighestValue(p, j, rank), {}, p, true});
            }
            ReportBlock block;
            block.header = {{Str(tid::kMainsSignalingVoltage), "% [Vn]", ""},
                            {ChannelLabel(job_, j), "", ""}};
            for (const TopFiveEntry& e : merged)
                block.critical.push_back(
                    Row("% [Vn]", kNoTime, e.phase, SignallingLevel(e.value).text));
            out_.blocks.push_back(std::move(block));
        }
    }

    void Frequency() {
        // If fewer than five values come back, the loop below fills the rest with "-" so the block
        // always has five rows.
        const std::vector<TopFiveEntry> top = eval_.Frequency()->TopFive(1);
        ReportBlock block;
        block.header = {
            {FormatPositional(Txt(txt::statistics_frequencyBothBands), {Str(tid::kFrequency900)}),
             "Hz", ""},
            {Str(tid::kFrequency900) + " 100%", "", ""}};
        for (size_t i = 0; i < size_t(kRanks); ++i) {
            std::string value = i < top.size() ? Written(top[i].value, 2).text : "-";
            block.critical.push_back(Row("Hz", kNoTime, kMiddle, value));
        }
        out_.blocks.push_back(std::move(block));
    }

    const CEvaluationResult& eval_;
    const CMeasurementJob& job_;
    const CRawScaling& scaling_;
    BlockReport& out_;
};

}  // namespace

BlockReport MostCriticalValues::Build(const EvaluatedMeasurement& m, PhaseLabels labels) {
    BlockReport report;
    report.kind = BlockReport::Kind::kCritical;
    report.SetPhases(m.job.VoltPowSysType, labels);
    Builder(m, report).Build();
    return report;
}

}  // namespace varelo

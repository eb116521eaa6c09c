/*
 * Turns an evaluated measurement into the statistical-values report. The report is a BlockReport
 * that holds one ReportBlock per checked quantity, and each block has header lines and rows of
 * per-phase measured texts, marks and deviations. StatisticalValues::Build sets the report's kind
 * and phases. An anonymous Builder then appends blocks in a fixed order: voltage variations,
 * interruptions and events, harmonics, THD, flicker, unbalance, signalling, interharmonics and
 * frequency. Each block appears only when the evaluation holds that statistic. The free helpers
 * fill one cell at a time, so every block marks values and writes deviations the same way.
 */
#include "evaluation/StatisticalValues.h"

#include <algorithm>
#include <cmath>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "evaluation/EvaluatedMeasurement.h"
#include "evaluation/EvaluationMath.h"
#include "evaluation/EvaluationResult.h"
#include "evaluation/LimitValues.h"
#include "measurement/EventRecord.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RawScaling.h"

namespace varelo {

namespace {

constexpr int kShortLimitText = 1308;  // "< %d%% of V n"
constexpr int kEventLimitText = 1287;  // "> %d%% V n"
constexpr int kNotDefinedText = 1333;
constexpr const char* kNoDeviation = "-";
// Share required of signalling levels, used in place of the limit file's Histogram share.
constexpr double kSignallingShare = 99;
// Share required of frequency values in the first frequency block.
constexpr double kFrequencyShare = 99.5;
// Harmonic orders that get a block of their own, in this order.
constexpr int kHarmonicOrders[] = {3, 5, 7, 9};

// A share or count written without needless decimals ("95", "99.5").
std::string ShareText(double share) {
    // A share with two or more decimals, such as 99.25, is still written with one decimal.
    return Written(share, share == std::trunc(share) ? 0 : 1).text;
}

// Framed when below the required share, grey when it meets the requirement but is below 100, and
// none at 100 or more. With required 95, a share of 97 is grey and 94 is framed.
int WithinMark(double share, double required) {
    if (share < required) return kMarkFramed;
    return share < 100 ? kMarkGrey : kMarkNone;
}

// A within-tolerance row whose per-phase cells stay empty until SetWithin fills them.
StatisticalRow WithinRow(const std::string& limit) {
    StatisticalRow row;
    row.label = Txt(txt::statistics_withinTolerance);
    row.unit = "%";
    row.limit = limit;
    return row;
}

StatisticalRow ValueRow(const std::string& label, const std::string& unit,
                        const std::string& limit) {
    StatisticalRow row;
    row.label = label;
    row.unit = unit;
    row.limit = limit;
    return row;
}

// A within share against the required share: 2 decimals, its mark, and share - required.
void SetWithin(StatisticalRow& row, int cell, double share, double required) {
    // The mark and the deviation use Written's value rather than the raw share, so they follow the
    // written two-decimal number.
    const WrittenValue s = Written(share, 2);
    row.measured[size_t(cell)] = s.text;
    row.measuredMark[size_t(cell)] = WithinMark(s.value, required);
    // A positive deviation means the share is above what is required: 97.50 against 95 gives 2.50.
    row.deviation[size_t(cell)] = Written(s.value - required, 2).text;
}

// A maximum against an upper limit; a limit of 0 means there is none: no mark, no deviation.
void SetMaximum(StatisticalRow& row, int cell, const WrittenValue& value, double limit,
                int decimals) {
    row.measured[size_t(cell)] = value.text;
    // Without a limit only the value is written, and the mark and deviation cells keep whatever
    // they held.
    if (limit <= 0) return;
    // The limit is written with the value's decimals, so both sides are compared as written.
    const WrittenValue l = Written(limit, decimals);
    row.measuredMark[size_t(cell)] = value.value > l.value ? kMarkGrey : kMarkNone;
    // Headroom below the limit: 4.20 against 5 gives 0.80. A negative text means the limit is
    // exceeded, which the grey mark also shows.
    row.deviation[size_t(cell)] = Written(l.value - value.value, decimals).text;
}

// Holds references into the evaluated measurement and into the report being filled, so it must not
// outlive either. share_ is the limit file's Histogram share and serves as the required share of
// most blocks.
class Builder {
public:
    Builder(const EvaluatedMeasurement& m, BlockReport& out)
        : eval_(m.evaluation),
          limits_(m.limits),
          job_(m.job),
          scaling_(m.scaling),
          out_(out),
          share_(m.limits.Histogram) {}

    // The order of these calls is the order of the blocks in the report.
    void Build() {
        if (eval_.VoltageVariation()) {
            // Set 0 tests the Histogram share against the 95 tolerances, and set 1 tests all
            // values against the 100 tolerances.
            VoltageVariations(0, share_, limits_.NplusTol95, limits_.NminusTol95);
            VoltageVariations(1, 100, limits_.NplusTol100, limits_.NminusTol100);
        }
        if (eval_.Events()) {
            // The same limit text heads both interruption blocks.
            std::string shortLimit =
                FormatPrintf(Str(kShortLimitText), {(long long)limits_.InterruptionLimit});
            Interruptions(Txt(txt::statistics_shortInterruptions), shortLimit,
                          Txt(txt::events_underThreeMinutes), 0);
            Interruptions(Txt(txt::statistics_longInterruptions), shortLimit,
                          Txt(txt::events_threeMinutesOrMore), 1);
            Events();
        }
        // One block per order in kHarmonicOrders, each scaled from raw values by HarmPercentScale.
        if (const CHarmonicStatistics* h = eval_.VoltageHarmonics()) {
            for (int order : kHarmonicOrders)
                Relative(
                    {{FormatPositional(Txt(txt::statistics_harmonicOrder), {std::to_string(order)}),
                      "% [Vn]", ""}},
                    h->Order(order), limits_.HarmonicLimit(order), scaling_.HarmPercentScale);
        }
        // THD is already in percent, so its scale is 1.
        if (const CRelativeHistogram* thd = eval_.VoltageThd())
            Relative({{Str(tid::kTHDV), "%", ""}}, *thd, limits_.THD, 1.0);
        if (eval_.Flicker()) Flicker();
        if (eval_.Unbalance()) Unbalance();
        if (eval_.Signalling()) Signalling();
        if (const CHarmonicStatistics* h = eval_.VoltageHarmonics()) Interharmonics(*h);
        if (eval_.Frequency()) {
            // Unlike voltage, the first frequency block uses the fixed 99.5 share rather than
            // share_.
            Frequency(0, kFrequencyShare, limits_.FplusTol95, limits_.FminusTol95);
            Frequency(1, 100, limits_.FplusTol100, limits_.FminusTol100);
        }
    }

private:
    // Phases come from the report's presence set, which SetPhases fills before the builder runs.
    bool Present(int p) const { return out_.presence.Has(p); }
    std::string LimitText(double limit, int decimals) const {
        // A limit of 0 or less is written as the no-limit text.
        return limit > 0 ? Written(limit, decimals).text : Txt(txt::statistics_noLimitValue);
    }
    void Add(ReportBlock block) { out_.blocks.push_back(std::move(block)); }

    void VoltageVariations(int set, double required, double plus, double minus) {
        const double nom = scaling_.NomVolt;
        // Equal tolerances share one sign: 10 and 10 give "+/- 10.00%", while 10 and 15 give
        // "+10.00/-15.00%".
        std::string tolerance =
            plus == minus ? "+/- " + Written(plus, 2).text + "%"
                          : "+" + Written(plus, 2).text + "/-" + Written(minus, 2).text + "%";
        ReportBlock block;
        block.header.push_back(
            {Str(tid::kVoltageVariations), "V", Written(nom, 2).text + "V " + tolerance});
        // The band in volts: a nominal 230 V with plus 10 gives 253.00, and with minus 10 gives
        // 207.00.
        const WrittenValue upper = Written(nom * (100 + plus) / 100, 2);
        const WrittenValue lower = Written(nom * (100 - minus) / 100, 2);
        StatisticalRow within = WithinRow(ShareText(required));
        StatisticalRow max = ValueRow(Txt(txt::statistics_max), "V", upper.text);
        StatisticalRow min = ValueRow(Txt(txt::statistics_min), "V", lower.text);
        const CVoltageVariation& v = *eval_.VoltageVariation();
        // Writes a scaled maximum or minimum and greys it when it falls outside the band. These
        // rows carry "-" instead of a deviation.
        auto band = [&](StatisticalRow& row, int p, int raw) {
            const WrittenValue value = Written(raw * scaling_.VoltScale, 2);
            row.measured[size_t(p)] = value.text;
            row.measuredMark[size_t(p)] =
                value.value < lower.value || value.value > upper.value ? kMarkGrey : kMarkNone;
            row.deviation[size_t(p)] = kNoDeviation;
        };
        for (int p = 0; p < 3; ++p) {
            // An absent phase, or one with no values, keeps empty cells in all three rows.
            if (!Present(p) || v.Count(p) == 0) continue;
            SetWithin(within, p, v.WithinPercent(set, p), required);
            band(max, p, v.Maximum(p));
            band(min, p, v.Minimum(p));
        }
        block.statistical = {within, max, min};
        Add(std::move(block));
    }

    // The count rows of an event block: the counts per phase against NrEvents.
    void CountRows(ReportBlock& block, int kind) {
        // The limit column shows NrEvents, the unit column holds the number text, and the label
        // stays empty.
        StatisticalRow count =
            ValueRow("", Txt(txt::statistics_number), std::to_string(limits_.NrEvents));
        for (int p = 0; p < 3; ++p) {
            if (!Present(p)) continue;
            const int n = eval_.Events()->Count(p, kind);
            count.measured[size_t(p)] = std::to_string(n);
            // Greyed only when the count exceeds NrEvents, so an equal count passes. The deviation
            // is NrEvents - n: a count of 3 against a limit of 5 gives 2.
            count.measuredMark[size_t(p)] = n > limits_.NrEvents ? kMarkGrey : kMarkNone;
            count.deviation[size_t(p)] = std::to_string(limits_.NrEvents - n);
        }
        // A second row, with no values, carries the per-measurement-period text under the count
        // row.
        block.statistical = {count, ValueRow("", Txt(txt::statistics_perMeasurementPeriod), "")};
    }

    void Interruptions(const std::string& label, const std::string& limit,
                       const std::string& duration, int kind) {
        ReportBlock block;
        // Two header lines: the kind's label with the limit text, then the interruptions label
        // with the duration text.
        block.header = {
            {label, Txt(txt::statistics_number), limit},
            {Str(tid::kInterruptions), Txt(txt::statistics_perMeasurementPeriod), duration}};
        // Build passes kind 0 for short interruptions and kind 1 for long ones.
        CountRows(block, kind);
        Add(std::move(block));
    }

    void Events() {
        ReportBlock block;
        // The thresholds are in percent of Vn, so 110 gives "> Vn +10%". Any fraction is
        // truncated.
        const long long above = TruncToInt64(job_.VoltUpperThreshShort - 100);
        // A lower threshold of 90 gives -10 for the or-below text.
        const long long below = TruncToInt64(job_.VoltLowerThreshShort - 100);
        block.header = {
            {Str(tid::kEvents), Txt(txt::statistics_number),
             "> Vn +" + std::to_string(above) + "%"},
            {"", Txt(txt::statistics_perMeasurementPeriod),
             FormatPositional(Txt(txt::statistics_orBelow), {std::to_string(below)})},
            {"", "", FormatPrintf(Str(kEventLimitText), {(long long)limits_.InterruptionLimit})}};
        // Only events of kind kEventOther are counted here.
        CountRows(block, kEventOther);
        Add(std::move(block));
    }

    // Harmonics, THD and interharmonics: values in % of the nominal voltage after `scale`.
    void Relative(std::vector<BlockHeaderLine> header, const CRelativeHistogram& h, double limit,
                  double scale) {
        ReportBlock block;
        block.header = std::move(header);
        // The limit of the first header line is replaced by the limit text, so callers pass it
        // empty.
        block.header[0].limit = LimitText(limit, 2);
        StatisticalRow within = WithinRow(ShareText(share_));
        StatisticalRow max = ValueRow(Txt(txt::statistics_max), block.header[0].unit, "");
        for (int p = 0; p < 3; ++p) {
            if (!Present(p)) continue;
            // Without a positive limit the within row stays empty, while the maximum is still
            // written.
            if (limit > 0) SetWithin(within, p, h.WithinPercent(p), share_);
            // The raw maximum times scale, in the unit of the first header line.
            SetMaximum(max, p, Written(h.Maximum(p) * scale, 2), limit, 2);
        }
        block.statistical = {within, max};
        Add(std::move(block));
    }

    void Flicker() {
        const CFlickerStatistics& f = *eval_.Flicker();
        const double limit = limits_.FlickPlt;
        ReportBlock block;
        block.header = {{Txt(txt::statistics_flicker), "Plt", LimitText(limit, 3)}};
        StatisticalRow within = WithinRow(ShareText(share_));
        StatisticalRow max = ValueRow(Txt(txt::statistics_max), "Plt", "");
        for (int p = 0; p < 3; ++p) {
            // Phases without flicker values are skipped, whereas Relative writes every present
            // phase.
            if (!Present(p) || f.Count(p) == 0) continue;
            if (limit > 0) SetWithin(within, p, f.WithinPercent(p), share_);
            // Plt keeps three decimals for the value, the limit and the deviation.
            SetMaximum(max, p, Written(f.Maximum(p), 3), limit, 3);
        }
        block.statistical = {within, max};
        Add(std::move(block));
    }

    void Unbalance() {
        const CUnbalanceStatistics& u = *eval_.Unbalance();
        const double limit = limits_.VoltUnbal;
        ReportBlock block;
        block.header = {{Str(tid::kUnbalanceV), "%", LimitText(limit, 2)}};
        StatisticalRow within = WithinRow(ShareText(share_));
        StatisticalRow max = ValueRow(Txt(txt::statistics_max), "%", "");
        // Unbalance is one value for the whole system, so both rows are merged and only the middle
        // cell (index 1) is filled.
        within.merged = max.merged = true;
        if (!u.IsDefined()) {
            // Undefined unbalance gets only the not-defined text. A defined unbalance with no
            // values leaves both rows empty.
            within.measured[1] = Str(kNotDefinedText);
        } else if (u.Count() > 0) {
            if (limit > 0) SetWithin(within, 1, u.WithinPercent(), share_);
            SetMaximum(max, 1, Written(u.Maximum() / 100, 2), limit, 2);  // raw 0.01 %
        }
        block.statistical = {within, max};
        Add(std::move(block));
    }

    void Signalling() {
        const CSignallingStatistics& s = *eval_.Signalling();
        // Channels beyond the job's interharmonic count, or beyond the statistics' channel count,
        // are ignored.
        const int channels = std::min<int>(job_.NrInterHarm, CSignallingStatistics::kChannels);
        for (int j = 0; j < channels; ++j) {
            const double limit = s.Limit(j);
            // A channel without a positive limit gets no block at all.
            if (limit <= 0) continue;
            ReportBlock block;
            block.header = {{Str(tid::kMainsSignalingVoltage), "% [Vn]", Written(limit, 2).text},
                            {ChannelLabel(job_, j), "", ""}};
            StatisticalRow within = WithinRow(ShareText(kSignallingShare));
            StatisticalRow max = ValueRow(Txt(txt::statistics_max), "% [Vn]", "");
            for (int p = 0; p < 3; ++p) {
                if (!Present(p)) continue;
                // Every present phase is written, always against the fixed 99 share.
                SetWithin(within, p, s.WithinPercent(p, j), kSignallingShare);
                // SignallingLevel supplies the written maximum, which is compared with the
                // channel's limit at two decimals.
                SetMaximum(max, p, SignallingLevel(s.Maximum(p, j)), limit, 2);
            }
            block.statistical = {within, max};
            Add(std::move(block));
        }
    }

    void Interharmonics(const CHarmonicStatistics& h) {
        // Bounded like the signalling channels, by the job's count and by what the statistics
        // hold.
        const int channels = std::min<int>(job_.NrInterHarm, h.ChannelCount());
        for (int j = 0; j < channels; ++j) {
            // The limit depends on the channel's frequency, and channels without one are skipped.
            const double limit = limits_.InterharmonicLimit(ChannelFrequency(job_, j));
            if (limit <= 0) continue;
            Relative({{Txt(txt::statistics_interharmonicShort), "% [Vn]", ""},
                      {ChannelLabel(job_, j), "", ""}},
                     h.Channel(j), limit, scaling_.HarmPercentScale);
        }
    }

    // plus and minus are whole percents and are written with %hu.
    void Frequency(int set, double required, int plus, int minus) {
        const CFrequencyStatistics& f = *eval_.Frequency();
        const int f0 = JobNominalFrequency(job_);
        std::string tolerance =
            plus == minus ? FormatPrintf(" +/- %hu%%", {(long long)plus})
                          : FormatPrintf(" +%hu/-%hu%%", {(long long)plus, (long long)minus});
        ReportBlock block;
        block.header = {{Str(tid::kFrequency900) + " " + ShareText(required) + "%", "Hz",
                         std::to_string(f0) + "Hz" + tolerance}};
        // At 50 Hz, plus 1 gives 50.50 and minus 1 gives 49.50.
        const WrittenValue upper = Written(f0 * (100.0 + plus) / 100, 2);
        const WrittenValue lower = Written(f0 * (100.0 - minus) / 100, 2);
        StatisticalRow within = WithinRow(ShareText(required));
        StatisticalRow max = ValueRow(Txt(txt::statistics_max), "Hz", upper.text);
        StatisticalRow min = ValueRow(Txt(txt::statistics_min), "Hz", lower.text);
        // Frequency is one value for the system, so only cell 1 is used in all three rows.
        within.merged = max.merged = min.merged = true;
        if (f.HasValues()) {
            const WrittenValue share = Written(f.WithinPercent(set), 2);
            within.measured[1] = share.text;
            // The mark here is framed or nothing: a share at or above the requirement is never
            // greyed, even below 100.
            within.measuredMark[1] = share.value < required ? kMarkFramed : kMarkNone;
            within.deviation[1] = Written(share.value - required, 2).text;
            // Maximum and minimum are greyed when outside the band, and neither gets a deviation.
            for (auto [row, value] : {std::pair{&max, f.Maximum()}, std::pair{&min, f.Minimum()}}) {
                const WrittenValue v = Written(value, 2);
                row->measured[1] = v.text;
                row->measuredMark[1] =
                    v.value > upper.value || v.value < lower.value ? kMarkGrey : kMarkNone;
            }
        }
        block.statistical = {within, max, min};
        Add(std::move(block));
    }

    const CEvaluationResult& eval_;
    const CLimitValues& limits_;
    const CMeasurementJob& job_;
    const CRawScaling& scaling_;
    BlockReport& out_;
    double share_;
};

}  // namespace

// Sets the kind and the phases first, because the builder reads the presence set to skip phases.
BlockReport StatisticalValues::Build(const EvaluatedMeasurement& m, PhaseLabels labels) {
    BlockReport report;
    report.kind = BlockReport::Kind::kStatistical;
    report.SetPhases(m.job.VoltPowSysType, labels);
    Builder(m, report).Build();
    return report;
}

}  // namespace varelo

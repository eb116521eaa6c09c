/*
 * Judges one week of interval samples, and separately the whole period's frequency statistics,
 * against the limit values under a rule set. WeekJudge builds criteria in a fixed order; whether a
 * criterion exists at all depends on the job's measurement function. Each criterion gets one cell
 * per present phase, or a single system-wide cell, holding the statistic, its extremes and a
 * status. CombinedStatus folds those cells into the criterion's status. A criterion whose rule is
 * not judged, or whose limit is not positive, carries no limit and reports informative values.
 */
#include "evaluation/VerdictCriteria.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "evaluation/EvaluationMath.h"
#include "evaluation/FrequencyStatistics.h"
#include "evaluation/LimitValues.h"
#include "evaluation/PhasePresence.h"
#include "evaluation/SignallingStatistics.h"
#include "measurement/IntervalList.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RawScaling.h"

namespace varelo {

namespace {

// A value of one interval (by its index in the list) and phase.
using ValueOf = std::function<double(size_t interval, int phase)>;

// Two decimals by default: 7.125 gives "7.13" or "7.12" as snprintf rounds the binary value.
std::string Fixed(double value, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Signed(double value) {
    // Only non-negative values get a sign added; negative ones already carry "-". For example, 10
    // gives "+10.00".
    return (value >= 0 ? "+" : "") + Fixed(value);
}

// A limit as short as it is exact: "10", "7.13", "49.5".
std::string Short(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A limit of 0 or less sets none. Limit files keep single precision: 8.7 stays 8.7, not
// 8.69999981.
std::optional<double> LimitOf(double value) {
    // The negated test also turns NaN into no limit. Printing with six significant digits and
    // parsing back drops the float noise, for example 8.69999981 becomes "8.7" and then 8.7.
    if (!(value > 0)) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

// Whether n values of which `within` kept their limits make the share (in %).
bool ShareKept(size_t within, size_t n, double share) {
    // Compares without dividing: with share 95 and 1008 values, within must reach 957.6, so 958
    // values pass. The 1e-9 keeps an exact boundary case passing despite rounding.
    return double(within) * 100 >= share * double(n) - 1e-9;
}

// The value not exceeded by the share (in %) of the values: the smallest value that at least
// that share of the values is at or below (nearest rank).
double PercentValue(std::vector<double>& values, double share) {
    // Example: share 95 of 20 values gives rank 19 and k 18. The 1e-9 keeps a product that lands a
    // hair above a whole number from rounding up one rank. The list must not be empty; every
    // caller returns earlier in that case.
    const double rank = std::ceil(share * double(values.size()) / 100 - 1e-9);
    const size_t k = size_t(std::clamp(rank, 1.0, double(values.size()))) - 1;
    // nth_element reorders the vector, so callers pass a copy or no longer need the order.
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

bool IsAorP(const CMeasurementJob& job) {
    // These two functions enable THD, flicker and unbalance; the harmonic and signalling criteria
    // need kMeasFuncA alone.
    return job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
}

// A cell of a phase's values with their extremes; not measured without values.
CriterionCell Sampled(const std::vector<double>& values, int phase) {
    CriterionCell cell;
    cell.phase = phase;
    cell.values = values.size();
    // Without values the status stays kNotMeasured and no value is set; callers fill in value and
    // status.
    if (values.empty()) return cell;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    cell.minimum = *low;
    cell.maximum = *high;
    return cell;
}

// Informative without a limit, else whether the limit was kept.
VerdictStatus StatusOf(const CriterionVerdict& c, bool kept) {
    // A missing limit makes the cell informative whatever `kept` says.
    if (!c.limit) return VerdictStatus::kInformative;
    return kept ? VerdictStatus::kPass : VerdictStatus::kFail;
}

// Judges one week: it keeps references to the week and its input, which must outlive it, and
// collects criteria in out_.
class WeekJudge {
public:
    explicit WeekJudge(const WeekSamples& week)
        : w_(week),
          in_(week.input),
          presence_(PhasePresence::FromPowerSystem(week.input.job.VoltPowSysType)) {}

    // The voltage criteria always come first; the rest follow in this order only when the
    // measurement function enables them.
    std::vector<CriterionVerdict> Criteria() {
        Voltage();
        if (IsAorP(in_.job))
            Add(PerPhase(CriterionGroup::kVoltageThd, "thd-v", Str(tid::kTHDV), "%",
                         LimitOf(in_.limits.THD), VoltageThd()));
        if (in_.job.MeasFunc == kMeasFuncA) VoltageHarmonics();
        if (IsAorP(in_.job)) Flicker();
        if (IsAorP(in_.job)) Unbalance();
        if (in_.job.MeasFunc == kMeasFuncA) Signalling();
        if (IsAorP(in_.job))
            Add(PerPhase(CriterionGroup::kCurrentThd, "thd-i", Str(tid::kTHDI), "%",
                         LimitOf(in_.limits.CurrTHD), CurrentThd()));
        if (in_.job.MeasFunc == kMeasFuncA) CurrentHarmonics();
        // Moves out_ away, so each WeekJudge yields its criteria once.
        return std::move(out_);
    }

private:
    void Add(CriterionVerdict criterion) {
        // The criterion's status is always derived from its cells here, so no builder sets it
        // itself.
        criterion.status = CombinedStatus(criterion.cells);
        out_.push_back(std::move(criterion));
    }

    CriterionVerdict Criterion(CriterionGroup group, std::string key, std::string label,
                               std::string unit, Statistic statistic) const {
        const CriterionRule& rule = w_.rules.Rule(group);
        CriterionVerdict c;
        c.key = std::move(key);
        c.label = std::move(label);
        c.unit = std::move(unit);
        c.statistic = statistic;
        c.share = rule.share;
        // Under a rule set that takes its share from the limit file, only the 95 % rules are
        // replaced by the file's Histogram share.
        if (w_.rules.fileShare && rule.share == 95) c.share = in_.limits.Histogram;
        c.clause = rule.clause;
        return c;
    }

    // A rule that is not judged leaves the criterion without a limit, so its cells become
    // informative.
    bool Judged(CriterionGroup group) const { return w_.rules.Rule(group).judged; }

    // The values of a phase over the week's usable intervals.
    std::vector<double> Values(const ValueOf& value, int phase) const {
        std::vector<double> out;
        out.reserve(w_.intervals.size());
        for (size_t i : w_.intervals) {
            // Indexes refer to in_.intervals. Unusable intervals and NaN values are skipped, so
            // the count of values can be lower than the week's intervals.
            if (!w_.usable[i]) continue;
            const double v = value(i, phase);
            if (!std::isnan(v)) out.push_back(v);
        }
        return out;
    }

    // The x % value against an upper limit, with the maximum beside it.
    CriterionCell PercentCell(std::vector<double> values, int phase,
                              const CriterionVerdict& c) const {
        // Taking values by copy lets PercentValue reorder them; the extremes come from Sampled
        // first.
        CriterionCell cell = Sampled(values, phase);
        if (values.empty()) return cell;
        cell.value = PercentValue(values, c.share);
        // Pass needs the x % value at or below the limit and, when the rule set judges maxima, the
        // maximum too. Example: limit 8, 95 % value 6 and maximum 9 pass unless maximumJudged.
        cell.status = StatusOf(c, c.limit && *cell.value <= *c.limit &&
                                      (!w_.rules.maximumJudged || *cell.maximum <= *c.limit));
        return cell;
    }

    CriterionVerdict PerPhase(CriterionGroup group, std::string key, std::string label,
                              std::string unit, std::optional<double> limit,
                              const ValueOf& value) const {
        CriterionVerdict c = Criterion(group, std::move(key), std::move(label), std::move(unit),
                                       Statistic::kPercentValue);
        c.limit = Judged(group) ? limit : std::nullopt;
        c.limitText = c.limit ? Fixed(*c.limit) : Txt(txt::verdict_noLimit);
        for (int p = 0; p < 3; ++p) {
            // Absent phases get no cell rather than a not-measured one.
            if (presence_.Has(p)) c.cells.push_back(PercentCell(Values(value, p), p, c));
        }
        return c;
    }

    ValueOf VoltageThd() const {
        return [this](size_t i, int p) { return in_.intervals[i].VoltTHDAvgCalc[size_t(p)]; };
    }
    ValueOf CurrentThd() const {
        return [this](size_t i, int p) { return in_.intervals[i].CurrTHDAvgCalc[size_t(p)]; };
    }

    // Deviation of the mean voltage from the nominal voltage, in %.
    ValueOf VoltageDeviation() const {
        const double nominal = in_.scaling.NomVolt, scale = in_.scaling.VoltScale;
        return [this, nominal, scale](size_t i, int p) {
            // Raw value times scale gives volts. Example: 235 V against 230 V nominal gives +2.17
            // %. Only called when NomVolt is positive.
            return in_.intervals[i].VoltAvgPhaseLxRawVal[size_t(p)] * scale / nominal * 100 - 100;
        };
    }

    void Voltage() {
        const CLimitValues& l = in_.limits;
        CriterionVerdict band =
            Criterion(CriterionGroup::kVoltageBand, "voltage-band", Txt(txt::verdict_voltageBand),
                      "% Un", Statistic::kShareWithin);
        CriterionVerdict highest =
            Criterion(CriterionGroup::kVoltageHighest, "voltage-highest",
                      Txt(txt::verdict_voltageHighest), "% Un", Statistic::kHighest);
        CriterionVerdict lowest =
            Criterion(CriterionGroup::kVoltageLowest, "voltage-lowest",
                      Txt(txt::verdict_voltageLowest), "% Un", Statistic::kLowest);
        // The band needs both 95 % tolerances. Example: 10 and 10 give -10 .. +10, shown as
        // "-10/+10, 95 %".
        const bool bandSet = l.NminusTol95 > 0 && l.NplusTol95 > 0;
        if (Judged(CriterionGroup::kVoltageBand) && bandSet) {
            band.limit = LimitOf(l.NplusTol95);
            // bandSet guarantees that LimitOf yields a value here; the lower edge is stored as a
            // negative deviation.
            band.lowerLimit = -*LimitOf(l.NminusTol95);
        }
        if (Judged(CriterionGroup::kVoltageHighest)) highest.limit = LimitOf(l.NplusTol100);
        if (Judged(CriterionGroup::kVoltageLowest) && l.NminusTol100 > 0)
            lowest.limit = -*LimitOf(l.NminusTol100);
        band.limitText = band.limit ? Short(band.lowerLimit) + "/+" + Short(*band.limit) + ", " +
                                          Short(band.share) + " %"
                                    : Txt(txt::verdict_noLimit);
        highest.limitText = highest.limit ? Signed(*highest.limit) : Txt(txt::verdict_noLimit);
        lowest.limitText = lowest.limit ? Signed(*lowest.limit) : Txt(txt::verdict_noLimit);
        // Without a nominal voltage no deviation exists, so these criteria get no cells and
        // combine to kNotMeasured.
        if (in_.scaling.NomVolt > 0) {
            const ValueOf deviation = VoltageDeviation();
            for (int p = 0; p < 3; ++p) {
                if (!presence_.Has(p)) continue;
                // One value list feeds all three voltage criteria of the phase.
                std::vector<double> values = Values(deviation, p);
                band.cells.push_back(BandCell(values, p, band));
                highest.cells.push_back(ExtremeCell(values, p, highest, true));
                lowest.cells.push_back(ExtremeCell(values, p, lowest, false));
            }
        }
        Add(std::move(band));
        Add(std::move(highest));
        Add(std::move(lowest));
    }

    CriterionCell BandCell(const std::vector<double>& values, int phase,
                           const CriterionVerdict& c) const {
        CriterionCell cell = Sampled(values, phase);
        // With values but no limit the cell shows its extremes as informative and has no share.
        if (values.empty() || !c.limit) {
            if (!values.empty()) cell.status = VerdictStatus::kInformative;
            return cell;
        }
        const size_t within = size_t(std::count_if(values.begin(), values.end(), [&](double v) {
            // Both edges count as within.
            return v >= c.lowerLimit && v <= *c.limit;
        }));
        // Example: 960 of 1000 values within gives 96 %, which passes a 95 % share.
        cell.value = double(within) * 100 / double(values.size());
        cell.status = StatusOf(c, ShareKept(within, values.size(), c.share));
        return cell;
    }

    static CriterionCell ExtremeCell(const std::vector<double>& values, int phase,
                                     const CriterionVerdict& c, bool highest) {
        CriterionCell cell = Sampled(values, phase);
        if (values.empty()) return cell;
        cell.value = highest ? *cell.maximum : *cell.minimum;
        cell.status =
            StatusOf(c, c.limit && (highest ? *cell.value <= *c.limit : *cell.value >= *c.limit));
        return cell;
    }

    void VoltageHarmonics() {
        const double scale = in_.scaling.HarmPercentScale;
        // Orders run from 2 upward; order n sits at raw index n - 1, and orders without a positive
        // limit are left out.
        for (int n = 2; n <= kHarmonicOrders; ++n) {
            const auto limit = LimitOf(in_.limits.HarmonicLimit(n));
            if (!limit) continue;
            Add(PerPhase(
                CriterionGroup::kVoltageHarmonic, "harmonic-v-" + std::to_string(n),
                FormatPositional(Txt(txt::summary_harmonicOrder), {std::to_string(n)}), "% Un",
                limit, [this, n, scale](size_t i, int p) {
                    return in_.intervals[i].VoltHarmPhaseLxRawVal[size_t(p)][size_t(n - 1)] * scale;
                }));
        }
        // Only as many channels as both the job records and the arrays hold; a channel with no
        // frequency or no limit is skipped.
        for (int j = 0; j < std::min<int>(in_.job.NrInterHarm, kInterharmonicChannels); ++j) {
            const int hz = ChannelFrequency(in_.job, j);
            const auto limit = LimitOf(in_.limits.InterharmonicLimit(hz));
            if (hz <= 0 || !limit) continue;
            Add(PerPhase(CriterionGroup::kInterharmonic, "interharmonic-" + std::to_string(hz),
                         FormatPositional(Txt(txt::verdict_interharmonic), {std::to_string(hz)}),
                         "% Un", limit, [this, j, scale](size_t i, int p) {
                             return in_.intervals[i].VoltZHarmPhaseLxRawVal[size_t(p)][size_t(j)] *
                                    scale;
                         }));
        }
    }

    void CurrentHarmonics() {
        const double scale = in_.scaling.CurrH1Scale;
        // Current harmonics are judged in A, one criterion per order with a positive limit.
        for (int n = 2; n <= kHarmonicOrders; ++n) {
            const auto limit = LimitOf(in_.limits.CurrentHarmonicLimit(n));
            if (!limit) continue;
            Add(PerPhase(CriterionGroup::kCurrentHarmonic, "harmonic-i-" + std::to_string(n),
                         FormatPositional(Txt(txt::verdict_currentHarmonic), {std::to_string(n)}),
                         "A", limit, [this, n, scale](size_t i, int p) {
                             const CIntervalRecord& r = in_.intervals[i];
                             // An interval with a zero fundamental current counts as 0 A for every
                             // harmonic.
                             if (r.CurrIh1AvgPhaseLxRawVal[size_t(p)] == 0) return 0.0;
                             return r.CurrHarmPhaseLxRawVal[size_t(p)][size_t(n - 1)] * scale;
                         }));
        }
    }

    void Flicker() {
        // Plt values come from the week's own per-phase series, indexed by phase and then by
        // interval.
        Add(PerPhase(CriterionGroup::kFlickerPlt, "plt", Str(tid::kFlickerPlt), "Plt",
                     LimitOf(in_.limits.FlickPlt),
                     [this](size_t i, int p) { return w_.plt[size_t(p)][i]; }));
    }

    void Unbalance() {
        CriterionVerdict c = Criterion(CriterionGroup::kUnbalance, "unbalance",
                                       Str(tid::kUnbalanceV), "%", Statistic::kPercentValue);
        c.limit = Judged(CriterionGroup::kUnbalance) ? LimitOf(in_.limits.VoltUnbal) : std::nullopt;
        c.limitText = c.limit ? Fixed(*c.limit) : Txt(txt::verdict_noLimit);
        const uint32_t system = in_.job.VoltPowSysType;
        // Single-phase and split single-phase systems get no cell and so combine to kNotMeasured.
        if (system != kPowSysSinglePhase && system != kPowSysSplitSinglePhase) {
            c.cells.push_back(PercentCell(
                Values([this](size_t i, int) { return in_.intervals[i].VoltUnbalance * 0.01; }, 0),
                -1, c));
        }
        Add(std::move(c));
    }

    void Signalling() {
        const int channels = std::min<int>(in_.job.NrInterHarm, kSignallingFrequencies);
        // A job without interharmonic channels has no signalling criteria.
        if (channels <= 0) return;
        CSignallingStatistics s;
        s.Configure(in_.job, in_.limits, presence_);
        // The signalling statistics are fed from the week's segments, not from the usable-interval
        // selection the other criteria use.
        for (const CStatisticSegment* segment : w_.segments)
            s.Add(*segment);
        for (int j = 0; j < channels; ++j) {
            // A channel without a frequency gets no criterion.
            if (s.Frequency(j) <= 0) continue;
            CriterionVerdict c = Criterion(
                CriterionGroup::kSignalling, "signalling-" + std::to_string(s.Frequency(j)),
                Txt(txt::summary_signallingVoltages) + " " + std::to_string(s.Frequency(j)) + " Hz",
                "% Un", Statistic::kShareWithin);
            if (Judged(CriterionGroup::kSignalling)) c.limit = LimitOf(s.Limit(j));
            c.limitText = c.limit ? Short(*c.limit) + ", " + Short(c.share) + " %"
                                  : Txt(txt::verdict_noLimit);
            for (int p = 0; p < 3; ++p) {
                if (presence_.Has(p)) c.cells.push_back(SignallingCell(s, p, j, c));
            }
            Add(std::move(c));
        }
    }

    static CriterionCell SignallingCell(const CSignallingStatistics& s, int phase, int channel,
                                        const CriterionVerdict& c) {
        CriterionCell cell;
        cell.phase = phase;
        cell.values = size_t(s.Count());
        // Without samples the cell stays kNotMeasured with no value.
        if (s.Count() == 0) return cell;
        cell.maximum = s.Maximum(phase, channel);
        cell.value = s.WithinPercent(phase, channel);
        // Passes when the share of values within the limit reaches the required share, with the
        // same 1e-9 allowance as ShareKept.
        cell.status = StatusOf(c, *cell.value >= c.share - 1e-9);
        return cell;
    }

    const WeekSamples& w_;
    const VerdictInput& in_;
    PhasePresence presence_;
    std::vector<CriterionVerdict> out_;
};

CriterionCell FrequencyCell(const CFrequencyStatistics& f, int set, const CriterionVerdict& c) {
    CriterionCell cell;
    // The cell keeps phase -1: frequency is one value for the whole system.
    cell.values = size_t(f.Count());
    if (!f.HasValues()) return cell;
    cell.minimum = f.Minimum();
    cell.maximum = f.Maximum();
    // set 0 reads the band within the 95 % tolerances, set 1 the band within the 100 % tolerances.
    cell.value = f.WithinPercent(set);
    cell.status = StatusOf(c, *cell.value >= c.share - 1e-9);
    return cell;
}

}  // namespace

VerdictStatus CombinedStatus(const std::vector<CriterionCell>& cells) {
    VerdictStatus status = VerdictStatus::kNotMeasured;
    for (const CriterionCell& cell : cells) {
        // Any failing cell fails the criterion at once.
        if (cell.status == VerdictStatus::kFail) return VerdictStatus::kFail;
        // A pass outranks informative, which outranks kNotMeasured. Example: {kNotMeasured,
        // kInformative} gives kInformative, and {kInformative, kPass} gives kPass. An empty list,
        // or cells with other statuses only, stay kNotMeasured.
        if (cell.status == VerdictStatus::kPass ||
            (cell.status == VerdictStatus::kInformative && status == VerdictStatus::kNotMeasured))
            status = cell.status;
    }
    return status;
}

std::vector<CriterionVerdict> WeekCriteria(const WeekSamples& week) {
    // A fresh WeekJudge per call, since Criteria moves its results out.
    return WeekJudge(week).Criteria();
}

std::vector<CriterionVerdict> FrequencyCriteria(const VerdictInput& in, const RuleSet& rules,
                                                const CFrequencyStatistics& f) {
    std::vector<CriterionVerdict> out;
    // Tolerances are percentages of the job's nominal frequency.
    const double f0 = JobNominalFrequency(in.job);
    const struct {
        CriterionGroup group;
        const char* key;
        double minus, plus;
    } kinds[] = {
        {CriterionGroup::kFrequencyBand, "frequency-band", double(in.limits.FminusTol95),
         double(in.limits.FplusTol95)},
        {CriterionGroup::kFrequencyAll, "frequency-all", double(in.limits.FminusTol100),
         double(in.limits.FplusTol100)},
    };
    // Both sets share one label and differ by key, tolerances and rule.
    for (int set = 0; set < 2; ++set) {
        const CriterionRule& rule = rules.Rule(kinds[set].group);
        CriterionVerdict c;
        c.key = kinds[set].key;
        c.label = Txt(txt::verdict_frequencyBand);
        c.unit = "Hz";
        c.statistic = Statistic::kShareWithin;
        c.share = rule.share;
        c.clause = rule.clause;
        // Both tolerances must be positive. Example: 50 Hz with 1 % and 1 % gives 49.5 .. 50.5 Hz.
        if (rule.judged && kinds[set].minus > 0 && kinds[set].plus > 0) {
            c.lowerLimit = f0 * (1 - kinds[set].minus / 100);
            c.limit = f0 * (1 + kinds[set].plus / 100);
            c.limitText =
                Short(c.lowerLimit) + "-" + Short(*c.limit) + ", " + Short(c.share) + " %";
        } else {
            c.limitText = Txt(txt::verdict_noLimit);
        }
        // A single cell; with no limit, StatusOf marks it informative when there are values.
        c.cells.push_back(FrequencyCell(f, set, c));
        c.status = CombinedStatus(c.cells);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace varelo

/*
 * Joins parts of one measurement into one. The parts are sorted by their begin time. Each part is
 * checked against the earliest part's configuration, and against the part before it for overlap
 * and, unless gaps are allowed, for gaps. The records are then appended in that order and the
 * Logger's report in the job is rebuilt. The first refusal stops the merge and names the parts by
 * the caller's indices. A part whose first interval is misrecorded loses it before the time
 * checks.
 */
#include "measurement/MeasurementMerge.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "measurement/FirstInterval.h"
#include "measurement/TimeJson.h"

namespace varelo {

namespace {

// One item that must be the same in every part: its name in the measurement file, what it
// means, and its value as text.
struct ConfigurationItem {
    // item is the key in the measurement file, meaning is a readable caption for a refusal, and
    // value is the text that is compared.
    std::string item;
    std::string meaning;
    std::string value;
};

// Numbers go through std::to_string, so a uint8_t such as ClampId 5 becomes "5", not a character.
// A float 110.0f becomes "110.000000", so floats that differ only past the sixth decimal compare
// equal.
template <typename T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value;
    else
        return std::to_string(value);
}

// What decides the meaning of a part's values and the site it was taken at: two parts that
// agree in all of it are one measurement continued.
std::vector<ConfigurationItem> Configuration(const MeasurementData& data) {
    // The items are compared by position, so both sides must be built by this function in the same
    // order.
    const CMeasurementJob& j = data.job;
    std::vector<ConfigurationItem> items = {
        {"SerialNr", "Logger serial number", data.logger.SerialNr},
        {"VersionCPU", "Logger firmware generation", Text(data.logger.FirmwareGeneration())},
        {"MeasFunc", "measurement function", Text(j.MeasFunc)},
        {"InstrHardwNr", "Logger family", Text(j.InstrHardwNr)},
        {"PowSysNomFreq", "nominal frequency", Text(j.PowSysNomFreq)},
        {"PowSysNomVolt", "nominal voltage class", Text(j.PowSysNomVolt)},
        {"NomVoltRawVal", "nominal voltage", Text(j.NomVoltRawVal)},
        {"Interval", "interval length", Text(j.Interval)},
        {"VoltPowSysType", "power system type", Text(j.VoltPowSysType)},
        {"VoltInputRangeCode", "voltage input range", Text(j.VoltInputRangeCode)},
        {"VoltTransformer", "voltage transformer", Text(j.VoltTransformer)},
        {"VoltPrimaryRawVal", "voltage transformer primary", Text(j.VoltPrimaryRawVal)},
        {"VoltSecondaryRawVal", "voltage transformer secondary", Text(j.VoltSecondaryRawVal)},
        {"CurrPowSys", "currents measured", Text(j.CurrPowSys)},
        {"PhCurrClampRawVal", "phase current clamp range", Text(j.PhCurrClampRawVal)},
        {"PhCurrTransformer", "phase current transformer", Text(j.PhCurrTransformer)},
        {"PhCurrPrimaryRawVal", "phase current transformer primary", Text(j.PhCurrPrimaryRawVal)},
        {"PhCurrSecondaryRawVal", "phase current transformer secondary",
         Text(j.PhCurrSecondaryRawVal)},
        {"NeutralMeas", "neutral current measured", Text(j.NeutralMeas)},
        {"NeutralClampCurrRawVal", "neutral current clamp range", Text(j.NeutralClampCurrRawVal)},
        {"NeutralCurrTransformer", "neutral current transformer", Text(j.NeutralCurrTransformer)},
        {"NeutralCurrPrimaryRawVal", "neutral current transformer primary",
         Text(j.NeutralCurrPrimaryRawVal)},
        {"NeutralCurrSecondaryRawVal", "neutral current transformer secondary",
         Text(j.NeutralCurrSecondaryRawVal)},
        {"SpecialTransformerPhase", "special transformer phase", Text(j.SpecialTransformerPhase)},
        {"PhaseCorrRawVal", "phase correction", Text(j.PhaseCorrRawVal)},
        {"ClampId", "current clamp", Text(j.ClampId)},
        {"MaxClampCurr", "current clamp maximum", Text(j.MaxClampCurr)},
        {"VoltUpperThreshShort", "upper event threshold", Text(j.VoltUpperThreshShort)},
        {"VoltLowerThreshShort", "lower event threshold", Text(j.VoltLowerThreshShort)},
        {"FactorVoltUpperLowerThresh", "event threshold factor",
         Text(j.FactorVoltUpperLowerThresh)},
        {"EventHysteresis", "event hysteresis", Text(j.EventHysteresis)},
        {"VoltMinMaxValInterval", "voltage extreme averaging", Text(j.VoltMinMaxValInterval)},
        {"THDVoltMaxValInterval", "voltage THD averaging", Text(j.THDVoltMaxValInterval)},
        {"PhMaxValInterval", "phase current averaging", Text(j.PhMaxValInterval)},
        {"THDPhaseMaxValInterval", "phase current THD averaging", Text(j.THDPhaseMaxValInterval)},
        {"NeutralMaxValInterval", "neutral current averaging", Text(j.NeutralMaxValInterval)},
        {"THDNeutralMaxValInterval", "neutral current THD averaging",
         Text(j.THDNeutralMaxValInterval)},
        {"PowMinMaxValInterval", "power extreme averaging", Text(j.PowMinMaxValInterval)},
        {"NrInterHarm", "number of interharmonic channels", Text(j.NrInterHarm)},
    };
    // All five interharmonic channels are compared, whatever NrInterHarm says. HarmText is not
    // among the items.
    for (size_t n = 0; n < kInterharmonicCount; ++n) {
        const std::string k = std::to_string(n);
        items.push_back({"HarmOrder" + k, "interharmonic channel " + k, Text(j.HarmOrder[n])});
        items.push_back({"HarmFreqSync" + k, "interharmonic channel " + k + " synchronisation",
                         Text(j.HarmFreqSync[n])});
        items.push_back({"HarmMeasPrinciple" + k, "interharmonic channel " + k + " principle",
                         Text(j.HarmMeasPrinciple[n])});
    }
    // Site lines are keyed from 1 to 6, while interharmonic channels are keyed from 0 to 4.
    for (size_t n = 0; n < kJobLineCount; ++n) {
        const std::string k = std::to_string(n + 1);
        items.push_back({"JobTitle" + k, "site caption " + k, j.JobTitle[n]});
        items.push_back({"JobText" + k, "site text " + k, j.JobText[n]});
    }
    return items;
}

std::optional<MergeRefusal> ConfigurationDifference(const MeasurementData& a, size_t ia,
                                                    const MeasurementData& b, size_t ib) {
    const auto first = Configuration(a);
    const auto second = Configuration(b);
    // Both lists come from Configuration and so have the same length. Only the earliest differing
    // item in list order is reported, even when several differ.
    for (size_t n = 0; n < first.size(); ++n) {
        if (first[n].value != second[n].value)
            return MergeRefusal{MergeRefusal::Kind::kConfiguration,
                                ia,
                                ib,
                                first[n].item,
                                first[n].meaning,
                                first[n].value,
                                second[n].value};
    }
    return std::nullopt;
}

// The first interval's time, or the measured start of a part without intervals.
CTimeStamp Begin(const MeasurementData& data) {
    // This is the sort key in MergeMeasurements. A part with no intervals sorts by
    // MeasStartMeasured.
    return data.intervals.empty() ? data.job.MeasStartMeasured : data.intervals.front().DateTime;
}

// An interval covers the interval length up to its timestamp, so the next part's first
// interval must end at least one interval length after this part's last.
std::optional<MergeRefusal> Overlap(const MeasurementData& a, size_t ia, const MeasurementData& b,
                                    size_t ib) {
    // A part without intervals passes this check.
    if (a.intervals.empty() || b.intervals.empty()) return std::nullopt;
    // Example: a's last interval is at 10:00:00 and Interval is 600, so b's first interval must be
    // at 10:10:00 or later.
    CTimeStamp earliest = a.intervals.back().DateTime;
    earliest.AddSeconds(a.job.Interval);
    if (b.intervals.front().DateTime.Compare(earliest) >= 0) return std::nullopt;
    return MergeRefusal{MergeRefusal::Kind::kOverlap,
                        ia,
                        ib,
                        "DateTime",
                        "interval ending at",
                        IsoTime(a.intervals.back().DateTime).value_or(""),
                        IsoTime(b.intervals.front().DateTime).value_or("")};
}

// The next part must begin with the interval that follows this part's last: anything later
// leaves intervals out. One more is allowed where the next part's misrecorded first interval
// was left out: that hole is the Logger's, not one between the parts.
std::optional<MergeRefusal> Gap(const MeasurementData& a, size_t ia, const MeasurementData& b,
                                size_t ib, bool firstLeftOut) {
    // Together with Overlap, and without a left-out interval, b's first interval must be exactly
    // one interval length after a's last.
    if (a.intervals.empty() || b.intervals.empty()) return std::nullopt;
    CTimeStamp next = a.intervals.back().DateTime;
    // Example: a's last interval is at 10:00:00 and Interval is 600. b must begin by 10:10:00, or
    // by 10:20:00 when its first interval was left out.
    next.AddSeconds(a.job.Interval * (firstLeftOut ? 2 : 1));
    if (b.intervals.front().DateTime.Compare(next) <= 0) return std::nullopt;
    return MergeRefusal{MergeRefusal::Kind::kGap,
                        ia,
                        ib,
                        "DateTime",
                        "interval ending at",
                        IsoTime(a.intervals.back().DateTime).value_or(""),
                        IsoTime(b.intervals.front().DateTime).value_or("")};
}

template <typename List>
void Append(List& into, const List& from) {
    for (const auto& record : from)
        into.Add(record);
}

// A part's records after the others', and whether the Logger's memory ran full in any part.
void AppendPart(MeasurementData& all, const MeasurementData& part) {
    Append(all.intervals, part.intervals);
    Append(all.statistics, part.statistics);
    Append(all.events, part.events);
    // The memory codes of the parts are combined by taking the highest, so one part that reports a
    // full memory marks the joined file.
    all.job.IntervalMem = std::max(all.job.IntervalMem, part.job.IntervalMem);
    all.job.StatMem = std::max(all.job.StatMem, part.job.StatMem);
    all.job.EventMem = std::max(all.job.EventMem, part.job.EventMem);
}

// The job of the joined measurement: the first part's, with the Logger's report on the
// measurement taken over all parts.
void UpdateReport(CMeasurementJob& job, const MeasurementData& last, const MeasurementData& all) {
    // The start values stay those of the first part, copied with its job; the stop times come from
    // the last part in time order.
    job.ProgStopMeas = last.job.ProgStopMeas;
    job.MeasStopMeasured = last.job.MeasStopMeasured;
    job.NrInterval = uint32_t(all.intervals.size());
    // NrIntervalMax is raised so that it is never below the number of intervals actually held.
    job.NrIntervalMax = std::max<int32_t>(job.NrIntervalMax, int32_t(job.NrInterval));
    job.NrStat = int16_t(all.statistics.size());
    // Only the last part can still have events open at its read-out.
    job.EventOpen = std::clamp<int16_t>(last.job.EventOpen, 0, int16_t(all.events.size()));
    // EventOpen is at most the event count after the clamp, so this size_t subtraction cannot
    // wrap.
    job.EventReady = int16_t(all.events.size() - size_t(job.EventOpen));
}

// The job counts statistic segments and events in 16 bits.
std::optional<MergeRefusal> TooMany(const MeasurementData& all, size_t first, size_t last) {
    // The limit is 32767. TooMany runs before UpdateReport, so the int16_t casts there never
    // overflow.
    constexpr size_t kMost = size_t(std::numeric_limits<int16_t>::max());
    if (all.statistics.size() > kMost)
        return MergeRefusal{MergeRefusal::Kind::kTooMany,
                            first,
                            last,
                            "NrStat",
                            "statistic segments in one file",
                            std::to_string(kMost),
                            std::to_string(all.statistics.size())};
    if (all.events.size() > kMost)
        return MergeRefusal{MergeRefusal::Kind::kTooMany,
                            first,
                            last,
                            "EventReady",
                            "events in one file",
                            std::to_string(kMost),
                            std::to_string(all.events.size())};
    return std::nullopt;
}

}  // namespace

// parts is taken by value, so removing a misrecorded first interval leaves the caller's data
// untouched.
MergeOutcome MergeMeasurements(std::vector<MeasurementData> parts, bool allowGaps) {
    MergeOutcome out;
    std::vector<size_t> order(parts.size());
    for (size_t n = 0; n < order.size(); ++n)
        order[n] = n;
    // stable_sort keeps the caller's order among parts with equal begin times.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Begin(parts[a]).Compare(Begin(parts[b])) < 0;
    });
    for (size_t n = 1; n < order.size(); ++n) {
        const size_t a = order[n - 1], b = order[n];
        // Each part is compared with the earliest part, not with its predecessor. If every part
        // equals the earliest one, all of them agree.
        if (auto refusal = ConfigurationDifference(parts[order[0]], order[0], parts[b], b)) {
            out.refusal = *refusal;
            return out;
        }
        const bool leftOut = FirstIntervalMisrecorded(parts[b].job, parts[b].intervals);
        // The interval is removed before the time checks and before the records are appended, so
        // it is also left out of the joined data.
        if (leftOut) parts[b].intervals.RemoveFirst();
        auto refusal = Overlap(parts[a], a, parts[b], b);
        if (!refusal && !allowGaps) refusal = Gap(parts[a], a, parts[b], b, leftOut);
        // Every refusal comes before anything is appended, so out.data stays empty and merged
        // stays false.
        if (refusal) {
            out.refusal = *refusal;
            return out;
        }
    }
    // An empty list gives merged false and no refusal; a single part skips the loop and is
    // returned as the whole measurement.
    if (parts.empty()) return out;
    MeasurementData& all = out.data;
    const MeasurementData& first = parts[order.front()];
    all.fileVersion = first.fileVersion;
    // The Logger information comes from the latest part, while the file version and the job come
    // from the earliest.
    all.logger = parts[order.back()].logger;
    all.job = first.job;
    for (size_t index : order)
        AppendPart(all, parts[index]);
    if (auto refusal = TooMany(all, order.front(), order.back())) {
        out.refusal = *refusal;
        return out;
    }
    UpdateReport(all.job, parts[order.back()], all);
    out.merged = true;
    return out;
}

}  // namespace varelo

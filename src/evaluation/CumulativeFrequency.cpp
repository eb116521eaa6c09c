/*
 * Chooses the channels a cumulative frequency view lists, and for each one derives its limit, its
 * nominal value, its extremes with their times, and the values at the lower and upper class
 * limits. CumulativeChannelIds walks the present phases, plus the neutral for currents, and adds
 * each offered harmonic, interharmonic, THD and parameter channel. ComputeCumulativeFrequency
 * gathers each channel's values into one reused buffer, which ClassValues then partially reorders.
 * CumulativeSettings reads the scale mode, class limits and page option from the settings and
 * corrects out-of-range class limits.
 */
#include "evaluation/CumulativeFrequency.h"

#include <algorithm>
#include <cmath>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "evaluation/EvaluationMath.h"
#include "evaluation/LimitValues.h"
#include "measurement/IntervalList.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

constexpr int kVoltageParameters[] = {11, 13, 12, 18, 1, 2};
constexpr int kCurrentParameters[] = {31, 32, 33, 37};
constexpr int kNeutralParameters[] = {41, 42, 43, 47};
constexpr int kOnce[] = {1, 2};  // one value per measurement: listed with L1 only

const SettingKey& ScaleModeKey(CumulativeView view) {
    return view == CumulativeView::kVoltage ? setting::Scalemode : setting::ScalemodeAmpere;
}

bool Offered(int channelId, const AvailabilityContext& availability) {
    CMeasurementChannel channel;
    return channel.SetupChannel(channelId) && channel.IsAvailable(availability);
}

void AddPhase(CumulativeView view, const CumulativeInput& in, int phase, std::vector<int>& ids) {
    const bool voltage = view == CumulativeView::kVoltage;
    // Function A jobs list 50 harmonic orders; all other functions list 40.
    const int orders = in.job.MeasFunc == kMeasFuncA ? 50 : 40;
    auto add = [&](int quantity) {
        // The neutral has channels of its own for the current harmonics and interharmonics
        // only; its other quantities exist once.
        int id = ChannelIdOf(phase, quantity);
        if (phase == kNeutral && !CMeasurementChannel().SetupChannel(id))
            id = ChannelIdOf(0, quantity);
        if (Offered(id, in.availability)) ids.push_back(id);
    };
    const int firstOrder = voltage ? kVoltageHarmonicFirst : kCurrentHarmonicFirst;
    for (int n = 0; n < orders; ++n)
        add(firstOrder + n);
    const int firstChannel = voltage ? kVoltageInterharmonicFirst : kCurrentInterharmonicFirst;
    // The interharmonic count is clamped to 0 to 5: a job announcing 7 lists 5, and a negative
    // count lists none.
    for (int j = 0; j < std::clamp<int>(in.job.NrInterHarm, 0, 5); ++j)
        add(firstChannel + j);
    // The THD quantity is 22 for voltage, 40 for phase currents and 50 for the neutral.
    add(voltage ? 22 : (phase == kNeutral ? 50 : 40));
    if (voltage) {
        for (int q : kVoltageParameters) {
            const bool once = std::find(std::begin(kOnce), std::end(kOnce), q) != std::end(kOnce);
            // The quantities in kOnce are added only for phase 0.
            if (!once || phase == 0) add(q);
        }
    } else if (phase == kNeutral) {
        for (int q : kNeutralParameters)
            add(q);
    } else {
        for (int q : kCurrentParameters)
            add(q);
    }
}

// The limit of a channel in its own unit; 0 where none applies. Voltages and the frequency take
// the upper end of their tolerance band, harmonics their order's limit (voltage harmonics in
// volts when shown absolute; current harmonic limits are amperes and apply only then).
double LimitOf(const CumulativeInput& in, int channelId) {
    const int q = channelId % 1000;
    const CLimitValues& l = in.limits;
    const double un = in.job.NomVoltRawVal * 0.01;
    // When harmonics are shown absolute, percentage limits are turned into volts. With un = 230,
    // voltageUnit is 2.3, so a 5 % harmonic limit becomes 11.5.
    const double voltageUnit = in.settings.voltageReference == kHarmonicsAbsolute ? un / 100 : 1.0;
    const bool currentAbsolute = in.settings.currentReference == kHarmonicsAbsolute;
    if (q >= kVoltageHarmonicFirst && q <= kVoltageHarmonicLast)
        return l.HarmonicLimit(q - kVoltageHarmonicFirst + 1) * voltageUnit;
    if (q >= kVoltageInterharmonicFirst && q <= kVoltageInterharmonicLast) {
        const int hz = ChannelFrequency(in.job, q - kVoltageInterharmonicFirst);
        // The larger of the interharmonic and signalling limits at the channel's frequency
        // applies.
        return std::max(l.InterharmonicLimit(hz), l.SignallingLimit(hz)) * voltageUnit;
    }
    if (q >= kCurrentHarmonicFirst && q <= kCurrentHarmonicLast)
        return currentAbsolute ? l.CurrentHarmonicLimit(q - kCurrentHarmonicFirst + 1) : 0.0;
    switch (q) {
        case 22: return l.THD;
        case 40:
        case 50: return l.CurrTHD;
        case 18: return l.FlickPlt;
        case 1: return l.VoltUnbal;
        // For example, a nominal frequency of 50 Hz with FplusTol95 = 1 gives 50.5.
        case 2: return JobNominalFrequency(in.job) * (100.0 + l.FplusTol95) / 100;
        case 11:
        case 12:
        // For example, un = 230 with NplusTol95 = 10 gives 253.
        case 13: return un * (100.0 + l.NplusTol95) / 100;
        default: return 0;
    }
}

void Extremes(const CIntervalList& intervals, const CMeasurementChannel& channel,
              const QuantitySettings& settings, CumulativeChannel& out,
              std::vector<double>& values) {
    // The buffer is cleared for each channel, so the first record always sets both the minimum and
    // the maximum.
    values.clear();
    for (const CIntervalRecord& r : intervals) {
        const double v = channel.ChannelValue(r, intervals.Scaling(), settings);
        // Strict comparisons: a tie keeps the earliest interval.
        if (values.empty() || v < out.minimum) {
            out.minimum = v;
            out.minimumTime = r.DateTime;
        }
        if (values.empty() || v > out.maximum) {
            out.maximum = v;
            out.maximumTime = r.DateTime;
        }
        values.push_back(v);
    }
    // With no intervals, hasValues is false and the minimum and maximum keep their defaults.
    out.hasValues = !values.empty();
}

// Captions of the cumulative-frequency quantities, by their numbered text where one has the
// wording, else by key.
struct Caption {
    int quantity;
    int textId;
    TextKey key;
};

constexpr Caption kCaptions[] = {
    {11, 1337, {}},
    {13, 1336, {}},
    {12, 1335, {}},
    {18, 1326, {}},
    {1, 1339, {}},
    {2, 1328, {}},
    {31, 0, txt::cumulative_phaseCurrentAverage},
    {32, 0, txt::cumulative_phaseCurrentMax},
    {33, 0, txt::cumulative_phaseCurrentPeak},
    {37, 0, txt::cumulative_phaseCurrentCrestFactor},
    {41, 0, txt::cumulative_neutralAverage},
    {42, 0, txt::cumulative_neutralMax},
    {43, 0, txt::cumulative_neutralPeak},
    {47, 0, txt::cumulative_neutralCrestFactor},
};

}  // namespace

std::string CumulativeCaption(int channelId, const CMeasurementJob& job) {
    const int q = channelId % 1000;
    for (const Caption& c : kCaptions) {
        // A text id of 0 means the caption comes from the key.
        if (c.quantity == q) return c.textId ? Str(c.textId) : Txt(c.key);
    }
    if (q >= kVoltageInterharmonicFirst && q <= kVoltageInterharmonicLast)
        return job.HarmText[size_t(q - kVoltageInterharmonicFirst)];
    if (q >= kCurrentInterharmonicFirst && q <= kCurrentInterharmonicLast)
        return job.HarmText[size_t(q - kCurrentInterharmonicFirst)];
    CMeasurementChannel channel;
    if (!channel.SetupChannel(channelId)) return {};
    const std::string name = channel.QuantityName(job);
    const bool harmonic = (q >= kVoltageHarmonicFirst && q <= kVoltageHarmonicLast) ||
                          (q >= kCurrentHarmonicFirst && q <= kCurrentHarmonicLast);
    // Harmonic names are wrapped in the harmonic-average caption; other quantities show their bare
    // name.
    return harmonic ? FormatPrintf(Txt(txt::cumulative_harmonicAverage), {name}) : name;
}

CumulativeSettings CumulativeSettings::Read(Settings& settings, CumulativeView view) {
    CumulativeSettings s;
    // Any stored value other than 1 reads as scale mode 0.
    s.scaleMode = settings.ReadInt(ScaleModeKey(view)) == 1 ? 1 : 0;
    const int upper = settings.ReadInt(setting::UpperClassLimit);
    // An upper limit outside 1 to 100 keeps the default.
    if (upper >= 1 && upper <= 100) s.upperClassLimit = upper;
    const int lower = settings.ReadInt(setting::LowerClassLimit);
    // A lower limit is accepted only when it lies below the upper limit; otherwise the default
    // lower limit stays.
    if (lower >= 0 && lower <= s.upperClassLimit - 1) {
        s.lowerClassLimit = lower;
    } else if (s.upperClassLimit <= 5) {
        s.upperClassLimit = 95;  // the default lower limit needs room below the upper one
    }
    s.newPageForPhase = settings.ReadInt(setting::NewPageForPhase) == 1;
    return s;
}

void CumulativeSettings::WriteScaleMode(Settings& settings, CumulativeView view) const {
    settings.Write(ScaleModeKey(view), scaleMode);
}

void CumulativeSettings::WriteClassLimits(Settings& settings) const {
    settings.Write(setting::UpperClassLimit, upperClassLimit);
    settings.Write(setting::LowerClassLimit, lowerClassLimit);
}

void CumulativeSettings::WriteNewPageForPhase(Settings& settings) const {
    settings.Write(setting::NewPageForPhase, newPageForPhase ? 1 : 0);
}

std::vector<int> CumulativeChannelIds(CumulativeView view, const CumulativeInput& in) {
    std::vector<int> ids;
    // Only phases 0 to 2 that are present are listed, in phase order.
    for (int p = 0; p < 3; ++p) {
        if (in.presence.Has(p)) AddPhase(view, in, p, ids);
    }
    if (view == CumulativeView::kCurrent && in.availability.neutral)
        AddPhase(view, in, kNeutral, ids);
    return ids;
}

void ClassValues(std::vector<double>& values, int lowerClassLimit, int upperClassLimit,
                 double& lower, double& upper) {
    const long long n = static_cast<long long>(values.size());
    if (n == 0) return;
    auto rank = [n](int limit) {
        // Truncation toward zero: a negative intermediate becomes 0.
        const auto i = static_cast<long long>(double(n) * limit * 0.01 - 0.5);
        return std::clamp<long long>(i, 0, n - 1);
    };
    const long long lo = rank(lowerClassLimit), hi = rank(upperClassLimit);
    const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
    // When all values are equal, both class values are that value and no reordering is done.
    if (*smallest == *largest) {
        lower = upper = *smallest;
        return;
    }
    // Only the two ranks are needed, not the whole order.
    std::nth_element(values.begin(), values.begin() + lo, values.end());
    lower = values[size_t(lo)];
    // After the first nth_element, no element past lo is smaller than values[lo], so the second
    // search covers only the rest. When hi equals lo, upper is the same value as lower.
    if (hi > lo) std::nth_element(values.begin() + lo + 1, values.begin() + hi, values.end());
    upper = values[size_t(hi)];
}

std::vector<CumulativeChannel> ComputeCumulativeFrequency(CumulativeView view,
                                                          const CumulativeInput& in,
                                                          int lowerClassLimit,
                                                          int upperClassLimit) {
    std::vector<CumulativeChannel> channels;
    std::vector<double> values;
    values.reserve(in.intervals.size());
    for (int id : CumulativeChannelIds(view, in)) {
        CMeasurementChannel channel;
        // The result of SetupChannel is not checked here, because CumulativeChannelIds returns
        // only ids that already set up successfully.
        channel.SetupChannel(id);
        channel.plt = in.plt;
        CumulativeChannel c;
        c.channelId = id;
        c.limit = LimitOf(in, id);
        // The nominal value is 0 when the input has no nominal value callback.
        c.nominal = in.nominalValue ? in.nominalValue(id) : 0.0;
        Extremes(in.intervals, channel, in.settings, c, values);
        // ClassValues reorders the buffer, so it runs after Extremes has taken the times from
        // interval order.
        ClassValues(values, lowerClassLimit, upperClassLimit, c.lower, c.upper);
        channels.push_back(c);
    }
    return channels;
}

}  // namespace varelo

/*
 * Lists the limit lines the user can pick for a set of curves. A banded quantity gets one entry
 * per defined band, with its tolerances; any other quantity gets one entry showing its upper limit
 * with unit. Each entry text is the channel name, a tab, then that description. The entry for the
 * current curve and band is preselected, otherwise the first one.
 */
#include "timeplot/LimitValueChoice.h"

#include <cstdio>

#include "evaluation/LimitValues.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/MeasurementJob.h"
#include "timeplot/ChannelFormat.h"
#include "timeplot/ReferenceRanges.h"

namespace varelo {

namespace {

// A tolerance in percent without trailing zeros: "10", "0.5".
std::string Tolerance(double percent) {
    // For example, 12.25 keeps every digit and 3.10 becomes "3.1".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", percent);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string BandText(int quantity, int band, const CLimitValues& l) {
    const bool frequency = quantity == 2;
    // Band 1 reads as the 100 % band. Band 0 reads as 99.5 % for quantity 2 and as 95 % otherwise,
    // padded to the same width.
    const char* label = band == 1 ? "[100%] " : frequency ? "[99.5%] " : "[95%]   ";
    double plus = 0, minus = 0;
    if (frequency) {
        plus = band == 1 ? l.FplusTol100 : l.FplusTol95;
        minus = band == 1 ? l.FminusTol100 : l.FminusTol95;
    } else {
        plus = band == 1 ? l.NplusTol100 : l.NplusTol95;
        minus = band == 1 ? l.NminusTol100 : l.NminusTol95;
    }
    return std::string(label) + "+" + Tolerance(plus) + "/ -" + Tolerance(minus) + " %";
}

std::string ValueText(double value, const std::string& unit, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // With no unit the text carries no trailing space.
    return unit.empty() ? text : std::string(text) + " " + unit;
}

}  // namespace

LimitValueChoice::LimitValueChoice(const std::vector<int>& curves, const LimitLineInputs& in,
                                   PhaseLabels labels, int currentCurve, int currentBand) {
    for (int curve = 0; curve < int(curves.size()); ++curve) {
        const int channelId = curves[size_t(curve)];
        CMeasurementChannel channel;
        // Channels that fail to set up are skipped, but curve still counts positions in curves, so
        // each entry's curve index matches the input.
        if (!channel.SetupChannel(channelId)) continue;
        const std::string name = channel.ChannelName(in.job, labels) + "\t";
        const int q = channelId % 1000;
        if (LimitLine::IsBanded(q)) {
            // Both bands 0 and 1 are tried, and only defined ones are listed.
            for (int band = 0; band < 2; ++band) {
                if (LimitLine::For(channelId, band, in).defined)
                    entries_.push_back({curve, band, name + BandText(q, band, in.limits)});
            }
            continue;
        }
        const LimitLine line = LimitLine::For(channelId, 0, in);
        if (!line.defined) continue;
        // The current harmonics' limits read with two decimals whatever their range; the
        // other limits with the decimals of the channel's written values, which keep a 2 %
        // harmonic limit from reading "2" (or "0" below one half).
        const bool currentHarmonic = q >= kCurrentHarmonicFirst && q <= kCurrentHarmonicLast;
        const int decimals =
            currentHarmonic
                ? 2
                : ValueDecimals(channelId, ReferenceInputs{in.job, in.settings.voltageReference,
                                                           in.settings.currentReference});
        entries_.push_back(
            {curve, 0,
             name + ValueText(line.upper, ChannelUnit(channelId, in.settings), decimals)});
    }
    // The first entry is the default, or -1 when there are none.
    selection_ = entries_.empty() ? -1 : 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // A curve with a single limit has one entry, whatever band was kept.
        const bool banded = LimitLine::IsBanded(curves[size_t(e.curve)] % 1000);
        // A banded curve must also match the band; an unbanded one matches on the curve alone.
        if (e.curve == currentCurve && (e.band == currentBand || !banded)) {
            selection_ = int(i);
            break;
        }
    }
}

void LimitValueChoice::Select(int index) {
    selection_ = index >= 0 && index < int(entries_.size()) ? index : -1;
}

}  // namespace varelo

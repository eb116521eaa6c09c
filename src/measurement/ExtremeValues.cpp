/*
 * For each measurement channel, finds the minimum and maximum value over a list of interval
 * records and the time each first occurred, keyed by channel id. Add sorts the channels into
 * harmonic families and others, then walks the records once. For each record it computes a
 * family's harmonic orders a single time and hands each order's value to its channels. Compute
 * replaces the table, Add merges into it, Retain drops channels and Find reads one entry.
 */
#include "measurement/ExtremeValues.h"

#include <algorithm>
#include <array>

#include "measurement/IntervalList.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/QuantityValues.h"

namespace varelo {

namespace {

// The harmonic orders of one conductor, voltage or current, in one reference: computed for all
// orders together once per interval, then handed to each channel of the family.
struct HarmonicFamily {
    bool voltage = false;
    int phase = 0;
    bool relative = true;
    // The index of the channel in the channels vector, and its harmonic order counted from 1.
    std::vector<std::pair<size_t, int>> members;  // slot of the channel, its order

    // Channels share a family only if kind, phase and reference all match.
    bool Holds(bool v, int p, bool r) const { return voltage == v && phase == p && relative == r; }
};

bool InRange(int id, int first, int last) {
    return id >= first && id <= last;
}

void Update(ExtremeValue& e, double v, const CTimeStamp& time) {
    // A NaN value fails both tests and changes neither extreme.
    if (v < e.minimum) {
        e.minimum = v;
        e.minimumTime = time;
    }
    if (v > e.maximum) {
        e.maximum = v;
        e.maximumTime = time;
    }
}

}  // namespace

void ExtremeValueTable::Compute(const CIntervalList& intervals,
                                const std::vector<CMeasurementChannel>& channels) {
    // Clearing first means that channels missing from this call lose their old entries.
    values_.clear();
    Add(intervals, channels);
}

void ExtremeValueTable::Retain(const std::vector<int>& channelIds) {
    // Keeps only the entries whose channel id is listed; duplicate ids in the list do no harm.
    std::erase_if(values_, [&](const auto& entry) {
        return std::find(channelIds.begin(), channelIds.end(), entry.first) == channelIds.end();
    });
}

void ExtremeValueTable::Add(const CIntervalList& intervals,
                            const std::vector<CMeasurementChannel>& channels) {
    // With no records or no channels, the table is left as it was.
    if (intervals.empty() || channels.empty()) return;
    const QuantitySettings settings = QuantitySettings::Current();
    const CRawScaling& scaling = intervals.Scaling();

    std::vector<HarmonicFamily> families;
    std::vector<size_t> others;
    for (size_t c = 0; c < channels.size(); ++c) {
        const int q = channels[c].QuantityId();
        // Voltage and current harmonic quantities go into families; every other quantity is
        // computed channel by channel.
        const bool v = InRange(q, kVoltageHarmonicFirst, kVoltageHarmonicLast);
        if (!v && !InRange(q, kCurrentHarmonicFirst, kCurrentHarmonicLast)) {
            others.push_back(c);
            continue;
        }
        const int phase = channels[c].PhaseIndex();
        const bool relative = channels[c].relative;
        auto family = std::find_if(families.begin(), families.end(),
                                   [&](const auto& f) { return f.Holds(v, phase, relative); });
        // A new family is appended the first time its combination of kind, phase and reference
        // appears.
        if (family == families.end())
            family = families.insert(families.end(), HarmonicFamily{v, phase, relative, {}});
        family->members.push_back({c, channels[c].HarmonicIndex()});
    }

    // Record by record, every channel at once: a year of records is read from memory once
    // instead of once per channel.
    std::array<double, kHarmonicOrders> orders{};
    // orders is shared by all families and overwritten by each one, so take must use its value
    // before the next family is computed.
    auto visit = [&](const CIntervalRecord& record, auto&& take) {
        for (const HarmonicFamily& f : families) {
            if (f.voltage)
                VoltageHarmonics(record, scaling, f.phase,
                                 VoltageHarmonicReference(f.relative, settings), orders);
            else
                CurrentHarmonics(record, scaling, f.phase, f.relative, settings.currentReference,
                                 orders);
            // Order n is read from slot n-1, so order 1 is slot 0.
            for (auto [c, order] : f.members)
                take(c, orders[size_t(order - 1)]);
        }
        for (size_t c : others)
            take(c, channels[c].ChannelValue(record, scaling, settings));
    };
    std::vector<ExtremeValue> extremes(channels.size());
    auto record = intervals.begin();
    // The first record sets both extremes of every channel to its value and time, so no sentinel
    // limits are needed. This relies on the empty check above.
    visit(*record, [&](size_t c, double v) {
        extremes[c] = {v, record->DateTime, v, record->DateTime};
    });
    for (++record; record != intervals.end(); ++record) {
        // Strict comparisons: a tie keeps the earliest interval.
        visit(*record, [&](size_t c, double v) { Update(extremes[c], v, record->DateTime); });
    }
    // Entries are keyed by channel id. If two channels share an id, the later one's extremes are
    // kept, and an Add overwrites any existing entry with that id.
    for (size_t c = 0; c < channels.size(); ++c)
        values_[channels[c].ChannelId()] = extremes[c];
}

const ExtremeValue* ExtremeValueTable::Find(int channelId) const {
    // Returns null for an unknown id; otherwise the pointer points into the table and is only good
    // until the entry is removed or the table is computed again.
    auto it = values_.find(channelId);
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace varelo

/*
 * Builds a PqdifContent from parsed records: the container record, then one data source whose
 * channel definitions every later observation refers to by index, the nominal frequency from
 * monitor settings, and each observation's series decoded into doubles. The small readers fetch a
 * tagged child and fall back to a default when it is absent or of the wrong type. Failures travel
 * back as false with a reason, and ReadContent prefixes the record number. Each observation gets a
 * budget of kMaxObservationValues that plain, incremental and shared series all draw from before
 * anything is stored. Shared series are copied only after all of the observation's own series are
 * read.
 */
#include "export/pqdif/PqdifContent.h"

#include <cmath>

namespace varelo::pqdif {

namespace {

struct Named {
    Guid id;
    const char* name;
};

const Named kValueTypes[] = {
    {kValueVal, "VAL"},       {kValueTime, "TIME"},       {kValueMin, "MIN"},
    {kValueMax, "MAX"},       {kValueAvg, "AVG"},         {kValueDuration, "DURATION"},
    {kValueBinLow, "BINLOW"}, {kValueBinHigh, "BINHIGH"}, {kValueCount, "COUNT"}};
const Named kQuantityTypes[] = {{kQuantityValueLog, "valuelog"},
                                {kQuantityMagDurTime, "magdurtime"},
                                {kQuantityHistogram, "histogram"}};

// Linear lookup; any identifier not in the table gives "other".
template <size_t N>
std::string NameOf(const Named (&table)[N], const Guid& g) {
    for (const Named& n : table)
        if (n.id == g) return n.name;
    return "other";
}

// A missing child, or one whose value is negative, fractional or not numeric, yields the fallback.
uint32_t UnsignedOr(const Element& c, const Guid& tag, uint32_t fallback) {
    const Element* e = c.Find(tag);
    return e && e->Unsigned() ? *e->Unsigned() : fallback;
}

double NumberOr(const Element& c, const Guid& tag, double fallback) {
    const Element* e = c.Find(tag);
    return e && e->Number() ? *e->Number() : fallback;
}

// Empty when the child is missing or is not a CHAR1 vector.
std::string TextOf(const Element& c, const Guid& tag) {
    const Element* e = c.Find(tag);
    return e ? e->Text() : std::string();
}

// A missing or non-GUID child yields a default-constructed Guid.
Guid GuidOf(const Element& c, const Guid& tag) {
    const Element* e = c.Find(tag);
    return e && e->GuidValue() ? *e->GuidValue() : Guid{};
}

// Returns false so that callers can write return Fail(...) in one step.
bool Fail(std::string& fault, const std::string& text) {
    fault = text;
    return false;
}

// Definitions are appended in file order, and that position is the index channel instances use to
// refer to them. A definition without a series collection fails, but an empty one is accepted.
// Units default to 0 and storage to plain values.
bool ReadDefinitions(const Element& source, PqdifContent& content, std::string& fault) {
    content.sourceName = TextOf(source, kTagNameDS);
    content.serialNumber = TextOf(source, kTagSerialNumberDS);
    const Element* defns = source.Find(kTagChannelDefns);
    if (!defns || defns->type != kCollection)
        return Fail(fault, "the data source defines no channels");
    for (const Element* d : defns->FindAll(kTagOneChannelDefn)) {
        ChannelDefinition c;
        c.name = TextOf(*d, kTagChannelName);
        c.phase = UnsignedOr(*d, kTagPhaseID, 0);
        c.quantityType = GuidOf(*d, kTagQuantityTypeID);
        c.measured = UnsignedOr(*d, kTagQuantityMeasuredID, 0);
        const Element* series = d->Find(kTagSeriesDefns);
        if (!series) return Fail(fault, "channel \"" + c.name + "\" defines no series");
        for (const Element* s : series->FindAll(kTagOneSeriesDefn))
            c.series.push_back({GuidOf(*s, kTagValueTypeID), UnsignedOr(*s, kTagQuantityUnitsID, 0),
                                GuidOf(*s, kTagQuantityCharacteristicID),
                                UnsignedOr(*s, kTagStorageMethodID, kStorageValues)});
        content.channels.push_back(std::move(c));
    }
    return true;
}

// Expands [runs, points, step, ...] from the offset; a point count the budget cannot hold is
// refused before anything is allocated.
bool Expand(const std::vector<double>& raw, double offset, size_t& budget, std::vector<double>& out,
            std::string& fault) {
    // The first number is the run count, and each run needs a count and a step after it. Five
    // numbers allow at most 2 runs. The empty check comes first so that raw.size() - 1 cannot wrap
    // around.
    if (raw.empty() || raw[0] < 0 || raw[0] > double(raw.size() - 1) / 2)
        return Fail(fault, "increment series with a wrong number of runs");
    const size_t runs = size_t(raw[0]);
    double total = 0;
    for (size_t r = 0; r < runs; ++r) {
        const double n = raw[1 + 2 * r];
        // The negated comparison also rejects NaN. Fractional counts are refused.
        if (!(n >= 0) || n != std::floor(n)) return Fail(fault, "increment run with a wrong count");
        total += n;
    }
    // The whole length is checked against the budget before anything is pushed. Example: raw {2,
    // 3, 0.5, 2, 1} with offset 10 yields 10, 10.5, 11, 11.5, 12.5, because the running value
    // carries on from one run into the next.
    if (total > double(budget)) return Fail(fault, "increment series longer than a reader accepts");
    budget -= size_t(total);
    double value = offset;
    for (size_t r = 0; r < runs; ++r) {
        for (size_t i = 0; i < size_t(raw[1 + 2 * r]); ++i) {
            out.push_back(value);
            value += raw[2 + 2 * r];
        }
    }
    return true;
}

// Increment storage takes precedence and never applies a scale. Plain values become v * scale +
// offset, where the scale is read only when the scaled flag is set and defaults to 1. Example:
// {100, 200} with scale 0.1 and offset 5 gives 15 and 25.
bool ReadSeries(const Element& s, const SeriesDefinition& d, size_t& budget,
                std::vector<double>& out, std::string& fault) {
    const Element* values = s.Find(kTagSeriesValues);
    if (!values || values->type != kVector) return Fail(fault, "series without values");
    const std::vector<double> raw = values->Numbers();
    // Numbers yields nothing for non-numeric types and fewer values when the bytes are short of
    // the vector's count, so a mismatch here means unusable values.
    if (raw.size() != values->count) return Fail(fault, "series values that are no numbers");
    const double offset = NumberOr(s, kTagSeriesOffset, 0);
    if (d.storage & kStorageIncrement) return Expand(raw, offset, budget, out, fault);
    if (raw.size() > budget) return Fail(fault, "series longer than a reader accepts");
    budget -= raw.size();
    const double scale = d.storage & kStorageScaled ? NumberOr(s, kTagSeriesScale, 1) : 1;
    out.reserve(raw.size());
    for (double v : raw)
        out.push_back(v * scale + offset);
    return true;
}

// The start time is required; the trigger method defaults to 0. One budget covers every series of
// this observation.
bool ReadObservation(const Element& o, const PqdifContent& content, ObservationData& obs,
                     std::string& fault) {
    obs.name = TextOf(o, kTagObservationName);
    const Element* start = o.Find(kTagTimeStart);
    if (!start || !start->Time()) return Fail(fault, "observation without its start time");
    obs.start = UnixSecondsOf(*start->Time());
    obs.trigger = UnsignedOr(o, kTagTriggerMethodID, 0);
    const Element* instances = o.Find(kTagChannelInstances);
    if (!instances) return Fail(fault, "observation without channel instances");
    size_t budget = kMaxObservationValues;
    // Shared series are resolved once every channel's own series are read.
    struct Share {
        size_t channel, series, fromChannel, fromSeries;
    };
    std::vector<Share> shares;
    for (const Element* inst : instances->FindAll(kTagOneChannelInst)) {
        ChannelData ch;
        // A missing index becomes uint32_t(-1), which the bounds check below refuses.
        ch.definition = UnsignedOr(*inst, kTagChannelDefnIdx, uint32_t(-1));
        if (ch.definition >= content.channels.size())
            return Fail(fault, "channel instance of an undefined channel");
        // The group number is truncated to an int.
        ch.order = int(NumberOr(*inst, kTagChannelGroupID, 0));
        const ChannelDefinition& defn = content.channels[ch.definition];
        const Element* series = inst->Find(kTagSeriesInstances);
        const auto list =
            series ? series->FindAll(kTagOneSeriesInstance) : std::vector<const Element*>{};
        // Series instances pair with the definition's series by position, so their counts must
        // match.
        if (list.size() != defn.series.size())
            return Fail(fault, "channel \"" + defn.name + "\" with " + std::to_string(list.size()) +
                                   " series instead of " + std::to_string(defn.series.size()));
        ch.series.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // A shared series is noted with this channel's future index, obs.channels.size(), and
            // left empty for now. Missing indices become uint32_t(-1) and fail when the share is
            // resolved.
            if (const Element* from = list[i]->Find(kTagSeriesShareChannelIdx)) {
                shares.push_back({obs.channels.size(), i, from->Unsigned().value_or(uint32_t(-1)),
                                  UnsignedOr(*list[i], kTagSeriesShareSeriesIdx, uint32_t(-1))});
                continue;
            }
            if (!ReadSeries(*list[i], defn.series[i], budget, ch.series[i], fault)) return false;
        }
        obs.channels.push_back(std::move(ch));
    }
    // Because shares are resolved after the loop, a share may point to any channel of the
    // observation, including later ones. A share whose source is itself shared receives values
    // only if that source's share was resolved earlier in this list; otherwise it copies an empty
    // series.
    for (const Share& s : shares) {
        if (s.fromChannel >= obs.channels.size() ||
            s.fromSeries >= obs.channels[s.fromChannel].series.size())
            return Fail(fault, "shared series that does not exist");
        const std::vector<double>& from = obs.channels[s.fromChannel].series[s.fromSeries];
        // Copies count against the same budget as values that were read.
        if (from.size() > budget) return Fail(fault, "shared series longer than a reader accepts");
        budget -= from.size();
        obs.channels[s.channel].series[s.series] = from;
    }
    return true;
}

}  // namespace

std::string ValueTypeName(const Guid& g) {
    return NameOf(kValueTypes, g);
}

std::string QuantityTypeName(const Guid& g) {
    return NameOf(kQuantityTypes, g);
}

// Content is cleared first. On failure it keeps what was read up to the fault. Record numbers in
// messages count from 1. The compressed flag comes from the second record alone. Record types not
// handled here are skipped, and a later monitor-settings record overrides the nominal frequency of
// an earlier one.
bool ReadContent(const std::vector<Record>& records, PqdifContent& content, std::string& fault) {
    content = PqdifContent();
    if (records.empty() || !(records[0].type == kTagContainer))
        return Fail(fault, "the file has no container record");
    const Element& container = records[0].body;
    content.fileName = TextOf(container, kTagFileName);
    content.title = TextOf(container, kTagTitle);
    content.application = TextOf(container, kTagApplication);
    content.compressed = records.size() > 1 && records[1].compressed;
    bool source = false;
    for (size_t i = 1; i < records.size(); ++i) {
        const Record& r = records[i];
        std::string why;
        const std::string where = "record " + std::to_string(i + 1) + ": ";
        if (r.type == kTagRecDataSource) {
            if (source) return Fail(fault, where + "a second data source is not supported");
            if (!ReadDefinitions(r.body, content, why)) return Fail(fault, where + why);
            source = true;
        } else if (r.type == kTagRecMonitorSettings) {
            content.nominalFrequency = NumberOr(r.body, kTagNominalFrequency, 0);
        } else if (r.type == kTagRecObservation) {
            if (!source) return Fail(fault, where + "observation before its data source");
            ObservationData obs;
            if (!ReadObservation(r.body, content, obs, why)) return Fail(fault, where + why);
            content.observations.push_back(std::move(obs));
        }
    }
    if (!source) return Fail(fault, "the file has no data source record");
    return true;
}

}  // namespace varelo::pqdif

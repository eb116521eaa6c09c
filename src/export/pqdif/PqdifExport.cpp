/*
 * Turns a measurement's interval records, voltage events and frequency-class statistics into a
 * PQDIF file through PqdifWriter, each record being a tree of Elements keyed by the tag GUIDs.
 * ExportPqdif makes a PqdifBuilder whose Run calls Prepare first, which maps each requested
 * channel to a Column and folds columns with the same name and phase into Groups. Every later
 * builder reads columns_, groups_, eventDefns_ and histogramDefn_ as Prepare left them. Run then
 * adds the container, data source and monitor settings records, then one observation per calendar
 * day of intervals, one per event and one per statistic segment, all limited to the request's
 * period. Counts, the fault text and the byte total gather in result_, which Run returns at
 * whichever step ends it.
 */
#include "export/pqdif/PqdifExport.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "app/ProductVersion.h"
#include "evaluation/EventClassification.h"
#include "export/ExportSource.h"
#include "export/pqdif/PqdifChannelMap.h"
#include "export/pqdif/PqdifWriter.h"
#include "measurement/MeasurementChannel.h"
#include "timeplot/ChannelFormat.h"

namespace varelo {

using namespace pqdif;

namespace {

// Written unchanged as the container's version information.
constexpr uint32_t kVersion[] = {1, 5, 1, 0};

// One channel of the file: our channels that share a row name and a phase, one series each.
struct Group {
    std::string name;
    uint32_t phase = 0;
    // Mapping of the column that created the group; DataSource and MonitorSettings read the
    // measured quantity for the whole group from it.
    const QuantityMapping* mapping = nullptr;
    // From OrderOf; only a positive value is written, as the channel group of each day's instance.
    int order = 0;
    // Indexes into columns_ in request order; each becomes one value series after the group's time
    // series.
    std::vector<size_t> columns;
};

// One requested channel: how its values are read, which mapping row it took, and the units and
// scale its series carry.
struct Column {
    CMeasurementChannel channel;
    const QuantityMapping* mapping = nullptr;
    UnitsMapping units;
};

// Seconds since the epoch with milliseconds as a fraction, so millisecond 250 adds 0.25; day times
// and event times are both built on it.
double UnixSeconds(const CTimeStamp& t) {
    return double(t.ToCalendarTime()) + t.millisecond / 1000.0;
}

Timestamp TimeOf(const CTimeStamp& t) {
    return TimestampOf(UnixSeconds(t));
}

// Open at start, closed at end: a record stamped exactly at start is left out, one stamped exactly
// at end is kept. Prepare, WriteDays and Run all filter with it, so the definitions Prepare counts
// match the records written.
bool InPeriod(const CTimeStamp& t, const PqdifExportRequest& r) {
    return r.start < t && !(r.end < t);
}

// The calendar day an interval belongs to: the one it began in, so the interval that ends at
// midnight closes its day.
CTimeStamp DayOf(const CTimeStamp& t) {
    // Stepping back one second turns an interval stamped 00:00:00 into 23:59:59 of the day before,
    // so it is grouped with the day it closes; one stamped 00:00:01 stays on its own day.
    CTimeStamp begin = t;
    begin.AddSeconds(-1);
    return CTimeStamp(begin.year, begin.month, begin.day, 0, 0, 0);
}

std::string DateText(const CTimeStamp& t) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

// Joins the title and text pairs as "title: text" separated by "; ", skipping pairs with both
// empty and dropping the colon when only the text is empty. Titles Site and Feeder with texts
// North and empty give "Site: North; Feeder". JobText is read at JobTitle's positions, so it needs
// at least as many entries.
std::string JobTexts(const CMeasurementJob& job) {
    std::string text;
    for (size_t i = 0; i < job.JobTitle.size(); ++i) {
        if (job.JobTitle[i].empty() && job.JobText[i].empty()) continue;
        if (!text.empty()) text += "; ";
        text += job.JobTitle[i] + (job.JobText[i].empty() ? "" : ": " + job.JobText[i]);
    }
    return text;
}

// The nominal quantity is written only when positive, so the default 0 leaves it out.
Element SeriesDefn(const Guid& valueType, uint32_t units, const Guid& characteristic,
                   uint32_t storage, double nominal = 0) {
    std::vector<Element> items = {ScalarGuid(kTagValueTypeID, valueType),
                                  ScalarUnsigned(kTagQuantityUnitsID, units),
                                  ScalarGuid(kTagQuantityCharacteristicID, characteristic),
                                  ScalarUnsigned(kTagStorageMethodID, storage)};
    if (nominal > 0) items.push_back(ScalarReal8(kTagSeriesNominalQuantity, nominal));
    return Collection(kTagOneSeriesDefn, std::move(items));
}

Element ChannelDefn(const std::string& name, uint32_t phase, const Guid& quantityType,
                    uint32_t measured, std::vector<Element> series) {
    return Collection(kTagOneChannelDefn,
                      {TextVector(kTagChannelName, name), ScalarUnsigned(kTagPhaseID, phase),
                       ScalarGuid(kTagQuantityTypeID, quantityType),
                       ScalarUnsigned(kTagQuantityMeasuredID, measured),
                       Collection(kTagSeriesDefns, std::move(series))});
}

// The times of one day's intervals as runs of equal steps: [number of runs, points, step to
// the next point, points, step, ...]. A gap is a step of its own, so it stays a gap.
std::vector<double> IncrementRuns(const std::vector<double>& times) {
    const size_t n = times.size();
    // A point's step is the distance to the next point; the last point repeats the step before it
    // so it joins the final run. With fewer than two points every step is 0.
    auto step = [&](size_t i) {
        if (n < 2) return 0.0;
        return i + 1 < n ? times[i + 1] - times[i] : times[n - 1] - times[n - 2];
    };
    std::vector<double> runs = {0};
    // For times 0, 600, 1200, 1800, 3600, 4200 this gives 3 points of step 600, 1 point of step
    // 1800 for the gap, then 2 points of 600: {3, 3, 600, 1, 1800, 2, 600}. One time gives {1, 1,
    // 0}, none gives {0}.
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && step(j) == step(i))
            ++j;
        runs.push_back(double(j - i));
        runs.push_back(step(i));
        runs[0] += 1;
        i = j;
    }
    return runs;
}

// Holds references to the source and request, so both must outlive it; ExportPqdif keeps it for a
// single call. The record builders are const and only read what Prepare derived, while WriteDays
// and Run also fill result_.
class PqdifBuilder {
public:
    PqdifBuilder(const ExportSource& source, const PqdifExportRequest& request)
        : source_(source), request_(request), job_(source.data.job) {}

    PqdifExportResult Run(const PqdifProgress& progress);

private:
    bool Prepare();
    Element Container() const;
    Element DataSource() const;
    Element MonitorSettings() const;
    bool WriteDays(PqdifWriter& writer, const PqdifProgress& progress);
    Element Day(const std::vector<const CIntervalRecord*>& day) const;
    Element EventObservation(const CEventRecord& e) const;
    Element Histogram(const CStatisticSegment& s) const;
    Element Observation(const std::string& name, const CTimeStamp& start, uint32_t trigger,
                        std::vector<Element> instances) const;

    const ExportSource& source_;
    const PqdifExportRequest& request_;
    const CMeasurementJob& job_;
    std::vector<Column> columns_;
    std::vector<Group> groups_;
    std::map<int, uint32_t> eventDefns_;  // event phase 1-3 (or as delivered) to definition
    // Channel definition index of the frequency-class histogram, numbered after the groups and
    // event definitions; read only when histograms_ is set.
    uint32_t histogramDefn_ = 0;
    // Set when any statistic segment lies in the period; DataSource then adds the histogram
    // definition.
    bool histograms_ = false;
    PqdifExportResult result_;
};

// Stops at the first channel that has no mapping row or that SetupChannel rejects, setting a fault
// naming it; Run then writes nothing. Columns with the same mapped name and phase join one group,
// groups kept in the order first seen.
bool PqdifBuilder::Prepare() {
    const bool between = job_.IsPhaseToPhase();
    std::map<std::pair<std::string, uint32_t>, size_t> byName;
    for (int id : request_.channels) {
        Column c;
        // Only the id modulo 1000 selects the mapping row, so 2017 and 17 share one; the full id
        // still goes to SetupChannel and ChannelUnit.
        c.mapping = FindMapping(id % 1000);
        if (!c.mapping || !c.channel.SetupChannel(id)) {
            result_.fault = "channel " + std::to_string(id) + " has no place in a PQDIF file";
            return false;
        }
        c.channel.plt = source_.plt;
        c.units = UnitsOf(ChannelUnit(id, source_.quantities));
        const int quantity = c.channel.QuantityId();
        const uint32_t phase = PhaseOf(*c.mapping, c.channel.PhaseIndex(), between);
        const std::string name = MappedName(*c.mapping, quantity, phase);
        // A repeated name and phase keeps the first group's index, so later columns append to that
        // group instead of opening a new one.
        auto [at, added] = byName.try_emplace({name, phase}, groups_.size());
        if (added) groups_.push_back({name, phase, c.mapping, OrderOf(*c.mapping, quantity), {}});
        groups_[at->second].columns.push_back(columns_.size());
        columns_.push_back(std::move(c));
    }
    // Event definitions are numbered after the interval groups, one per distinct event phase in
    // the period in the order first met; the histogram takes the number after them.
    uint32_t next = uint32_t(groups_.size());
    for (const CEventRecord& e : source_.data.events)
        if (InPeriod(e.StartDateTime, request_) && eventDefns_.try_emplace(e.Phase, next).second)
            ++next;
    for (const CStatisticSegment& s : source_.data.statistics)
        histograms_ = histograms_ || InPeriod(s.DateTime, request_);
    histogramDefn_ = next;
    result_.channels = groups_.size();
    return true;
}

// Only the last component of the path is stored as the file name; creation is the current clock
// time, and both compression fields follow request_.compress, as SetCompression does in Run.
Element PqdifBuilder::Container() const {
    const std::string name = std::filesystem::path(request_.path).filename().string();
    const std::string title = JobTexts(job_);
    return Collection(
        kTagContainer,
        {UnsignedVector(kTagVersionInfo, kVersion), TextVector(kTagFileName, name),
         ScalarTime(kTagCreation, TimestampOf(double(std::time(nullptr)))),
         TextVector(kTagLanguage, "en"), TextVector(kTagTitle, title),
         TextVector(kTagApplication, std::string("Varelo ") + kProductVersion),
         ScalarUnsigned(kTagCompressionStyleID,
                        request_.compress ? kCompressionRecordLevel : kCompressionNone),
         ScalarUnsigned(kTagCompressionAlgorithmID,
                        request_.compress ? kAlgorithmZlib : kAlgorithmNone)});
}

Element PqdifBuilder::DataSource() const {
    std::vector<Element> defns;
    // The job stores voltage in hundredths, so a raw 23000 gives 230.0, the nominal of RMS voltage
    // series and of event values.
    const double nominal = job_.NomVoltRawVal / 100.0;
    // Each group's definition opens with a time series stored as increments, which Day fills from
    // IncrementRuns, then one value series per column, flagged scaled when its units carry a scale
    // other than 1.
    for (const Group& g : groups_) {
        std::vector<Element> series = {
            SeriesDefn(kValueTime, kUnitsSeconds, kCharInstantaneous, kStorageIncrement)};
        for (size_t c : g.columns) {
            const Column& col = columns_[c];
            const bool scaled = col.units.scale != 1;
            const bool rmsVoltage =
                g.mapping->measured == kMeasuredVoltage && col.units.units == kUnitsVolts;
            series.push_back(SeriesDefn(
                col.mapping->valueType, col.units.units, col.mapping->characteristic,
                kStorageValues | (scaled ? kStorageScaled : 0), rmsVoltage ? nominal : 0));
        }
        defns.push_back(ChannelDefn(g.name, g.phase, kQuantityValueLog, g.mapping->measured,
                                    std::move(series)));
    }
    // Event phases 1 to 3 become consecutive phase ids counted from AN, or from AB when the job is
    // phase-to-phase: phase 2 gives BN or BC. Any other phase gets kPhaseNone.
    for (const auto& [phase, index] : eventDefns_) {
        const uint32_t id =
            phase >= 1 && phase <= 3
                ? uint32_t(phase - 1) + (job_.IsPhaseToPhase() ? kPhaseAB : kPhaseAN)
                : kPhaseNone;
        defns.push_back(ChannelDefn(
            "Voltage event " + PhaseName(id), id, kQuantityMagDurTime, kMeasuredVoltage,
            {SeriesDefn(kValueTime, kUnitsSeconds, kCharInstantaneous, kStorageValues),
             SeriesDefn(kValueVal, kUnitsVolts, kCharRms, kStorageValues, nominal),
             SeriesDefn(kValueDuration, kUnitsSeconds, kCharInstantaneous, kStorageValues)}));
    }
    if (histograms_)
        defns.push_back(
            ChannelDefn("Frequency classes", kPhaseNone, kQuantityHistogram, kMeasuredVoltage,
                        {SeriesDefn(kValueBinLow, kUnitsHertz, kCharFrequency, kStorageValues),
                         SeriesDefn(kValueBinHigh, kUnitsHertz, kCharFrequency, kStorageValues),
                         SeriesDefn(kValueCount, kUnitsSamples, kCharNone, kStorageValues)}));
    // The location repeats the job texts that also form the container's title.
    const std::string site = JobTexts(job_);
    return Collection(
        kTagRecDataSource,
        {ScalarGuid(kTagDataSourceTypeID, kDataSourceMeasure), ScalarGuid(kTagVendorID, kOurVendor),
         ScalarGuid(kTagEquipmentID, kEquipmentLogger),
         TextVector(kTagNameDS, DeviceDesignation(source_.data.logger)),
         TextVector(kTagSerialNumberDS, source_.data.logger.SerialNr),
         TextVector(kTagLocationDS, site), Collection(kTagChannelDefns, std::move(defns))});
}

// Only voltage and current groups get a setting, indexed by the group's position. Voltage uses the
// voltage transformer fields, current on phase NG the neutral ones, other current the phase ones;
// ratios are raw hundredths when the transformer is used, 40000 giving 400.0, otherwise 1.
Element PqdifBuilder::MonitorSettings() const {
    std::vector<Element> settings;
    for (size_t i = 0; i < groups_.size(); ++i) {
        const uint32_t measured = groups_[i].mapping->measured;
        if (measured != kMeasuredVoltage && measured != kMeasuredCurrent) continue;
        const bool voltage = measured == kMeasuredVoltage;
        const bool neutral = groups_[i].phase == kPhaseNG;
        const bool used = voltage   ? job_.VoltTransformer == 1
                          : neutral ? job_.NeutralCurrTransformer == 1
                                    : job_.PhCurrTransformer == 1;
        const int32_t primary = voltage   ? job_.VoltPrimaryRawVal
                                : neutral ? job_.NeutralCurrPrimaryRawVal
                                          : job_.PhCurrPrimaryRawVal;
        const int32_t secondary = voltage   ? job_.VoltSecondaryRawVal
                                  : neutral ? job_.NeutralCurrSecondaryRawVal
                                            : job_.PhCurrSecondaryRawVal;
        settings.push_back(Collection(
            kTagOneChannelSetting,
            {ScalarUnsigned(kTagChannelDefnIdx, uint32_t(i)),
             ScalarUnsigned(kTagXDTransformerTypeID, voltage ? kTransformerPT : kTransformerCT),
             ScalarReal8(kTagXDSystemSideRatio, used ? primary / 100.0 : 1.0),
             ScalarReal8(kTagXDMonitorSideRatio, used ? secondary / 100.0 : 1.0)}));
    }
    // Effective and installation times are both the period's start.
    const Timestamp start = TimeOf(request_.start);
    return Collection(kTagRecMonitorSettings,
                      {ScalarTime(kTagEffective, start), ScalarTime(kTagTimeInstalled, start),
                       ScalarBool(kTagUseCalibration, false),
                       // The values are on the system side already.
                       ScalarBool(kTagUseTransducer, false),
                       ScalarReal8(kTagNominalFrequency, job_.PowSysNomFreq),
                       Collection(kTagChannelSettingsArray, std::move(settings))});
}

// The creation time is read from the clock at each call, the start from the record's own stamp.
Element PqdifBuilder::Observation(const std::string& name, const CTimeStamp& start,
                                  uint32_t trigger, std::vector<Element> instances) const {
    return Collection(
        kTagRecObservation,
        {TextVector(kTagObservationName, name),
         ScalarTime(kTagTimeCreate, TimestampOf(double(std::time(nullptr)))),
         ScalarTime(kTagTimeStart, TimeOf(start)), ScalarUnsigned(kTagTriggerMethodID, trigger),
         Collection(kTagChannelInstances, std::move(instances))});
}

// Expects a non-empty day, which WriteDays only passes. Times are seconds from the first record,
// which is also the observation start, so the shared time series has offset 0.
Element PqdifBuilder::Day(const std::vector<const CIntervalRecord*>& day) const {
    const double t0 = UnixSeconds(day.front()->DateTime);
    std::vector<double> times;
    times.reserve(day.size());
    for (const CIntervalRecord* r : day)
        times.push_back(UnixSeconds(r->DateTime) - t0);
    const std::vector<double> runs = IncrementRuns(times);
    const CRawScaling& scaling = source_.data.intervals.Scaling();
    std::vector<Element> instances;
    // Sized once and overwritten for each column, since every column yields one value per record
    // of the day.
    std::vector<float> values(day.size());
    for (size_t g = 0; g < groups_.size(); ++g) {
        std::vector<Element> series;
        // The first channel holds the day's times, the others share them.
        if (g == 0)
            series.push_back(Collection(
                kTagOneSeriesInstance,
                {ScalarReal8(kTagSeriesOffset, 0), Real8Vector(kTagSeriesValues, runs)}));
        else
            series.push_back(
                Collection(kTagOneSeriesInstance, {ScalarUnsigned(kTagSeriesShareChannelIdx, 0),
                                                   ScalarUnsigned(kTagSeriesShareSeriesIdx, 0)}));
        for (size_t c : groups_[g].columns) {
            const Column& col = columns_[c];
            for (size_t i = 0; i < day.size(); ++i)
                values[i] = float(col.channel.ChannelValue(*day[i], scaling, source_.quantities));
            std::vector<Element> items;
            // The scale goes with the series only when not 1, matching the scaled flag DataSource
            // set in its definition.
            if (col.units.scale != 1)
                items.push_back(ScalarReal4(kTagSeriesScale, col.units.scale));
            items.push_back(Real4Vector(kTagSeriesValues, values));
            series.push_back(Collection(kTagOneSeriesInstance, std::move(items)));
        }
        // Instance g points at definition g because DataSource writes the group definitions first
        // and in groups_ order.
        std::vector<Element> instance = {ScalarUnsigned(kTagChannelDefnIdx, uint32_t(g))};
        if (groups_[g].order > 0)
            instance.push_back(ScalarInteger2(kTagChannelGroupID, int16_t(groups_[g].order)));
        instance.push_back(Collection(kTagSeriesInstances, std::move(series)));
        instances.push_back(Collection(kTagOneChannelInst, std::move(instance)));
    }
    const CTimeStamp& t = day.front()->DateTime;
    // The name takes the calendar day from DayOf, while the start is the first record's exact
    // stamp.
    return Observation("Intervals " + DateText(DayOf(t)), t, kTriggerPeriodic,
                       std::move(instances));
}

// Magnitude is the value as percent of nominal: 207 at nominal 230 gives 90, and a zero nominal
// gives 0. The three series hold one point each: time 0 from the start, the value as a float and
// the duration in seconds, in the order of the event definition's series.
Element PqdifBuilder::EventObservation(const CEventRecord& e) const {
    const double seconds = double(EventDurationMs(e)) / 1000.0;
    const double nominal = job_.NomVoltRawVal / 100.0;
    const double zero = 0, value = e.Value;
    const float residual = float(value);
    std::vector<Element> instance = {
        ScalarUnsigned(kTagChannelDefnIdx, eventDefns_.at(e.Phase)),
        ScalarReal8(kTagCharactDuration, seconds),
        ScalarReal8(kTagCharactMagnitude, nominal > 0 ? 100.0 * value / nominal : 0),
        Collection(
            kTagSeriesInstances,
            {Collection(kTagOneSeriesInstance, {Real8Vector(kTagSeriesValues, {&zero, 1})}),
             Collection(kTagOneSeriesInstance, {Real4Vector(kTagSeriesValues, {&residual, 1})}),
             Collection(kTagOneSeriesInstance, {Real8Vector(kTagSeriesValues, {&seconds, 1})})})};
    const std::string name = e.Kind == kEventShortInterruption  ? "Short interruption"
                             : e.Kind == kEventLongInterruption ? "Long interruption"
                                                                : "Voltage event";
    Element o = Observation(name, e.StartDateTime, kTriggerChannel,
                            {Collection(kTagOneChannelInst, std::move(instance))});
    // Trigger index 0 names the observation's only channel instance.
    const uint32_t trigger = 0;
    o.items.push_back(ScalarTime(kTagTimeTriggered, TimeOf(e.StartDateTime)));
    o.items.push_back(UnsignedVector(kTagChannelTriggerIdx, {&trigger, 1}));
    return o;
}

// Class i runs from class i-1's upper limit to its own, the first class from 0; limits come in
// hundredths, so 4990 gives 49.9. Counts are copied from Freq10sec as they are.
Element PqdifBuilder::Histogram(const CStatisticSegment& s) const {
    std::vector<float> low, high;
    std::vector<uint32_t> counts(s.Freq10sec.begin(), s.Freq10sec.end());
    for (int i = 0; i < kFrequencyClasses; ++i) {
        const int nominal = job_.PowSysNomFreq;
        high.push_back(float(CStatisticSegment::FrequencyClassLimit(i, nominal) / 100.0));
        low.push_back(i == 0 ? 0.0f : high[size_t(i - 1)]);
    }
    std::vector<Element> series = {
        Collection(kTagOneSeriesInstance, {Real4Vector(kTagSeriesValues, low)}),
        Collection(kTagOneSeriesInstance, {Real4Vector(kTagSeriesValues, high)}),
        Collection(kTagOneSeriesInstance, {UnsignedVector(kTagSeriesValues, counts)})};
    return Observation(
        "Frequency classes", s.DateTime, kTriggerPeriodic,
        {Collection(kTagOneChannelInst, {ScalarUnsigned(kTagChannelDefnIdx, histogramDefn_),
                                         Collection(kTagSeriesInstances, std::move(series))})});
}

// Records outside the period are skipped and the rest collected until DayOf changes. The extra
// pass with i equal to total and r null flushes the last day. With no groups days are counted but
// no observation written. Progress gets the index reached, climbing to total; a false reply marks
// the result cancelled.
bool PqdifBuilder::WriteDays(PqdifWriter& writer, const PqdifProgress& progress) {
    const CIntervalList& intervals = source_.data.intervals;
    std::vector<const CIntervalRecord*> day;
    const size_t total = intervals.size();
    for (size_t i = 0; i <= total; ++i) {
        const CIntervalRecord* r = i < total ? &intervals[i] : nullptr;
        if (r && !InPeriod(r->DateTime, request_)) continue;
        if (!day.empty() && (!r || !(DayOf(r->DateTime) == DayOf(day.front()->DateTime)))) {
            if (!groups_.empty() && !writer.Add(kTagRecObservation, Day(day))) return false;
            result_.intervals += day.size();
            result_.observations += groups_.empty() ? 0 : 1;
            day.clear();
            if (progress && !progress(i, total)) {
                result_.cancelled = true;
                return false;
            }
        }
        if (r) day.push_back(r);
    }
    return true;
}

// Container, data source and monitor settings precede every observation, then days, events and
// histograms. A failure up to the days returns without Finish, with an empty fault when cancelled.
// A failed event or histogram stops only its own loop; Finish still runs and the writer's fault is
// reported.
PqdifExportResult PqdifBuilder::Run(const PqdifProgress& progress) {
    if (!Prepare()) return result_;
    PqdifWriter writer(request_.path);
    writer.SetCompression(request_.compress);
    if (!writer.Open() || !writer.Add(kTagContainer, Container()) ||
        !writer.Add(kTagRecDataSource, DataSource()) ||
        !writer.Add(kTagRecMonitorSettings, MonitorSettings()) || !WriteDays(writer, progress)) {
        result_.fault = result_.cancelled ? "" : writer.Fault();
        return result_;
    }
    for (const CEventRecord& e : source_.data.events) {
        if (!InPeriod(e.StartDateTime, request_)) continue;
        if (!writer.Add(kTagRecObservation, EventObservation(e))) break;
        ++result_.events;
    }
    for (const CStatisticSegment& s : source_.data.statistics) {
        if (!InPeriod(s.DateTime, request_)) continue;
        if (!writer.Add(kTagRecObservation, Histogram(s))) break;
        ++result_.histograms;
    }
    // Day observations were counted in WriteDays; events and histograms are added here.
    result_.observations += result_.events + result_.histograms;
    result_.written = writer.Finish();
    result_.fault = writer.Fault();
    result_.bytes = writer.BytesWritten();
    return result_;
}

}  // namespace

// A fresh builder per call, so no derived state carries from one export to the next.
PqdifExportResult ExportPqdif(const ExportSource& source, const PqdifExportRequest& request,
                              const PqdifProgress& progress) {
    PqdifBuilder builder(source, request);
    return builder.Run(progress);
}

}  // namespace varelo

/*
 * Turns an open, evaluated measurement document into the MeasurementRecord the library stores. Of
 * copies the identity, logger, job texts, nominal values and period straight from the document,
 * then derives the rest: the gap count from interval spacing, the verdict from JudgeDocument, the
 * event rows with their tolerance regions, and a trend table of one row per interval. The helpers
 * in the unnamed namespace only read the document and do not share state, so Of can call them in
 * any order.
 */
#include "library/MeasurementRecord.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "document/DocumentVerdict.h"
#include "document/Vamor800Doc.h"
#include "evaluation/EventClassification.h"
#include "evaluation/ToleranceClassifier.h"
#include "library/TrendChannels.h"
#include "logger/LoggerInfoTexts.h"
#include "measurement/MeasurementChannel.h"

namespace varelo {

namespace {

// Gives the text stored for a tolerance region; an enum value not listed falls through to the
// empty string.
const char* RegionName(ToleranceRegion region) {
    switch (region) {
        case ToleranceRegion::kInside: return "inside";
        case ToleranceRegion::kBelow: return "below";
        case ToleranceRegion::kAbove: return "above";
    }
    return "";
}

// Counts the places where an interval's time is not exactly its predecessor's plus one interval
// length. For example, with 600 s intervals at 10:00, 10:10 and 10:30, the third expects 10:20 and
// counts one gap. A repeated or backward time also counts, and a list of zero or one interval has
// none.
long long CountGaps(const CIntervalList& intervals, int intervalSeconds) {
    long long gaps = 0;
    for (size_t i = 1; i < intervals.size(); ++i) {
        CTimeStamp expected = intervals[i - 1].DateTime;
        expected.AddSeconds(intervalSeconds);
        if (intervals[i].DateTime.Compare(expected) != 0) ++gaps;
    }
    return gaps;
}

// Copies each event first, then fills in its ITI and SEMI F47 regions from the tolerance
// classifier. Events the classifier does not list keep empty region texts.
std::vector<StoredEvent> Events(const CVamor800Doc& doc) {
    const MeasurementData& data = doc.Data();
    std::vector<StoredEvent> out;
    out.reserve(data.events.size());
    for (const CEventRecord& e : data.events)
        out.push_back(
            {e.StartDateTime, e.EndDateTime, e.Phase, e.Kind, e.Value, EventDurationMs(e), {}, {}});
    ToleranceClassifier tolerance;
    tolerance.Build(data.events, data.job);
    for (const ClassifiedEvent& judged : tolerance.Events()) {
        // The classifier's index points into the same event list; an index past the copied rows is
        // skipped rather than written out of bounds.
        if (judged.eventIndex >= out.size()) continue;
        out[judged.eventIndex].iti = RegionName(judged.regions[kCurveIti]);
        out[judged.eventIndex].semiF47 = RegionName(judged.regions[kCurveSemiF47]);
    }
    return out;
}

// Builds one channel per TrendChannels() entry, in that order, so every value row has the same
// column count and order as that list.
void FillTrend(const CVamor800Doc& doc, MeasurementRecord& record) {
    const CIntervalList& intervals = doc.Data().intervals;
    const AvailabilityContext availability = doc.Availability();
    std::vector<CMeasurementChannel> channels;
    for (int id : TrendChannels()) {
        CMeasurementChannel& channel = channels.emplace_back();
        // A channel that cannot be set up, or that this measurement's availability rules out, is
        // replaced by a default channel and stands for a missing one.
        if (channel.SetupChannel(id) && channel.IsAvailable(availability))
            channel.plt = doc.Plt();
        else
            channel = CMeasurementChannel();
    }
    record.trendTimes.reserve(intervals.size());
    record.trendValues.reserve(intervals.size());
    for (const CIntervalRecord& interval : intervals) {
        record.trendTimes.push_back(interval.DateTime);
        std::vector<double>& values = record.trendValues.emplace_back();
        values.reserve(channels.size());
        // A channel whose ChannelId() is 0 writes NaN, which keeps that column in place for this
        // measurement.
        for (const CMeasurementChannel& channel : channels)
            values.push_back(channel.ChannelId() == 0
                                 ? std::numeric_limits<double>::quiet_NaN()
                                 : channel.ChannelValue(interval, intervals.Scaling()));
    }
}

}  // namespace

std::string MeasurementRecord::Site() const {
    std::string site;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        if (!site.empty()) site += " / ";
        site += text;
    }
    return site;
}

MeasurementRecord MeasurementRecord::Of(const CVamor800Doc& doc, const VerdictOptions& options) {
    const MeasurementData& data = doc.Data();
    const CMeasurementJob& job = data.job;
    const LoggerInfoTexts logger = MakeLoggerInfoTexts(data.logger);
    MeasurementRecord r;
    r.sha256 = doc.FileSha256();
    r.filePath = doc.FilePath(true);
    r.fileName = std::filesystem::path(r.filePath).filename().string();
    r.loggerSerial = logger.serialNumber;
    // Falls back to the hardware type when the logger reports no device type.
    r.loggerType = logger.deviceType.empty() ? logger.hardwareType : logger.deviceType;
    r.loggerDesignation = logger.designation;
    r.captions = job.JobTitle;
    r.texts = job.JobText;
    r.function = FunctionLetter(job.MeasFunc);
    // The job keeps the nominal voltage in hundredths of a volt, so a raw 23000 becomes 230.0.
    r.nominalVoltage = job.NomVoltRawVal * 0.01;
    r.nominalFrequency = job.PowSysNomFreq;
    r.intervalSeconds = doc.GetIntervalLength();
    r.measuredStart = job.MeasStartMeasured;
    r.measuredEnd = job.MeasStopMeasured;
    r.periodStart = doc.Period().start;
    r.periodEnd = doc.Period().end;
    r.intervals = (long long)data.intervals.size();
    r.gaps = CountGaps(data.intervals, r.intervalSeconds);
    r.events = (long long)data.events.size();
    r.limitSha256 = doc.LimitSha256();
    r.limitName = std::filesystem::path(doc.LimitFilePath()).filename().string();
    r.verdict = JudgeDocument(doc, options);
    r.eventRows = Events(doc);
    FillTrend(doc, r);
    return r;
}

}  // namespace varelo

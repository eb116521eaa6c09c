/*
 * Renders a read measurement either as a JSON document or as a plain-text report with aligned
 * columns. The JSON path builds the information rows and assessment groups from the job and turns
 * each row into an object with key, label and value. It also splits each interharmonic channel
 * line at its tabs into an array of fields. The text path formats the logger identity, the job
 * configuration and the status-condition counts in label columns of fixed width. Both paths count
 * status conditions from the same intervals, statistics, events and measured stop time.
 */
#include "cli/MeasurementInfoOutput.h"

#include <algorithm>
#include <cstdio>

#include "app/StringTable.h"
#include "document/MeasurementInformation.h"
#include "logger/LoggerInfoTexts.h"
#include "measurement/StatusCounts.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// Width of the label column in the text report; each label is padded with spaces to this width, so
// every value starts in the same column.
constexpr int kLabelWidth = 26;
constexpr int kPowerSystemTexts = 1518;  // "Wye" ... "Split single phase"
constexpr int kLinear = 970;
constexpr int kCircular = 1444;
constexpr int kPhaseToNeutral = 861;
constexpr int kPhaseToPhase = 862;

// Appends one report line: the label left-justified to kLabelWidth, then the value. "Events:" (7
// characters) gets 19 spaces. A label of 26 or more characters gets no padding, and the 64-byte
// buffer cuts a label only beyond 63 characters.
void Line(std::string& out, const std::string& label, const std::string& value) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%-*s", kLabelWidth, label.c_str());
    out += prefix + value + "\n";
}

// Formats with %g, which keeps six significant digits and drops trailing zeros: 230.0 gives "230",
// and 1234567 gives "1.23457e+06".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Gives the interval count, plus the statistic-segment count only when segments is non-null;
// conditions that have no statistic counter pass nullptr. Counts(3, &one) gives "3 intervals, 1
// statistic segments".
std::string Counts(size_t intervals, const size_t* segments) {
    std::string text = std::to_string(intervals) + " intervals";
    if (segments) text += ", " + std::to_string(*segments) + " statistic segments";
    return text;
}

// The rows as the dialogs show them, except the measured period, whose times go as ISO 8601
// rather than in the regional format of the dialog.
Json Rows(const std::vector<InformationRow>& rows, const CMeasurementJob& job) {
    Json out = Json::array();
    for (const InformationRow& row : rows) {
        // Each row keeps its key and label. Only the period row takes start and end from the job's
        // measured times; every other row takes the row's value text.
        Json r = {{"key", row.key}, {"label", row.label}};
        if (row.key == "period") {
            r["start"] = TimeJson(job.MeasStartMeasured);
            r["end"] = TimeJson(job.MeasStopMeasured);
        } else {
            r["value"] = row.value;
        }
        // A neutral value is present only for rows with two columns, so readers of the JSON must
        // treat it as optional.
        if (row.twoColumns) r["neutral"] = row.neutral;
        out.push_back(std::move(r));
    }
    return out;
}

Json Group(const std::string& caption, const std::vector<InformationRow>& rows,
           const CMeasurementJob& job) {
    return {{"caption", caption}, {"rows", Rows(rows, job)}};
}

}  // namespace

std::string MeasurementInfoJson(const std::string& path, const MeasurementData& data) {
    const CMeasurementJob& job = data.job;
    const MeasurementInformation info = MakeMeasurementInformation(job);
    // The counts come first because the assessment below takes them as input.
    const MeasurementStatusCounts counts =
        CountStatusConditions(data.intervals, data.statistics, data.events, job.MeasStopMeasured);
    const MeasurementAssessment a = MakeMeasurementAssessment(job, &counts);
    Json json = Json::object();
    json["file"] = path;
    json["information"] = Rows(info.rows, job);
    json["en50160"] = Rows(a.en50160, job);
    json["intervals"] = Group(a.intervalsCaption, a.intervals, job);
    json["statistics"] = Group(a.statisticsCaption, a.statistics, job);
    json["events"] = Group(a.eventsCaption, a.events, job);
    Json interharmonics = Json::array();
    // The job's interharmonic count is clamped to 0..kInterharmonicCount: a negative count yields
    // no entries, and a larger one stops at the table size.
    for (int n = 0; n < std::clamp<int>(job.NrInterHarm, 0, kInterharmonicCount); ++n) {
        // Asking for a tab separator lets the line be split back into its columns just below.
        const std::string line = InterharmonicChannelLine(job, n, job.PowSysNomFreq, "\t");
        Json fields = Json::array();
        size_t start = 0;
        // Splits at every tab and keeps empty fields: "a\t\tb" gives ["a","","b"], and a line
        // without tabs gives one field. For the last field tab is npos, which substr reads as "to
        // the end".
        for (size_t tab = line.find('\t');; tab = line.find('\t', start)) {
            fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        interharmonics.push_back(std::move(fields));
    }
    json["interharmonics"] = std::move(interharmonics);
    return JsonText(json) + "\n";
}

std::string IsoTimeText(const CTimeStamp& t) {
    if (t.IsZero()) return "???";
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string MeasurementInfoText(const std::string& path, const MeasurementData& data) {
    const CMeasurementJob& job = data.job;
    const LoggerInfoTexts logger = MakeLoggerInfoTexts(data.logger);
    std::string out;
    Line(out, "Measurement file:", path);
    out += "Logger\n";
    // An empty device type is shown as "?", so the line never ends after its label.
    Line(out, "  Device type:", logger.deviceType.empty() ? "?" : logger.deviceType);
    Line(out, "  Hardware type:", logger.hardwareType);
    Line(out, "  Serial number:", logger.serialNumber);
    Line(out, "  Designation:", logger.designation);
    Line(out, "  Boot software:", logger.bootSoftware);
    Line(out, "  CPU software:", logger.cpuSoftware);
    Line(out, "  DSP software:", logger.dspSoftware);

    out += "Job\n";
    const std::string function = FunctionLetter(job.MeasFunc);
    Line(out, "  Measurement function:", function.empty() ? "-" : function);
    // The raw nominal voltage is in hundredths of a volt: a raw value of 23000 gives "230 V".
    Line(out, "  Nominal system:",
         Number(job.NomVoltRawVal * 0.01) + " V, " + std::to_string(job.PowSysNomFreq) + " Hz");
    // A memory model of 1 reads as circular; any other value reads as linear.
    Line(out, "  Interval:",
         std::to_string(job.Interval) + " s, " +
             Str(job.IntervalMemModel == 1 ? kCircular : kLinear));
    // Known power system types index consecutive texts starting at kPowerSystemTexts; a type
    // beyond kPowSysSplitSinglePhase is shown as its bare number.
    Line(out, "  Power system type:",
         job.VoltPowSysType <= kPowSysSplitSinglePhase
             ? Str(kPowerSystemTexts + int(job.VoltPowSysType))
             : std::to_string(job.VoltPowSysType));
    Line(out, "  Voltage range:",
         Number(job.VoltageRange()) + " V, " +
             Str(job.IsPhaseToPhase() ? kPhaseToPhase : kPhaseToNeutral));
    // Without neutral measurement (NeutralMeas 0) the neutral range reads "-".
    Line(out, "  Current range:",
         "phase " + Number(job.PhaseCurrentRange()) + " A, neutral " +
             (job.NeutralMeas != 0 ? Number(job.NeutralCurrentRange()) + " A" : "-"));

    // Counted with the same inputs as in MeasurementInfoJson, so the text and JSON outputs report
    // the same numbers.
    const MeasurementStatusCounts n =
        CountStatusConditions(data.intervals, data.statistics, data.events, job.MeasStopMeasured);
    Line(out, "Measurement period:",
         IsoTimeText(job.MeasStartMeasured) + " - " + IsoTimeText(job.MeasStopMeasured));
    Line(out, "Intervals:", std::to_string(data.intervals.size()));
    Line(out, "Statistic segments:", std::to_string(data.statistics.size()));
    Line(out, "Events:",
         std::to_string(data.events.size()) + " (finished " + std::to_string(n.finishedEvents) +
             ", not finished " + std::to_string(n.unfinishedEvents) + ")");
    out += "Status conditions\n";
    Line(out, "  Line interruption:",
         Counts(n.intervalLineInterruptions, &n.statisticLineInterruptions));
    Line(out, "  Synchronization error:", Counts(n.intervalSyncErrors, &n.statisticSyncErrors));
    // Unbalance errors and current overflows have only interval counters, so no statistic count
    // follows them.
    Line(out, "  Unbalance error:", Counts(n.intervalUnbalanceErrors, nullptr));
    Line(out,
         "  Voltage overflow:", Counts(n.intervalVoltageOverflows, &n.statisticVoltageOverflows));
    Line(out, "  Current overflow:", Counts(n.intervalCurrentOverflows, nullptr));
    return out;
}

}  // namespace varelo

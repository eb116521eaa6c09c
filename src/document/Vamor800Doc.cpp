/*
 * Loads one measurement file into memory and keeps its evaluation results. OpenFile runs a fixed
 * sequence: it clears the document, loads the limit file, reads the measurement and builds its
 * scaling, and asks for an evaluation period and drops records outside it. It then counts status
 * conditions, normalises the intervals and may drop a misrecorded first interval. Last, it
 * classifies events and evaluates while the extreme values are computed on a second thread. Any
 * failure during loading ends in ClearContents, so a failed open leaves an empty document. Later
 * calls such as ReloadLimits, Reevaluate and ComputeExtremes rework data_ and limits_ in place,
 * and IsCommandEnabled checks a table of need bits against the job and the online flag.
 */
#include "document/Vamor800Doc.h"

#include "app/TextIds.h"
#include "logger/OnlineSession.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <utility>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "app/FileErrorMessage.h"
#include "app/FileFault.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "document/MeasurementTexts.h"
#include "evaluation/EventClassification.h"
#include "evaluation/LimitValueFile.h"
#include "measurement/FirstInterval.h"
#include "measurement/IntervalNormalisation.h"
#include "measurement/MeasurementChannel.h"
#include "platform/Paths.h"
#include "platform/Sha256.h"
#include "timeplot/ChannelFormat.h"

namespace varelo {

namespace {

// The EN 50160 warning expects exactly these values: 1008 intervals of 600 s, which is 604800 s or
// seven days.
constexpr int kEn50160Intervals = 1008;
constexpr int kEn50160IntervalSeconds = 600;

}  // namespace

CVamor800Doc::CVamor800Doc(Settings& settings, UserInterface& ui, AppOptions& options)
    : settings_(settings), ui_(ui), options_(options) {}

CVamor800Doc::~CVamor800Doc() = default;
CVamor800Doc::CVamor800Doc(CVamor800Doc&&) noexcept = default;

// Resets every measurement and result member and ends any online session. path_, the limit file
// override, the handed-over channel lists and onlineIntervalMs_ are kept.
void CVamor800Doc::ClearContents() {
    data_ = MeasurementData();
    limits_ = CLimitValues();
    evaluation_.Clear();
    extremes_.Clear();
    statusCounts_ = MeasurementStatusCounts();
    period_ = EvaluationPeriod();
    fileSha256_.clear();
    limitSha256_.clear();
    intervalsInFile_ = 0;
    loaded_ = false;
    online_ = false;
    // Closing an online document ends its connection.
    session_.reset();
}

// path_ is set after the first clear and survives a failed open, because ClearContents does not
// reset it.
bool CVamor800Doc::OpenFile(const std::string& path) {
    ClearContents();
    path_ = path;
    // The limits are loaded first, and short-circuiting skips reading the measurement when the
    // limit file fails.
    if (!LoadLimits() || !ReadMeasurement(path)) {
        ClearContents();
        return false;
    }
    // The period is applied before PrepareRecords, so the status counts, normalisation and
    // NrInterval cover only the records that are kept.
    ApplyEvaluationPeriod();
    PrepareRecords();
    CheckEn50160Period();
    CheckFirstInterval();
    ui_.SetStatusText(Str(tid::kReady));
    ui_.SetStatusText(Str(tid::kPleaseWaitCalculating));
    {
        // The wait cursor lasts only for the braces, covering classification and evaluation.
        WaitCursor wait(ui_);
        ClassifyEvents(data_.events, data_.job, limits_);
        EvaluateWithExtremes();
    }
    ui_.SetStatusText(Str(tid::kReady));
    // loaded_ becomes true only after every step has succeeded.
    loaded_ = true;
    return true;
}

void CVamor800Doc::SetJobTexts(const MeasurementTexts& texts) {
    texts.ApplyTo(data_.job);
}

bool CVamor800Doc::LoadLimits() {
    // An override set through SetLimitFileOverride wins over the limit file the settings name. The
    // chosen path stays in limitFilePath_ even when loading fails.
    limitFilePath_ =
        limitFileOverride_.empty() ? settings_.ReadString(setting::LimitFile) : limitFileOverride_;
    if (!LoadLimitFile(limitFilePath_, ui_, limits_)) return false;
    // A hash that cannot be computed leaves an empty string and does not fail the load.
    limitSha256_ = varelo::FileSha256(limitFilePath_).value_or("");
    return true;
}

bool CVamor800Doc::ReadMeasurement(const std::string& path) {
    ui_.SetStatusText(Str(tid::kOpeningFilePleaseWait));
    WaitCursor wait(ui_);
    FileFault fault;
    // The reader refuses a job of any other function than A and P.
    if (!ReadMeasurementFile(path, data_, fileSha256_, &fault)) {
        ShowReadFailure(ui_, path, &fault);
        return false;
    }
    // The scaling depends on the job, the file version and the Logger's firmware generation, so it
    // can only be built after the file is read. It is stored in the interval list, where Scaling()
    // later reads it.
    CRawScaling scaling;
    scaling.Build(data_.job, data_.fileVersion, data_.logger.FirmwareGeneration());
    data_.intervals.SetScaling(scaling);
    return true;
}

void CVamor800Doc::ApplyEvaluationPeriod() {
    // The question is bounded by the measured start and stop and is prefilled with the proposed
    // period.
    PeriodQuestion question{data_.job.MeasStartMeasured, data_.job.MeasStopMeasured, {}, {}};
    EvaluationPeriod proposal = EvaluationPeriod::Proposal(data_);
    question.start = proposal.start;
    question.end = proposal.end;
    // Cancelling the question selects the whole measurement, and so does an answer that fails
    // IsValid on the next line.
    period_ = ui_.AskEvaluationPeriod(question) ? EvaluationPeriod{question.start, question.end}
                                                : EvaluationPeriod::Everything();
    if (!period_.IsValid()) period_ = EvaluationPeriod::Everything();
    // The count is taken before records are removed, so IntervalsInFile reports the file's full
    // count.
    intervalsInFile_ = data_.intervals.size();
    data_.intervals.RemoveOutside(period_.start, period_.end);
    data_.statistics.RemoveOutside(period_.start, period_.end);
    data_.events.RemoveOutside(period_.start, period_.end);
}

void CVamor800Doc::PrepareRecords() {
    statusCounts_ = CountStatusConditions(data_.intervals, data_.statistics, data_.events,
                                          data_.job.MeasStopMeasured);
    NormaliseIntervals(data_.intervals, data_.job.VoltPowSysType, options_.ThdOrder());
    data_.events.RemoveAbsentPhases(data_.job.VoltPowSysType);
    // The job's counts are overwritten with what remains after the period was applied; NrStat is
    // narrowed to int16_t.
    data_.job.NrInterval = uint32_t(data_.intervals.size());
    data_.job.NrStat = int16_t(data_.statistics.size());
}

void CVamor800Doc::CheckEn50160Period() {
    if (options_.En50160WarningHidden()) return;
    // The warning appears unless both values match. For example, 1007 intervals of 600 s, or 1008
    // intervals of 300 s, each show it.
    if (data_.job.NrInterval != kEn50160Intervals || data_.job.Interval != kEn50160IntervalSeconds)
        ui_.ShowMessage(tid::kMsgPeriodNotEn50160, Str(tid::kMsgPeriodNotEn50160),
                        MessageIcon::Information);
}

void CVamor800Doc::CheckFirstInterval() {
    if (!FirstIntervalMisrecorded(data_.job, data_.intervals)) return;
    char share[32];
    // This is the share of one interval in percent. With 1008 intervals, 100/1008 = 0.0992 is
    // written as "0.10". The max with 1 keeps a count of 0 from dividing by zero.
    std::snprintf(share, sizeof share, "%.2f",
                  100.0 / double(std::max<uint32_t>(data_.job.NrInterval, 1)));
    ui_.ShowMessage(tid::kMsgNoteFirstIntervalLoggerMeasurementNot,
                    Msg(tid::kMsgNoteFirstIntervalLoggerMeasurementNot, {share}),
                    MessageIcon::Information);
    // The measurement start moves to one interval before the new first record. For example, a
    // first record at 10:10:00 with 600 s intervals gives 10:00:00.
    --data_.job.NrInterval;
    data_.intervals.RemoveFirst();
    CTimeStamp start = data_.intervals[0].DateTime;
    start.AddSeconds(-data_.job.Interval);
    data_.job.MeasStartMeasured = start;
}

void CVamor800Doc::Reevaluate(bool fullRebuild) {
    // A fresh evaluation input is built from the current data, limits and options on each call.
    evaluation_.Evaluate(MakeEvaluationInput(data_, limits_, options_), fullRebuild);
}

bool CVamor800Doc::ReloadLimits(bool fullRebuild) {
    std::string path =
        limitFileOverride_.empty() ? settings_.ReadString(setting::LimitFile) : limitFileOverride_;
    // The new limits load into a copy, so a failed load leaves limits_, the path and the hash
    // unchanged.
    CLimitValues reloaded = limits_;
    if (!LoadLimitFile(path, ui_, reloaded)) return false;
    limits_ = reloaded;
    limitFilePath_ = path;
    limitSha256_ = varelo::FileSha256(limitFilePath_).value_or("");
    // Events are reclassified against the new limits before the re-evaluation.
    ClassifyEvents(data_.events, data_.job, limits_);
    Reevaluate(fullRebuild);
    return true;
}

void CVamor800Doc::RecomputeThd(int thdOrder) {
    // Only function A jobs are recomputed; for any other function the intervals stay as they are.
    if (data_.job.MeasFunc == kMeasFuncA) varelo::RecomputeThd(data_.intervals, thdOrder);
}

// Most channels do not depend on the evaluation: their extremes are found on another core while
// it runs. Those the evaluation makes available (unbalance, Plt) follow it, and any it takes
// away are dropped.
void CVamor800Doc::EvaluateWithExtremes() {
    // This availability is built with unbalance and flicker marked absent, so it offers only
    // channels that do not need the evaluation and can be computed before it ends.
    const AvailabilityContext unevaluated = AvailabilityContext::Build(
        data_.job, data_.logger, data_.fileVersion, online_, false, false);
    const std::vector<CMeasurementChannel> early = ExtremeChannels(unevaluated);
    ExtremeValueTable table;
    std::future<void> computing =
        std::async(std::launch::async, [&] { table.Compute(data_.intervals, early); });
    Reevaluate(true);
    computing.get();
    std::vector<CMeasurementChannel> rest;
    std::vector<int> offered;
    // offered holds every channel available after the evaluation. Those still missing from the
    // table are added now, and Retain drops entries for channels no longer offered.
    for (CMeasurementChannel& channel : ExtremeChannels(Availability())) {
        offered.push_back(channel.ChannelId());
        if (!table.Find(channel.ChannelId())) rest.push_back(std::move(channel));
    }
    table.Add(data_.intervals, rest);
    table.Retain(offered);
    // extremes_ is replaced in one step only once the table is complete.
    extremes_ = std::move(table);
}

void CVamor800Doc::ComputeExtremes() {
    extremes_.Compute(data_.intervals, ExtremeChannels(Availability()));
}

std::vector<CMeasurementChannel> CVamor800Doc::ExtremeChannels(
    const AvailabilityContext& context) const {
    std::vector<CMeasurementChannel> channels;
    // Quantities run from 1 up to the last voltage interharmonic for each of phases 0 to 3.
    // Unknown quantities, ids SetupChannel rejects and unavailable channels are skipped.
    for (int phase = 0; phase <= 3; ++phase) {
        for (int quantity = 1; quantity <= kVoltageInterharmonicLast; ++quantity) {
            if (!IsKnownQuantity(quantity)) continue;
            CMeasurementChannel channel;
            if (!channel.SetupChannel(ChannelIdOf(phase, quantity)) ||
                !channel.IsAvailable(context))
                continue;
            // The Plt provider captures this document, so the channels must not outlive it.
            channel.plt = Plt();
            channels.push_back(std::move(channel));
        }
    }
    return channels;
}

ReferenceInputs CVamor800Doc::References() const {
    // The references hold a pointer to extremes_ and are valid only while the document lives.
    return {data_.job, options_.VoltageHarmonicReference(), options_.CurrentHarmonicReference(),
            &extremes_};
}

void CVamor800Doc::MeasuringRange(int channelId, double& begin, double& end) const {
    varelo::MeasuringRange(References(), channelId, begin, end);
}

bool CVamor800Doc::ChannelExtremes(int channelId, double& minimum, double& maximum) const {
    const ExtremeValue* e = extremes_.Find(channelId);
    // Single quantities are computed under their phase-0 channel.
    if (!e && channelId < 1000) e = extremes_.Find(ChannelIdOf(0, channelId));
    if (!e) return false;
    minimum = e->minimum;
    maximum = e->maximum;
    return true;
}

double CVamor800Doc::NominalValue(int channelId) const {
    return varelo::NominalValue(References(), channelId);
}

void CVamor800Doc::HandOverChannels(std::vector<int> channels, const CTimeStamp& start,
                                    bool useList) {
    // Any list not yet taken is replaced.
    channelList_ = std::move(channels);
    channelListStart_ = start;
    useChannelList_ = useList;
}

std::vector<int> CVamor800Doc::TakeChannelList() {
    // The list is returned and left empty, so a second call yields nothing until the next
    // hand-over.
    return std::exchange(channelList_, {});
}

void CVamor800Doc::SetValueListChannels(std::vector<int> channels, const CTimeStamp& start) {
    valueList_ = {std::move(channels), start};
}

CVamor800Doc::ValueListHandOver CVamor800Doc::TakeValueListChannels() {
    // This also resets the start to a default CTimeStamp, so the hand-over is read only once.
    return std::exchange(valueList_, {});
}

int CVamor800Doc::ChannelDecimals(int channelId) const {
    // The value list writes values, so small harmonics keep their decimals.
    return varelo::ValueDecimals(channelId, References());
}

CumulativeInput CVamor800Doc::CumulativeFrequencyInput() const {
    // The nominal value callback captures this document, so the input must not outlive it.
    return {data_.intervals, data_.job,
            limits_,         evaluation_.Presence(),
            Availability(),  QuantitySettings::Current(),
            Plt(),           [this](int channelId) { return NominalValue(channelId); }};
}

std::string CVamor800Doc::FilePath(bool withFileName) const {
    if (withFileName) return path_;
    // A bare file name has an empty parent, which is returned as is. Otherwise one slash is
    // appended unless the folder already ends in one: "/data/m.vam" gives "/data/".
    std::string folder = std::filesystem::path(path_).parent_path().string();
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

int CVamor800Doc::GetIntervalLength() const {
    // Integer division turns milliseconds into seconds: 1000 ms gives 1 s, and anything below 1000
    // ms gives 0.
    return online_ ? onlineIntervalMs_ / 1000 : data_.job.Interval;
}

char CVamor800Doc::MeasurementLetter() const {
    if (data_.job.MeasFunc == kMeasFuncA) return 'A';
    if (data_.job.MeasFunc == kMeasFuncP) return 'P';
    // Online polling passes this letter to the session, so jobs of other functions pass '\0'.
    return '\0';
}

AvailabilityContext CVamor800Doc::Availability() const {
    // Unbalance and flicker channels count as available only when the evaluation produced those
    // results.
    return AvailabilityContext::Build(data_.job, data_.logger, data_.fileVersion, online_,
                                      evaluation_.Unbalance() != nullptr,
                                      evaluation_.Flicker() != nullptr);
}

}  // namespace varelo

namespace varelo {

namespace {

// What a command of the document needs.
enum Need : unsigned {
    // Each command needs every bit in its mask; kAlways sets none, so nothing can disable such a
    // command.
    kAlways = 0,
    kIntervals = 1u << 0,  // the job announces intervals
    kFunctionAOrP = 1u << 1,
    kFunctionA = 1u << 2,
    kEvents = 1u << 3,  // the job announces events
    kNotOnline = 1u << 4,
    kFiveMinutes = 1u << 5,  // 300-s intervals
    // This bit is tested together with kNotOnline, so both disable a command while the document is
    // online.
    kNoOnlineConnection = 1u << 6,
};

struct CommandRule {
    int command;
    unsigned needs;
};

// A command missing from this table is disabled, because IsCommandEnabled then falls through to
// false. For a command listed twice, the first entry decides.
constexpr CommandRule kCommandRules[] = {
    {cmd::kMeasurementInfo, kAlways},                    // information about measurement
    {cmd::kReopen, kAlways},                             // reopen
    {cmd::kExportIntervals, kIntervals},                 // export interval data as ASCII
    {cmd::kExportStatistics, kFunctionAOrP},             // export statistic data as ASCII
    {cmd::kExportEvents, kEvents},                       // export event data as ASCII
    {cmd::kExportVse, kFunctionA},                       // VSE export
    {cmd::kSpanishReport, kFunctionAOrP | kNotOnline},   // Spanish-language report
    {cmd::kExportDatabase, kNotOnline},                  // Access export
    {cmd::kExportPqdif, kIntervals | kFunctionAOrP},     // PQDIF export
    {cmd::kDerivedFiles, kFunctionA | kFiveMinutes},     // 10- and 15-minute files
    {cmd::kGraphicalSummary, kNotOnline},                // graphical summary
    {cmd::kVoltageCumulative, kNotOnline | kFunctionA},  // voltage cumulative frequency
    {cmd::kCurrentCumulative, kNotOnline | kFunctionA},  // current cumulative frequency
    {cmd::kTimeplotAoa, kNotOnline},                     // timeplot, application-oriented channels
    {cmd::kTimeplotManual, kNotOnline},                  // timeplot, manual channel selection
    {cmd::kDisDip, kNotOnline},                          // UNIPEDE events
    {cmd::kToleranceCurve, kNotOnline | kEvents},  // voltage tolerance curve: it shows only events
    {cmd::kTableSummary, kNotOnline},              // table summary
    {cmd::kStatisticalValues, kFunctionA},         // statistical values
    {cmd::kMostCritical, kFunctionA},              // five most critical values
    {cmd::kAllExceedings, kFunctionA},             // all exceedings
    {cmd::kValueList, kAlways},                    // measurement value list
    {cmd::kLoggerInfo, kNoOnlineConnection},       // Logger information
    {cmd::kOnline, kNotOnline},                    // online
    {cmd::kComplianceReport, kNotOnline | kFunctionAOrP},  // verdict needs the EN50160 evaluation
};

}  // namespace

bool CVamor800Doc::IsCommandEnabled(int commandId) const {
    for (const CommandRule& rule : kCommandRules) {
        if (rule.command != commandId) continue;
        const CMeasurementJob& job = data_.job;
        bool functionAOrP = job.MeasFunc == kMeasFuncA || job.MeasFunc == kMeasFuncP;
        // Each term fails one need. For example, kDerivedFiles on a function A job with 600 s
        // intervals fails kFiveMinutes and is disabled.
        return !((rule.needs & kIntervals) && job.NrInterval == 0) &&
               !((rule.needs & kFunctionAOrP) && !functionAOrP) &&
               !((rule.needs & kFunctionA) && job.MeasFunc != kMeasFuncA) &&
               !((rule.needs & kEvents) && job.EventReady + job.EventOpen <= 0) &&
               !((rule.needs & (kNotOnline | kNoOnlineConnection)) && online_) &&
               !((rule.needs & kFiveMinutes) && job.Interval != 300);
    }
    return false;
}

}  // namespace varelo

namespace varelo {

PltProvider CVamor800Doc::Plt() const {
    // The provider returns 0 without a flicker result, for phases outside 0 to 2, and for a record
    // whose timestamp is not in the interval list.
    return [this](const CIntervalRecord& record, int phase) -> double {
        const CFlickerStatistics* flicker = evaluation_.Flicker();
        if (!flicker || phase < 0 || phase > 2) return 0;
        // The Plt series follows the interval list, whose timestamps ascend.
        const CIntervalList& list = data_.intervals;
        size_t lo = 0, hi = list.size();
        // This binary search finds the first interval not earlier than the record. With intervals
        // at 10:00, 10:10 and 10:20, a record at 10:10 gives lo = 1 and series[1]; a record at
        // 10:05 also gives lo = 1, but the times differ, so the result is 0.
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (list[mid].DateTime < record.DateTime)
                lo = mid + 1;
            else
                hi = mid;
        }
        const std::vector<double>& series = flicker->PltSeries(phase);
        // Checking lo against the series length keeps a series shorter than the list from being
        // read past its end.
        return lo < series.size() && list[lo].DateTime == record.DateTime ? series[lo] : 0.0;
    };
}

}  // namespace varelo

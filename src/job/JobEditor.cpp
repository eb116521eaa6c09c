/*
 * Keeps one measurement job under edit, together with the Logger it was opened for (or none), the
 * chosen Logger type and the job file. Open and OpenWith build the editor from an identified
 * Logger or from the last type named in the settings, then Adopt a template or a fresh job. Adopt,
 * ApplyBasic and LoadJobFile all end in FitCurrentInputs, so current ranges, neutral and current
 * measurement match the type and sensor. changed_ is set when a page or sensor check alters the
 * job and is cleared by Adopt and by a successful save; ConfirmDiscard reads it before anything
 * replaces the job.
 */
#include "job/JobEditor.h"

#include <algorithm>
#include <cmath>

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "job/DeviceTypeFile.h"
#include "job/JobCodeTables.h"
#include "job/JobFile.h"
#include "job/JobSchedule.h"
#include "logger/LoggerInfoTexts.h"
#include "measurement/MeasurementFileReader.h"

namespace varelo {

namespace {

// Type code whose designation is used offline when the settings name no known designation.
constexpr const char* kOfflineType = "408b";
constexpr int kNotSupported = 1089;
constexpr int kNoSmartSensor = 1085;
constexpr double kVoltageMax = 999000;
constexpr int kClampCurrentMax = 3000;

// Both bounds count as inside: InRange(1, 1, 999000) is true.
bool InRange(double value, double low, double high) {
    return value >= low && value <= high;  // false for NaN
}

// Converts a value to the job's raw hundredths, rounded to the nearest: Raw(1500) is 150000,
// Raw(5) is 500, Raw(230.4) is 23040.
int32_t Raw(double value) {
    return int32_t(std::llround(value * 100));
}

const DeviceTypeRow* RowOfDesignation(const std::string& designation) {
    return DeviceTypeRowOf(std::string_view(designation));
}

// Linear search of the device table by type code; nullptr when no row has it.
const DeviceTypeRow* RowOfType(const std::string& typeCode) {
    for (const DeviceTypeRow& row : DeviceTypes())
        if (typeCode == row.typeCode) return &row;
    return nullptr;
}

}  // namespace

// With no arguments the message text is used as it stands; with arguments Msg fills them in, e.g.
// the lower and upper bound of a refused range.
PageCheck Refusal(int message, JobField field, std::initializer_list<std::string> args, bool beep) {
    return {message, field, args.size() == 0 ? Str(message) : Msg(message, args), beep};
}

// Only code 2 gives 60 Hz; any other code, including unset ones, gives 50 Hz.
int16_t LoggerNominalFrequency(const CLoggerInfo& info) {
    return info.HardwNomFreq == 2 ? 60 : 50;
}

int16_t LoggerNominalVoltage(const CLoggerInfo& info) {
    return info.HardwSupplyVoltage == 2 ? 120 : 230;
}

// A shorter type text is returned whole by substr.
std::string LoggerTypeCodeOf(const CLoggerInfo& info) {
    if (const DeviceTypeRow* row = DeviceTypeRowOf(info)) return row->typeCode;
    return info.HardwType.substr(0, 4);
}

JobEditor::JobEditor(uint32_t function, const JobEditorContext& context)
    : function_(function), context_(context) {}

// Raw values are hundredths, so 23000 stands for 230.00 V. The upper short threshold is 105 at 60
// Hz and 110 otherwise.
CMeasurementJob JobEditor::NewJob(uint32_t function, int16_t nominalFrequency,
                                  const CTimeStamp& now) {
    CMeasurementJob job;
    job.MeasFunc = function;
    job.PowSysNomFreq = nominalFrequency;
    job.PowSysNomVolt = 230;
    job.JobType = kJobTimeActivated;
    job.NrMeasSectionsProg = 0;
    job.NomVoltRawVal = 23000;
    job.VoltPrimaryRawVal = 23000;
    job.VoltSecondaryRawVal = 23000;
    job.VoltTransformer = 0;
    job.VoltPowSysType = kPowSysWye;
    job.VoltMinMaxValInterval = 0;
    job.VoltInputRangeCode = 6;
    job.Interval = 600;
    job.IntervalMemModel = 0;
    job.EventMemModel = 0;
    job.VoltUpperThreshShort = nominalFrequency == 60 ? 105.0f : 110.0f;
    job.VoltLowerThreshShort = 90.0f;
    job.EventHysteresis = 0;
    job.PhCurrClampRawVal = Raw(1500);
    job.NeutralClampCurrRawVal = Raw(1500);
    job.PhCurrTransformer = 0;
    job.PhCurrPrimaryRawVal = Raw(1000);
    job.PhCurrSecondaryRawVal = Raw(5);
    job.NeutralCurrTransformer = 0;
    job.NeutralCurrPrimaryRawVal = Raw(1000);
    job.NeutralCurrSecondaryRawVal = Raw(5);
    job.NeutralMeas = 0;
    job.SpecialTransformerPhase = 0;
    job.PowMinMaxValInterval = kPowerAveragingMinute;
    // The start must be set before the stop, because EndAfterIntervals counts from it using the
    // interval and section count already in job.
    job.ProgStartMeas = DefaultJobStart(now, job.Interval);
    job.ProgStopMeas = EndAfterIntervals(job, job.ProgStartMeas, kDefaultJobIntervals);
    return job;
}

std::optional<JobEditor> JobEditor::Open(uint32_t function, JobLoggerAccess* logger,
                                         const JobEditorContext& context, const CTimeStamp& now) {
    std::optional<JobLoggerIdentity> identity;
    if (logger) {
        UserInterface& ui = context.ui;
        {
            // The inner block ends the wait cursor before the status returns to ready; identity
            // stays empty when the Logger does not answer, which opens the editor offline.
            WaitCursor wait(ui);
            ui.SetStatusText(Str(tid::kTestingLoggerStatusPleaseWait));
            identity = logger->Identify(function);
        }
        ui.SetStatusText(Str(tid::kReady));
    }
    // The pointer refers to the local optional and is used only during OpenWith, where UseLogger
    // copies the info.
    return OpenWith(function, identity ? &*identity : nullptr, context, now);
}

std::optional<JobEditor> JobEditor::OpenWith(uint32_t function, const JobLoggerIdentity* identity,
                                             const JobEditorContext& context,
                                             const CTimeStamp& now) {
    JobEditor editor(function, context);
    if (identity) {
        const std::string type = LoggerTypeCodeOf(identity->info);
        // A type code beginning with "30" is the basic family; such a Logger, or one that cannot
        // run the function, closes the editor with message 1089.
        if (!identity->supportsFunction || type.starts_with("30")) {
            context.ui.ShowMessage(kNotSupported, Str(kNotSupported), MessageIcon::Stop);
            return std::nullopt;
        }
        editor.UseLogger(identity->info);
    } else {
        // An unknown or empty stored designation falls back to the designation of the offline
        // type's row.
        std::string designation = context.settings.ReadString(setting::LastUsedBoxType);
        if (!RowOfDesignation(designation)) designation = RowOfType(kOfflineType)->designation;
        editor.ChooseType(designation);
    }
    std::optional<CMeasurementJob> job =
        JobTemplate(function, context.settings, context.ui, context.dataFolder);
    // The type is chosen before Adopt, because Adopt and FitCurrentInputs read connected_ and
    // typeCode_; without a template a fresh job is used.
    editor.Adopt(job ? *job : editor.InitialJob(now));
    // Warns only after Adopt, since the check reads the adopted job's ClampId.
    editor.WarnMissingSensor();
    return editor;
}

CMeasurementJob JobEditor::InitialJob(const CTimeStamp& now) const {
    // Connected, the job takes the Logger's frequency; its sensor values come later from
    // ApplyLoggerOverrides.
    if (connected_) return NewJob(function_, LoggerNominalFrequency(logger_), now);
    // Offline: 50 Hz and 230 V, with the sensor the settings name.
    CMeasurementJob job = NewJob(function_, 50, now);
    // Out-of-range settings are clamped (sensor id 0..10, maximum current 1..65535) so that the
    // narrowing casts keep the intended value.
    job.ClampId = uint8_t(std::clamp(context_.settings.ReadInt(setting::LastUsedClamp), 0, 10));
    job.MaxClampCurr =
        uint16_t(std::clamp(context_.settings.ReadInt(setting::MaxClampCurrent), 1, 65535));
    return job;
}

void JobEditor::Adopt(const CMeasurementJob& job) {
    job_ = job;
    // Connected, the Logger's data override the job; offline only the chosen type's family and
    // capacity are applied.
    if (connected_)
        ApplyLoggerOverrides();
    else
        FitToType();
    FitCurrentInputs();
    // An adopted job counts as unchanged, whatever the overrides and fitting altered.
    changed_ = false;
}

// No FitToType here: Adopt's ApplyLoggerOverrides sets the hardware number and capacity from the
// Logger instead.
void JobEditor::UseLogger(const CLoggerInfo& info) {
    connected_ = true;
    logger_ = info;
    typeCode_ = LoggerTypeCodeOf(info);
    designation_ = DeviceDesignation(info);
}

void JobEditor::ChooseType(const std::string& designation) {
    const DeviceTypeRow* row = RowOfDesignation(designation);
    // An unknown designation leaves type, designation and job as they were.
    if (!row) return;
    designation_ = row->designation;
    typeCode_ = row->typeCode;
    FitToType();
}

void JobEditor::FitToType() {
    // Only the extended family gives 400; the basic family and unknown types (family 0) give 300.
    job_.InstrHardwNr = Family() == 400 ? 400 : 300;
    job_.NrIntervalMax = IntervalCapacity(designation_);
}

int32_t JobEditor::IntervalCapacity(const std::string& designation) const {
    // The connected Logger's own designation uses its reported capacity; others are read from the
    // device file for the function letter, and zero or less falls back to kDefaultJobIntervals.
    if (connected_ && designation == DeviceDesignation(logger_))
        return logger_.intervalCapacity > 0 ? logger_.intervalCapacity : kDefaultJobIntervals;
    const DeviceTypeRow* row = RowOfDesignation(designation);
    const int intervals =
        row ? DeviceTypeIntervals(row->typeCode, FunctionLetter(function_), context_.firmwareFolder)
            : 0;
    // A missing device file must not leave a job that holds no interval at all.
    return intervals > 0 ? intervals : kDefaultJobIntervals;
}

void JobEditor::ApplyLoggerOverrides() {
    job_.PowSysNomFreq = LoggerNominalFrequency(logger_);
    // Example: a job with PowSysNomVolt 230, NomVoltRawVal 23000 and no transformer, on a Logger
    // with supply code 2, gets 12000 and 120; with NomVoltRawVal 40000 it keeps 40000.
    const int16_t voltage = LoggerNominalVoltage(logger_);
    // A nominal voltage that was the job's own system voltage moves with it, so that the event
    // thresholds refer to the Logger's system; one entered for a transformer or for the
    // voltage between phases was meant for the installation and stays.
    if (job_.VoltTransformer != 1 && job_.NomVoltRawVal == job_.PowSysNomVolt * 100)
        job_.NomVoltRawVal = voltage * 100;
    job_.PowSysNomVolt = voltage;
    job_.InstrHardwNr = Family() == 400 ? 400 : 300;
    // Only the extended family takes the sensor from the Logger; a basic-family job keeps its own
    // sensor fields.
    if (Family() == 400) {
        job_.ClampId = logger_.ClampId;
        job_.MaxClampCurr = logger_.MaxClampCurr;
        job_.ClampSerNr = logger_.ClampSerNr;
    }
    job_.NrIntervalMax =
        logger_.intervalCapacity > 0 ? logger_.intervalCapacity : kDefaultJobIntervals;
}

void JobEditor::WarnMissingSensor() {
    // Offline the editor never warns; connected, only an extended-family Logger whose type expects
    // a smart sensor but reports sensor id 0 does.
    if (connected_ && Family() == 400 && job_.ClampId == 0 && ExpectsSmartSensor(typeCode_))
        context_.ui.ShowMessageWithCaption(kNoSmartSensor, Str(kNoSmartSensor),
                                           MessageIcon::Warning,
                                           Str(tid::kProgramName) + " / " + Str(tid::kLogger));
}

int JobEditor::Family() const {
    return FamilyOfType(typeCode_);
}

std::string JobEditor::Title() const {
    std::string title = Msg(tid::kSetUpLoggerFunction, {FunctionLetter(function_)});
    if (!path_.empty()) title += " - " + path_;
    return title;
}

JobEditorState JobEditor::WriteState() const {
    // The flag is true only for a connected extended-family Logger; the sensor id travels with it.
    return {connected_ && Family() == 400, job_.ClampId};
}

void JobEditor::TakePage(const CMeasurementJob& job) {
    // A copy equal to the job leaves changed_ as it was. Unlike ApplyBasic, the current inputs are
    // not refitted here.
    if (job == job_) return;
    job_ = job;
    changed_ = true;
}

std::vector<std::string> JobEditor::OfferedLoggerTypes() const {
    std::vector<std::string> designations;
    const std::string letter = FunctionLetter(function_);
    // Only types whose device file lists at least one interval for the function letter are
    // offered, in device-table order.
    for (const DeviceTypeRow& row : DeviceTypes())
        if (DeviceTypeIntervals(row.typeCode, letter, context_.firmwareFolder) > 0)
            designations.push_back(row.designation);
    return designations;
}

std::string JobEditor::MaxContinuousText(int32_t interval) const {
    // The product is taken in long long so large capacities cannot overflow; e.g. 4000 intervals
    // of 600 s is 2400000 s, 27 days 18 hours 40 minutes 0 seconds.
    const TimeSpanParts parts = SplitSeconds(static_cast<long long>(job_.NrIntervalMax) * interval);
    return Msg(tid::kMaximumContinuousMeasurement,
               {Msg(tid::kDurationDaysHoursMinutesSeconds,
                    {std::to_string(parts.days), std::to_string(parts.hours),
                     std::to_string(parts.minutes), std::to_string(parts.seconds)})});
}

bool JobEditor::CurrentPageEnabled() const {
    // Disabled only for the extended family without a sensor (ClampId 0).
    return !(Family() == 400 && job_.ClampId == 0);
}

std::vector<int> JobEditor::OfferedFrequencies() const {
    // Offline 0 is passed, for which the list offers both frequencies.
    return NominalFrequencies(connected_ ? LoggerNominalFrequency(logger_) : 0);
}

BasicSettings JobEditor::Basic() const {
    BasicSettings page;
    page.powerSystemType = job_.VoltPowSysType;
    // Raw hundredths become volts: 23000 gives 230.
    page.nominalVoltage = job_.NomVoltRawVal * 0.01;
    page.nominalFrequency = job_.PowSysNomFreq;
    page.voltageAveraging = job_.VoltMinMaxValInterval;
    page.voltageTransformer = job_.VoltTransformer == 1;
    page.primaryVoltage = job_.VoltPrimaryRawVal * 0.01;
    page.secondaryVoltage = job_.VoltSecondaryRawVal * 0.01;
    page.loggerDesignation = designation_;
    page.clampId = job_.ClampId;
    page.maxClampCurrent = job_.MaxClampCurr;
    page.interval = job_.Interval;
    page.intervalMemoryModel = job_.IntervalMemModel;
    page.powerAveraging = job_.PowMinMaxValInterval;
    page.jobType = job_.JobType;
    return page;
}

PageCheck JobEditor::ApplyBasic(const BasicSettings& page) {
    // Checks run in order nominal voltage, transformer voltages (only with a transformer), clamp
    // current; the first failure is returned with its field and bounds and the job is left
    // untouched. The nominal voltage is floored: 230.7 becomes 230 and is stored as 23000.
    const double nominal = std::floor(page.nominalVoltage);
    if (!InRange(nominal, 1, kVoltageMax))
        return Refusal(1079, JobField::NominalVoltage, {"1", "999000"});
    if (page.voltageTransformer) {
        if (!InRange(page.primaryVoltage, 1, kVoltageMax))
            return Refusal(1246, JobField::PrimaryVoltage, {"1", "999000"});
        if (!InRange(page.secondaryVoltage, 1, kVoltageMax))
            return Refusal(1247, JobField::SecondaryVoltage, {"1", "999000"});
    }
    // The maximum clamp current must be whole: 1500.5 is refused although it lies in range.
    if (!InRange(page.maxClampCurrent, 1, kClampCurrentMax) ||
        page.maxClampCurrent != std::floor(page.maxClampCurrent))
        return Refusal(61714, JobField::MaxClampCurrent, {"1", "3000"});

    // All values go into a copy first, so the whole job can be compared with the old one at the
    // end.
    CMeasurementJob job = job_;
    job.VoltPowSysType = page.powerSystemType;
    job.NomVoltRawVal = int32_t(nominal) * 100;
    job.PowSysNomFreq = page.nominalFrequency;
    job.VoltMinMaxValInterval = page.voltageAveraging;
    job.VoltTransformer = page.voltageTransformer ? 1 : 0;
    // Without a transformer the stored primary and secondary values keep their earlier contents.
    if (page.voltageTransformer) {
        job.VoltPrimaryRawVal = Raw(page.primaryVoltage);
        job.VoltSecondaryRawVal = Raw(page.secondaryVoltage);
    }
    job.ClampId = page.clampId;
    job.MaxClampCurr = uint16_t(page.maxClampCurrent);
    job.IntervalMemModel = page.intervalMemoryModel;
    job.PowMinMaxValInterval = page.powerAveraging;
    job.JobType = page.jobType;
    // Compared before the page's interval overwrites it.
    const bool intervalChanged = job.Interval != page.interval;
    job.Interval = page.interval;
    // Below 60 s the "1 minute" power averaging is not offered, so "1 second" is forced and the
    // programmed sections are cleared.
    if (job.Interval < 60) {
        job.PowMinMaxValInterval = kPowerAveragingSecond;
        job.NrMeasSectionsProg = 0;
    }
    // Programmed sections are kept only for time-activated jobs.
    if (job.JobType != kJobTimeActivated) job.NrMeasSectionsProg = 0;
    // The stop is recomputed from the unchanged start only when the interval changed; it runs
    // after the sections were cleared so it counts with the final ones.
    if (intervalChanged)
        job.ProgStopMeas = EndAfterIntervals(job, job.ProgStartMeas, kDefaultJobIntervals);

    const CMeasurementJob before = job_;
    // job_ is set before ChooseType, since ChooseType writes the type's hardware number and
    // capacity into job_.
    job_ = job;
    if (!page.loggerDesignation.empty() && page.loggerDesignation != designation_)
        ChooseType(page.loggerDesignation);
    // Set again because ChooseType runs only when the designation changed.
    job_.InstrHardwNr = Family() == 400 ? 400 : 300;
    FitCurrentInputs();
    // Re-entering the same values leaves changed_ as it was.
    if (job_ != before) changed_ = true;
    return {};
}

void JobEditor::FitCurrentInputs() {
    // Ranges are mapped first; the neutral then gets the sensor id only for the extended family,
    // the basic family passing 0.
    MapCurrentRanges();
    job_.NeutralMeas =
        NeutralMeasurement(job_.VoltPowSysType, typeCode_, Family() == 400 ? job_.ClampId : 0);
    const int inputs = CurrentInputsOfType(typeCode_);
    // Currents are measured when the type has fixed inputs, or when its currents come from a
    // sensor (-1) and one is attached; types with 0 inputs never measure them.
    job_.CurrPowSys = inputs > 0 || (inputs < 0 && job_.ClampId != 0) ? 1 : 0;
}

void JobEditor::MapCurrentRanges() {
    const std::vector<double> offered =
        OfferedCurrentRanges(Family(), job_.ClampId, job_.MaxClampCurr);
    // Offered ranges are in amperes and are scaled to raw hundredths so they compare with the
    // stored values: 1500 A becomes 150000.
    std::vector<double> rawOffered;
    for (double range : offered)
        rawOffered.push_back(double(Raw(range)));
    job_.PhCurrClampRawVal = int32_t(MapCurrentRange(job_.PhCurrClampRawVal, rawOffered));
    job_.NeutralClampCurrRawVal = int32_t(MapCurrentRange(job_.NeutralClampCurrRawVal, rawOffered));
}

bool JobEditor::CheckSensor(JobLoggerAccess& logger) {
    std::optional<JobLoggerIdentity> identity;
    {
        WaitCursor wait(context_.ui);
        identity = logger.Identify(function_);
    }
    // Without an answer the job stays as it was. The sensor fields go through TakePage, so
    // changed_ is set only when they differ; logger_ is updated only when connected.
    if (!identity) return false;
    CMeasurementJob job = job_;
    job.ClampId = identity->info.ClampId;
    job.MaxClampCurr = identity->info.MaxClampCurr;
    job.ClampSerNr = identity->info.ClampSerNr;
    TakePage(job);
    if (connected_) logger_ = identity->info;
    WarnMissingSensor();
    return true;
}

bool JobEditor::ConfirmDiscard(int question) {
    // Yes saves and lets the editor go on only if the save cleared changed_, so a cancelled Save
    // As or failed write keeps the editor where it is.
    if (!changed_) return true;
    const Answer answer =
        context_.ui.Ask({question, Str(question), MessageIcon::Question, false, true});
    if (answer == Answer::Cancel) return false;
    if (answer == Answer::No) return true;
    Save();
    return !changed_;
}

bool JobEditor::Save() {
    // Without a file path the person is asked for one; only a saved result clears changed_.
    if (path_.empty()) return SaveAs();
    const JobSaveResult result = SaveJobFile(job_, path_, context_.ui);
    if (result == JobSaveResult::Saved) changed_ = false;
    return result == JobSaveResult::Saved;
}

bool JobEditor::SaveAs() {
    const JobFileNames names = JobFileNamesOf(job_.MeasFunc);
    std::string path = path_;
    // The dialog starts from the current path; path_ is replaced only after the write succeeded,
    // so a failed save keeps the old file name.
    if (!context_.ui.ChooseSaveFile(names.saveTitle, names.filter, names.extension,
                                    context_.userFolder, path))
        return false;
    const JobSaveResult result = SaveJobFile(job_, path, context_.ui);
    if (result != JobSaveResult::Saved) return false;
    path_ = path;
    changed_ = false;
    return true;
}

bool JobEditor::LoadJobFile(const std::string& path) {
    CMeasurementJob job;
    // The header check and the read must both succeed before path_ or the job change.
    if (!CheckFile(path) || !ReadJobFile(path, job)) return false;
    path_ = path;
    Adopt(job);
    return true;
}

int JobEditor::LoggerJobRefusal(const CLoggerInfo& info, bool old) {
    const char state = info.OperatingState;
    // Checks in order: an old job cannot be read in states A, F, S or V (1098); state K refuses
    // either read (962); a Logger not running function A gives 1011.
    if (old && (state == 'A' || state == 'F' || state == 'S' || state == 'V')) return 1098;
    if (state == 'K') return 962;
    if (info.MeasurementFunction() != kMeasFuncA) return 1011;
    return 0;
}

JobEditor::OpenResult JobEditor::OpenFromLogger(bool old, JobLoggerAccess& logger) {
    // Unsaved changes are settled before the Logger is asked.
    if (!ConfirmDiscard(194)) return OpenResult::Cancelled;
    CLoggerInfo info;
    int refused = 0;
    std::optional<CMeasurementJob> job;
    {
        WaitCursor wait(context_.ui);
        // The callback records the refusal for the message below and returns it so that the read
        // can stop on any nonzero code.
        job = logger.ReadJob(
            old,
            [&](const CLoggerInfo& identity) {
                refused = LoggerJobRefusal(identity, old);
                return refused;
            },
            info);
    }
    // The refusal is shown after the wait cursor ended; only 1011 shows as a warning.
    if (refused != 0) {
        context_.ui.ShowMessage(refused, Str(refused),
                                refused == 1011 ? MessageIcon::Warning : MessageIcon::None);
        return OpenResult::Refused;
    }
    // A read that fails without a refusal shows nothing here.
    if (!job) return OpenResult::Failed;
    Adopt(*job);
    return OpenResult::Opened;
}

}  // namespace varelo

// Writing a job to the Logger: the refusals, the firmware update the job needs, and the write.
#include <memory>

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "logger/FirmwareDownload.h"
#include "logger/LoggerLink.h"
#include "logger/LoggerOperations.h"
#include "logger/LoggerProtocol.h"
#include "logger/SaveDataProgress.h"
#include "logger/SoftwareInformation.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

// Dialog ids for AskOldBootProgram. OldBootProgramDialog matches on 137, and any other id gets the
// boot 1.10 texts.
constexpr int kBootProgram100Dialog = 137;
constexpr int kBootProgram110Dialog = 138;
// The progress range for the job step. WriteJob sets half of it before the write and all of it
// after the write.
constexpr long kJobBytes = 675;
constexpr uint32_t kAfterWriteMs = 500;
// The Logger clock is set to the next whole PC second plus these 4 seconds.
constexpr long long kClockLeadSeconds = 4;
// The function A firmware also runs function P jobs.
constexpr uint32_t kFirmwareFunction = kMeasFuncA;

// The question before the job replaces what the Logger holds, by its job-state letter.
int ReplaceQuestion(char letter) {
    // A, S, F and V map to question ids 298, 317 and 318 in either case. Any other letter returns
    // 0, meaning no question is asked.
    switch (letter) {
        case 'A':
        case 'S':
        case 'a':
        case 's': return 298;
        case 'F':
        case 'f': return 317;
        case 'V':
        case 'v': return 318;
        default: return 0;
    }
}

// Compares the first JobClass(state) entries of jobFunction, capped at the array size, with the
// job's function. For example, class 2 with stored functions {A, P} and an A job gives true, and
// class 0 always gives false.
bool FunctionsDiffer(const CLoggerInfo& info, uint32_t function) {
    const int jobs = JobClass(info.OperatingState);
    for (int i = 0; i < jobs && i < int(info.jobFunction.size()); ++i)
        if (info.jobFunction[size_t(i)] != function) return true;
    return false;
}

}  // namespace

// Returns two texts for the boot 1.00 dialog and five texts for the boot 1.10 dialog.
OldBootProgramText OldBootProgramDialog(int dialogId) {
    if (dialogId == kBootProgram100Dialog)
        return {Txt(txt::logger_boot100_title),
                {Txt(txt::logger_boot100_noDownload), Txt(txt::logger_boot100_upgrade)}};
    return {Txt(txt::logger_boot110_title),
            {Txt(txt::logger_boot110_oldBoot), Txt(txt::logger_boot110_directCable),
             Txt(txt::logger_boot110_baudRate), Txt(txt::logger_boot110_yes),
             Txt(txt::logger_boot110_no)}};
}

// Runs the checks in a fixed order and stops at the first failure with Refused, so the person sees
// at most one refusal. Done means every check passed.
OperationResult CLoggerOperations::RefuseJobWrite(const CMeasurementJob& job,
                                                  const JobEditorState& editor,
                                                  const CLoggerInfo& info) {
    UserInterface& ui = link_.Ui();
    // The clamp check applies only when the editor is set to the extended family.
    if (editor.extendedFamily && info.ClampId != editor.clampId) {
        ui.ShowMessage(tid::kMsgTypeConnectedClampOtherThanClamp,
                       Str(tid::kMsgTypeConnectedClampOtherThanClamp), MessageIcon::Stop);
        return OperationResult::Refused;
    }
    // A time-activated job whose programmed start is earlier than the Logger's own clock needs the
    // person's confirmation, question 319.
    if (job.JobType == kJobTimeActivated && info.InstrTime > job.ProgStartMeas &&
        ui.Ask({319, Str(tid::kStartTimeProgrammedLiesPastAccording)}) != Answer::Yes)
        return OperationResult::Refused;
    // The question id also serves as the string id of its text. Any answer other than Yes refuses
    // the write.
    if (const int question = ReplaceQuestion(info.OperatingState);
        question != 0 && ui.Ask({question, Str(question)}) != Answer::Yes)
        return OperationResult::Refused;
    // Only 50 Hz and 60 Hz are accepted. Any other value is named in the warning.
    if (job.PowSysNomFreq != 50 && job.PowSysNomFreq != 60) {
        ui.ShowMessage(
            tid::kMsgJobBeenDefinedNominalFrequencyHz,
            Msg(tid::kMsgJobBeenDefinedNominalFrequencyHz, {std::to_string(job.PowSysNomFreq)}),
            MessageIcon::Warning);
        return OperationResult::Refused;
    }
    // Only 230 V and 120 V are accepted.
    if (job.PowSysNomVolt != 230 && job.PowSysNomVolt != 120) {
        ui.ShowMessage(
            tid::kMsgJobBeenDefinedNominalVoltageV,
            Msg(tid::kMsgJobBeenDefinedNominalVoltageV, {std::to_string(job.PowSysNomVolt)}),
            MessageIcon::Warning);
        return OperationResult::Refused;
    }
    return OperationResult::Done;
}

// Reports the result through the return value and fills bootUpdate and appUpdate. Those two flags
// are meaningful only when the result is not Refused.
CLoggerOperations::FirmwareNeed CLoggerOperations::DecideFirmwareUpdate(const CLoggerInfo& info,
                                                                        bool& bootUpdate,
                                                                        bool& appUpdate) {
    UserInterface& ui = link_.Ui();
    SoftwareInformation software(info, ui, firmwareFolder_);
    // The Logger must support function A, because that firmware also runs P jobs.
    if (!software.SupportsMeasurementFunction(kFirmwareFunction, -1, -1)) {
        ui.ShowMessage(tid::kMsgLoggerDoesNotSupportSelectedMeasurement,
                       Str(tid::kMsgLoggerDoesNotSupportSelectedMeasurement), MessageIcon::Warning);
        return FirmwareNeed::Refused;
    }
    const std::string boot = software.BootProgramVersion();
    if (boot.empty()) return FirmwareNeed::Refused;
    const double loggerBoot = VersionNumber(info.VersionBoot);
    // A Logger with boot program 1.00 is always refused once its dialog has been shown, whatever
    // the person answers.
    if (loggerBoot == 1.00) {
        ui.AskOldBootProgram(kBootProgram100Dialog);
        return FirmwareNeed::Refused;
    }
    // Boot program 1.10 continues only if the person agrees. The baud rate setting is then fixed
    // at 19200 before any download.
    if (loggerBoot == 1.10) {
        if (!ui.AskOldBootProgram(kBootProgram110Dialog)) return FirmwareNeed::Refused;
        settings_.Write(setting::BaudRate, std::string("19200"));
    }
    // A newer packaged boot program means a boot update. In that case the application versions are
    // not compared and appUpdate stays false.
    bootUpdate = VersionNumber(boot) > loggerBoot;
    appUpdate = false;
    // When the Logger already runs function A firmware, the CPU version is compared first. The DSP
    // version is checked only when the CPU is up to date, and any missing packaged version
    // refuses.
    if (!bootUpdate && info.MeasurementFunction() == kFirmwareFunction) {
        const std::string cpu = software.CpuApplicationVersion(kFirmwareFunction, -1, -1);
        if (cpu.empty()) return FirmwareNeed::Refused;
        appUpdate = VersionNumber(cpu) > VersionNumber(info.VersionCPU);
        if (!appUpdate) {
            const std::string dsp = software.DspApplicationVersion(kFirmwareFunction, -1, -1);
            if (dsp.empty()) return FirmwareNeed::Refused;
            appUpdate = VersionNumber(dsp) > VersionNumber(info.VersionDSP);
        }
    } else if (!bootUpdate) {
        appUpdate = true;
    }
    return bootUpdate || appUpdate ? FirmwareNeed::Update : FirmwareNeed::None;
}

bool CLoggerOperations::UpdateFirmware(CLoggerProtocol& protocol, SaveDataProgress& window,
                                       const CLoggerInfo& info, int frequencyCode) {
    // The range is set before the download object starts reporting progress.
    window.SetJobRange(kJobBytes);
    FirmwareDownload download(protocol, window, info, link_.Ui(), firmwareFolder_);
    // The counting passes size the bar so that the real ones show a true percentage.
    return download.DownloadBootProgram(true) &&
           download.DownloadApplication(kFirmwareFunction, true, frequencyCode) &&
           download.DownloadBootProgram(false) &&
           download.DownloadApplication(kFirmwareFunction, false, frequencyCode);
}

bool CLoggerOperations::WriteJob(CLoggerProtocol& protocol, const CMeasurementJob& job,
                                 CLoggerInfo& info, SaveDataProgress* window) {
    UserInterface& ui = link_.Ui();
    // The plain Connect(0) call comes first, and only the result of Connect(info, 0) decides
    // whether the write goes ahead.
    protocol.Connect(0);
    if (protocol.Connect(info, 0) != CLoggerProtocol::kConnected) {
        ui.ShowMessage(tid::kMsgLoggerErrorConnectionStateLoggerIncorrect,
                       Str(tid::kMsgLoggerErrorConnectionStateLoggerIncorrect), MessageIcon::Stop);
        protocol.EndConnection();
        return false;
    }
    // The job can be written only to function A firmware. A Logger left on another function is
    // rejected here.
    if (info.MeasurementFunction() != kFirmwareFunction) {
        ui.ShowMessage(tid::kMsgLoggerErrorMeasurementFunctionMeasurementFunction,
                       Str(tid::kMsgLoggerErrorMeasurementFunctionMeasurementFunction),
                       MessageIcon::Stop);
        protocol.EndConnection();
        return false;
    }
    // The clock is synchronised only when the AutoTimeSync setting equals 1.
    if (settings_.ReadInt(setting::AutoTimeSync) == 1) {
        ui.SetStatusText(Str(tid::kSetDateTime));
        CTimeStamp time = NextPcSecond();
        time.AddSeconds(kClockLeadSeconds);
        WriteDateTime(protocol, time);
        ui.SetStatusText(Str(tid::kReady));
    }
    // The progress window exists only after a firmware update, so every use of it is guarded
    // against null.
    if (window) window->SetJobPosition(kJobBytes / 2);
    // Firmware before generation 1 knows only the function A job.
    CMeasurementJob written = job;
    // The write uses a copy, so the caller's job keeps its function P while firmware before
    // generation 1 receives it as A.
    if (job.MeasFunc == kMeasFuncP && info.FirmwareGeneration() < 1) written.MeasFunc = kMeasFuncA;
    // Success means the protocol returned exactly 1.
    const bool ok = protocol.WriteMeasurementJob(written) == 1;
    protocol.EndConnection();
    if (window) window->SetJobPosition(kJobBytes);
    // Waits 500 ms after ending the connection, before the result message is shown.
    protocol.Pause(kAfterWriteMs);
    // Message 248 reports success and 372 reports failure.
    ui.ShowMessage(ok ? 248 : 372, Str(ok ? 248 : 372), MessageIcon::None);
    return ok;
}

// Connects once to read the Logger info, then runs the refusal checks and the firmware decision.
// It restarts the Logger if needed, updates the firmware if needed, and finally writes the job,
// all over one protocol object.
OperationResult CLoggerOperations::WriteJobToLogger(const CMeasurementJob& job,
                                                    const JobEditorState& editor) {
    UserInterface& ui = link_.Ui();
    // Keeps the wait cursor up for the whole operation.
    WaitCursor wait(ui);
    CLoggerInfo info;
    std::unique_ptr<CLoggerProtocol> protocol =
        ConnectStep(info, CLoggerProtocol::kJobFunctionFromJob);
    if (!protocol) return OperationResult::Failed;
    // Computed from the info just read, and the connection is then ended before any dialog
    // appears.
    const bool functionsDiffer = FunctionsDiffer(info, job.MeasFunc);
    protocol->EndConnection();

    if (OperationResult refused = RefuseJobWrite(job, editor, info);
        refused != OperationResult::Done)
        return refused;
    bool bootUpdate = false;
    bool appUpdate = false;
    const FirmwareNeed need = DecideFirmwareUpdate(info, bootUpdate, appUpdate);
    if (need == FirmwareNeed::Refused) return OperationResult::Refused;

    // A Logger holding jobs of another function, or one about to take new firmware, must restart
    // first. A failed connect or restart ends the operation as Failed.
    if (functionsDiffer || need == FirmwareNeed::Update) {
        const bool restarted =
            protocol->Connect(0) == CLoggerProtocol::kConnected && protocol->Restart();
        protocol->EndConnection();
        if (!restarted) return OperationResult::Failed;
    }
    std::unique_ptr<SaveDataProgress> window;
    if (need == FirmwareNeed::Update) {
        window = std::make_unique<SaveDataProgress>(ui);
        // Frequency code 2 is passed for a 60 Hz job and 1 for any other.
        if (!UpdateFirmware(*protocol, *window, info, job.PowSysNomFreq == 60 ? 2 : 1))
            return OperationResult::Failed;
    }
    return WriteJob(*protocol, job, info, window.get()) ? OperationResult::Done
                                                        : OperationResult::Failed;
}

}  // namespace varelo

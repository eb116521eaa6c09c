/*
 * Reads a measurement out of a Logger into a measurement file. ReadResults first connects briefly
 * to identify the Logger and refuse unsupported devices or job states. It then asks for a save
 * path, reconnects and passes the protocol to SaveReadOut. SaveReadOut writes the job, then
 * intervals, statistic segments and events in that order, optionally mirroring each record into a
 * dump. Every read loop pumps UI messages between records and fails as soon as PumpMessages
 * returns true; ReadOutFile lets an interval restart recreate the file from scratch.
 */
#include "logger/ReadResults.h"

#include <memory>
#include <optional>

#include "app/Settings.h"
#include "app/ShellRules.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "logger/LoggerProtocol.h"
#include "logger/ReadOutDump.h"
#include "logger/ReadOutProgress.h"
#include "logger/SoftwareInformation.h"
#include "measurement/EventRecord.h"
#include "measurement/IntervalRecord.h"
#include "measurement/LoggerInfo.h"
#include "measurement/MeasurementFileWriter.h"
#include "measurement/MeasurementJob.h"
#include "measurement/StatisticSegment.h"

namespace varelo {

namespace {

// Appends the text of each state bit set in states, in table order, separated by ", "; e.g. the
// application and test bits give text 1005 then text 1008, and no bits give an empty string.
std::string StateNames(unsigned states) {
    static constexpr struct {
        unsigned code;
        int textId;
    } kNames[] = {{kStateApplication, 1005},
                  {kStateBootProgram, 1006},
                  {kStateDownloadProgram, 1007},
                  {kStateTestProgram, 1008}};
    std::string names;
    for (const auto& n : kNames) {
        if (!(states & n.code)) continue;
        if (!names.empty()) names += ", ";
        names += Str(n.textId);
    }
    return names;
}

// Look-ahead within which an empty record means a restarted circular memory.
uint32_t GapLookAhead(uint32_t function) {
    return function == kMeasFuncA ? 528 : 209;
}

// These letters allow a restarted circular memory when job 1 is selected.
bool IsActiveLetter(char letter) {
    return letter == 'A' || letter == 'S' || letter == 'a' || letter == 's';
}

// The message that refuses the read-out for a job-state letter; 0 goes on, -1 stops silently.
int StateRefusal(char letter, uint16_t job, const CLoggerInfo& info) {
    // With job 0, a job without intervals is refused by message 1445; e.g. letter 'F' with
    // intervalCount 0 gives 1445, and with 3 gives 0 so reading goes on.
    const int onIntervals = info.currentJob.intervalCount >= 1 ? 0 : 1445;
    switch (letter) {
        case 'A':
        case 'S': return job == 0 ? onIntervals : 1098;
        case 'F':
        case 'a':
        case 'f':
        case 's': return job == 0 ? onIntervals : 0;
        case 'v': return job == 0 ? 274 : 0;
        case 'V': return 274;
        case 'K': return 962;
        // Unknown letters make ReadResults return the empty outcome without any message.
        default: return -1;
    }
}

// Keeps the path and the Logger info so the file can be recreated after a restart; info_ is a
// reference, so the CLoggerInfo must outlive this object, and the writer may only be dereferenced
// after Start has created it.
class ReadOutFile {
public:
    ReadOutFile(std::string path, const CLoggerInfo& info) : path_(std::move(path)), info_(info) {}

    // Starts the file anew: configuration, job and the interval section header. An earlier
    // start is dropped.
    bool Start(const CMeasurementJob& job) {
        // Assigning the new writer destroys any earlier one, so a restart drops what was already
        // written through it.
        writer_ = std::make_unique<CMeasurementFileWriter>(path_);
        if (!writer_->Create()) return false;
        writer_->WriteLoggerInfo(info_);
        writer_->WriteJob(job);
        return true;
    }
    CMeasurementFileWriter& operator*() { return *writer_; }
    CMeasurementFileWriter* operator->() { return writer_.get(); }

private:
    std::string path_;
    const CLoggerInfo& info_;
    std::unique_ptr<CMeasurementFileWriter> writer_;
};

// Reads intervals 1..NrInterval in order. Returns false on cancel, on any read result other than
// 1, or when a restart cannot recreate the file.
bool ReadIntervals(ReadOutFile& file, const CMeasurementJob& job, ReadOutProgress& progress,
                   CLoggerProtocol& protocol, const CLoggerInfo& info, ReadOutDump* dump) {
    const bool functionA = job.MeasFunc == kMeasFuncA;
    const bool restartPossible =
        (protocol.JobToSelect() == 1 && IsActiveLetter(info.OperatingState)) ||
        (protocol.JobToSelect() == 0 && job.IntervalMemModel == 1);
    const uint32_t lookAhead = GapLookAhead(job.MeasFunc);
    const int generation = info.FirmwareGeneration();
    file->BeginIntervals(job);
    bool gapSeen = false;
    int written = 0;
    for (uint32_t i = 1; i <= job.NrInterval; ++i) {
        if (progress.PumpMessages()) return false;
        CIntervalRecord record;
        bool empty = false;
        const int ok = functionA ? protocol.ReadIntervalA(i, record, empty)
                                 : protocol.ReadIntervalP(i, record, generation, empty);
        if (ok != 1) return false;
        progress.SetIntervalProgress(i);
        if (empty) {
            // i - 1 counts the records before this one; e.g. for function A an empty record 528
            // (527 before it) still marks a gap, while record 529 does not.
            if (restartPossible && i - 1 < lookAhead) gapSeen = true;
            continue;
        }
        if (gapSeen) {
            // The memory restarted: what came before the gap belongs to an older round.
            gapSeen = false;
            CMeasurementJob remaining = job;
            // E.g. NrInterval 1000 with the first record after the gap at i = 40 leaves 961
            // intervals, 40 to 1000.
            remaining.NrInterval = job.NrInterval - (i - 1);
            if (!file.Start(remaining)) return false;
            file->BeginIntervals(remaining);
            written = 0;
        }
        // The file index counts from 0 over written records only, so skipped empty records leave
        // no holes.
        file->WriteInterval(record, written++);
        if (dump) dump->Interval(int(i), record, functionA);
    }
    file->EndIntervals();
    return true;
}

}  // namespace

// Three lines: the wrong-state text, then the current states and the required states, each as a
// list from StateNames.
std::string FunctionAbortedText(unsigned currentState, unsigned requiredStates) {
    return Txt(txt::logger_aborted_wrongState) + "\n" +
           FormatPrintf(Txt(txt::logger_aborted_currentState), {StateNames(currentState)}) + "\n" +
           FormatPrintf(Txt(txt::logger_aborted_requiredState), {StateNames(requiredStates)});
}

// The job is read first because its counts size the progress ranges and the loops; events are
// ready plus open ones. Success is the writer's Close result; a cancel or failed read returns
// false earlier without calling Close.
bool SaveReadOut(const std::string& path, ReadOutProgress& progress, CLoggerProtocol& protocol,
                 const CLoggerInfo& info, bool writeDumps) {
    CMeasurementJob job;
    if (protocol.ReadMeasurementJob(job) != 1) return false;
    ReadOutFile file(path, info);
    if (!file.Start(job)) return false;
    if (progress.PumpMessages()) return false;
    const long events = long(job.EventReady) + long(job.EventOpen);
    progress.SetRanges(long(job.NrInterval), job.NrStat, events);
    std::optional<ReadOutDump> dump;
    // Without writeDumps, dumps stays null and every dump call is skipped.
    if (writeDumps) dump.emplace(ReadOutDump::BaseName(path));
    ReadOutDump* dumps = dump ? &*dump : nullptr;

    if (!ReadIntervals(file, job, progress, protocol, info, dumps)) return false;

    file->BeginStatistics();
    for (int i = 1; i <= job.NrStat; ++i) {
        if (progress.PumpMessages()) return false;
        CStatisticSegment segment;
        if (protocol.ReadStatisticSegment(uint32_t(i), segment) != 1) return false;
        progress.SetStatisticProgress(i);
        file->WriteStatistic(segment, i - 1);
        if (dumps) dumps->Statistic(i, segment);
    }
    file->EndStatistics();

    file->BeginEvents();
    for (long i = 1; i <= events; ++i) {
        if (progress.PumpMessages()) return false;
        CEventRecord event;
        if (protocol.ReadEvent(uint32_t(i), event) != 1) return false;
        progress.SetEventProgress(i);
        file->WriteEvent(event, int(i - 1));
        if (dumps) dumps->Event(int(i), event);
    }
    file->EndEvents();
    return file->Close();
}

// Uses two connections: a quiet one that only identifies the Logger, then the transfer. The
// outcome's path is set only after a successful save. transferFailed is set only when the transfer
// connection ends in neither a boot program nor a connection, or when the save fails; refusals
// before that leave it untouched.
ReadResultsOutcome ReadResults(CLoggerLink& port, Settings& settings, UserInterface& ui,
                               uint16_t job,
                               const std::function<void(CLoggerProtocol&)>& configure) {
    ReadResultsOutcome outcome;
    CLoggerProtocol protocol(port, settings, job);
    // configure can adjust the protocol before either connection; an empty function is skipped.
    if (configure) configure(protocol);
    CLoggerInfo info;
    int result = 0;
    {
        // The wait cursor covers only the identifying connection, and that connection is ended
        // before the cursor goes away.
        WaitCursor wait(ui);
        result = protocol.Connect(
            info, CLoggerProtocol::kQuietWakeUp | CLoggerProtocol::kJobFunctionFromJob);
        protocol.EndConnection();
    }
    outcome.diagnostics = protocol.Diagnostics();
    // A Logger in its boot program cannot be identified either; only the transfer's own
    // connection names the state it found.
    if (result != CLoggerProtocol::kConnected) {
        ui.ShowMessage(tid::kMsgCannotConnect, Str(tid::kMsgCannotConnect), MessageIcon::Warning);
        return outcome;
    }
    // Only function A Loggers are read, and device family 300 is refused even then.
    if (info.MeasurementFunction() != kMeasFuncA || info.DeviceFamily() == 300) {
        ui.ShowMessage(tid::kMsgConnectedLoggerDoesNotSupportRequested,
                       Str(tid::kMsgConnectedLoggerDoesNotSupportRequested), MessageIcon::Stop);
        return outcome;
    }
    const int refusal = StateRefusal(info.OperatingState, job, info);
    if (refusal < 0) return outcome;
    if (refusal > 0) {
        ui.ShowMessage(refusal, Str(refusal), MessageIcon::Information);
        return outcome;
    }
    // A mismatch is only worth the message; the data can be read all the same.
    SoftwareInformation(info, ui).CheckFirmwareCompatibility(kMeasFuncA, -1, -1);

    // job indexes jobFunction and chooses the save dialog's title and filter texts.
    const bool functionA = info.jobFunction[job] == kMeasFuncA;
    std::string path;
    if (!ui.ChooseSaveFile(Msg(tid::kMeasurementFunctionSaveMeasurement, {functionA ? "A" : "P"}),
                           Str(functionA ? 1024 : 1031), "VXM",
                           settings.ReadString(setting::SavePathMeasurementfile), path))
        return outcome;
    RememberMeasurementFolder(settings, path);

    ReadOutProgress progress(ui);
    // info is cleared so the transfer connection fills it anew instead of building on the first
    // reading.
    info = CLoggerInfo{};
    result = protocol.Connect(info, 0);
    // A Logger in its boot program is reported as aborted; transferFailed stays unset.
    if (result == CLoggerProtocol::kNotRunningApplication) {
        ui.ShowMessage(kFunctionAbortedDialog,
                       FunctionAbortedText(kStateBootProgram, kStateApplication),
                       MessageIcon::Stop);
    } else if (result == CLoggerProtocol::kConnected) {
        const bool saved = SaveReadOut(path, progress, protocol, info,
                                       settings.ReadInt(setting::StoreKELVAROdata) != 0);
        outcome.transferFailed = !saved;
        if (saved) outcome.path = path;
    } else {
        outcome.transferFailed = true;
    }
    protocol.EndConnection();
    // Diagnostics are taken again so the outcome reflects the transfer, not only the identifying
    // connection.
    outcome.diagnostics = protocol.Diagnostics();
    return outcome;
}

}  // namespace varelo

/*
 * Runs one serial conversation with the Logger through CLoggerLink. ConnectAndIdentify opens the
 * port, wakes the Logger with ESC and judges its state character; commands then go out through
 * SendByte or Send, and fixed-length answers come back through Receive with its ESC-and-"x" retry
 * procedure. Failures are recorded as texts and counters in diagnostics_ for the callers to read.
 * connected_, sendEndCommand_ and extendedFamily_ decide whether EndConnection, which the
 * destructor also runs, sends the end command.
 */
#include "logger/LoggerProtocol.h"

#include <string_view>

#include "app/PortNaming.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "logger/LoggerLink.h"
#include "logger/WireCommandCatalogue.h"

namespace varelo {

namespace {

constexpr int kWakeUpAttempts = 3;
constexpr uint32_t kWakeUpPreDelayMs = 10;
constexpr uint32_t kWakeUpRetryPauseMs = 5200;
constexpr uint32_t kRetryByteDelayMs = 100;
// A retry lengthens the time-out by 1000 ms while it is below 9000 ms: 2000 ms gives 2000, 3000 up
// to 9000 over eight attempts, and 8500 grows once to 9500 and stays there.
constexpr uint32_t kRetryTimeoutStepMs = 1000;
constexpr uint32_t kRetryTimeoutGrowthLimitMs = 9000;
constexpr uint32_t kAfterEndMs = 100;
constexpr int kMaxAttempts = 8;
constexpr size_t kSingleAttemptMaxLength = 16;

// State characters that end the wake-up attempts.
constexpr std::string_view kStateCharacters = "+?P*>$#";

}  // namespace

CLoggerProtocol::CLoggerProtocol(CLoggerLink& port, Settings& settings, uint16_t jobToSelect)
    : port_(port),
      settings_(settings),
      config_(ProtocolSettings::Read(settings)),
      jobToSelect_(jobToSelect) {}

// Dropping a protocol ends its connection, so the callers' early returns still send the end
// command where one is due.
CLoggerProtocol::~CLoggerProtocol() {
    EndConnection();
}

int CLoggerProtocol::Send(std::span<const uint8_t> bytes, uint32_t preDelayMs) {
    return port_.Transmit(bytes.data(), bytes.size(), preDelayMs);
}

int CLoggerProtocol::SendByte(uint8_t byte, uint32_t preDelayMs) {
    NoteCommand(byte);
    return SendRaw(byte, preDelayMs);
}

int CLoggerProtocol::SendRaw(uint8_t byte, uint32_t preDelayMs) {
    return Send(std::span<const uint8_t>(&byte, 1), preDelayMs);
}

void CLoggerProtocol::NoteCommand(uint8_t command) {
    port_.NoteCommand(WireCommandCatalogue::Label(command));
}

int CLoggerProtocol::Receive(uint8_t* buffer, size_t count, uint32_t timeoutMs, unsigned flags) {
    // Answers of up to 16 bytes, or any answer with kSingleAttempt, get one attempt; longer ones
    // get up to eight.
    int attempts = count <= kSingleAttemptMaxLength || (flags & kSingleAttempt) ? 1 : kMaxAttempts;
    uint32_t timeout = timeoutMs != 0 ? timeoutMs : config_.maxResponseTime;
    for (int attempt = 1;; ++attempt) {
        bool last = attempt == attempts;
        // Earlier attempts are always quiet; the last reports its failure unless kQuietLastAttempt
        // is set.
        bool quiet = !last || (flags & kQuietLastAttempt);
        if (port_.ReceiveExact(buffer, count, timeout, quiet,
                               diagnostics_.transmissionErrorCount) == static_cast<int>(count))
            return static_cast<int>(count);
        if (last) return -1;
        // ESC abandons what the Logger was sending; "x" makes it send its last answer again.
        // Both belong to the command being retried.
        port_.NoteRetry(attempt + 1);
        if (SendRaw(cmd::kWakeUp, kRetryByteDelayMs) < 0) return -1;
        if (SendRaw(cmd::kRepeat, kRetryByteDelayMs) < 0) return -1;
        if (timeout < kRetryTimeoutGrowthLimitMs) timeout += kRetryTimeoutStepMs;
    }
}

size_t CLoggerProtocol::LastReceivedCount() const {
    return port_.LastReceivedCount();
}

bool CLoggerProtocol::SendCommand(uint8_t command, int notTransmittedTextId, uint32_t preDelayMs) {
    // Here a send of 0 bytes also counts as a failure.
    if (SendByte(command, preDelayMs) > 0) return true;
    diagnostics_.TransmissionError(Str(notTransmittedTextId));
    return false;
}

bool CLoggerProtocol::SendRepeat(int attempt, int notTransmittedTextId) {
    port_.NoteRetry(attempt);
    if (SendRaw(cmd::kRepeat, 0) > 0) return true;
    diagnostics_.TransmissionError(Str(notTransmittedTextId));
    return false;
}

bool CLoggerProtocol::ReceiveAnswer(uint8_t* buffer, size_t count, int shortAnswerTextId,
                                    uint32_t timeoutMs, unsigned flags) {
    if (Receive(buffer, count, timeoutMs, flags) == static_cast<int>(count)) return true;
    diagnostics_.DataError(
        Msg(shortAnswerTextId, {std::to_string(LastReceivedCount()), std::to_string(count)}));
    return false;
}

uint8_t CLoggerProtocol::WakeUp(unsigned flags, bool& failed) {
    uint8_t state = 0;
    failed = false;
    // Any send or receive failure ends at once with state 0; after three noise bytes the last one
    // is returned, and EvaluateState records it as a wrong state character.
    for (int attempt = 0; attempt < kWakeUpAttempts; ++attempt) {
        if (attempt > 0) {
            WaitCursor wait(port_.Ui());
            port_.GetClock().Sleep(kWakeUpRetryPauseMs);
        }
        if (SendByte(cmd::kWakeUp, kWakeUpPreDelayMs) < 0 ||
            Receive(&state, 1, 0, (flags & kQuietWakeUp) ? kQuietLastAttempt : 0) < 0) {
            failed = true;
            return 0;
        }
        if (kStateCharacters.find(char(state)) != std::string_view::npos) break;
        // Any other byte is noise on the line and uses up this attempt.
    }
    return state;
}

int CLoggerProtocol::EvaluateState(uint8_t state, unsigned flags) {
    switch (state) {
        // Only "+" marks the protocol connected; "?" and "P" report boot or download mode without
        // a diagnostic.
        case '+': connected_ = true; return kConnected;
        case '?':
        case 'P': return kNotRunningApplication;
        case '$':
        case '*':
        case '>':
            if (flags & kQuietWakeUp) {
                // Busy in a state that takes no commands, not even the end of the connection.
                sendEndCommand_ = false;
                // Both are cleared because EndConnection sends when either is set.
                extendedFamily_ = false;
                return kNoAnswer;
            }
            break;
        default: break;
    }
    diagnostics_.DataError(
        Msg(tid::kMsgAcknowledgeCharacterNotCorrectStateUse, {std::string(1, char(state))}));
    return kNoAnswer;
}

int CLoggerProtocol::Connect(unsigned flags) {
    return ConnectAndIdentify(nullptr, flags);
}

int CLoggerProtocol::Connect(CLoggerInfo& info, unsigned flags) {
    return ConnectAndIdentify(&info, flags);
}

int CLoggerProtocol::ConnectAndIdentify(CLoggerInfo* info, unsigned flags) {
    // Cleared first so that a failed reconnect leaves no stale state; only EvaluateState sets it
    // again.
    connected_ = false;
    if (!port_.Open(PortLabel(config_.portNumber), config_.baudText, false)) return kPortNotOpened;
    port_.WaitAfterOpen();
    bool failed = false;
    stateCharacter_ = WakeUp(flags, failed);
    if (failed) return kNoAnswer;
    int result = EvaluateState(stateCharacter_, flags);
    if (result != kConnected) return result;
    // A failed identification or job selection returns no answer while connected_ stays true, so
    // EndConnection still sends the end command.
    if (info && !Identify(*info, flags)) return kNoAnswer;
    if (jobToSelect_ != 0 && !SelectJob(jobToSelect_)) return kNoAnswer;
    return kConnected;
}

void CLoggerProtocol::EndConnection() {
    // connected_ is cleared before sending, so repeated calls and the destructor send nothing
    // more.
    if (!connected_) return;
    connected_ = false;
    if (sendEndCommand_ || extendedFamily_) {
        SendByte(cmd::kEndConnection, 0);
        WaitCursor wait(port_.Ui());
        port_.GetClock().Sleep(kAfterEndMs);
    }
}

bool CLoggerProtocol::SelectJob(uint16_t job) {
    if (!multiJob_) {
        selectedJob_ = job;  // a single-job Logger has nothing to select
        return true;
    }
    const uint8_t block[] = {cmd::kSelectJob, static_cast<uint8_t>(job)};
    NoteCommand(cmd::kSelectJob);
    // The command byte and the job's low byte go out as one two-byte block.
    if (Send(block, 0) < 0) {
        diagnostics_.TransmissionError(Str(tid::kCommandSelectJobCouldNotTransmitted));
        return false;
    }
    uint8_t answer = 0;  // its value carries no meaning
    if (Receive(&answer, 1, 0, 0) < 0) {
        ++diagnostics_.transmissionErrorCount;
        return false;
    }
    // Recorded only after the Logger answered, so the next EnsureJob tries a failed selection
    // again.
    selectedJob_ = job;
    return true;
}

bool CLoggerProtocol::EnsureJob(uint16_t job) {
    // A new protocol starts with job 0 recorded, so EnsureJob(0) sends nothing until another job
    // has been selected.
    return selectedJob_ == job || SelectJob(job);
}

void CLoggerProtocol::Pause(uint32_t ms) {
    // With no configured pause either, it returns without the wait cursor.
    uint32_t wait = ms != 0 ? ms : config_.commandDelayData;
    if (wait == 0) return;
    WaitCursor cursor(port_.Ui());
    port_.GetClock().Sleep(wait);
}

}  // namespace varelo

/*
 * Carries out the Logger housekeeping commands (stopping a job, setting its clock and designation,
 * showing its information, and identifying or reading a job for the editor), each on a fresh
 * CLoggerProtocol made by NewProtocol. Every operation starts with ConnectStep, which identifies
 * the Logger and shows the cannot-connect message itself. Operations that would lose data go
 * through ConfirmClearLogger, which asks, restarts the Logger and hands back a protocol to
 * reconnect with. Clock and designation writes build fixed byte blocks, send them through
 * SendChecked and report through ReportWrite.
 */
#include "logger/LoggerOperations.h"

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "logger/JobWireFormat.h"
#include "logger/LoggerLink.h"
#include "logger/LoggerProtocol.h"
#include "logger/SoftwareInformation.h"
#include "logger/TestSum.h"
#include "measurement/MeasurementJob.h"
#include "platform/CodePage.h"

namespace varelo {

namespace {

constexpr uint8_t kStopCommand = 'H';
constexpr uint8_t kDateTimeCommand = 'Z';
constexpr uint8_t kDesignationCommand = 'K';
constexpr uint32_t kStopPauseMs = 500;
constexpr size_t kDesignationSize = 20;

// True for the job-state letters A and S in either case; StopMeasurement, SetDateTime and
// ClearQuestion treat these as a running job.
bool IsActive(char letter) {
    return letter == 'A' || letter == 'S' || letter == 'a' || letter == 's';
}

// The question before a restart clears the Logger, by its job-state letter; 0 for none.
int ClearQuestion(char letter) {
    if (IsActive(letter)) return 258;
    if (letter == 'F' || letter == 'f') return 1022;
    if (letter == 'V' || letter == 'v') return 272;
    return 0;
}

// Strips only blanks: "  ab " gives first 2 and last 3, so substr(2, 2) is "ab"; an empty or
// all-blank text gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A command with its data block and a one-byte test sum: false after the failure's text.
// 0 when the Logger confirmed; else the number of the text produced for the failure.
int SendChecked(CLoggerProtocol& protocol, uint8_t command, std::span<const uint8_t> data,
                uint8_t expected, int firstTextId) {
    // The four failure points use consecutive texts from firstTextId: command not sent, data not
    // sent, no answer byte, wrong answer byte.
    if (!protocol.SendCommand(command, firstTextId)) return firstTextId;
    ProtocolDiagnostics& diagnostics = protocol.Diagnostics();
    if (protocol.Send(data, 0) < 0) {
        diagnostics.TransmissionError(Str(firstTextId + 1));
        return firstTextId + 1;
    }
    uint8_t answer = 0;
    if (protocol.Receive(&answer, 1, 0, CLoggerProtocol::kSingleAttempt) < 0) {
        diagnostics.DataError(Str(firstTextId + 2));
        return firstTextId + 2;
    }
    if (answer == expected) return 0;
    // The text gets the received and the expected sum as its two values.
    diagnostics.DataError(Msg(firstTextId + 3, {std::to_string(answer), std::to_string(expected)}));
    return firstTextId + 3;
}

// The outcome of a clock or name write: what was set in the status bar, or the failure's
// text, which would otherwise only be counted: a clock left wrong spoils every later
// measurement without a word.
OperationResult ReportWrite(UserInterface& ui, const CLoggerProtocol& protocol, int failedText,
                            const std::string& done) {
    if (failedText != 0) {
        ui.SetStatusText(Str(tid::kReady));
        ui.ShowMessage(failedText, protocol.Diagnostics().texts.back(), MessageIcon::Stop);
        return OperationResult::Failed;
    }
    ui.SetStatusText(done);
    return OperationResult::Done;
}

}  // namespace

CTimeStamp EarliestLoggerClock() {
    return CTimeStamp(1982, 1, 1, 0, 0, 0);
}

CTimeStamp LatestLoggerClock() {
    return CTimeStamp::FromCalendarTime(2147381999);
}

std::array<uint8_t, 7> DateTimeBytes(const CTimeStamp& time) {
    // A year below 2000 loses 1900, a later one loses 2000, so either fits one byte as two digits;
    // the weekday is computed from the date for every write.
    const int year = time.year < 2000 ? time.year - 1900 : time.year - 2000;
    return {uint8_t(year),       uint8_t(time.month),
            uint8_t(time.day),   uint8_t(time.ComputeWeekday()),
            uint8_t(time.hour),  uint8_t(time.minute),
            uint8_t(time.second)};
}

std::array<uint8_t, 20> DesignationBytes(const std::string& text) {
    // Starts as twenty blanks, so a short text is padded and an empty one sends blanks only.
    std::array<uint8_t, kDesignationSize> bytes;
    bytes.fill(' ');
    // Character by character, so that a double-byte character is never cut in half.
    size_t used = 0;
    // Each pass encodes a prefix one character longer and copies only the bytes beyond those
    // already placed; the first encoding over twenty bytes stops the loop. A 25-character
    // single-byte text fills all twenty bytes at count 20 and breaks at count 21.
    for (size_t count = 1; count <= text.size(); ++count) {
        const std::string_view prefix = Utf8Prefix(text, count);
        const std::string encoded = Utf8ToCodePage(prefix, kDefaultWireCodePage);
        if (encoded.size() > kDesignationSize) break;
        std::copy(encoded.begin() + long(used), encoded.end(), bytes.begin() + long(used));
        used = encoded.size();
        // Stops once the prefix covers the whole text, since larger counts would give the same
        // prefix again.
        if (prefix.size() == text.size()) break;
    }
    return bytes;
}

int WriteDateTime(CLoggerProtocol& protocol, const CTimeStamp& time) {
    const std::array<uint8_t, 7> data = DateTimeBytes(time);
    // Failures produce texts 416 to 419, in SendChecked's order.
    return SendChecked(protocol, kDateTimeCommand, data, SumTestSum(data), 416);
}

int WriteDesignation(CLoggerProtocol& protocol, const std::string& text) {
    const std::array<uint8_t, 20> data = DesignationBytes(text);
    // Failures produce texts 420 to 423.
    return SendChecked(protocol, kDesignationCommand, data, XorTestSum(data), 420);
}

CLoggerOperations::CLoggerOperations(CLoggerLink& link, Settings& settings, Configure configure)
    : link_(link),
      settings_(settings),
      configure_(std::move(configure)),
      firmwareFolder_(FirmwareFolder()) {}

std::unique_ptr<CLoggerProtocol> CLoggerOperations::NewProtocol() {
    auto protocol = std::make_unique<CLoggerProtocol>(link_, settings_);
    // The hook runs before any Connect, so a port or baud rate it sets applies to the first
    // wake-up.
    if (configure_) configure_(*protocol);
    return protocol;
}

std::unique_ptr<CLoggerProtocol> CLoggerOperations::ConnectStep(CLoggerInfo& info, unsigned flags) {
    auto protocol = NewProtocol();
    if (protocol->Connect(info, flags) == CLoggerProtocol::kConnected) return protocol;
    // The protocol is destroyed before the message, its destructor ending any connection it
    // reached; every result other than connected, boot mode included, gets this same message.
    protocol.reset();
    link_.Ui().ShowMessage(tid::kMsgCannotConnect, Str(tid::kMsgCannotConnect),
                           MessageIcon::Warning);
    return nullptr;
}

CTimeStamp CLoggerOperations::NextPcSecond() {
    Clock& clock = link_.GetClock();
    const std::time_t first = clock.Now();
    std::time_t now = first;
    // Polls each millisecond until the calendar second changes, so the returned time has just
    // begun instead of being up to a second old; this can wait almost a second.
    while (now == first) {
        clock.Sleep(1);
        now = clock.Now();
    }
    return CTimeStamp::FromCalendarTime(now);
}

OperationResult CLoggerOperations::StopMeasurement() {
    UserInterface& ui = link_.Ui();
    CLoggerInfo info;
    std::unique_ptr<CLoggerProtocol> protocol;
    {
        WaitCursor wait(ui);
        ui.SetStatusText(Str(tid::kTestingLoggerStatusPleaseWait));
        protocol = ConnectStep(info, 0);
    }
    ui.SetStatusText(Str(tid::kReady));
    if (!protocol) return OperationResult::Failed;

    // Refused stays for a job that is not running and for any answer but Yes; after a Yes, only a
    // completed stop turns Failed into Done.
    OperationResult result = OperationResult::Refused;
    if (!IsActive(info.OperatingState)) {
        ui.ShowMessage(tid::kMsgJobNotActive, Str(tid::kMsgJobNotActive), MessageIcon::None);
    } else if (ui.Ask({257, Str(tid::kWarningCommandWillAbortActiveJob), MessageIcon::Warning, true,
                       false}) == Answer::Yes) {
        result = OperationResult::Failed;
        ui.SetStatusText(Str(tid::kSendingSTOPCommand));
        uint8_t answer = 0;
        if (protocol->SendByte(kStopCommand, 0) >= 0) {
            link_.GetClock().Sleep(kStopPauseMs);
            // The Logger's answer to the wake-up after the stop only has to arrive.
            if (protocol->SendByte(cmd::kWakeUp, 0) >= 0 &&
                protocol->Receive(&answer, 1, 0, 0) >= 0) {
                ui.SetStatusText(Str(tid::kReady));
                ui.ShowMessage(tid::kMsgJobBeenStoppedSuccessfully,
                               Str(tid::kMsgJobBeenStoppedSuccessfully), MessageIcon::None);
                result = OperationResult::Done;
            }
        }
    }
    // Reached on every path after a successful connect.
    protocol->EndConnection();
    ui.SetStatusText(Str(tid::kReady));
    return result;
}

CLoggerOperations::Confirmed CLoggerOperations::ConfirmClearLogger(CLoggerInfo& info,
                                                                   bool defaultSecond) {
    UserInterface& ui = link_.Ui();
    Confirmed confirmed;
    {
        WaitCursor wait(ui);
        confirmed.protocol = ConnectStep(info, 0);
        // The probe connection is closed before the question, so the Logger is not held while the
        // person decides.
        if (!confirmed.protocol) return {nullptr, OperationResult::Failed};
        confirmed.protocol->EndConnection();
    }
    const int question = ClearQuestion(info.OperatingState);
    // Nothing to lose: the protocol comes back disconnected with Done, and the callers reconnect
    // before writing.
    if (question == 0) return confirmed;
    if (ui.Ask({question, Str(question), MessageIcon::None, defaultSecond, false}) != Answer::Yes)
        return {nullptr, OperationResult::Refused};

    WaitCursor wait(ui);
    CLoggerProtocol& protocol = *confirmed.protocol;
    // Reconnects without identifying, then restarts; the protocol handed back is still connected.
    if (protocol.Connect(0) == CLoggerProtocol::kConnected && protocol.Restart()) return confirmed;
    return {nullptr, OperationResult::Failed};
}

OperationResult CLoggerOperations::SetDesignation() {
    UserInterface& ui = link_.Ui();
    CLoggerInfo info;
    Confirmed confirmed = ConfirmClearLogger(info, false);
    if (!confirmed.protocol) return confirmed.result;
    // The dialog starts from the designation read during identification, without its surrounding
    // blanks.
    std::string designation = Trimmed(info.FirmwDescription);
    if (!ui.AskLoggerDesignation(designation)) return OperationResult::Refused;

    CLoggerProtocol& protocol = *confirmed.protocol;
    int failedText = 0;
    {
        WaitCursor wait(ui);
        // Identifies again before writing; the connection ends through the protocol's destructor
        // when confirmed goes out of scope, after ReportWrite has read its diagnostics.
        if (protocol.Connect(info, 0) != CLoggerProtocol::kConnected)
            return OperationResult::Failed;
        failedText = WriteDesignation(protocol, designation);
    }
    return ReportWrite(ui, protocol, failedText,
                       FormatPositional(Txt(txt::logger_nameSet), {designation}));
}

OperationResult CLoggerOperations::SetDateTime() {
    UserInterface& ui = link_.Ui();
    CLoggerInfo info;
    // This first connection reads the state and the Logger's clock; a running job instead goes
    // through ConfirmClearLogger, which identifies again into info.
    std::unique_ptr<CLoggerProtocol> protocol = ConnectStep(info, 0);
    if (!protocol) return OperationResult::Failed;
    if (IsActive(info.OperatingState)) {
        protocol->EndConnection();
        Confirmed confirmed = ConfirmClearLogger(info, true);
        if (!confirmed.protocol) return confirmed.result;
        protocol = std::move(confirmed.protocol);
    }
    LoggerClockChoice choice;
    // The dialog shows the clock from the latest identification; with no job running, the first
    // connection is still open while it is shown.
    choice.loggerTime = info.InstrTime;
    if (!ui.AskLoggerClock(choice)) {
        protocol->EndConnection();
        return OperationResult::Refused;
    }

    CTimeStamp time;
    int failedText = 0;
    {
        // The wait cursor ends however the connection went, a port that did not open included.
        WaitCursor wait(ui);
        if (protocol->Connect(0) != CLoggerProtocol::kConnected) return OperationResult::Failed;
        ui.SetStatusText(Str(tid::kSetDateTime));
        // The PC time is taken after the reconnect, so opening the port does not age it.
        time = choice.usePcClock ? NextPcSecond() : choice.picked;
        failedText = WriteDateTime(*protocol, time);
        protocol->EndConnection();
    }
    return ReportWrite(ui, *protocol, failedText,
                       FormatPositional(Txt(txt::logger_clockSet), {time.DisplayText()}));
}

OperationResult CLoggerOperations::ShowLoggerInformation() {
    UserInterface& ui = link_.Ui();
    CLoggerInfo info;
    std::unique_ptr<CLoggerProtocol> protocol;
    {
        WaitCursor wait(ui);
        // Only the connection is under the wait cursor, not the dialog below.
        protocol = ConnectStep(info, CLoggerProtocol::kJobFunctionFromJob);
    }
    if (!protocol) return OperationResult::Failed;
    // The connection stays open while the dialog is shown.
    ui.ShowLoggerInformation(info);
    protocol->EndConnection();
    return OperationResult::Done;
}

}  // namespace varelo

namespace varelo {

std::optional<CLoggerOperations::JobIdentity> CLoggerOperations::IdentifyForJob(uint32_t function) {
    JobIdentity identity;
    std::unique_ptr<CLoggerProtocol> protocol =
        ConnectStep(identity.info, CLoggerProtocol::kJobFunctionFromJob);
    // No Logger gives nullopt; a Logger without the function still gives an identity with
    // supportsFunction false.
    if (!protocol) return std::nullopt;
    // The checks below work from the identified info alone, so the connection is ended first.
    protocol->EndConnection();
    SoftwareInformation software(identity.info, link_.Ui(), firmwareFolder_);
    identity.supportsFunction = software.SupportsMeasurementFunction(kMeasFuncA, -1, -1);
    if (identity.supportsFunction && identity.info.IsExtendedFamily())
        software.CheckFirmwareCompatibility(function, -1, -1);
    return identity;
}

OperationResult CLoggerOperations::ReadJobForEditor(bool old, const JobRefusal& refusal,
                                                    CMeasurementJob& job, CLoggerInfo& info) {
    // The wait cursor covers the whole read, including the refusal callback.
    WaitCursor wait(link_.Ui());
    std::unique_ptr<CLoggerProtocol> protocol =
        ConnectStep(info, CLoggerProtocol::kJobFunctionFromJob);
    if (!protocol) return OperationResult::Failed;
    // An empty refusal accepts every Logger; a nonzero answer refuses without a message from here.
    if (refusal && refusal(info) != 0) {
        protocol->EndConnection();
        return OperationResult::Refused;
    }
    // The old job is job 1 and the current job is job 0; EnsureJob selects only when another job
    // is selected, and the read succeeds only when ReadMeasurementJob gives 1.
    const bool read = protocol->EnsureJob(old ? 1 : 0) && protocol->ReadMeasurementJob(job) == 1;
    protocol->EndConnection();
    return read ? OperationResult::Done : OperationResult::Failed;
}

}  // namespace varelo

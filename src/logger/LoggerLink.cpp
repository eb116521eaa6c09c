/*
 * Turns the serial port's structured failures into numbered messages shown to the person.
 * MessageId maps each failing step to a message number, and MessageText fills that message's
 * arguments in the order its text expects. Open, Transmit and ReceiveExact forward to the port and
 * route any failure through Show, except quiet reads, which only increase a caller's counter.
 */
#include "logger/LoggerLink.h"

#include <utility>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"

namespace varelo {

// SerialStep::None has no message and gives 0.
int CLoggerLink::MessageId(const SerialFailure& failure) {
    switch (failure.step) {
        case SerialStep::Open: return 718;
        case SerialStep::QueueSizes: return 719;
        case SerialStep::Timeouts: return 736;
        case SerialStep::GetLineSettings: return 720;
        case SerialStep::SetLineSettings: return 721;
        case SerialStep::Write: return 722;
        case SerialStep::ShortWrite: return 723;
        case SerialStep::ClearErrors: return 724;
        case SerialStep::ShortRead: return 733;
        case SerialStep::LineError: return 734;
        case SerialStep::Read: return 735;
        case SerialStep::None: break;
    }
    return 0;
}

// The argument order depends on the message: a short write passes actual then expected, while a
// short read passes expected then actual.
std::string CLoggerLink::MessageText(const SerialFailure& f, const std::string& portName) {
    const int id = MessageId(f);
    switch (f.step) {
        case SerialStep::Timeouts:  // the one printf-style port message
            return FormatPrintf(Str(id),
                                {portName, static_cast<unsigned long long>(f.os.code), f.os.text});
        case SerialStep::ShortWrite:  // "only %2 instead of %3"
            return Msg(id, {portName, std::to_string(f.actual), std::to_string(f.expected)});
        case SerialStep::ShortRead:  // "expected %2, received %3"
            return Msg(id, {portName, std::to_string(f.expected), std::to_string(f.actual)});
        case SerialStep::LineError:
            // The line-error message receives both the joined texts and the raw flag value as a
            // number.
            return Msg(id, {portName, LineErrorTexts(f.lineErrors), std::to_string(f.lineErrors)});
        case SerialStep::None: return "";
        default: return Msg(id, {portName, std::to_string(f.os.code), f.os.text});
    }
}

std::string CLoggerLink::LineErrorTexts(uint32_t errorFlags) {
    // The mode flag returns its own text alone, and any other flags set alongside it are not
    // listed.
    if (errorFlags & line_error::kMode) return Str(tid::kSelectedModeNotSupportedOrDevice) + "\n";
    const std::pair<uint32_t, int> kTexts[] = {
        {line_error::kBreak, 726},
        {line_error::kFraming, 727},
        {line_error::kIo, 728},
        {line_error::kOverrun, 729},
        {line_error::kInputQueueOverflow, 730},
        {line_error::kParity, 731},
        {line_error::kOutputQueueFull, 732},
    };
    std::string texts;
    // Each set flag adds its text and a newline, in table order. For example, framing plus parity
    // gives two lines, framing first.
    for (auto [flag, id] : kTexts) {
        if (errorFlags & flag) texts += Str(id) + "\n";
    }
    return texts;
}

void CLoggerLink::Show(const SerialFailure& failure) {
    if (failure.portClosed) return;  // the failure that closed it was shown: one message
    ui_.ShowMessage(MessageId(failure), MessageText(failure, port_.PortLabel()), MessageIcon::Stop);
}

bool CLoggerLink::Open(const std::string& portName, const std::string& baudText, bool dtrEnable) {
    const SerialFailure f = port_.Open(portName, baudText, dtrEnable);
    if (f.Failed()) Show(f);
    return !f.Failed();
}

// Returns 1 on success and -1 once the failure has been shown.
int CLoggerLink::Transmit(const uint8_t* data, size_t count, uint32_t preDelayMs) {
    if (preDelayMs != 0) {
        WaitCursor wait(ui_);
        port_.GetClock().Sleep(preDelayMs);
    }
    const SerialFailure f = port_.Transmit(data, count);
    if (!f.Failed()) return 1;
    Show(f);
    return -1;
}

int CLoggerLink::ReceiveExact(uint8_t* buffer, size_t count, uint32_t timeoutMs, bool quiet,
                              int& errorCounter) {
    const SerialFailure f = port_.ReceiveExact(buffer, count, timeoutMs);
    // Success returns the requested count, because the port read either delivers exactly that many
    // bytes or reports a failure.
    if (!f.Failed()) return static_cast<int>(count);
    // A quiet read counts the failure in the caller's counter instead of showing a message.
    if (quiet)
        ++errorCounter;
    else
        Show(f);
    return -1;
}

}  // namespace varelo

/*
 * Drives a SerialDevice for the Logger protocol by opening and configuring the port, writing
 * blocks and reading answers of an exact length. Open resolves the label to a device path, and
 * sets queues and time-outs only when the port changes. It reapplies the line settings only when
 * the baud text changes, and it remembers the requested baud and DTR so that Transmit can reopen a
 * device that vanished. A device error showing the device is gone closes the port through
 * DeviceFailure, so the next Open starts afresh. Read time-outs are cached in timeouts_, and the
 * device is reconfigured only when a caller asks for a different wait.
 */
#include "platform/SerialPort.h"

#include <cerrno>
#include <vector>

namespace varelo {

namespace {

constexpr uint32_t kQueueSize = 4096;
constexpr uint32_t kWaitAfterOpenMs = 5000;

SerialFailure Failure(SerialStep step, const OsError& os = {}) {
    return {step, os};
}

// The failure carries EBADF and the portClosed mark, so callers can tell it apart from a fresh
// device fault.
SerialFailure ClosedPort(SerialStep step) {
    SerialFailure f = Failure(step, OsError::FromErrno(EBADF));
    f.portClosed = true;
    return f;
}

// EIO, ENXIO and ENODEV are the errors taken to mean the device has gone; any other error leaves
// the port open.
bool DeviceIsGone(const OsError& error) {
    return error.code == EIO || error.code == ENXIO || error.code == ENODEV;
}

}  // namespace

CSerialPort::CSerialPort(SerialDevice& device, Clock& clock, PortResolver resolver)
    : device_(device), clock_(clock), resolver_(std::move(resolver)) {}

CSerialPort::~CSerialPort() {
    Close();
}

uint32_t CSerialPort::BaudFromText(const std::string& baudText) {
    for (uint32_t rate : {9600u, 19200u, 38400u, 57600u, 115200u}) {
        // The comparison is on exact text, so "09600" or "9600 " does not match and falls through
        // to 38400.
        if (baudText == std::to_string(rate)) return rate;
    }
    return 38400;
}

std::string CSerialPort::PortLabel() const {
    // The label alone is used when resolution gave no path or the same text.
    if (devicePath_.empty() || devicePath_ == portName_) return portName_;
    return portName_ + " (" + devicePath_ + ")";
}

SerialFailure CSerialPort::DeviceFailure(SerialStep step, const OsError& error) {
    if (DeviceIsGone(error)) Close();
    return Failure(step, error);
}

SerialFailure CSerialPort::OpenDevice(const std::string& portName) {
    portName_ = portName;  // the label every message names
    devicePath_ = resolver_(portName);
    if (OsError e = device_.Open(devicePath_); e.Failed()) return Failure(SerialStep::Open, e);
    if (OsError e = device_.SetQueueSizes(kQueueSize, kQueueSize); e.Failed())
        return DeviceFailure(SerialStep::QueueSizes, e);
    // The device's own time-outs are saved before ours replace them, and Close puts them back.
    if (OsError e = device_.GetTimeouts(savedTimeouts_); e.Failed())
        return DeviceFailure(SerialStep::Timeouts, e);
    // Read interval 0, then 1 ms per byte plus 5000 ms per read, and the same for writes; a
    // 10-byte read therefore waits at most 5010 ms.
    timeouts_ = {0, 1, 5000, 1, 5000};
    if (OsError e = device_.SetTimeouts(timeouts_); e.Failed())
        return DeviceFailure(SerialStep::Timeouts, e);
    // Cleared so that the following Open applies the line settings to the freshly opened device,
    // even at the same baud.
    baudText_.clear();
    openedTick_ = clock_.TickCount();
    return {};
}

SerialFailure CSerialPort::ApplyLineSettings(const std::string& baudText, bool dtrEnable) {
    SerialLineSettings line;
    if (OsError e = device_.GetLineSettings(line); e.Failed())
        return DeviceFailure(SerialStep::GetLineSettings, e);
    line.baudRate = BaudFromText(baudText);
    line.dataBits = 8;
    line.parity = false;
    line.stopBits = 1;
    line.ctsFlowControl = false;
    line.dsrFlowControl = false;
    line.dtr = dtrEnable;
    line.rts = true;
    line.xonXoff = false;
    if (OsError e = device_.SetLineSettings(line); e.Failed())
        return DeviceFailure(SerialStep::SetLineSettings, e);
    // Recorded only after success, so a failed setting is tried again by the next Open.
    baudText_ = baudText;
    return {};
}

SerialFailure CSerialPort::Open(const std::string& portName, const std::string& baudText,
                                bool dtrEnable) {
    // Stored before anything can fail, so Reopen uses the latest request.
    openedBaudText_ = baudText;
    openedDtr_ = dtrEnable;
    // With the same label and the device still open, the descriptor, time-outs and open tick are
    // kept.
    bool reuse = device_.IsOpen() && portName == portName_;
    if (!reuse) {
        if (device_.IsOpen()) Close();
        if (SerialFailure f = OpenDevice(portName); f.Failed()) return f;
    }
    if (baudText_ != baudText) return ApplyLineSettings(baudText, dtrEnable);
    return {};
}

void CSerialPort::Close() {
    if (!device_.IsOpen()) return;
    // The saved time-outs are restored and the error flags drained before closing; the results of
    // these calls are not checked.
    device_.SetTimeouts(savedTimeouts_);
    uint32_t flags = 0;
    size_t waiting = 0;
    device_.ClearErrors(flags, waiting);
    device_.Close();
    // An empty baud text makes the next Open apply the line settings again.
    baudText_.clear();
}

void CSerialPort::WaitAfterOpen() {
    uint32_t now = clock_.TickCount();
    // If the port was opened at tick 4294967000 and it is now 704, elapsed is 1000 and the sleep
    // is 4000 ms.
    uint32_t elapsed = now - openedTick_;  // unsigned: a wrapped tick counter still subtracts right
    if (elapsed < kWaitAfterOpenMs) clock_.Sleep(kWaitAfterOpenMs - elapsed);
    // The open tick is moved back, so later calls return at once until the port is opened again.
    openedTick_ = now - kWaitAfterOpenMs;
}

bool CSerialPort::ReadRaw(uint8_t* buffer, size_t count, uint32_t timeoutMs, size_t& received,
                          OsError& error) {
    received = 0;
    // The device is reconfigured only when the requested wait differs from the one last set; the
    // other time-out fields stay as OpenDevice set them.
    if (timeouts_.readTotalConstant != timeoutMs) {
        timeouts_.readTotalConstant = timeoutMs;
        error = device_.SetTimeouts(timeouts_);
        if (error.Failed()) return false;
    }
    error = device_.Read(buffer, count, received);
    return !error.Failed();
}

bool CSerialPort::ClearErrors(uint32_t& errorFlags, size_t& bytesWaiting, OsError& error) {
    error = device_.ClearErrors(errorFlags, bytesWaiting);
    return !error.Failed();
}

SerialFailure CSerialPort::Transmit(const uint8_t* data, size_t count) {
    if (!device_.IsOpen()) return ClosedPort(SerialStep::Write);
    SerialFailure f = TransmitOnce(data, count);
    // Only a write that failed because the device is gone is retried, and only once; DeviceFailure
    // has already closed the port, so Reopen opens it afresh.
    if (f.step == SerialStep::Write && DeviceIsGone(f.os) && Reopen())
        f = TransmitOnce(data, count);
    return f;
}

bool CSerialPort::Reopen() {
    // Uses the label, baud text and DTR of the last Open; on failure the port is closed so that
    // the next command starts afresh.
    if (OpenDevice(portName_).Failed() || ApplyLineSettings(openedBaudText_, openedDtr_).Failed()) {
        Close();
        return false;
    }
    WaitAfterOpen();  // as after any opening, before the Logger is spoken to
    return true;
}

SerialFailure CSerialPort::TransmitOnce(const uint8_t* data, size_t count) {
    uint32_t flags = 0;
    size_t waiting = 0;
    OsError error;
    // If the error query fails, nothing is discarded and the write still goes ahead.
    if (ClearErrors(flags, waiting, error) && waiting > 0) {
        // Stale bytes of an earlier, aborted exchange must never be taken for this answer.
        std::vector<uint8_t> stale(waiting);
        size_t discarded = 0;
        device_.Note({WireNote::Kind::Discard, {}, 0});
        // The discard read uses the current read time-out, and its result is not checked.
        ReadRaw(stale.data(), stale.size(), timeouts_.readTotalConstant, discarded, error);
    }
    size_t written = 0;
    error = device_.Write(data, count, written);
    if (error.Failed()) return DeviceFailure(SerialStep::Write, error);
    // A write that returned fewer bytes without a system error is its own failure, reporting the
    // bytes asked for and the bytes written.
    if (written < count) {
        SerialFailure f = Failure(SerialStep::ShortWrite);
        f.expected = count;
        f.actual = written;
        return f;
    }
    return {};
}

SerialFailure CSerialPort::ReceiveExact(uint8_t* buffer, size_t count, uint32_t timeoutMs) {
    // Reset first, so a closed port reports zero bytes received.
    lastReceived_ = 0;
    if (!device_.IsOpen()) return ClosedPort(SerialStep::Read);
    size_t received = 0;
    OsError error;
    bool readOk = ReadRaw(buffer, count, timeoutMs, received, error);
    // Recorded before the error check, so a failed or short read still reports how much arrived.
    lastReceived_ = received;
    if (!readOk) return DeviceFailure(SerialStep::Read, error);
    if (received < count) {
        SerialFailure f = Failure(SerialStep::ShortRead);
        f.expected = count;
        f.actual = received;
        return f;
    }
    uint32_t flags = 0;
    size_t waiting = 0;
    // Line errors are checked only after a complete read; flags raised during it fail the read
    // even though every byte arrived.
    if (!ClearErrors(flags, waiting, error)) return DeviceFailure(SerialStep::ClearErrors, error);
    if (flags == 0) return {};
    SerialFailure f = Failure(SerialStep::LineError);
    f.lineErrors = flags;
    return f;
}

}  // namespace varelo

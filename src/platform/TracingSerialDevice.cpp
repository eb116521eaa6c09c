/*
 * Wraps a SerialDevice, forwarding every call and, while a WireTraceWriter is open, turning opens,
 * closes, line settings, reads, writes, line errors, retries and failures into WireTraceEvents.
 * Each event carries the current command token, which Note updates from the protocol's command
 * notes, and a Discard note marks the following read as stale. Timeout and line-setting queries
 * and queue sizes pass through unrecorded.
 */
#include "platform/TracingSerialDevice.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace varelo {

namespace {

using Kind = WireTraceEvent::Kind;

WireTraceEvent Event(Kind kind) {
    WireTraceEvent event;
    event.kind = kind;
    return event;
}

WireTraceEvent Valued(Kind kind, uint64_t value) {
    WireTraceEvent event = Event(kind);
    event.value = value;
    return event;
}

WireTraceEvent Opened(const std::string& path) {
    WireTraceEvent event = Event(Kind::Open);
    event.text = path;
    return event;
}

// Steady-clock time, so a change of wall-clock time cannot distort a wait.
uint64_t MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count());
}

}  // namespace

TracingSerialDevice::~TracingSerialDevice() {
    FinishTrace();
}

// A running trace is finished first; if that fails its error is returned and no new trace starts.
// A trace that cannot be opened leaves none running, and command_ restarts at "-" so no earlier
// label carries over.
OsError TracingSerialDevice::StartTrace(const std::string& path) {
    if (OsError e = FinishTrace(); e.Failed()) return e;
    if (path.empty()) return OsError::None();
    auto trace = std::make_unique<WireTraceWriter>(path);
    if (OsError e = trace->Open(); e.Failed()) return e;
    trace_ = std::move(trace);
    command_ = "-";
    return OsError::None();
}

// The writer is dropped even when Finish fails, so Tracing() is false afterwards either way.
OsError TracingSerialDevice::FinishTrace() {
    if (!trace_) return OsError::None();
    const OsError e = trace_->Finish();
    trace_.reset();
    return e;
}

// Each event gets the command in force when it happened; without a trace the event is dropped.
void TracingSerialDevice::Record(WireTraceEvent event) {
    if (!trace_) return;
    event.command = command_;
    trace_->Add(std::move(event));
}

// The OS error code goes into value and the operation word into text, the form the trace reader
// expects of a fail line.
void TracingSerialDevice::RecordFailure(const char* operation, const OsError& error) {
    WireTraceEvent event = Event(Kind::Failure);
    event.value = uint64_t(error.code);
    event.text = operation;
    Record(std::move(event));
}

OsError TracingSerialDevice::Open(const std::string& path) {
    const OsError e = inner_.Open(path);
    if (e.Failed())
        RecordFailure("open", e);
    else
        Record(Opened(path));
    return e;
}

void TracingSerialDevice::Close() {
    // Recorded only when the device was open, so closing a closed device leaves no line.
    if (inner_.IsOpen()) Record(Event(Kind::Close));
    inner_.Close();
}

OsError TracingSerialDevice::SetQueueSizes(uint32_t input, uint32_t output) {
    return inner_.SetQueueSizes(input, output);
}

OsError TracingSerialDevice::GetTimeouts(SerialTimeouts& timeouts) {
    return inner_.GetTimeouts(timeouts);
}

OsError TracingSerialDevice::SetTimeouts(const SerialTimeouts& timeouts) {
    return inner_.SetTimeouts(timeouts);
}

OsError TracingSerialDevice::GetLineSettings(SerialLineSettings& settings) {
    return inner_.GetLineSettings(settings);
}

OsError TracingSerialDevice::SetLineSettings(const SerialLineSettings& settings) {
    const OsError e = inner_.SetLineSettings(settings);
    if (!e.Failed()) Record(Valued(Kind::Line, settings.baudRate));
    return e;
}

OsError TracingSerialDevice::Read(uint8_t* buffer, size_t count, size_t& received) {
    const auto start = std::chrono::steady_clock::now();
    const OsError e = inner_.Read(buffer, count, received);
    // Consumed by every read, failed or not, so one Discard note marks only the next read.
    const bool stale = std::exchange(nextReadStale_, false);
    WireTraceEvent event = Event(stale ? Kind::Stale : Kind::Read);
    event.asked = count;
    // A stale read keeps no wait time, matching the stale line's fields.
    if (!stale) event.waitedUs = MicrosecondsSince(start);
    // Only what came: the trace never holds more than the wire did.
    event.bytes.assign(buffer, buffer + std::min(received, count));
    Record(std::move(event));
    // The data event comes first, then the failure, so bytes received before an error still reach
    // the trace.
    if (e.Failed()) RecordFailure("read", e);
    return e;
}

OsError TracingSerialDevice::Write(const uint8_t* data, size_t count, size_t& written) {
    const OsError e = inner_.Write(data, count, written);
    WireTraceEvent event = Event(Kind::Write);
    event.asked = count;
    event.bytes.assign(data, data + std::min(written, count));
    Record(std::move(event));
    if (e.Failed()) RecordFailure("write", e);
    return e;
}

OsError TracingSerialDevice::ClearErrors(uint32_t& errorFlags, size_t& bytesWaiting) {
    const OsError e = inner_.ClearErrors(errorFlags, bytesWaiting);
    // Only a non-zero set of flags is recorded.
    if (!e.Failed() && errorFlags != 0) Record(Valued(Kind::LineError, errorFlags));
    return e;
}

void TracingSerialDevice::Note(const WireNote& note) {
    switch (note.kind) {
        // The token is updated even while no trace runs, though StartTrace resets it.
        case WireNote::Kind::Command: command_ = TraceCommandToken(note.label); break;
        case WireNote::Kind::Retry:
            // A negative attempt is recorded as 0, since value is unsigned.
            Record(Valued(Kind::Retry, uint64_t(std::max(note.attempt, 0))));
            break;
        case WireNote::Kind::Discard: nextReadStale_ = true; break;
    }
    // Every note is passed on to the wrapped device after being acted on, tracing or not.
    inner_.Note(note);
}

}  // namespace varelo

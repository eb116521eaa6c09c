#pragma once

#include <memory>
#include <string>

#include "platform/SerialDevice.h"
#include "platform/WireTraceWriter.h"

namespace varelo {

// A serial device that passes everything to the device it wraps and, while a trace is
// started, records every byte moved, time-outs, line errors and the notes of the protocol in
// a wire trace. Without a trace it only passes through.
class TracingSerialDevice final : public SerialDevice {
public:
    explicit TracingSerialDevice(SerialDevice& inner) : inner_(inner) {}
    ~TracingSerialDevice() override;  // ends a started trace
    TracingSerialDevice(const TracingSerialDevice&) = delete;
    TracingSerialDevice& operator=(const TracingSerialDevice&) = delete;

    // Starts a trace into path (ending one that runs); an empty path only ends it.
    OsError StartTrace(const std::string& path);
    // Ends the running trace and puts it under its name; nothing when none runs.
    OsError FinishTrace();
    bool Tracing() const { return trace_ != nullptr; }
    // The trace's file; empty when none runs.
    std::string TracePath() const { return trace_ ? trace_->Path() : std::string(); }

    OsError Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return inner_.IsOpen(); }

    OsError SetQueueSizes(uint32_t input, uint32_t output) override;
    OsError GetTimeouts(SerialTimeouts& timeouts) override;
    OsError SetTimeouts(const SerialTimeouts& timeouts) override;
    OsError GetLineSettings(SerialLineSettings& settings) override;
    OsError SetLineSettings(const SerialLineSettings& settings) override;

    OsError Read(uint8_t* buffer, size_t count, size_t& received) override;
    OsError Write(const uint8_t* data, size_t count, size_t& written) override;
    OsError ClearErrors(uint32_t& errorFlags, size_t& bytesWaiting) override;
    void Note(const WireNote& note) override;

private:
    void Record(WireTraceEvent event);
    void RecordFailure(const char* operation, const OsError& error);

    SerialDevice& inner_;
    std::unique_ptr<WireTraceWriter> trace_;
    std::string command_ = "-";
    bool nextReadStale_ = false;
};

}  // namespace varelo

/*
 * Supplies the benchmarks with one shared generated year of measurement data and with a serial
 * device and a clock that count what a protocol run costs. YearFile builds the file once per
 * process and, if it already exists on disk, reuses it across runs. CountingDevice forwards each
 * shown override to a PosixSerialDevice and adds every byte read or written to `bytes`.
 * CountingClock forwards to SystemClock and adds each requested sleep to `waitedMs`. Callers zero
 * both counters before a timed section and read them afterwards to turn bytes into wire time and
 * sleeps into protocol waits.
 */
#pragma once

#include <filesystem>
#include <string>

#include "app/SilentUserInterface.h"
#include "measurement/MeasurementFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/PosixSerialDevice.h"
#include "sim/MeasurementGenerator.h"

namespace varelo::bench {

// A generated one-year function A measurement (52,560 intervals of 600 s), written once
// beside the build's programs and shared by the benchmarks that read it.
inline std::string YearFile() {
    // The function-local static runs the lambda only on the first call. An existing file is kept
    // without checking its contents, so deleting it is the way to regenerate the data after
    // changing the settings below.
    static const std::string path = [] {
        std::string folder = ProgramFolder() + "/../bench-data";
        std::filesystem::create_directories(folder);
        std::string file = folder + "/year-function-A.VXM";
        if (!std::filesystem::exists(file)) {
            sim::GeneratorSettings settings;
            // 52,560 is 365 days × 144 ten-minute intervals per day.
            settings.intervals = 52560;
            MeasurementData data;
            sim::MeasurementGenerator(settings).Generate(data);
            WriteMeasurementFile(file, data);
        }
        return file;
    }();
    return path;
}

// The pseudo-terminal, counting the bytes that cross it.
class CountingDevice final : public SerialDevice {
public:
    OsError Open(const std::string& path) override { return device_.Open(path); }
    void Close() override { device_.Close(); }
    bool IsOpen() const override { return device_.IsOpen(); }
    OsError SetQueueSizes(uint32_t input, uint32_t output) override {
        return device_.SetQueueSizes(input, output);
    }
    OsError GetTimeouts(SerialTimeouts& t) override { return device_.GetTimeouts(t); }
    OsError SetTimeouts(const SerialTimeouts& t) override { return device_.SetTimeouts(t); }
    OsError GetLineSettings(SerialLineSettings& s) override { return device_.GetLineSettings(s); }
    OsError SetLineSettings(const SerialLineSettings& s) override {
        return device_.SetLineSettings(s);
    }
    OsError Read(uint8_t* buffer, size_t count, size_t& received) override {
        OsError e = device_.Read(buffer, count, received);
        // `received` is added whatever `e` reports, so bytes that arrive before an error are still
        // counted.
        bytes += received;
        return e;
    }
    OsError Write(const uint8_t* data, size_t count, size_t& written) override {
        OsError e = device_.Write(data, count, written);
        bytes += written;
        return e;
    }
    OsError ClearErrors(uint32_t& flags, size_t& waiting) override {
        return device_.ClearErrors(flags, waiting);
    }

    // The device never resets this counter; each benchmark zeroes it before the section it
    // measures.
    uint64_t bytes = 0;

private:
    PosixSerialDevice device_;
};

// The real clock, adding up the waits the protocol asks for.
class CountingClock final : public Clock {
public:
    uint32_t TickCount() override { return SystemClock().TickCount(); }
    void Sleep(uint32_t ms) override {
        // This adds the requested duration, not the measured one, so the total is the wait the
        // protocol asked for.
        waitedMs += ms;
        SystemClock().Sleep(ms);
    }
    std::time_t Now() override { return SystemClock().Now(); }

    uint64_t waitedMs = 0;
};

}  // namespace varelo::bench

// The online poll against the simulated Logger on a pseudo-terminal paced at 115200 baud: the
// median poll against the line time of its 628 bytes (goal: within 1.5 x, so that a poll keeps
// its one-second tick even at 9600 baud); and decoding plus appending to a full list of 1000
// records without the line (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "document/Vamor800Doc.h"
#include "logger/IntervalWireFormat.h"
#include "logger/LoggerLink.h"
#include "logger/LoggerOperations.h"
#include "logger/OnlineSession.h"
#include "measurement/IntervalList.h"
#include "platform/SettingsStore.h"
#include "sim/LoggerSim.h"
#include "sim/RecordWire.h"

namespace varelo {
namespace {

using bench::CountingClock;
using bench::CountingDevice;

// 628 bytes × 10 bits on the line (start bit, 8 data bits, stop bit) ÷ 115200 baud ≈ 0.0545 s,
// about 54.5 ms per poll.
constexpr double kLineSeconds = 628 * 10.0 / 115200.0;

void BM_OnlinePoll(benchmark::State& state) {
    const std::string folder = std::filesystem::temp_directory_path() / "varelo-bench-online";
    std::filesystem::create_directories(folder);
    SettingsStore store(folder + "/Varelo.conf");
    Settings settings(store);
    settings.Write(setting::BaudRate, std::string("115200"));
    FindDefaultLimitFile(settings, DataFolder());
    SilentUserInterface ui;
    CountingDevice device;
    CountingClock clock;
    // The default scenario is enough for an online session.
    sim::LoggerSim logger{sim::Scenario{}};
    logger.SetBaud(115200);
    std::string error;
    if (!logger.Start(error)) return state.SkipWithError(error.c_str());
    // The resolver ignores the requested port name and always returns the simulator's slave
    // terminal.
    CSerialPort serial(device, clock, [&](const std::string&) { return logger.SlavePath(); });
    CLoggerLink port(serial, ui);
    CLoggerOperations operations(port, settings);
    AppOptions options;
    CVamor800Doc doc(settings, ui, options);
    // If the session cannot be handed to the document, the benchmark is skipped before any poll is
    // timed.
    if (!doc.OpenOnline(operations.StartOnline())) return state.SkipWithError("not online");

    // Each poll's wall time is kept separately so that the median, not the mean, can be reported.
    std::vector<double> polls;
    for (auto _ : state) {
        CIntervalRecord record;
        const auto start = std::chrono::steady_clock::now();
        if (!doc.ReadOnlineRecord(record)) return state.SkipWithError("poll failed");
        polls.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // nth_element only places the middle element. With 40 polls that is index 20, the upper of the
    // two middle values.
    std::nth_element(polls.begin(), polls.begin() + polls.size() / 2, polls.end());
    const double median = polls[polls.size() / 2];
    state.counters["median_ms"] = median * 1000;
    state.counters["ratio_to_line"] = median / kLineSeconds;
}

void BM_DecodeAndAppendToFullList(benchmark::State& state) {
    CIntervalRecord source;
    source.VoltAvgPhaseLxRawVal = {10000, 10000, 10000};
    std::vector<uint8_t> wire = sim::IntervalWire(source, kMeasFuncA);
    CIntervalList list;
    // Filling the list to capacity first makes every timed AddOnline run against a full list.
    for (size_t i = 0; i < CIntervalList::kOnlineCapacity; ++i)
        list.AddOnline(source);
    ProtocolDiagnostics diagnostics;
    for (auto _ : state) {
        CIntervalRecord record;
        // The same encoded record is decoded on every iteration, and the diagnostics object is
        // reused.
        DecodeIntervalA(wire, record, true, diagnostics);
        list.AddOnline(record);
        benchmark::DoNotOptimize(list.size());
    }
}

// A fixed 40 polls keep the run short at line speed and give the median enough samples.
BENCHMARK(BM_OnlinePoll)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_DecodeAndAppendToFullList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varelo

BENCHMARK_MAIN();

/*
 * Runs a LoggerEngine on the service's thread against a pseudo-terminal. Serve polls the master
 * side and a stop event, and feeds each byte it reads to the engine. It expires stalled commands
 * on poll time-outs, then sends each outcome, paced when a baud rate is set, and logs it.
 * engineMutex_ guards the engine against setters called from other threads and is released before
 * sending, so a slow paced answer never blocks them.
 */
#include "sim/LoggerSim.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace varelo::sim {

LoggerSim::LoggerSim(Scenario scenario, FaultSettings faults)
    : engine_(std::move(scenario), std::move(faults)) {}

LoggerSim::~LoggerSim() {
    Stop();
}

bool LoggerSim::Start(std::string& error) {
    return service_.Start(error, [this] { Serve(); });
}

void LoggerSim::Stop() {
    service_.Stop();
}

void LoggerSim::RegisterHandler(uint8_t command, CommandHandler handler, size_t dataLength) {
    std::lock_guard lock(engineMutex_);
    engine_.Register(command, std::move(handler), dataLength);
}

Scenario LoggerSim::CurrentScenario() const {
    std::lock_guard lock(engineMutex_);
    return engine_.GetScenario();
}

FaultSettings LoggerSim::Faults() const {
    std::lock_guard lock(engineMutex_);
    return engine_.Faults();
}

void LoggerSim::SetFaults(FaultSettings faults) {
    std::lock_guard lock(engineMutex_);
    engine_.SetFaults(std::move(faults));
}

void LoggerSim::SetPower(Power power) {
    std::lock_guard lock(engineMutex_);
    engine_.SetPower(power);
}

void LoggerSim::Serve() {
    pollfd fds[2] = {{service_.Pty().MasterFd(), POLLIN, 0}, {service_.StopEvent(), POLLIN, 0}};
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        // The time-out comes from the pending command's data deadline, so poll wakes in time to
        // expire it; with nothing pending it waits indefinitely.
        int ready = ::poll(fds, 2, PollTimeout());
        if (ready < 0 && errno != EINTR) {
            std::perror("logger-sim: poll");
            return;
        }
        // A stop event ends the loop even when data is also ready.
        if (fds[1].revents) return;
        if (ready == 0) {
            ExpirePendingCommand();
        } else if (fds[0].revents & POLLIN) {
            uint8_t buffer[256];
            ssize_t n = ::read(service_.Pty().MasterFd(), buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i)
                HandleByte(buffer[i]);
        } else if (fds[0].revents) {
            // Cannot happen while our own slave descriptor is open; wait for the stop instead
            // of spinning on a hang-up.
            ::poll(&fds[1], 1, -1);
            return;
        }
    }
}

int LoggerSim::PollTimeout() {
    std::optional<LoggerEngine::TimePoint> deadline;
    {
        std::lock_guard lock(engineMutex_);
        deadline = engine_.DataDeadline();
    }
    if (!deadline) return -1;
    // A deadline 2.3 ms away rounds up to 3 and yields a 4 ms time-out; a deadline already passed
    // yields 1 ms.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - CommandLog::SteadyClock::now());
    // One millisecond past the deadline, so that the expiry finds it passed.
    return int(std::max<long long>(left.count(), 0)) + 1;
}

void LoggerSim::ExpirePendingCommand() {
    std::optional<LoggerEngine::Outcome> outcome;
    {
        std::lock_guard lock(engineMutex_);
        outcome = engine_.Expire(CommandLog::SteadyClock::now());
    }
    if (outcome) Finish(std::move(*outcome));
}

void LoggerSim::HandleByte(uint8_t byte) {
    // Expiring first means that a byte arriving after a stalled command's deadline, but before
    // poll timed out, starts a new command instead of completing the old one.
    ExpirePendingCommand();
    std::optional<LoggerEngine::Outcome> outcome;
    {
        std::lock_guard lock(engineMutex_);
        outcome = engine_.Receive(byte, CommandLog::SteadyClock::now());
    }
    if (outcome) Finish(std::move(*outcome));
}

void LoggerSim::Finish(LoggerEngine::Outcome outcome) {
    if (baud_ > 0)
        SendPaced(outcome.send);
    else
        Send(outcome.send);
    // Logged after sending: whoever sees the entry knows the answer is on the line.
    log_.Add(outcome.receivedAt, std::move(outcome.received), std::move(outcome.note));
}

void LoggerSim::Send(std::span<const uint8_t> bytes) {
    service_.Pty().WriteAll(bytes, service_.StopEvent());
}

bool LoggerSim::WaitUntil(std::chrono::steady_clock::time_point time) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
        time - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    const timespec wait{time_t(left.count() / 1'000'000'000), long(left.count() % 1'000'000'000)};
    pollfd stop{service_.StopEvent(), POLLIN, 0};
    // Returns true only when the wait ran out; a stop event or a ppoll failure ends it with false.
    return ::ppoll(&stop, 1, &wait, nullptr) == 0;
}

// Each byte leaves when a line of the set baud rate would have sent it: 10 bits a byte.
void LoggerSim::SendPaced(std::span<const uint8_t> bytes) {
    const auto start = std::chrono::steady_clock::now();
    // Ten bits per byte at, e.g., 9600 baud gives 1,041,666 ns per byte.
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / baud_);
    for (size_t i = 0; i < bytes.size(); ++i) {
        Send(bytes.subspan(i, 1));
        // Each deadline counts from the start rather than from the previous send, so the time
        // spent writing does not add up over the answer; a stop abandons the rest.
        if (!WaitUntil(start + byteTime * int64_t(i + 1))) return;
    }
}

}  // namespace varelo::sim

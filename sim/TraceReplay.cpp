/*
 * Runs the replay server on the pseudo-terminal service's thread. It polls the master side and the
 * stop event, matches each byte the PC sends against the next traced request, and queues that
 * step's answer portions once a request is complete. Queued portions stay sorted by due time:
 * SendDue writes those that are due, and PollTimeout makes poll wake for the next one. After the
 * first mismatch nothing more is answered, and the reason is kept for Divergence.
 */
#include "sim/TraceReplay.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varelo::sim {

namespace {

// Formats a byte for messages, e.g. 10 as "0x0A".
std::string Hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned(byte));
    return text;
}

}  // namespace

TraceReplay::~TraceReplay() {
    // Stop runs here so that destroying the object also ends the serving.
    Stop();
}

bool TraceReplay::Start(std::string& error) {
    return service_.Start(error, [this] { Serve(); });
}

void TraceReplay::Stop() {
    service_.Stop();
}

std::string TraceReplay::Divergence() const {
    std::lock_guard lock(textMutex_);
    return divergence_;
}

void TraceReplay::Diverge(std::string text) {
    diverged_ = true;
    std::fprintf(stderr, "logger-sim: replay: %s\n", text.c_str());
    std::lock_guard lock(textMutex_);
    divergence_ = std::move(text);
}

void TraceReplay::Serve() {
    // A first step with an empty request is an answer given unasked; it is queued at once, and
    // step_ moves past it.
    if (!plan_.steps.empty() && plan_.steps.front().request.empty()) Schedule(plan_.steps[step_++]);
    pollfd fds[2] = {{service_.Pty().MasterFd(), POLLIN, 0}, {service_.StopEvent(), POLLIN, 0}};
    for (;;) {
        SendDue();
        fds[0].revents = fds[1].revents = 0;
        // The timeout is -1 (wait indefinitely) when nothing is queued.
        const int ready = ::poll(fds, 2, PollTimeout());
        if (ready < 0 && errno != EINTR) {
            std::perror("logger-sim: poll");
            return;
        }
        // The stop event is checked before the master is read, so a stop wins over pending input.
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            uint8_t buffer[256];
            const ssize_t n = ::read(service_.Pty().MasterFd(), buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i)
                Take(buffer[i]);
        } else if (fds[0].revents) {
            ::poll(&fds[1], 1, -1);  // a hang-up: wait for the stop instead of spinning
            return;
        }
    }
}

void TraceReplay::Take(uint8_t byte) {
    // After a divergence, further bytes are dropped without another message.
    if (diverged_) return;
    if (step_ >= plan_.steps.size()) {
        Diverge("the trace is over, the PC sent " + Hex(byte) + " more");
        return;
    }
    const ReplayStep& step = plan_.steps[step_];
    if (byte != step.request[requestAt_]) {
        Diverge("the PC sent " + Hex(byte) + " where the trace has " +
                Hex(step.request[requestAt_]) + " (the request of line " +
                std::to_string(step.line) + ", byte " + std::to_string(requestAt_ + 1) +
                "); no more answers");
        return;
    }
    // A request completes only with its last byte: for a 3-byte request, requestAt_ goes to 1 and
    // 2, then reaches 3, resets, and the step is answered.
    if (++requestAt_ < step.request.size()) return;
    requestAt_ = 0;
    ++step_;
    ++matched_;
    Schedule(step);
}

void TraceReplay::Schedule(const ReplayStep& step) {
    const Clock::time_point now = Clock::now();
    // Portion delays count from the moment the request completed.
    for (const ReplayStep::Portion& portion : step.answer)
        pending_.push_back({now + std::chrono::microseconds(portion.delayUs), portion.bytes});
    // stable_sort merges the new portions with any still queued from earlier steps, and keeps
    // equal due times in trace order.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
}

void TraceReplay::SendDue() {
    const Clock::time_point now = Clock::now();
    size_t sent = 0;
    // Because the queue is sorted, sending stops at the first portion that is not yet due.
    while (sent < pending_.size() && pending_[sent].due <= now) {
        // If a write fails, the unsent portions stay queued.
        if (!service_.Pty().WriteAll(pending_[sent].bytes, service_.StopEvent())) break;
        ++sent;
    }
    pending_.erase(pending_.begin(), pending_.begin() + long(sent));
}

int TraceReplay::PollTimeout() const {
    if (pending_.empty()) return -1;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(pending_.front().due - Clock::now());
    return int(std::max<long long>(left.count(), 0));
}

}  // namespace varelo::sim

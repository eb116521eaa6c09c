#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/PtyService.h"
#include "sim/ReplayPlan.h"

namespace varelo::sim {

// A Logger that answers as a traced one did: for each request the PC sends, the answer bytes
// of the trace, on a pseudo-terminal served from a thread of its own. A request that differs
// from the trace ends the answers: from there on the PC would talk to a Logger the trace
// does not know, so the replay says where and keeps silent.
class TraceReplay {
public:
    explicit TraceReplay(ReplayPlan plan) : plan_(std::move(plan)) {}
    ~TraceReplay();
    TraceReplay(const TraceReplay&) = delete;
    TraceReplay& operator=(const TraceReplay&) = delete;

    bool Start(std::string& error);
    void Stop();
    const std::string& SlavePath() const { return service_.SlavePath(); }

    // The steps whose request came as traced.
    size_t StepsMatched() const { return matched_; }
    // What went wrong, empty while the PC follows the trace.
    std::string Divergence() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
    };

    void Serve();
    void Take(uint8_t byte);
    void Schedule(const ReplayStep& step);
    void SendDue();
    int PollTimeout() const;
    void Diverge(std::string text);

    ReplayPlan plan_;
    PtyService service_;
    size_t step_ = 0;       // the step whose request comes next
    size_t requestAt_ = 0;  // bytes of it received
    std::atomic<size_t> matched_{0};
    std::vector<Pending> pending_;
    bool diverged_ = false;
    mutable std::mutex textMutex_;
    std::string divergence_;
};

}  // namespace varelo::sim

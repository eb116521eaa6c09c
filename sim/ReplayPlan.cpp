/*
 * Walks the trace events once, in order, and turns them into steps. Writes open a step or extend
 * the current one. Reads attach answer portions with their delays, and line errors only increase a
 * count.
 */
#include "sim/ReplayPlan.h"

#include <algorithm>
#include <utility>

namespace varelo::sim {

namespace {

using Kind = WireTraceEvent::Kind;

// Builds the steps event by event.
class PlanBuilder {
public:
    explicit PlanBuilder(bool tracedTiming) : timed_(tracedTiming) {}

    void Add(const WireTraceEvent& e, size_t line) {
        if (e.kind == Kind::Write) Sent(e, line);
        if (e.kind == Kind::Read) Received(e);
        if (e.kind == Kind::LineError) ++plan_.lineErrors;
    }
    ReplayPlan Take() { return std::move(plan_); }

private:
    void Sent(const WireTraceEvent& e, size_t line) {
        if (e.bytes.empty()) return;
        // A new step begins at the first write and at each write after a read; consecutive writes
        // merge into a single request.
        if (plan_.steps.empty() || readSinceRequest_) {
            plan_.steps.push_back({line, {}, {}});
            waitedUs_ = 0;
            readSinceRequest_ = false;
        }
        plan_.steps.back().request.insert(plan_.steps.back().request.end(), e.bytes.begin(),
                                          e.bytes.end());
        requestEndUs_ = e.timeUs;
    }

    void Received(const WireTraceEvent& e) {
        if (plan_.steps.empty()) plan_.steps.push_back({0, {}, {}});
        readSinceRequest_ = true;
        // Clamping keeps a wait longer than the timestamp from wrapping below zero.
        const uint64_t startUs = e.timeUs - std::min(e.waitedUs, e.timeUs);
        const uint64_t arrivedUs = e.TimedOut() ? startUs : e.timeUs;
        // With timing, the delay is measured from the end of the request, e.g. a request ending at
        // 1000 µs and a read arriving at 1500 µs give 500. Without timing, the delay is the step's
        // time-outs so far, e.g. 200000 µs after one timed-out read.
        const uint64_t delayUs =
            timed_ ? arrivedUs - std::min(arrivedUs, requestEndUs_) : waitedUs_;
        if (!e.bytes.empty()) plan_.steps.back().answer.push_back({delayUs, e.bytes});
        if (e.TimedOut()) waitedUs_ += e.waitedUs;
    }

    bool timed_;
    ReplayPlan plan_;
    uint64_t requestEndUs_ = 0;
    uint64_t waitedUs_ = 0;  // the time-outs of this step so far
    bool readSinceRequest_ = false;
};

}  // namespace

ReplayPlan ReplayPlan::FromTrace(const WireTrace& trace, bool tracedTiming) {
    PlanBuilder builder(tracedTiming);
    for (size_t i = 0; i < trace.events.size(); ++i)
        builder.Add(trace.events[i], i < trace.lines.size() ? trace.lines[i] : 0);
    return builder.Take();
}

}  // namespace varelo::sim

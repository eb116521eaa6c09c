#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/WireTrace.h"

namespace varelo::sim {

// One exchange of a traced session: the request the PC sent, and the answer bytes that came
// back, each portion after its delay from the end of the request.
struct ReplayStep {
    struct Portion {
        uint64_t delayUs = 0;
        std::vector<uint8_t> bytes;
        bool operator==(const Portion&) const = default;
    };
    size_t line = 0;               // the trace line of the request's first bytes
    std::vector<uint8_t> request;  // empty: answered as soon as serving starts
    std::vector<Portion> answer;
};

// What a replay of a trace sends for which request.
//
// A request is the bytes of the writes between two reads; its answer the bytes of the reads
// up to the next write. Without the traced timing an answer goes out at once, except after a
// read that timed out: the rest waits as long as that read did, so the PC times out there as
// it did in the field. With it, each portion leaves as late after the request as it arrived
// (a complete read by its end, a timed-out one by its start). Stale bytes the PC threw away
// unread are not sent: they could only race with the PC's next request. Line errors cannot be
// made on a pseudo-terminal; lineErrors counts what the replay leaves out.
struct ReplayPlan {
    std::vector<ReplayStep> steps;
    size_t lineErrors = 0;

    static ReplayPlan FromTrace(const WireTrace& trace, bool tracedTiming);
};

}  // namespace varelo::sim

#pragma once

#include <cstdint>

namespace varelo {

// The pace of an online diagram's read-out: which tick takes the measurement start again, when
// failed polls call for a new connection, and how long to wait for the next tick so that the
// ticks keep to the online interval however long a poll took.
class OnlineTicker {
public:
    // More failed polls in a row than this restart the connection.
    static constexpr int kFailuresBeforeRestart = 4;

    explicit OnlineTicker(int intervalMs) : intervalMs_(intervalMs > 0 ? intervalMs : 1) {}

    struct Step {
        bool retakeStart = false;  // the oldest records may have dropped out: start anew
        bool restart = false;      // connect again, after the pause of a restart
    };
    // One tick whose poll succeeded or failed.
    Step Tick(bool pollSucceeded);
    // The delay to the next tick when this one took elapsedMs: the rest of the interval, and
    // a whole interval more when less than a tenth of it would be left.
    int NextDelayMs(int64_t elapsedMs) const;
    int Failures() const { return failures_; }

private:
    static constexpr int kRetakeEvery = 20;
    static constexpr int kTickWrap = 1000;

    int intervalMs_;
    int ticks_ = 0;
    int failures_ = 0;
};

}  // namespace varelo

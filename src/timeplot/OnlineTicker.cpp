/*
 * Tick turns each poll's result into the retake and restart flags, and NextDelayMs keeps the
 * following tick on the interval grid.
 */
#include "timeplot/OnlineTicker.h"

namespace varelo {

OnlineTicker::Step OnlineTicker::Tick(bool pollSucceeded) {
    Step step;
    if (!pollSucceeded) {
        if (++failures_ > kFailuresBeforeRestart) {
            failures_ = 0;
            step.restart = true;
        }
        return step;
    }
    failures_ = 0;
    step.retakeStart = ticks_ % kRetakeEvery == 0;
    ticks_ = ticks_ >= kTickWrap ? 0 : ticks_ + 1;
    return step;
}

int OnlineTicker::NextDelayMs(int64_t elapsedMs) const {
    if (elapsedMs < 0) elapsedMs = 0;
    int delay = intervalMs_ - int(elapsedMs % intervalMs_);
    // For example, an interval of 1000 and elapsedMs of 950 leave 50, which is under 100, so the
    // delay becomes 1050.
    if (delay < intervalMs_ / 10) delay += intervalMs_;
    return delay;
}

}  // namespace varelo

#pragma once

#include <functional>
#include <string>
#include <thread>

#include "sim/PseudoTerminal.h"

namespace varelo::sim {

// A pseudo-terminal served from a thread of its own until Stop(): the simulated Logger and the
// trace replay both answer the PC this way. The serving function polls StopEvent() beside the
// terminal and returns when it becomes readable.
class PtyService {
public:
    PtyService() = default;
    ~PtyService() { Stop(); }
    PtyService(const PtyService&) = delete;
    PtyService& operator=(const PtyService&) = delete;

    // Opens the terminal and starts serve on the thread; true when already running.
    bool Start(std::string& error, std::function<void()> serve);
    void Stop();

    PseudoTerminal& Pty() { return pty_; }
    const std::string& SlavePath() const { return pty_.SlavePath(); }
    int StopEvent() const { return stopEvent_; }

private:
    PseudoTerminal pty_;
    std::thread thread_;
    int stopEvent_ = -1;
};

}  // namespace varelo::sim

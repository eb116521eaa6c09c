#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/WireTraceEvent.h"

namespace varelo {

// Writes a wire trace for one session. The trace goes through a named temporary file beside
// its target and takes the target's name only when the session ends, like every file the
// program writes. Each event is flushed as it happens: a session that crashes or is killed
// leaves ".NAME.~PID.XXXXXX.keep" complete up to its last event (no end line, which tells the
// reader it was cut off), because that trace is the one worth having: an ending signal, or
// the next writer in its folder, gives it a visible name. A session that recorded nothing
// writes nothing, so an empty trace never replaces a full one.
class WireTraceWriter {
public:
    explicit WireTraceWriter(std::string path)
        : file_(std::move(path), AtomicFile::Temporary::Kept) {}

    OsError Open();
    // Stamps the event with the time since Open and writes it.
    void Add(WireTraceEvent event);
    // Writes the end line and puts the trace under its name.
    OsError Finish();

    const std::string& Path() const { return file_.TargetPath(); }

private:
    AtomicFile file_;
    std::chrono::steady_clock::time_point start_{};
    bool recorded_ = false;
};

}  // namespace varelo

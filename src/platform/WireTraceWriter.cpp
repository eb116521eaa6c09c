/*
 * Stamps each event with the microseconds since Open, appends it as one line to the kept temporary
 * file and flushes it at once; Finish then adds the end line and commits the file, or discards it
 * when no event was recorded.
 */
#include "platform/WireTraceWriter.h"

#include <cstdio>

namespace varelo {

OsError WireTraceWriter::Open() {
    if (OsError e = file_.Open(); e.Failed()) return e;
    start_ = std::chrono::steady_clock::now();
    file_.Write(std::string(kWireTraceHeader) + "\n");
    return OsError::None();
}

void WireTraceWriter::Add(WireTraceEvent event) {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    event.timeUs = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    recorded_ = true;
    if (file_.Write(FormatTraceEvent(event) + "\n")) std::fflush(file_.Stream());
}

OsError WireTraceWriter::Finish() {
    if (!recorded_) {
        file_.Discard();
        return OsError::None();
    }
    Add({});  // the default event is the end line
    return file_.Commit();
}

}  // namespace varelo

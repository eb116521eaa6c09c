// The wire trace reader of `trace show` and `logger-sim --replay` under libFuzzer. The input
// is a trace file. Whatever it holds, reading ends with the trace or a line and a reason; a
// trace that reads is decoded without harm and reads back the same when written again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "logger/WireTraceDecoder.h"
#include "platform/WireTrace.h"

using namespace varelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WireTrace trace;
    WireTraceError error;
    if (!WireTrace::Parse(text, trace, error)) {
        fuzz::Require(error.line > 0, "a fault without its line");
        fuzz::Require(!error.text.empty(), "a fault without its reason");
        return 0;
    }
    const WireTraceDecoder decoder(trace);
    for (const DecodedTraceEvent& d : decoder.Events())
        (void)WireTraceDecoder::Describe(d);

    std::string written = std::string(kWireTraceHeader) + "\n";
    for (const WireTraceEvent& e : trace.events)
        written += FormatTraceEvent(e) + "\n";
    WireTrace again;
    fuzz::Require(WireTrace::Parse(written, again, error), "a written trace does not read");
    fuzz::Require(again.events == trace.events, "a written trace reads back as another");
    return 0;
}

#include "platform/WireTrace.h"

#include "platform/RegularFile.h"

namespace varelo {

namespace {

bool Fail(WireTraceError& error, size_t line, std::string text) {
    error = {line, std::move(text)};
    return false;
}

// One line after the header into the trace; false with the reason.
bool AddLine(std::string_view line, WireTrace& trace, std::string& reason) {
    if (line.starts_with("#")) return true;
    // Once the end event is in, only comment lines may follow.
    if (trace.ended) {
        reason = "an event after the end of the session";
        return false;
    }
    WireTraceEvent event;
    if (!ParseTraceEvent(line, event, reason)) return false;
    // Equal stamps pass: time may stand still between events but never go back.
    if (!trace.events.empty() && event.timeUs < trace.events.back().timeUs) {
        reason = "the time stamp goes back";
        return false;
    }
    trace.ended = event.kind == WireTraceEvent::Kind::End;
    trace.events.push_back(std::move(event));
    return true;
}

}  // namespace

bool WireTrace::Parse(std::string_view text, WireTrace& trace, WireTraceError& error) {
    trace = {};
    error = {};
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        // Every line needs a line feed; text whose last line lacks one is refused even if the rest
        // is sound.
        if (end == std::string_view::npos)
            return Fail(error, number, "the line is cut off (no line end)");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (number == 1) {
            if (line != kWireTraceHeader)
                return Fail(error, 1,
                            "not a wire trace (no \"" + std::string(kWireTraceHeader) + "\" line)");
            continue;
        }
        std::string reason;
        if (!AddLine(line, trace, reason)) return Fail(error, number, reason);
        // The line number is kept only when this line added an event, so a comment line leaves
        // lines and events the same length.
        if (!trace.events.empty() && trace.lines.size() < trace.events.size())
            trace.lines.push_back(number);
    }
    // Empty text never enters the loop.
    if (number == 0) return Fail(error, 1, "the file is empty");
    return true;
}

bool WireTrace::Read(const std::string& path, WireTrace& trace, WireTraceError& error) {
    std::string content;
    int osError = 0;
    const RegularFileError read = ReadRegularFile(path, kMaxFileSize, content, osError);
    if (read != RegularFileError::None) {
        trace = {};
        return Fail(error, 0, RegularFileErrorText(read, osError, kMaxFileSize));
    }
    return Parse(content, trace, error);
}

}  // namespace varelo

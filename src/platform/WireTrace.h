#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WireTraceEvent.h"

namespace varelo {

// The first fault of a trace that cannot be read: its line (from 1) and what is wrong there.
struct WireTraceError {
    size_t line = 0;
    std::string text;
};

// A wire trace as read back: its header line, then one event a line ("#" starts a comment
// line), every line ended by a line feed. A last line without one was cut off by a writer
// that was killed in the middle of it.
struct WireTrace {
    std::vector<WireTraceEvent> events;
    std::vector<size_t> lines;  // the line of each event
    bool ended = false;         // the session wrote its end line

    // The largest trace read: a week of a Logger talking without pause is a few hundred MB.
    static constexpr size_t kMaxFileSize = size_t(1) << 30;

    // False with the first error; events holds what came before it.
    static bool Parse(std::string_view text, WireTrace& trace, WireTraceError& error);
    static bool Read(const std::string& path, WireTrace& trace, WireTraceError& error);
};

}  // namespace varelo

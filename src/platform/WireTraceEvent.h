#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varelo {

// One event of a wire trace: what a serial device did, when, and for which Logger command.
// The text form is one line, "<µs> <kind> <command> <fields>":
//
//   open    PATH                 the device was opened
//   close                        and closed
//   line    BAUD                 line settings applied
//   tx      ASKED HEX            a write of ASKED bytes; HEX the bytes the device took
//   rx      ASKED WAITED HEX     a read of ASKED bytes that took WAITED µs; HEX the bytes that
//                                came, fewer than ASKED when the read timed out
//   stale   ASKED HEX            bytes of an earlier answer, read and thrown away before a request
//   lineerr FLAGS                line error flags (0xHHHH) the driver reported
//   retry   ATTEMPT              the protocol starts attempt ATTEMPT (2, 3, ...) of its command
//   fail    OPERATION ERRNO      the system refused an open, read or write
//   end                          the session ended; a trace without it was cut off
//
// HEX is the bytes in upper-case hexadecimal without blanks, "-" for none; µs count from the
// start of the trace on a monotonic clock; the command is a token of 1 to 16 printable
// characters ("-" before the first command).
struct WireTraceEvent {
    enum class Kind { Open, Close, Line, Write, Read, Stale, LineError, Retry, Failure, End };

    Kind kind = Kind::End;
    uint64_t timeUs = 0;
    std::string command = "-";
    uint64_t asked = 0;     // Write, Read, Stale
    uint64_t waitedUs = 0;  // Read
    uint64_t value = 0;     // Line: baud; LineError: flags; Retry: attempt; Failure: errno
    std::string text;       // Open: the path; Failure: "open", "read" or "write"
    std::vector<uint8_t> bytes;

    bool TimedOut() const { return kind == Kind::Read && bytes.size() < asked; }
    bool operator==(const WireTraceEvent&) const = default;
};

inline constexpr std::string_view kWireTraceHeader = "VARELO-WIRE-TRACE 1";
inline constexpr size_t kMaxTraceCommandLength = 16;
// No exchange of the Logger comes near it; a larger count is a damaged line.
inline constexpr uint64_t kMaxTraceBlock = 1u << 20;

// The event's line, without its line end.
std::string FormatTraceEvent(const WireTraceEvent& event);
// One line (without its end) into event; false with the reason, which never trusts a length.
bool ParseTraceEvent(std::string_view line, WireTraceEvent& event, std::string& error);
// The word of an event kind in the text form ("tx", "rx", ...).
std::string_view TraceKindWord(WireTraceEvent::Kind kind);
// The bytes as upper-case hexadecimal digits, two a byte.
std::string TraceHex(const std::vector<uint8_t>& bytes);
// A token the trace can carry: printable characters kept, others as '?', cut to the limit.
std::string TraceCommandToken(std::string_view label);

}  // namespace varelo

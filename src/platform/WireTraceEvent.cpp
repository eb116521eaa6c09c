/*
 * Turns WireTraceEvents into single text lines and back. FormatTraceEvent writes time stamp, kind
 * word and command token, then the fields that kind carries. ParseTraceEvent reads the same three
 * leading fields and hands the rest to ParseFields, whose FieldReader takes each kind's fields in
 * the same order and rejects any left over. Both directions share the kind table and the command
 * token rules.
 */
#include "platform/WireTraceEvent.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace varelo {

namespace {

using Kind = WireTraceEvent::Kind;

// One word per kind, used for writing and for looking a word up when reading; the words must stay
// distinct.
constexpr std::array<std::pair<Kind, std::string_view>, 10> kKindWords{{
    {Kind::Open, "open"},
    {Kind::Close, "close"},
    {Kind::Line, "line"},
    {Kind::Write, "tx"},
    {Kind::Read, "rx"},
    {Kind::Stale, "stale"},
    {Kind::LineError, "lineerr"},
    {Kind::Retry, "retry"},
    {Kind::Failure, "fail"},
    {Kind::End, "end"},
}};

// Upper case on output; HexValue reads either case.
constexpr char kHexDigits[] = "0123456789ABCDEF";
// A 20-digit field is refused even when its value would fit, so from_chars never meets an
// overflow.
constexpr size_t kMaxNumberDigits = 19;  // stays below 2^64

// Printable ASCII other than the blank: what a command token may hold.
bool IsTokenChar(char c) {
    return c > ' ' && c < 0x7F;
}

// Splits the next blank-separated field off text.
std::string_view NextField(std::string_view& text) {
    // Fields are split at each single blank: two blanks in a row yield an empty field, and a field
    // with no blank after it takes the remainder.
    const size_t blank = text.find(' ');
    const std::string_view field = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    return field;
}

// The whole field must be decimal digits; a sign, blank or trailing character fails.
bool ParseNumber(std::string_view field, uint64_t& value) {
    if (field.empty() || field.size() > kMaxNumberDigits) return false;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size();
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "-" stands for no bytes. Otherwise two hex digits per byte and at most limit bytes: "0A1b" gives
// 0x0A, 0x1B, while "0A1" fails as odd. On failure bytes holds only the pairs before the bad one.
bool ParseHex(std::string_view field, uint64_t limit, std::vector<uint8_t>& bytes,
              std::string& error) {
    bytes.clear();
    if (field == "-") return true;
    if (field.empty() || field.size() % 2 != 0) {
        error = "the bytes are not pairs of hexadecimal digits";
        return false;
    }
    // The limit is checked before decoding, so an overlong field is refused without being built.
    if (field.size() / 2 > limit) {
        error = std::to_string(field.size() / 2) + " bytes where at most " + std::to_string(limit) +
                " can be";
        return false;
    }
    bytes.reserve(field.size() / 2);
    for (size_t i = 0; i < field.size(); i += 2) {
        const int high = HexValue(field[i]);
        const int low = HexValue(field[i + 1]);
        if (high < 0 || low < 0) {
            error = "'" + std::string(field.substr(i, 2)) + "' is no hexadecimal byte";
            return false;
        }
        bytes.push_back(uint8_t(high << 4 | low));
    }
    return true;
}

// The fields after the command, as each kind has them.
class FieldReader {
public:
    // Each step consumes one field from rest_ and on failure writes its reason into the caller's
    // error string, which must outlive the reader.
    FieldReader(std::string_view rest, std::string& error) : rest_(rest), error_(error) {}

    bool Number(const char* what, uint64_t& value, uint64_t limit = UINT64_MAX) {
        const std::string_view field = NextField(rest_);
        if (!ParseNumber(field, value)) return Fail(std::string(what) + " is no number");
        if (value > limit) return Fail(std::string(what) + " is out of range");
        return true;
    }
    bool Flags(uint64_t& value) {
        const std::string_view field = NextField(rest_);
        // Exactly "0x" and four hex digits, read high byte first: "0x0104" gives 260.
        if (!field.starts_with("0x") || field.size() != 6) return Fail("flags are not 0xHHHH");
        std::vector<uint8_t> bytes;
        if (!ParseHex(field.substr(2), 2, bytes, error_)) return false;
        value = uint64_t(bytes[0]) << 8 | bytes[1];
        return true;
    }
    // The count asked bounds the bytes, so a line never holds more bytes than were asked for.
    bool Bytes(uint64_t asked, std::vector<uint8_t>& bytes) {
        return ParseHex(NextField(rest_), asked, bytes, error_);
    }
    bool Word(std::string& word) {
        const std::string_view field = NextField(rest_);
        // Only the three operations the tracing device reports are accepted.
        if (field != "open" && field != "read" && field != "write")
            return Fail("'" + std::string(field) + "' is no operation");
        word = field;
        return true;
    }
    // Takes everything left, blanks included, which is why a path is the last field of an open
    // line; a carriage return is refused, since the writer turns it into '?'.
    bool Rest(std::string& text) {
        if (rest_.empty()) return Fail("the path is missing");
        if (rest_.find('\r') != std::string_view::npos)
            return Fail("a carriage return in the path");
        text = rest_;
        rest_ = {};
        return true;
    }
    // Succeeds only when nothing is left over.
    bool Done() { return rest_.empty() || Fail("more fields than the event has"); }

private:
    bool Fail(std::string text) {
        error_ = std::move(text);
        return false;
    }

    std::string_view rest_;
    std::string& error_;
};

bool ParseFields(std::string_view rest, WireTraceEvent& e, std::string& error) {
    FieldReader r(rest, error);
    switch (e.kind) {
        case Kind::Open: return r.Rest(e.text);
        case Kind::Close:
        case Kind::End: break;
        case Kind::Line:
        case Kind::Retry:
            // Baud rate and attempt both take one number up to UINT32_MAX.
            if (!r.Number(e.kind == Kind::Line ? "the baud rate" : "the attempt", e.value,
                          UINT32_MAX))
                return false;
            break;
        case Kind::LineError:
            if (!r.Flags(e.value)) return false;
            break;
        case Kind::Failure:
            // A fail line holds the operation word, then an error number no larger than INT32_MAX.
            if (!r.Word(e.text) || !r.Number("the error number", e.value, INT32_MAX)) return false;
            break;
        case Kind::Read:
            // asked is read before the bytes so it can serve as their limit; kMaxTraceBlock caps
            // it.
            if (!r.Number("the count asked", e.asked, kMaxTraceBlock) ||
                !r.Number("the time waited", e.waitedUs) || !r.Bytes(e.asked, e.bytes))
                return false;
            break;
        case Kind::Write:
        case Kind::Stale:
            if (!r.Number("the count asked", e.asked, kMaxTraceBlock) || !r.Bytes(e.asked, e.bytes))
                return false;
            break;
    }
    return r.Done();
}

}  // namespace

// Two upper-case digits per byte, high nibble first: {0x06, 0xA5} gives "06A5"; no bytes give an
// empty string, which FormatTraceEvent writes as "-".
std::string TraceHex(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    return text;
}

std::string_view TraceKindWord(Kind kind) {
    for (const auto& [k, word] : kKindWords) {
        if (k == kind) return word;
    }
    // A kind missing from the table is written as "?", which the parser rejects as unknown.
    return "?";
}

// Cuts to kMaxTraceCommandLength characters and turns each blank or unprintable one into '?':
// "read log" becomes "read?log", and an empty label becomes "-", so the command field is never
// empty.
std::string TraceCommandToken(std::string_view label) {
    std::string token(label.substr(0, kMaxTraceCommandLength));
    for (char& c : token) {
        if (!IsTokenChar(c)) c = '?';
    }
    return token.empty() ? "-" : token;
}

// For a read with timeUs 1500, command "-", asked 4, waitedUs 230 and the one byte 0x06 the line
// is "1500 rx - 4 230 06".
std::string FormatTraceEvent(const WireTraceEvent& e) {
    std::string line = std::to_string(e.timeUs) + " " + std::string(TraceKindWord(e.kind)) + " " +
                       TraceCommandToken(e.command);
    auto add = [&line](const std::string& field) { line += " " + field; };
    switch (e.kind) {
        case Kind::Open: {
            std::string path = e.text;
            for (char& c : path) {
                if (c == '\n' || c == '\r') c = '?';  // one event, one line
            }
            add(path);
            break;
        }
        case Kind::Close:
        case Kind::End: break;
        case Kind::Line:
        case Kind::Retry: add(std::to_string(e.value)); break;
        case Kind::LineError: {
            char flags[8];
            // Always four digits, the exact width FieldReader::Flags demands; bits above the low
            // 16 are dropped.
            std::snprintf(flags, sizeof flags, "0x%04X", unsigned(e.value & 0xFFFF));
            add(flags);
            break;
        }
        case Kind::Failure:
            add(e.text);
            add(std::to_string(e.value));
            break;
        case Kind::Read:
            add(std::to_string(e.asked));
            add(std::to_string(e.waitedUs));
            add(e.bytes.empty() ? "-" : TraceHex(e.bytes));
            break;
        case Kind::Write:
        case Kind::Stale:
            add(std::to_string(e.asked));
            add(e.bytes.empty() ? "-" : TraceHex(e.bytes));
            break;
    }
    return line;
}

// The event is reset first, so on failure it holds only what was parsed before the fault.
bool ParseTraceEvent(std::string_view line, WireTraceEvent& event, std::string& error) {
    event = {};
    if (!ParseNumber(NextField(line), event.timeUs)) {
        error = "no time stamp";
        return false;
    }
    const std::string_view kind = NextField(line);
    bool known = false;
    // The loop runs through every word without stopping; with distinct words at most one matches.
    for (const auto& [k, word] : kKindWords) {
        if (word == kind) {
            event.kind = k;
            known = true;
        }
    }
    if (!known) {
        error = "unknown event '" + std::string(kind) + "'";
        return false;
    }
    const std::string_view command = NextField(line);
    // The command must be 1 to kMaxTraceCommandLength printable characters, as TraceCommandToken
    // writes it.
    if (command.empty() || command.size() > kMaxTraceCommandLength) {
        error = "no command";
        return false;
    }
    for (char c : command) {
        if (!IsTokenChar(c)) {
            error = "the command holds an unprintable character";
            return false;
        }
    }
    event.command = command;
    return ParseFields(line, event, error);
}

}  // namespace varelo

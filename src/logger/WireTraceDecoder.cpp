/*
 * Turns a recorded wire trace into decoded events and a summary of counts. The constructor feeds
 * the events in order to Add, which looks up each event's command by its label. Sent then collects
 * the data bytes of the current command, and Received checks the answer's length and test sum
 * against that command. Echo sums are computed over data gathered from earlier write events, so
 * events must be added in trace order. Describe formats one decoded event as a line of text and
 * uses no decoder state.
 */
#include "logger/WireTraceDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "logger/TestSum.h"

namespace varelo {

namespace {

using Kind = WireTraceEvent::Kind;

// Byte previews stop after this many bytes.
constexpr size_t kShownBytes = 16;

std::string Hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned(byte));
    return text;
}

// The first bytes in hexadecimal, "..." when there are more.
std::string Preview(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < kShownBytes; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", unsigned(bytes[i]));
        // Bytes are separated by one space, with none before the first: {1, 0xAB} gives "01 AB".
        text += (i ? " " : "") + std::string(pair);
    }
    if (bytes.size() > kShownBytes) text += " ...";
    return text;
}

// Adds an "s" unless the count is exactly 1, so 0 gives "0 bytes".
std::string Count(uint64_t n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

// Shows microseconds as milliseconds with one decimal: 1234 gives "1.2 ms".
std::string Milliseconds(uint64_t us) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", double(us) / 1000.0);
    return text;
}

std::string Lengths(const std::vector<size_t>& lengths) {
    std::string text;
    // Joins with commas and puts " or " before the last value: {5, 9} gives "5 or 9", and {1, 2,
    // 3} gives "1, 2 or 3".
    for (size_t i = 0; i < lengths.size(); ++i)
        text += (i == 0                    ? ""
                 : i + 1 == lengths.size() ? " or "
                                           : ", ") +
                std::to_string(lengths[i]);
    return text;
}

std::string DescribeRead(const DecodedTraceEvent& d) {
    const WireTraceEvent& e = d.event;
    std::string text = "answer " + std::to_string(e.bytes.size()) + " of " +
                       Count(e.asked, "byte") + " in " + Milliseconds(e.waitedUs);
    if (e.TimedOut()) text += ", TIME-OUT";
    // Received sets unexpectedLength only after it has found a command, so command is not null
    // here.
    if (d.unexpectedLength)
        text +=
            ", UNEXPECTED LENGTH (the command answers " + Lengths(d.command->answerLengths) + ")";
    if (d.testSum == DecodedTraceEvent::Sum::Good)
        text += ", test sum " + Hex(d.sumReceived) + " ok";
    if (d.testSum == DecodedTraceEvent::Sum::Bad)
        text += ", BAD TEST SUM " + Hex(d.sumReceived) + " (computed " + Hex(d.sumComputed) + ")";
    if (!e.bytes.empty()) text += ": " + Preview(e.bytes);
    return text;
}

}  // namespace

// Lines run parallel to events, and an event without a line number gets 0.
WireTraceDecoder::WireTraceDecoder(const WireTrace& trace) {
    for (size_t i = 0; i < trace.events.size(); ++i)
        Add(trace.events[i], i < trace.lines.size() ? trace.lines[i] : 0);
}

void WireTraceDecoder::Add(const WireTraceEvent& event, size_t line) {
    DecodedTraceEvent decoded;
    decoded.line = line;
    decoded.event = event;
    // An unknown label leaves command null, but the event is still kept and counted by its kind.
    decoded.command = WireCommandCatalogue::Find(event.command);
    switch (event.kind) {
        case Kind::Write: Sent(decoded); break;
        case Kind::Read: Received(decoded); break;
        case Kind::Retry: ++summary_.retries; break;
        case Kind::LineError: ++summary_.lineErrors; break;
        case Kind::Failure: ++summary_.failures; break;
        default: break;
    }
    // Stored after Sent or Received have run, so the flags and sums they set are kept.
    events_.push_back(std::move(decoded));
}

void WireTraceDecoder::Sent(const DecodedTraceEvent& decoded) {
    const std::vector<uint8_t>& bytes = decoded.event.bytes;
    // A write that starts with the looked-up command byte opens a new exchange and replaces the
    // collected data. Any other write, including one with an unknown command, is appended as more
    // data of the current command.
    if (decoded.command && !bytes.empty() && bytes.front() == decoded.command->byte) {
        // A command byte: what follows is its data.
        ++summary_.commands;
        sentData_.assign(bytes.begin() + 1, bytes.end());
    } else {
        sentData_.insert(sentData_.end(), bytes.begin(), bytes.end());
    }
}

void WireTraceDecoder::Received(DecodedTraceEvent& decoded) {
    const WireTraceEvent& e = decoded.event;
    // Time-outs are counted even for unknown commands and for commands without an answer.
    if (e.TimedOut()) ++summary_.timeouts;
    const WireCommand* command = decoded.command;
    if (!command || command->answerLengths.empty()) return;
    const auto& lengths = command->answerLengths;
    // Compares the length asked for, not the number of bytes received.
    decoded.unexpectedLength = std::find(lengths.begin(), lengths.end(), e.asked) == lengths.end();
    if (decoded.unexpectedLength) ++summary_.unexpectedLengths;
    // A timed-out or empty answer is only held to its length. No test sum is checked, so testSum
    // stays NotChecked.
    if (e.TimedOut() || e.bytes.empty()) return;
    const std::span<const uint8_t> bytes(e.bytes);
    switch (command->testSum) {
        case WireTestSum::AnswerXor:
        case WireTestSum::AnswerSum:
            // The last byte is the sum and covers the bytes before it. A one-byte answer covers
            // nothing, so it is good only if it is 0.
            CheckSum(decoded, command->testSum, bytes.back(), bytes.first(bytes.size() - 1));
            break;
        case WireTestSum::EchoXor:
        case WireTestSum::EchoSum:
            // The answer's first byte must match the sum of all data sent since the command byte,
            // which may span several writes.
            CheckSum(decoded, command->testSum, bytes.front(), sentData_);
            break;
        case WireTestSum::None: break;
    }
}

void WireTraceDecoder::CheckSum(DecodedTraceEvent& decoded, WireTestSum kind, uint8_t received,
                                std::span<const uint8_t> covered) {
    // The kind only chooses between XOR and addition; the caller has already chosen which bytes
    // are covered.
    const bool isXor = kind == WireTestSum::AnswerXor || kind == WireTestSum::EchoXor;
    decoded.sumReceived = received;
    decoded.sumComputed = isXor ? XorTestSum(covered) : SumTestSum(covered);
    const bool good = decoded.sumReceived == decoded.sumComputed;
    decoded.testSum = good ? DecodedTraceEvent::Sum::Good : DecodedTraceEvent::Sum::Bad;
    if (!good) ++summary_.badTestSums;
}

std::string WireTraceDecoder::Describe(const DecodedTraceEvent& d) {
    const WireTraceEvent& e = d.event;
    switch (e.kind) {
        case Kind::Open: return "open " + e.text;
        case Kind::Close: return "close";
        case Kind::Line: return "line " + std::to_string(e.value) + " baud";
        case Kind::Write: {
            std::string text = "sent " + Count(e.bytes.size(), "byte");
            // A write that sent fewer bytes than asked is flagged.
            if (e.bytes.size() < e.asked)
                text += " of " + std::to_string(e.asked) + ", SHORT WRITE";
            return text + ": " + Preview(e.bytes);
        }
        case Kind::Read: return DescribeRead(d);
        case Kind::Stale:
            return "discarded " + Count(e.bytes.size(), "stale byte") +
                   (e.bytes.empty() ? "" : ": " + Preview(e.bytes));
        case Kind::LineError: {
            char flags[8];
            std::snprintf(flags, sizeof flags, "0x%04X", unsigned(e.value));
            return std::string("LINE ERROR, flags ") + flags;
        }
        case Kind::Retry: return "RETRY, attempt " + std::to_string(e.value);
        case Kind::Failure:
            // The value is taken as an errno number and passed to strerror.
            return "FAILED: " + e.text + ", error " + std::to_string(e.value) + " (" +
                   std::strerror(int(e.value)) + ")";
        case Kind::End: return "end of the session";
    }
    // Reached only for a kind the switch does not name, which gives an empty line.
    return {};
}

}  // namespace varelo

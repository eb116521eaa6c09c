#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "logger/WireCommandCatalogue.h"
#include "platform/WireTrace.h"

namespace varelo {

// One event of a wire trace with what the Logger's command set says about it.
struct DecodedTraceEvent {
    enum class Sum { NotChecked, Good, Bad };

    size_t line = 0;
    WireTraceEvent event;
    const WireCommand* command = nullptr;  // nullptr: a label the Logger does not know
    bool unexpectedLength = false;  // an answer asked for with a length the command never has
    Sum testSum = Sum::NotChecked;
    uint8_t sumReceived = 0;
    uint8_t sumComputed = 0;
};

struct TraceSummary {
    size_t commands = 0;
    size_t retries = 0;
    size_t timeouts = 0;
    size_t badTestSums = 0;
    size_t lineErrors = 0;
    size_t failures = 0;
    size_t unexpectedLengths = 0;
};

// Reads a trace's events as exchanges of the Logger's commands: names them, holds each answer
// against the lengths its command has, checks the test sums and counts retries, time-outs
// and line errors.
class WireTraceDecoder {
public:
    explicit WireTraceDecoder(const WireTrace& trace);

    const std::vector<DecodedTraceEvent>& Events() const { return events_; }
    const TraceSummary& Summary() const { return summary_; }

    // The event in one line of text, as `trace show` prints it.
    static std::string Describe(const DecodedTraceEvent& decoded);

private:
    void Add(const WireTraceEvent& event, size_t line);
    void Sent(const DecodedTraceEvent& decoded);
    void Received(DecodedTraceEvent& decoded);
    void CheckSum(DecodedTraceEvent& decoded, WireTestSum kind, uint8_t received,
                  std::span<const uint8_t> covered);

    std::vector<DecodedTraceEvent> events_;
    TraceSummary summary_;
    std::vector<uint8_t> sentData_;  // the data sent after the current command's byte
};

}  // namespace varelo

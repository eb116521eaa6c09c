// varelo-cli trace show: a wire trace of a Logger command, decoded.
#include <cstdio>
#include <string>

#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "logger/WireTraceDecoder.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// Puts the decoder's counters into one JSON object: the same counters that the text output's last
// line shows.
Json SummaryJson(const TraceSummary& s) {
    return {{"commands", s.commands},
            {"retries", s.retries},
            {"timeouts", s.timeouts},
            {"badTestSums", s.badTestSums},
            {"lineErrors", s.lineErrors},
            {"failures", s.failures},
            {"unexpectedLengths", s.unexpectedLengths}};
}

Json EventJson(const DecodedTraceEvent& d) {
    const WireTraceEvent& e = d.event;
    // name is null when the decoder matched no known command for the event's command.
    Json event{{"line", d.line},
               {"timeUs", e.timeUs},
               {"event", std::string(TraceKindWord(e.kind))},
               {"command", e.command},
               {"name", d.command ? Json(std::string(d.command->name)) : Json(nullptr)}};
    // Only write, read and stale events move bytes, so only they get the asked count and the bytes
    // as hex.
    const bool moves = e.kind == WireTraceEvent::Kind::Write ||
                       e.kind == WireTraceEvent::Kind::Read ||
                       e.kind == WireTraceEvent::Kind::Stale;
    if (moves) {
        event["asked"] = e.asked;
        event["bytes"] = TraceHex(e.bytes);
    }
    if (e.kind == WireTraceEvent::Kind::Read) {
        event["waitedUs"] = e.waitedUs;
        event["timeout"] = e.TimedOut();
        // Expected lengths are null without a matched command, and testSum is null when the sum
        // was not checked; otherwise testSum shows ok together with the received and computed
        // sums.
        event["expectedLengths"] = d.command ? Json(d.command->answerLengths) : Json(nullptr);
        event["unexpectedLength"] = d.unexpectedLength;
        event["testSum"] = d.testSum == DecodedTraceEvent::Sum::NotChecked
                               ? Json(nullptr)
                               : Json{{"ok", d.testSum == DecodedTraceEvent::Sum::Good},
                                      {"received", d.sumReceived},
                                      {"computed", d.sumComputed}};
    }
    // Every event, of any kind, gets the decoder's one-line description, which the text output
    // prints too.
    event["text"] = WireTraceDecoder::Describe(d);
    return event;
}

void PrintJson(const std::string& file, const WireTrace& trace, const WireTraceDecoder& decoder) {
    Json events = Json::array();
    for (const DecodedTraceEvent& d : decoder.Events())
        events.push_back(EventJson(d));
    const Json out{{"file", file},
                   {"ended", trace.ended},
                   {"summary", SummaryJson(decoder.Summary())},
                   {"events", std::move(events)}};
    std::printf("%s\n", JsonText(out).c_str());
}

void PrintText(const std::string& file, const WireTrace& trace, const WireTraceDecoder& decoder) {
    // A trace whose session did not end is reported as cut off in the first line.
    std::printf("%s: %zu events, %s\n", file.c_str(), trace.events.size(),
                trace.ended ? "the session ended" : "CUT OFF (the session did not end)");
    std::printf("%6s %12s  %-30s %s\n", "line", "time ms", "command", "event");
    for (const DecodedTraceEvent& d : decoder.Events()) {
        std::string command = d.event.command;
        if (d.command) command += " " + std::string(d.command->name);
        // The time is kept in microseconds and printed in milliseconds with three decimals: 12345
        // becomes 12.345.
        std::printf("%6zu %12.3f  %-30s %s\n", d.line, double(d.event.timeUs) / 1000.0,
                    command.c_str(), WireTraceDecoder::Describe(d).c_str());
    }
    const TraceSummary& s = decoder.Summary();
    std::printf(
        "commands %zu, retries %zu, time-outs %zu, bad test sums %zu, line errors %zu, "
        "failures %zu, unexpected lengths %zu\n",
        s.commands, s.retries, s.timeouts, s.badTestSums, s.lineErrors, s.failures,
        s.unexpectedLengths);
}

int Show(CliContext&, Arguments& args) {
    const bool json = args.Flag("json");
    const auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one trace file");
    if (!args.Problems().empty()) return kExitUsage;
    WireTrace trace;
    WireTraceError error;
    if (!WireTrace::Read(files[0], trace, error)) {
        // An error.line of 0 means the error has no line of the file to point at, so only the file
        // is named.
        if (error.line == 0)
            std::fprintf(stderr, "trace show: %s: %s\n", files[0].c_str(), error.text.c_str());
        else
            std::fprintf(stderr, "trace show: %s, line %zu: %s\n", files[0].c_str(), error.line,
                         error.text.c_str());
        return kExitFailed;
    }
    // The decoder is built only from a trace that was read without error; both outputs take their
    // events and summary from it.
    const WireTraceDecoder decoder(trace);
    if (json)
        PrintJson(files[0], trace, decoder);
    else
        PrintText(files[0], trace, decoder);
    return kExitOk;
}

// The command's words are two, trace then show, and its only option is --json.
const Command kCommands[] = {
    {"trace show",
     "trace show FILE [--json]",
     "a wire trace of a Logger command, decoded: commands, answers, test sums, retries",
     Show,
     {JsonOption("print the events as JSON")},
     "trace show field.trace"},
};

}  // namespace

std::span<const Command> TraceCommands() {
    return kCommands;
}

}  // namespace varelo

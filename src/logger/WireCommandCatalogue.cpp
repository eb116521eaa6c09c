/*
 * Holds the table of Logger commands that a wire trace reader knows, with the answer lengths and
 * test-sum kind of each. It also maps command bytes to the labels a trace writes and back again.
 * Find turns a label into a table entry by labelling each entry in turn and comparing.
 */
#include "logger/WireCommandCatalogue.h"

#include <cstdio>

#include "logger/ConfigurationFormat.h"
#include "logger/IntervalWireFormat.h"
#include "logger/JobWireFormat.h"
#include "logger/LoggerProtocol.h"
#include "logger/StatisticEventWireFormat.h"

namespace varelo {

namespace {

// An interval answer carries one byte more than its data, a trailing test sum checked as
// AnswerXor. 'm' and 'O' accept either of the two sizes.
constexpr size_t kIntervalA = kIntervalADataSize + 1;
constexpr size_t kIntervalP = kIntervalPDataSize + 1;

// Built once on first use. Find hands out pointers into it, and these stay valid for the rest of
// the program.
const std::vector<WireCommand>& Commands() {
    static const std::vector<WireCommand> commands{
        {cmd::kWakeUp, "wake-up", {1}, WireTestSum::None},
        {cmd::kEndConnection, "end of connection", {}, WireTestSum::None},
        {cmd::kSelectJob, "Select Job", {1}, WireTestSum::None},
        {'y', "Hardware paragraph", {kHardwareLength}, WireTestSum::None},
        {'b', "clamp information", {kClampLength}, WireTestSum::None},
        {'k', "Software paragraph", {kSoftwareLength}, WireTestSum::None},
        {'s', "Status paragraph", {kStatusLength}, WireTestSum::None},
        {'n', "Read Max Numbers", {kMaxNumbersLength}, WireTestSum::AnswerSum},
        {'a', "Read Measurement Job Data", {kJobReadBlockSize + 1}, WireTestSum::AnswerXor},
        {'A', "Write Measurement Job", {1}, WireTestSum::EchoXor},
        {'m', "Read Interval Data", {kIntervalA, kIntervalP}, WireTestSum::AnswerXor},
        {'T', "Read Statistic Data", {kStatisticDataSize + 1}, WireTestSum::AnswerXor},
        {'E', "Read Event Data", {kEventDataSize + 1}, WireTestSum::AnswerXor},
        {'O', "Read Online Data", {kIntervalA, kIntervalP}, WireTestSum::AnswerXor},
        {'H', "stop", {}, WireTestSum::None},
        {'Z', "Write Date/Time", {1}, WireTestSum::EchoSum},
        {'K', "Write User Designation", {1}, WireTestSum::EchoXor},
        {'B', "boot download start", {}, WireTestSum::None},
        {'W', "Write Memory", {1}, WireTestSum::None},
        {'C', "start CPU flash", {1}, WireTestSum::None},
        {'c', "finish CPU flash", {1}, WireTestSum::None},
        {'R', "restart", {1}, WireTestSum::None},
    };
    return commands;
}

}  // namespace

std::string WireCommandCatalogue::Label(uint8_t command) {
    // The wake-up is tested first, so it is labelled "ESC" whatever its byte.
    if (command == cmd::kWakeUp) return "ESC";
    // Only characters strictly between space and DEL print as themselves, so a space becomes
    // "0x20".
    if (command > ' ' && command < 0x7F) return std::string(1, char(command));
    char hex[8];
    // Two uppercase hex digits follow the prefix: 10 gives "0x0A".
    std::snprintf(hex, sizeof hex, "0x%02X", unsigned(command));
    return hex;
}

// Labels are compared exactly, so "0x41" does not find the entry of 'A', which is labelled "A".
// The first matching entry is returned.
const WireCommand* WireCommandCatalogue::Find(std::string_view label) {
    for (const WireCommand& c : Commands()) {
        if (Label(c.byte) == label) return &c;
    }
    return nullptr;
}

}  // namespace varelo

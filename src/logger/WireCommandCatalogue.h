#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varelo {

// How an exchange of a command carries its test sum.
enum class WireTestSum {
    None,
    AnswerXor,  // the answer's last byte: XOR of the bytes before it
    AnswerSum,  // the answer's last byte: their sum modulo 256
    EchoXor,    // the one-byte answer: XOR of the data sent after the command byte
    EchoSum,    // the one-byte answer: the sum of that data
};

// What a wire trace's reader knows of a Logger command.
struct WireCommand {
    uint8_t byte = 0;
    std::string_view name;
    std::vector<size_t> answerLengths;  // the lengths its answer can have; empty: none
    WireTestSum testSum = WireTestSum::None;
};

// The Logger's commands as a wire trace names them.
class WireCommandCatalogue {
public:
    // The label a trace gives a command byte: the character itself when printable, "ESC" for
    // the wake-up, else "0xHH".
    static std::string Label(uint8_t command);
    // The command of a label; nullptr for one the Logger does not know.
    static const WireCommand* Find(std::string_view label);
};

}  // namespace varelo

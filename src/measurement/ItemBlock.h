#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "app/FileFault.h"
#include "measurement/TimeStamp.h"

namespace varelo {

// Values of an item block, taken by position: each value starts after the next "=" and ends
// at its "</t>". Item names are not compared. When the text runs out, the remaining fields keep
// their values. A value that is not one of its field's (no number, a number the field cannot
// hold, a text not in the file's encoding) stops the reading with a fault: a field written with
// something else would be read wrong.
class ItemBlockReader {
public:
    // Characters of a text value that are read; the writer writes no more.
    static constexpr size_t kMaxTextLength = 360;

    // codePage: 65001 for UTF-8 text, else the 8-bit code page the texts are converted from.
    // firstLine: the file's line the block begins with, for the fault.
    ItemBlockReader(std::string_view block, int codePage, uint64_t firstLine = 1)
        : block_(block), codePage_(codePage), firstLine_(firstLine) {}

    void Text(std::string_view name, std::string& value);
    template <class T>
    void Integer(std::string_view name, T& value) {
        long long v;
        if (NextInteger(name, v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
            value = static_cast<T>(v);
    }
    template <class T>
    void Real(std::string_view name, T& value) {
        double v;
        if (NextReal(name, v, std::numeric_limits<T>::max())) value = static_cast<T>(v);
    }
    void Time(std::string_view name, CTimeStamp& value);
    // A weekly segment time: its weekday travels in the day field, which a segment leaves
    // unused, because the file's time text has no weekday of its own.
    void SegmentTime(std::string_view name, CTimeStamp& value);
    void Bytes(std::string_view name, std::array<uint8_t, 6>& value);
    void Char(std::string_view name, char& value);
    // A value that older files carry and nothing keeps; still a whole number of 32 bits.
    void Discard();

    bool Exhausted() const { return exhausted_; }
    // The first value that could not be read; none while all could.
    const FileFault& Fault() const { return fault_; }

private:
    // Moves past the next "=" and returns the text after it; false when there is none.
    bool NextValue(std::string_view& rest);
    // The next value up to its "</t>", without blanks around it; the reading position moves
    // past it. False when there is none.
    bool NextField(std::string_view& value);
    bool NextInteger(std::string_view name, long long& value, long long min, long long max);
    bool NextReal(std::string_view name, double& value, double max);
    // Records the fault at the current position and stops the reading; always false.
    bool Fail(FileFault::Kind kind, std::string_view name);

    std::string_view block_;
    size_t pos_ = 0;
    int codePage_;
    uint64_t firstLine_;
    bool exhausted_ = false;
    FileFault fault_;
};

// Writes items as "<t>name=value</t>" lines into a text, lines ending with CR LF. A text is
// written only as far as the reader reads it back, so that it cannot shift later values.
class ItemBlockWriter {
public:
    // blockName: the element the items go into; its closing tag ends a text.
    explicit ItemBlockWriter(std::string_view blockName)
        : blockEnd_("</" + std::string(blockName) + ">") {}

    void Text(std::string_view name, const std::string& value);
    template <class T>
    void Integer(std::string_view name, const T& value) {
        Line(name, std::to_string(static_cast<long long>(value)));
    }
    void Real(std::string_view name, double value);
    void Time(std::string_view name, const CTimeStamp& value);
    void SegmentTime(std::string_view name, const CTimeStamp& value);
    void Bytes(std::string_view name, const std::array<uint8_t, 6>& value);
    void Char(std::string_view name, char value);
    // Only older versions carry discarded items; the writer writes the newest.
    void Discard() {}

    const std::string& Result() const { return out_; }

private:
    void Line(std::string_view name, std::string_view value);
    std::string blockEnd_;
    std::string out_;
};

}  // namespace varelo

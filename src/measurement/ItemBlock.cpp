#include "measurement/ItemBlock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/CodePage.h"

namespace varelo {

namespace {

constexpr std::string_view kItemEnd = "</t>";
constexpr int kUtf8 = 65001;

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The part of a text that the reader gives back: what comes before the item's end tag and
// before the closing tag of its block (which would end the block there), and at most
// ItemBlockReader::kMaxTextLength characters. Writing no more than that keeps a longer text
// from shifting every later value of the block. A line break cut in half loses its CR too.
std::string_view ReadableText(std::string_view text, std::string_view blockEnd) {
    const size_t end = std::min(text.find(kItemEnd), text.find(blockEnd));
    std::string_view kept = Utf8Prefix(text.substr(0, end), ItemBlockReader::kMaxTextLength);
    if (kept.size() < text.size() && kept.ends_with('\r') && text[kept.size()] == '\n')
        kept.remove_suffix(1);
    return kept;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool ItemBlockReader::NextValue(std::string_view& rest) {
    if (exhausted_) return false;
    size_t eq = block_.find('=', pos_);
    if (eq == std::string_view::npos) {
        exhausted_ = true;
        return false;
    }
    pos_ = eq + 1;
    rest = block_.substr(pos_);
    return true;
}

bool ItemBlockReader::Fail(FileFault::Kind kind, std::string_view name) {
    const uint64_t line =
        firstLine_ + uint64_t(std::count(block_.begin(), block_.begin() + long(pos_), '\n'));
    fault_ = {kind, line, std::string(name)};
    exhausted_ = true;
    return false;
}

bool ItemBlockReader::NextField(std::string_view& value) {
    std::string_view rest;
    if (!NextValue(rest)) return false;
    const size_t end = std::min(rest.find(kItemEnd), rest.size());
    value = TrimBlanks(rest.substr(0, end));
    pos_ += end;
    return true;
}

bool ItemBlockReader::NextInteger(std::string_view name, long long& value, long long min,
                                  long long max) {
    std::string_view text;
    if (!NextField(text)) return false;
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return Fail(FileFault::Kind::ValueOutOfRange, name);
    if (ec != std::errc() || end != text.data() + text.size())
        return Fail(FileFault::Kind::ValueUnreadable, name);
    if (value < min || value > max) return Fail(FileFault::Kind::ValueOutOfRange, name);
    return true;
}

bool ItemBlockReader::NextReal(std::string_view name, double& value, double max) {
    std::string_view text;
    if (!NextField(text)) return false;
    if (text.starts_with('+')) text.remove_prefix(1);
    // Always "." as the decimal point, whatever the locale.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return Fail(FileFault::Kind::ValueOutOfRange, name);
    if (ec != std::errc() || end != text.data() + text.size())
        return Fail(FileFault::Kind::ValueUnreadable, name);
    // Not a negated comparison: nan and inf are no value of any field.
    if (!(std::isfinite(value) && std::fabs(value) <= max))
        return Fail(FileFault::Kind::ValueOutOfRange, name);
    return true;
}

void ItemBlockReader::Text(std::string_view, std::string& value) {
    std::string_view rest;
    if (!NextValue(rest)) return;
    size_t end = rest.find(kItemEnd);
    // A text without its end tag is empty. A longer text is cut after kMaxTextLength
    // characters, never inside one, and scanning goes on after the part kept: its further "="
    // then stand where the next values are looked for, and the block is refused there.
    std::string_view text =
        end == std::string_view::npos ? std::string_view() : rest.substr(0, end);
    // The 8-bit code pages of older files hold one character per byte.
    text = codePage_ == kUtf8 ? Utf8Prefix(text, kMaxTextLength) : text.substr(0, kMaxTextLength);
    pos_ += text.size();
    value = codePage_ == kUtf8 ? std::string(text) : CodePageToUtf8(text, codePage_);
}

void ItemBlockReader::Time(std::string_view name, CTimeStamp& value) {
    std::string_view text;
    if (!NextField(text)) return;
    CTimeStamp t;
    if (!t.ParseFileText(text)) {
        Fail(FileFault::Kind::ValueUnreadable, name);
        return;
    }
    if (!t.FieldsInFileRange()) {
        Fail(FileFault::Kind::ValueOutOfRange, name);
        return;
    }
    value = t;
}

void ItemBlockReader::SegmentTime(std::string_view name, CTimeStamp& value) {
    CTimeStamp t = value;
    Time(name, t);
    if (t.year == 0 && t.month == 0) {
        t.weekday = t.day;
        t.day = 0;
    }
    value = t;
}

void ItemBlockReader::Bytes(std::string_view name, std::array<uint8_t, 6>& value) {
    std::string_view text;
    if (!NextField(text)) return;
    std::array<uint8_t, 6> bytes{};
    if (text.size() != 2 * bytes.size()) {
        Fail(FileFault::Kind::ValueUnreadable, name);
        return;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            Fail(FileFault::Kind::ValueUnreadable, name);
            return;
        }
        bytes[i] = uint8_t(hi << 4 | lo);
    }
    value = bytes;
}

void ItemBlockReader::Char(std::string_view name, char& value) {
    std::string_view rest;
    if (!NextValue(rest)) return;
    // One byte, whatever it is: the Logger's state letters are written as they come.
    if (rest.size() < 1 + kItemEnd.size() || rest.substr(1, kItemEnd.size()) != kItemEnd) {
        Fail(FileFault::Kind::ValueUnreadable, name);
        return;
    }
    value = rest.front();
    ++pos_;
}

void ItemBlockReader::Discard() {
    // Named as the file names it, for the fault: the reader knows no name of its own for it.
    const size_t eq = block_.find('=', pos_);
    const size_t open = block_.rfind("<t>", eq);
    const std::string_view name = eq == std::string_view::npos || open == std::string_view::npos
                                      ? std::string_view()
                                      : block_.substr(open + 3, eq - open - 3);
    long long value;
    NextInteger(name, value, INT32_MIN, UINT32_MAX);
}

void ItemBlockWriter::Line(std::string_view name, std::string_view value) {
    out_ += "<t>";
    out_ += name;
    out_ += '=';
    out_ += value;
    out_ += "</t>\r\n";
}

void ItemBlockWriter::Text(std::string_view name, const std::string& value) {
    // Every line break of a free text becomes a line break of the file.
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        if (value[i] == '\n')
            text += "\r\n";
        else
            text += value[i];
    }
    Line(name, ReadableText(text, blockEnd_));
}

void ItemBlockWriter::Real(std::string_view name, double value) {
    // "%g" with six significant digits, independent of the locale.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    Line(name, ec == std::errc() ? std::string_view(text, size_t(end - text)) : "0");
}

void ItemBlockWriter::Time(std::string_view name, const CTimeStamp& value) {
    Line(name, value.FileText());
}

void ItemBlockWriter::SegmentTime(std::string_view name, const CTimeStamp& value) {
    CTimeStamp t = value;
    if (t.year == 0 && t.month == 0) t.day = t.weekday;
    Time(name, t);
}

void ItemBlockWriter::Bytes(std::string_view name, const std::array<uint8_t, 6>& value) {
    char text[13];
    for (size_t i = 0; i < value.size(); ++i)
        std::snprintf(text + 2 * i, 3, "%02X", value[i]);
    Line(name, std::string_view(text, 12));
}

void ItemBlockWriter::Char(std::string_view name, char value) {
    Line(name, std::string_view(&value, 1));
}

}  // namespace varelo

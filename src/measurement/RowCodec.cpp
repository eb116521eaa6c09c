#include "measurement/RowCodec.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "measurement/EventRecord.h"
#include "measurement/IntervalRecord.h"
#include "measurement/StatisticSegment.h"
#include "measurement/TimeStamp.h"

namespace varelo::row_codec {

namespace {

constexpr std::string_view kOpen = "<i>";
constexpr std::string_view kClose = "</i>";

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole value as a decimal integer: blanks around it and a plus sign are allowed.
bool ParseInteger(std::string_view text, int64_t& value) {
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// A counter of a statistic row: a finite real, truncated.
bool ParseRealCounter(std::string_view text, int64_t& value) {
    if (text.starts_with('+')) text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v > -1e18 && v < 1e18))
        return false;
    value = int64_t(v);
    return true;
}

struct ValueRange {
    int64_t min, max;
};

// What a column's value may be. Unsigned 16-bit fields are written as the signed value of
// their bits; the row number counts from 0; a discarded value of an older version is some
// 32-bit number.
inline ValueRange RangeOf(ColumnType type) {
    switch (type) {
        case ColumnType::Number: return {0, INT32_MAX};
        case ColumnType::Int16: return {INT16_MIN, INT16_MAX};
        case ColumnType::UInt16: return {INT16_MIN, UINT16_MAX};
        case ColumnType::UInt32: return {0, UINT32_MAX};
        default: return {INT32_MIN, UINT32_MAX};
    }
}

inline bool InRange(ColumnType type, int64_t value) {
    const ValueRange range = RangeOf(type);
    return value >= range.min && value <= range.max;
}

// The common case, read where it stands: an optional minus and at most 18 digits, ended by a
// comma or the content's end. The characters used; 0 for anything else, which the general way
// reads or refuses. The row's "</i>" follows the content, so the scan stops at its "<" without
// a bound check.
inline size_t PlainInteger(std::string_view content, int64_t& value) {
    const char* p = content.data();
    const char* end = p + content.size();
    const bool negative = *p == '-';
    const char* digits = p + (negative ? 1 : 0);
    p = digits;
    uint64_t v = 0;
    for (unsigned digit; (digit = unsigned(*p - '0')) < 10; ++p)
        v = v * 10 + digit;
    if (p == digits || p - digits > 18 || (p != end && *p != ',')) return 0;
    value = negative ? -int64_t(v) : int64_t(v);
    return size_t(p - content.data());
}

// A value the plain way could not read: a time goes into the record, a number into value.
template <typename Record>
bool TakeValue(std::string_view text, const RecordColumn& column, bool realCounters, Record& record,
               int64_t& value) {
    text = TrimBlanks(text);
    if (column.type == ColumnType::TimeStamp) {
        CTimeStamp t;
        if (!t.ParseFileText(text) || !t.FieldsInFileRange()) return false;
        SetColumnTimeStamp(record, column, t);
        return true;
    }
    // Counters of statistic rows are reals, but nearly always whole.
    if (!ParseInteger(text, value) && !(realCounters && ParseRealCounter(text, value)))
        return false;
    return InRange(column.type, value);
}

void AppendInteger(std::string& line, int64_t value) {
    char text[24];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    line.append(text, end);
    line += ',';
}

}  // namespace

template <typename Record>
Result Parse(std::string_view line, std::string_view closingTag,
             std::span<const RecordColumn> columns, bool realCounters, Record& record,
             size_t& badColumn) {
    if (line == closingTag) return Result::End;
    if (line.size() <= kOpen.size() + kClose.size() || !line.starts_with(kOpen) ||
        !line.ends_with(kClose))
        return Result::Bad;
    std::string_view content =
        line.substr(kOpen.size(), line.size() - kOpen.size() - kClose.size());
    if (content.front() != ',') return Result::Bad;
    content.remove_prefix(1);
    record = Record();
    // Each value ends at its comma; the last comma may be left out.
    size_t count = 0;
    while (!content.empty()) {
        if (count == columns.size()) return Result::TooLong;
        const RecordColumn& column = columns[count];
        int64_t value = 0;
        size_t used = column.type == ColumnType::TimeStamp ? 0 : PlainInteger(content, value);
        if (used == 0 || !InRange(column.type, value)) {
            used = std::min(content.find(','), content.size());
            if (!TakeValue(content.substr(0, used), column, realCounters, record, value)) {
                badColumn = count;
                return Result::BadValue;
            }
        }
        SetColumnValue(record, column, value);  // a time's column takes no number
        ++count;
        content.remove_prefix(std::min(used + 1, content.size()));
    }
    // A row of its number alone stands for an all-zero record; any other short row lost values.
    if (count != columns.size() && count != 1) {
        badColumn = count;
        return Result::BadValue;
    }
    return Result::Row;
}

template <typename Record>
void Format(const Record& record, int number, std::span<const RecordColumn> columns,
            bool signedUInt16, std::string& line) {
    line.assign(kOpen);
    line += ',';
    for (const RecordColumn& column : columns) {
        switch (column.type) {
            case ColumnType::Number: AppendInteger(line, number); break;
            case ColumnType::Skip: break;
            case ColumnType::TimeStamp:
                line += GetColumnTimeStamp(record, column).FileText();
                line += ',';
                break;
            case ColumnType::UInt16: {
                int64_t v = GetColumnValue(record, column);
                AppendInteger(line, signedUInt16 ? int64_t(int16_t(uint16_t(v))) : v);
                break;
            }
            default: AppendInteger(line, GetColumnValue(record, column)); break;
        }
    }
    line += kClose;
}

std::string TitleLine(std::span<const RecordColumn> columns) {
    std::string line = "<Title>,";
    for (const RecordColumn& column : columns) {
        if (column.type == ColumnType::Skip) continue;
        line += ColumnName(column);
        line += ',';
    }
    return line + "</Title>";
}

template Result Parse(std::string_view, std::string_view, std::span<const RecordColumn>, bool,
                      CIntervalRecord&, size_t&);
template Result Parse(std::string_view, std::string_view, std::span<const RecordColumn>, bool,
                      CStatisticSegment&, size_t&);
template Result Parse(std::string_view, std::string_view, std::span<const RecordColumn>, bool,
                      CEventRecord&, size_t&);
template void Format(const CIntervalRecord&, int, std::span<const RecordColumn>, bool,
                     std::string&);
template void Format(const CStatisticSegment&, int, std::span<const RecordColumn>, bool,
                     std::string&);
template void Format(const CEventRecord&, int, std::span<const RecordColumn>, bool, std::string&);

}  // namespace varelo::row_codec

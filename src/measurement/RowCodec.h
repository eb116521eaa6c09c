#pragma once

#include <span>
#include <string>
#include <string_view>

#include "measurement/RecordColumns.h"

namespace varelo {

// Record rows of a measurement file: "<i>,value,value,...,</i>", one value per column.
namespace row_codec {

// Row: read. End: the line is the section's closing tag. Bad: not a row. BadValue: the value of
// one column is missing, no number or outside what its field holds. TooLong: more values than
// columns.
enum class Result { Row, End, Bad, BadValue, TooLong };

// The values of a row line into a fresh record. A row holds a value for every column, or only
// its number (an all-zero record). Counters of statistic rows are read as reals and truncated.
// badColumn: the index of the column whose value failed.
template <typename Record>
Result Parse(std::string_view line, std::string_view closingTag,
             std::span<const RecordColumn> columns, bool realCounters, Record& record,
             size_t& badColumn);

// The row of a record with its number; unsigned 16-bit fields of interval rows are written as
// the signed value of the same bits, those of statistic rows as they are.
template <typename Record>
void Format(const Record& record, int number, std::span<const RecordColumn> columns,
            bool signedUInt16, std::string& line);

// "<Title>,name,...,</Title>" of a column table.
std::string TitleLine(std::span<const RecordColumn> columns);

}  // namespace row_codec

}  // namespace varelo

#pragma once

#include <cstdint>
#include <string>

namespace varelo {

// Where and why a file reader gave up on a file, so that the message saying it cannot be read
// can also say where an editor finds the damage.
struct FileFault {
    enum class Kind {
        None,
        NoDeclaration,    // the first line is not the XML declaration
        UnknownVersion,   // no version line this program reads
        SectionMissing,   // the file ends before the section `item` begins
        SectionUnclosed,  // the section `item` begins and never ends
        ValueOutOfRange,  // the item `item` holds a value no reader can use
        RowUnreadable,    // a line inside the section `item` is not a row
        EndsEarly,        // the file ends inside the section `item`
        LineUnreadable,   // a line too long, or a read failure
        OutOfMemory,      // the rows of the section `item` do not fit in memory
        NotRegular,       // a device, pipe or folder: nothing a reader could take whole
        RowTooLong,       // a row of the section `item` has more values than columns
        RowValue,         // the value of the column `item` is no number of its range
        TextEncoding,     // the value of the column `item` holds bytes no row text has
        TooManyRows,      // the section `item` has more rows than its count
        ValueUnreadable,  // the value of the item `item` is not a number
    };

    Kind kind = Kind::None;
    uint64_t line = 0;  // from 1
    std::string item;   // the item or the section's element name

    explicit operator bool() const { return kind != Kind::None; }
};

// "Line 1234: the section <KelvaroEvents> is missing" in the current language; empty when
// there is no fault.
std::string FileFaultText(const FileFault& fault);

}  // namespace varelo

/*
 * Renders a FileFault as one line in the current language. ReasonKey picks the keyed reason text
 * for the fault's kind, and the fault's item fills its placeholder. A non-zero line number wraps
 * the reason in the at-line text.
 */
#include "app/FileFault.h"

#include "app/StringTable.h"
#include "app/TextKeys.h"

namespace varelo {

namespace {

// Kind::None gives an empty key. FileFaultText returns before asking for it.
TextKey ReasonKey(FileFault::Kind kind) {
    using K = FileFault::Kind;
    switch (kind) {
        case K::NoDeclaration: return txt::file_fault_noDeclaration;
        case K::UnknownVersion: return txt::file_fault_unknownVersion;
        case K::SectionMissing: return txt::file_fault_sectionMissing;
        case K::SectionUnclosed: return txt::file_fault_sectionUnclosed;
        case K::ValueOutOfRange: return txt::file_fault_valueOutOfRange;
        case K::RowUnreadable: return txt::file_fault_rowUnreadable;
        case K::EndsEarly: return txt::file_fault_endsEarly;
        case K::LineUnreadable: return txt::file_fault_lineUnreadable;
        case K::OutOfMemory: return txt::file_fault_outOfMemory;
        case K::NotRegular: return txt::file_fault_notRegular;
        case K::RowTooLong: return txt::file_fault_rowTooLong;
        case K::RowValue: return txt::file_fault_rowValue;
        case K::TextEncoding: return txt::file_fault_textEncoding;
        case K::TooManyRows: return txt::file_fault_tooManyRows;
        case K::ValueUnreadable: return txt::file_fault_valueUnreadable;
        case K::None: break;
    }
    return {};
}

}  // namespace

std::string FileFaultText(const FileFault& fault) {
    if (!fault) return {};
    // The item is the first positional argument, for example the section name of a SectionMissing
    // fault.
    const std::string reason = FormatPositional(Txt(ReasonKey(fault.kind)), {fault.item});
    // A fault of the whole file has no line.
    if (fault.line == 0) return reason;
    return FormatPositional(Txt(txt::file_fault_atLine), {std::to_string(fault.line), reason});
}

}  // namespace varelo

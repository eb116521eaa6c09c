#include "app/FileFault.h"

#include "app/StringTable.h"
#include "app/TextKeys.h"

namespace varelo {

namespace {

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
        case K::None: break;
    }
    return {};
}

}  // namespace

std::string FileFaultText(const FileFault& fault) {
    if (!fault) return {};
    const std::string reason = FormatPositional(Txt(ReasonKey(fault.kind)), {fault.item});
    return FormatPositional(Txt(txt::file_fault_atLine), {std::to_string(fault.line), reason});
}

}  // namespace varelo

// The PDF reader of `audit` under libFuzzer. The input is a PDF file. Whatever it holds, reading
// ends with an entry or a reason; the record an entry holds is parsed without harm; and a file
// that reads and takes a new entry gives that entry back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "document/AuditTrail.h"
#include "platform/PdfInfo.h"

using namespace varelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PdfInfoEntry entry = ReadPdfInfoEntry(bytes, kAuditPdfKey, "input.pdf");
    if (!entry.readable) {
        fuzz::Require(!entry.value, "an unreadable file gives an entry");
        fuzz::Require(!entry.problem.empty(), "an unreadable file has no reason");
        return 0;
    }
    if (entry.value) (void)AuditTrail::FromRecord(*entry.value);

    const std::string path = fuzz::ScratchFolder() + "/copy.pdf";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    const std::string value = "varelo-audit 1\nfile=(fuzz)\\ \xC3\xBC\n";
    if (AddPdfInfoEntry(path, kAuditPdfKey, value)) {
        const PdfInfoEntry back = ReadPdfInfoEntry(path, kAuditPdfKey);
        fuzz::Require(back.readable, "a file with a new entry does not read");
        fuzz::Require(back.value == value, "a new entry reads back as another");
    }
    return 0;
}

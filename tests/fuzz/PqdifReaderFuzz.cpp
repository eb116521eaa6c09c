// The PQDIF reader of `pqdif show` under libFuzzer. The input is a file. Whatever it holds,
// reading ends with the records or a reason, and the records that read give their content or
// a reason; a file that reads is written again from its records and reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "export/pqdif/PqdifContent.h"
#include "export/pqdif/PqdifReader.h"
#include "export/pqdif/PqdifWriter.h"

using namespace varelo;
using namespace varelo::pqdif;

namespace {

bool SameElements(const Element& a, const Element& b) {
    if (!(a.tag == b.tag) || a.type != b.type || a.items.size() != b.items.size()) return false;
    if (a.type != kCollection && (a.physical != b.physical || a.data != b.data)) return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!SameElements(a.items[i], b.items[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<Record> records;
    std::string fault;
    if (!ReadPqdif(std::span<const uint8_t>(data, size), records, fault)) {
        fuzz::Require(!fault.empty(), "a refused file without its reason");
        return 0;
    }
    fuzz::Require(!records.empty(), "a file that reads without records");
    PqdifContent content;
    std::string why;
    if (!ReadContent(records, content, why))
        fuzz::Require(!why.empty(), "content refused silently");
    // Each body laid out again reads back as the same elements.
    for (const Record& r : records) {
        const std::vector<uint8_t> body = EncodeBody(r.body);
        std::vector<uint8_t> file(kRecordHeaderSize, 0);
        std::copy(kRecordSignature.bytes.begin(), kRecordSignature.bytes.end(), file.begin());
        std::copy(kTagContainer.bytes.begin(), kTagContainer.bytes.end(), file.begin() + 16);
        file[32] = uint8_t(kRecordHeaderSize);
        for (size_t i = 0; i < 4; ++i)
            file[36 + i] = uint8_t(body.size() >> (8 * i));
        file.insert(file.end(), body.begin(), body.end());
        std::vector<Record> again;
        std::string reason;
        fuzz::Require(ReadPqdif(file, again, reason), "a laid-out body does not read");
        // The top collection takes its tag from the record's type, which differs here.
        Element back = again[0].body;
        back.tag = r.body.tag;
        fuzz::Require(SameElements(back, r.body), "a body reads back as another");
    }
    return 0;
}

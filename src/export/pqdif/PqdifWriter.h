#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/pqdif/PqdifElement.h"
#include "platform/AtomicFile.h"

namespace varelo::pqdif {

inline constexpr uint32_t kRecordHeaderSize = 64;
inline constexpr uint32_t kEntrySize = 28;

// A record body: the collection with its elements laid out, links relative to the body.
std::vector<uint8_t> EncodeBody(const Element& collection);

// Writes the records of one file in order. Each record links to the one after it, so a record
// goes out once the next one is known; the file takes its name only when finished.
class PqdifWriter {
public:
    explicit PqdifWriter(std::string path);

    // False with the reason in Fault().
    bool Open();
    // Bodies after the first record are compressed with zlib when compress is set; the first
    // record, the container, says so and stays readable.
    void SetCompression(bool compress) { compress_ = compress; }
    bool Add(const Guid& recordType, const Element& body);
    bool Finish();

    const std::string& Fault() const { return fault_; }
    uint64_t BytesWritten() const { return offset_; }

private:
    bool WritePending(uint32_t linkNext);
    bool Fail(const std::string& text);

    AtomicFile file_;
    bool compress_ = false;
    size_t records_ = 0;
    uint64_t offset_ = 0;
    std::vector<uint8_t> pending_;  // header and body of the record not yet written
    std::string fault_;
};

}  // namespace varelo::pqdif

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "export/pqdif/PqdifElement.h"

namespace varelo::pqdif {

// One record as read: where it stood, its header and its body's elements.
struct Record {
    uint64_t offset = 0;
    Guid type;
    uint32_t headerSize = 0;
    uint32_t bodySize = 0;  // as stored, compressed or not
    uint32_t linkNext = 0;
    uint32_t checksum = 0;
    bool compressed = false;
    Element body;
};

// Largest record body, unpacked, a reader accepts: a day of every channel is far below it,
// and a damaged size field cannot make the reader take more memory than this.
inline constexpr size_t kMaxBodySize = size_t(64) << 20;
inline constexpr int kMaxDepth = 32;
// Largest file a reader takes into memory; its links are 32-bit offsets in any case.
inline constexpr size_t kMaxFileSize = size_t(1) << 30;

// Reads every record of a file held in memory. Every length, count, link and checksum is
// checked against the bytes there are; false with the reason and its place in fault.
bool ReadPqdif(std::span<const uint8_t> file, std::vector<Record>& records, std::string& fault);
bool ReadPqdifFile(const std::string& path, std::vector<Record>& records, std::string& fault);

}  // namespace varelo::pqdif

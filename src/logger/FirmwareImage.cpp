/*
 * Reads an Intel HEX file into the fixed-size byte buffer of a FirmwareImage. ReadHexImage resets
 * the image, splits the file into lines and hands each record that starts with ':' to HexReader.
 * HexReader parses the count, address and type, checks the optional checksum and applies the
 * record. Data records are copied at base_ + address, and address records change base_ for all the
 * data records that follow. usedSize ends as one past the highest byte written. A malformed record
 * is reported with the file path and line number, while an unsupported record type fails without a
 * message.
 */
#include "logger/FirmwareImage.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"

namespace varelo {

namespace {

// The line buffer of the reader: longer lines continue as further lines.
constexpr size_t kMaxLineLength = 249;
// Extended linear address that the image files use for the start of the image.
constexpr uint32_t kLinearBaseOfImageStart = 0x0047;

// Returns no value when the digits run past the end of the line or a char is not a hex digit; for
// example, offset 1 and two digits of ":10..." give 16.
std::optional<uint32_t> HexValue(std::string_view line, size_t offset, size_t digits) {
    if (offset + digits > line.size()) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = line[offset + i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

// Continue reads on, End stops with success, Fail stops silently, and Malformed stops with a
// message.
enum class RecordResult { Continue, End, Fail, Malformed };

class HexReader {
public:
    explicit HexReader(FirmwareImage& image) : image_(image) {}

    // The checksum rule is that all bytes, checksum included, sum to 0 modulo 256. For example,
    // ":00000001FF" has type 1 and sum 1, and adding 0xFF gives 0x100, whose low byte is 0.
    RecordResult Record(std::string_view line) {
        auto count = HexValue(line, 1, 2);
        auto address = HexValue(line, 3, 4);
        auto type = HexValue(line, 7, 2);
        if (!count || !address || !type) return RecordResult::Malformed;
        // The character after the record must end the line; the checksum digits may be
        // missing, but when they are there they must match.
        size_t end = *type == 1 ? 11 : 11 + 2 * *count;
        if (end < line.size() && line[end] != '\r' && line[end] != '\n')
            return RecordResult::Malformed;
        std::vector<uint8_t> data;
        // Only the two address bytes enter the sum, not the 16-bit value; for address 0x1234 they
        // add 0x12 + 0x34.
        uint32_t sum = *count + (*address >> 8) + (*address & 0xFF) + *type;
        for (uint32_t i = 0; i < *count; ++i) {
            auto byte = HexValue(line, 9 + 2 * i, 2);
            if (!byte) return RecordResult::Malformed;
            data.push_back(uint8_t(*byte));
            sum += *byte;
        }
        size_t checksumAt = 9 + 2 * *count;
        if (checksumAt < std::min(end, line.size())) {
            auto checksum = HexValue(line, checksumAt, 2);
            if (!checksum || ((sum + *checksum) & 0xFF) != 0) return RecordResult::Malformed;
        }
        return Apply(*type, *address, data);
    }

private:
    RecordResult Apply(uint32_t type, uint32_t address, const std::vector<uint8_t>& data) {
        switch (type) {
            case 0: {
                // For example, after a type-4 record of 0x0001 the base is 0x10000, so data at
                // 0x0100 lands at 0x10100. Data running past the buffer counts as malformed.
                size_t start = size_t(base_) + address;
                if (start + data.size() > image_.bytes.size()) return RecordResult::Malformed;
                std::copy(data.begin(), data.end(), image_.bytes.begin() + long(start));
                image_.usedSize = std::max(image_.usedSize, start + data.size());
                return RecordResult::Continue;
            }
            case 1: return RecordResult::End;
            // Types 2 and 4 carry a two-byte big-endian value. Type 2 shifts it by 4 bits (×16)
            // and type 4 by 16 bits, except the image-start value, which maps to offset 0.
            case 2:
            case 4: {
                if (data.size() != 2) return RecordResult::Malformed;
                uint32_t value = uint32_t(data[0]) << 8 | data[1];
                if (type == 2)
                    base_ = value * 16;
                else
                    base_ = value == kLinearBaseOfImageStart ? 0 : value * 65536;
                return RecordResult::Continue;
            }
            // Any other record type, including types 3 and 5, ends reading with a failure but no
            // message.
            default: return RecordResult::Fail;
        }
    }

    FirmwareImage& image_;
    // Stays in effect until the next type-2 or type-4 record, for all the data records after it.
    uint32_t base_ = 0;
};

}  // namespace

// A file that cannot be opened returns false without a message. Reaching the end of the file
// without an end record still returns true.
bool ReadHexImage(const std::string& path, FirmwareImage& image, UserInterface& ui) {
    image = FirmwareImage{};
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    HexReader reader(image);
    long lineNumber = 0;
    std::string text;
    while (std::getline(file, text)) {
        // The pos == 0 test lets an empty line pass once, where it is skipped. A line over 249
        // chars is split into chunks, and each chunk counts as a line for the message. A chunk
        // that does not start with ':' is skipped.
        for (size_t pos = 0; pos == 0 || pos < text.size(); pos += kMaxLineLength) {
            std::string_view line = std::string_view(text).substr(pos, kMaxLineLength);
            ++lineNumber;
            if (line.empty() || line.front() != ':') continue;
            switch (reader.Record(line)) {
                case RecordResult::Continue: break;
                case RecordResult::End: return true;
                case RecordResult::Fail: return false;
                case RecordResult::Malformed:
                    ui.ShowMessage(tid::kMsgErrorWhileInterpretingIntelHexFile,
                                   Msg(tid::kMsgErrorWhileInterpretingIntelHexFile,
                                       {path, std::to_string(lineNumber)}),
                                   MessageIcon::Warning);
                    return false;
            }
        }
    }
    return true;
}

}  // namespace varelo

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace varelo {

// SHA-256 (FIPS 180-4), fed in pieces; the audit trail names the files a result came from by it.
class Sha256 {
public:
    Sha256();
    void Update(std::span<const uint8_t> bytes);
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string HexDigest();

private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> buffer_{};
    size_t buffered_ = 0;
    uint64_t length_ = 0;
};

std::string Sha256Hex(std::span<const uint8_t> bytes);
// The digest of a file's bytes; none when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path);

}  // namespace varelo

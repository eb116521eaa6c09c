#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct evp_md_ctx_st;

namespace varelo {

// SHA-256, fed in pieces; the audit trail names the files a result came from by it.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    void Update(std::span<const uint8_t> bytes);
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string HexDigest();

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> context_;
};

std::string Sha256Hex(std::span<const uint8_t> bytes);
// The digest of a file's bytes; none when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path);

}  // namespace varelo

#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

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

// SHA-256 on a thread of its own: Update copies the bytes and returns at once, so a reader
// hashes what it reads on another core while it goes on parsing.
class BackgroundSha256 {
public:
    BackgroundSha256();
    ~BackgroundSha256();
    BackgroundSha256(const BackgroundSha256&) = delete;
    BackgroundSha256& operator=(const BackgroundSha256&) = delete;
    void Update(std::span<const uint8_t> bytes);
    // Waits for the bytes handed over; the object is spent afterwards.
    std::string HexDigest();

private:
    void Run();
    void Stop();

    Sha256 hash_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<uint8_t>> pending_;
    std::vector<std::vector<uint8_t>> spare_;  // hashed chunks' buffers, taken again
    bool closing_ = false;
    std::thread worker_;
};

std::string Sha256Hex(std::span<const uint8_t> bytes);
// The digest of a file's bytes; none when it cannot be read.
std::optional<std::string> FileSha256(const std::string& path);

}  // namespace varelo

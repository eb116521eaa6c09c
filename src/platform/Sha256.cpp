/*
 * Computes SHA-256 digests as lowercase hex through OpenSSL's EVP interface. Sha256 owns one
 * digest context, and a failed OpenSSL call drops it, after which HexDigest returns an empty
 * string; this is how callers detect failure. BackgroundSha256 hashes on a worker thread: Update
 * copies each block into a queue, reusing spent buffers, and HexDigest stops the worker once the
 * queue is drained and then finalises. Sha256Hex and FileSha256 are one-shot wrappers.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <utility>

namespace varelo {

void Sha256::Free::operator()(EVP_MD_CTX* context) const {
    EVP_MD_CTX_free(context);
}

// A context that cannot be set up stays empty, and its digest is then empty too.
Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
    if (context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) context_.reset();
}

Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::Update(std::span<const uint8_t> bytes) {
    if (context_ && EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1)
        context_.reset();
}

std::string Sha256::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context_ || EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) return {};
    // The finalised context is dropped, so a later Update does nothing and a second HexDigest
    // returns an empty string.
    context_.reset();
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte becomes two digits, high nibble first, so 0xa5 gives "a5".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

// The worker thread starts at construction and waits for blocks or the closing flag.
BackgroundSha256::BackgroundSha256() : worker_([this] { Run(); }) {}

BackgroundSha256::~BackgroundSha256() {
    Stop();
}

void BackgroundSha256::Update(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> chunk;
    {
        const std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
            chunk = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // The copy is made outside the lock so the worker can keep hashing meanwhile; a reused buffer
    // keeps its capacity.
    chunk.assign(bytes.begin(), bytes.end());
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back(std::move(chunk));
    }
    changed_.notify_one();
}

std::string BackgroundSha256::HexDigest() {
    Stop();
    return hash_.HexDigest();
}

void BackgroundSha256::Run() {
    for (;;) {
        std::vector<uint8_t> chunk;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return closing_ || !pending_.empty(); });
            // The worker leaves only when the queue is empty, so every block queued before Stop is
            // hashed.
            if (pending_.empty()) return;  // closing, and everything hashed
            chunk = std::move(pending_.front());
            pending_.pop_front();
        }
        // Hashing runs without the lock, so Update can queue more blocks meanwhile.
        hash_.Update(chunk);
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(chunk));
    }
}

void BackgroundSha256::Stop() {
    // A second Stop, such as the destructor's after HexDigest, returns here because the thread was
    // already joined.
    if (!worker_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_one();
    worker_.join();
}

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    Sha256 sha;
    sha.Update(bytes);
    return sha.HexDigest();
}

std::optional<std::string> FileSha256(const std::string& path) {
    // fclose runs on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    Sha256 sha;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        sha.Update({buffer, n});
    // A read error gives nullopt rather than a digest of part of the file.
    if (std::ferror(file.get())) return std::nullopt;
    std::string digest = sha.HexDigest();
    // An empty digest means an OpenSSL call failed.
    if (digest.empty()) return std::nullopt;
    return digest;
}

}  // namespace varelo

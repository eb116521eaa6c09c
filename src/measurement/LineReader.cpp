/*
 * Reads a regular file forward in chunks into one growing buffer and hands out lines as views into
 * that buffer. It can optionally feed each byte to a background SHA-256 exactly once. Fill moves
 * the unread tail to the front and reads more, and Next searches the buffer for the line end. Here
 * and Return record and restore a position by seeking, and Digest hashes whatever the lines never
 * reached. A view from Next stays valid only until the next call to Next.
 */
#include "measurement/LineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/RegularFile.h"

namespace varelo {

namespace {
// This is the starting buffer size and also the read size Digest uses. The buffer doubles from
// here to kMaxLineLength: 1, 2, 4, 8, then 16 MiB.
constexpr size_t kChunk = 1u << 20;
}

LineReader::~LineReader() {
    Close();
}

bool LineReader::Open(const std::string& path, bool hashBytes) {
    // Any earlier file is released first, so one reader can be reopened; all position and hash
    // state is reset below.
    Close();
    notRegular_ = false;
    fd_ = OpenRegularFile(path, notRegular_);
    if (fd_ < 0) return false;
    buffer_.assign(kChunk, 0);
    pos_ = end_ = 0;
    fileOffset_ = 0;
    eof_ = failed_ = false;
    lineNumber_ = 0;
    hash_.reset();
    if (hashBytes) hash_ = std::make_unique<BackgroundSha256>();
    hashedTo_ = 0;
    return true;
}

void LineReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    // Frees the memory of a buffer that may have grown to kMaxLineLength bytes.
    buffer_.shrink_to_fit();
}

bool LineReader::Fill() {
    if (eof_ || fd_ < 0) return false;
    if (pos_ > 0) {  // keep the unread tail at the front
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    // The buffer is full with no line end after pos_, meaning one line fills it, so the buffer
    // grows.
    if (end_ == buffer_.size()) {
        // At 16 MiB a line without its LF is taken as failure rather than another allocation.
        if (buffer_.size() >= kMaxLineLength) {
            failed_ = true;
            return false;
        }
        buffer_.resize(std::min(buffer_.size() * 2, kMaxLineLength));
    }
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        failed_ = true;
        return false;
    }
    if (n == 0) {
        eof_ = true;
        return false;
    }
    // Hash is called before fileOffset_ advances, so it sees the file offset where this chunk
    // starts.
    Hash(buffer_.data() + end_, size_t(n));
    end_ += size_t(n);
    fileOffset_ += uint64_t(n);
    return true;
}

// A chunk read again after a seek back is not hashed twice; one after a gap is left for
// Digest(), which reads on from the last hashed byte.
void LineReader::Hash(const char* chunk, size_t size) {
    // Example: with hashedTo_ at 100, an 80-byte chunk starting at offset 60 has 40 bytes already
    // seen. Only its last 40 bytes are hashed, and hashedTo_ becomes 140.
    if (!hash_ || fileOffset_ > hashedTo_ || fileOffset_ + size <= hashedTo_) return;
    const size_t seen = size_t(hashedTo_ - fileOffset_);
    hash_->Update({reinterpret_cast<const uint8_t*>(chunk) + seen, size - seen});
    hashedTo_ = fileOffset_ + size;
}

bool LineReader::Next(std::string_view& line) {
    size_t searchFrom = pos_;
    for (;;) {
        const char* start = buffer_.data() + searchFrom;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - searchFrom));
        if (lf) {
            // searchFrom skips bytes already searched, but the line itself still starts at pos_.
            size_t length = size_t(lf - (buffer_.data() + pos_));
            line = std::string_view(buffer_.data() + pos_, length);
            pos_ += length + 1;
            ++lineNumber_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            return true;
        }
        size_t scanned = end_ - pos_;
        if (!Fill()) {
            // After a read error, any unterminated tail is dropped rather than returned as a line.
            if (failed_ || pos_ == end_) return false;
            line = std::string_view(buffer_.data() + pos_, end_ - pos_);  // last line, no LF
            pos_ = end_;
            ++lineNumber_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            return true;
        }
        // After Fill, pos_ is 0 and the kept tail was already searched. For example, 100 unread
        // bytes before Fill mean the search resumes at index 100.
        searchFrom = pos_ + scanned;
    }
}

bool LineReader::Return(const Mark& mark) {
    if (fd_ < 0 || ::lseek(fd_, off_t(mark.offset), SEEK_SET) < 0) return false;
    pos_ = end_ = 0;
    // Emptying the buffer makes the next Next read from the mark. hashedTo_ is left alone, so
    // bytes read again are not hashed twice.
    fileOffset_ = mark.offset;
    lineNumber_ = mark.lineNumber;
    eof_ = false;
    return true;
}

std::optional<std::string> LineReader::Digest() {
    if (fd_ < 0 || !hash_) return std::nullopt;
    std::vector<uint8_t> rest(kChunk);
    for (;;) {
        // pread does not move the descriptor's offset, so a later Next is unaffected.
        const ssize_t n = ::pread(fd_, rest.data(), rest.size(), off_t(hashedTo_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        hash_->Update({rest.data(), size_t(n)});
        hashedTo_ += uint64_t(n);
    }
    std::string digest = hash_->HexDigest();
    hash_.reset();
    if (digest.empty()) return std::nullopt;
    return digest;
}

}  // namespace varelo

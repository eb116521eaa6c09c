#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sha256.h"

namespace varelo {

// Reads a text file line by line through a fixed buffer, without holding the whole file.
// Lines end with LF (a CR before it is dropped). A line longer than the limit is an error,
// so a damaged file cannot make the reader allocate without bound.
class LineReader {
public:
    static constexpr size_t kMaxLineLength = 16u << 20;

    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // With hashBytes, every byte is hashed as it is read, on another core, so the digest costs
    // no second pass and hardly any time. A path that is not a regular file is not opened:
    // a pipe would block the reader and a device never end (NotRegular).
    bool Open(const std::string& path, bool hashBytes = false);
    bool NotRegular() const { return notRegular_; }
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The next line, valid until the next call; false at the end of the file or on an error.
    bool Next(std::string_view& line);
    bool Failed() const { return failed_; }
    // The number of the line Next returned last, from 1; 0 before the first.
    uint64_t LineNumber() const { return lineNumber_; }
    // The start of the next line, for returning to it.
    struct Mark {
        uint64_t offset = 0;
        uint64_t lineNumber = 0;
    };
    Mark Here() const { return {fileOffset_ - (end_ - pos_), lineNumber_}; }
    bool Return(const Mark& mark);
    // The SHA-256 of the whole file, reading what the lines left unread; none when the file
    // was opened without hashing or cannot be read. The hash is spent afterwards.
    std::optional<std::string> Digest();

private:
    bool Fill();
    void Hash(const char* chunk, size_t size);

    int fd_ = -1;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    uint64_t fileOffset_ = 0;  // file offset just after the buffered bytes
    bool eof_ = false;
    bool failed_ = false;
    bool notRegular_ = false;
    uint64_t lineNumber_ = 0;
    std::unique_ptr<BackgroundSha256> hash_;
    uint64_t hashedTo_ = 0;  // bytes before this offset went into the hash, in order
};

}  // namespace varelo

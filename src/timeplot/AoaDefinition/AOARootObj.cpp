/*
 * Reads and writes a definition file laid out as a version, a header of stored length, an entry
 * count, a directory of key, offset and length triples, and then one serialized group list per
 * key. Read parses the header and the directory, then loads either every entry (key 0) or only the
 * matching one. ListFor finds or adds a key's list, up to kMaxEntries. Serialize reserves the
 * directory, fills it in as each list is appended, and Write replaces the target file atomically
 * with that image.
 */
#include "timeplot/AoaDefinition/AOARootObj.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "timeplot/AoaDefinition/AoaArchiveWriter.h"
#include "timeplot/AoaDefinition/AoaObList.h"

namespace varelo {

namespace {

// Key, offset and length, four bytes each.
constexpr size_t kDirectoryEntrySize = 12;
// Definitions are a few kilobytes; a file far beyond this is no definition file.
constexpr size_t kMaxFileSize = size_t(16) << 20;

// Writes low byte first: 0x01020304 becomes the bytes 04 03 02 01. It overwrites space already
// reserved, so at + 4 must not pass the end of bytes.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (8 * i));
}

// The file's bytes; NotFound for a missing file or a path that names none (a folder). A
// pipe or device is refused: reading one would wait or never end.
AoaReadError ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, OsError* osError) {
    std::error_code ignored;
    // An empty path and a folder both give NotFound, so callers handle them like a missing file.
    if (path.empty() || std::filesystem::is_directory(path, ignored)) return AoaReadError::NotFound;
    std::string content;
    int err = 0;
    switch (ReadRegularFile(path, kMaxFileSize, content, err)) {
        case RegularFileError::None: break;
        case RegularFileError::CannotOpen:
            // Open errors that mean there is no such file become NotFound; any other open error
            // falls through and is reported with its errno.
            if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG)
                return AoaReadError::NotFound;
            [[fallthrough]];
        case RegularFileError::CannotRead:
            // A failure without an errno is reported as EIO, so the caller always receives a
            // failure code.
            if (osError) *osError = OsError::FromErrno(err ? err : EIO);
            return AoaReadError::FileError;
        case RegularFileError::NotRegular:
            if (osError) *osError = OsError::NotARegularFile();
            return AoaReadError::FileError;
        case RegularFileError::TooLarge:
            if (osError) *osError = OsError::FromErrno(EFBIG);
            return AoaReadError::FileError;
    }
    bytes.assign(content.begin(), content.end());
    return AoaReadError::None;
}

}  // namespace

std::vector<CAOAAppGroup>* CAOARootObj::ListFor(uint32_t key) {
    for (Entry& entry : entries_) {
        if (entry.Key == key) return &entry.Groups;
    }
    // At kMaxEntries a new key gets null, so the directory never grows past the count Read
    // accepts.
    if (entries_.size() >= kMaxEntries) return nullptr;
    entries_.push_back({key, 0, 0, {}});
    return &entries_.back().Groups;
}

AoaReadError CAOARootObj::Read(const std::string& path, uint32_t key, int ansiCodePage,
                               OsError* osError) {
    // Cleared first, so every early return below leaves an empty definition rather than one read
    // halfway.
    entries_.clear();
    std::vector<uint8_t> bytes;
    if (AoaReadError error = ReadBytes(path, bytes, osError); error != AoaReadError::None)
        return error;

    CAoaArchiveReader head(bytes, 0, ansiCodePage);
    uint32_t version = 0;
    uint16_t headerLength = 0;
    uint32_t count = 0;
    if (!head.U32(version)) return head.Error();
    if (version != kFormatVersion) return AoaReadError::BadSchema;
    if (!head.U16(headerLength)) return head.Error();
    // The directory starts after the 4-byte version, the 2-byte length and the header text; a
    // headerLength of 10 puts the count at offset 16.
    if (headerLength > head.Remaining()) return AoaReadError::PastEnd;
    CAoaArchiveReader directory(bytes, 4 + 2 + size_t(headerLength), ansiCodePage);
    if (!directory.U32(count)) return directory.Error();
    // Caps the allocation below at the count a write can produce.
    if (count > kMaxEntries) return AoaReadError::BadFormat;
    std::vector<Entry> read(count);
    for (Entry& entry : read) {
        if (!(directory.U32(entry.Key) && directory.U32(entry.Offset) &&
              directory.U32(entry.Length)))
            return directory.Error();
    }

    // Each list is read from its own offset to the end of the bytes; the stored Length is not
    // consulted.
    auto readEntry = [&](Entry& entry) {
        CAoaArchiveReader in(bytes, entry.Offset, ansiCodePage);
        ReadObList(in, entry.Groups);
        return in.Error();
    };
    // Key 0 loads every entry, and entries_ takes them only after all the lists have been read
    // without error.
    if (key == 0) {
        for (Entry& entry : read) {
            if (AoaReadError error = readEntry(entry); error != AoaReadError::None) return error;
        }
        entries_ = std::move(read);
        return AoaReadError::None;
    }
    auto found =
        std::find_if(read.begin(), read.end(), [&](const Entry& e) { return e.Key == key; });
    // On success a nonzero key leaves exactly one entry, which is empty when the file lacks that
    // key, so a later ListFor for the key finds it.
    Entry only{key, 0, 0, {}};
    if (found != read.end()) {
        only = std::move(*found);
        if (AoaReadError error = readEntry(only); error != AoaReadError::None) return error;
    }
    entries_.push_back(std::move(only));
    return AoaReadError::None;
}

std::string CAOARootObj::Serialize() {
    CAoaArchiveWriter head;
    head.U32(kFormatVersion);
    // sizeof on the array counts the terminating NUL, hence the minus one.
    constexpr size_t headerLength = sizeof kHeaderText - 1;
    head.U16(uint16_t(headerLength));
    std::string bytes = head.Bytes();
    bytes.append(kHeaderText, headerLength);
    CAoaArchiveWriter countOut;
    countOut.U32(uint32_t(entries_.size()));
    bytes += countOut.Bytes();
    const size_t directoryAt = bytes.size();
    // The directory is filled with zeros first, because an entry's offset is known only once every
    // list before it has been appended.
    bytes.append(kDirectoryEntrySize * entries_.size(), '\0');
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        CAoaArchiveWriter out;  // class numbering starts afresh for each entry
        WriteObList(out, entry.Groups);
        // Offset and Length are stored back into entries_ as well, so Serialize changes the object
        // it is called on.
        entry.Offset = uint32_t(bytes.size());
        entry.Length = uint32_t(out.Bytes().size());
        bytes += out.Bytes();
        const size_t at = directoryAt + kDirectoryEntrySize * i;
        PutU32(bytes, at, entry.Key);
        PutU32(bytes, at + 4, entry.Offset);
        PutU32(bytes, at + 8, entry.Length);
    }
    return bytes;
}

bool CAOARootObj::Write(const std::string& path, OsError* error) {
    OsError result = WriteFileAtomically(path, Serialize());
    if (error) *error = result;
    return !result.Failed();
}

}  // namespace varelo

/*
 * Encodes Element trees into record bodies and writes them, in order, through an AtomicFile. Add
 * encodes and checksums a body, compresses it when asked, and holds it with its header in
 * pending_. The record before it is written only then, because its header's link must name where
 * the new one starts. Finish writes the last record with a zero link and commits the file. After
 * the first failure the file is discarded and Add and Finish return false. Calls run Open,
 * optionally SetCompression, Add for each record, then Finish.
 */
#include "export/pqdif/PqdifWriter.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace varelo::pqdif {

namespace {

// Little-endian into bytes that already exist; out must be at least at + 4 long.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = uint8_t(v >> (8 * i));
}

// Rounds the size up to a multiple of 4 with zero bytes: 13 becomes 16, and 16 stays.
void Pad(std::vector<uint8_t>& out) {
    out.resize((out.size() + 3) & ~size_t(3), 0);
}

void EncodeCollection(const Element& c, std::vector<uint8_t>& out);

// Writes the element's value after the entries and returns where it starts.
size_t EncodePayload(const Element& e, std::vector<uint8_t>& out) {
    // Padding first puts every value at a 4-aligned offset. Offsets count from the body's start,
    // as the reader's links do.
    Pad(out);
    const size_t at = out.size();
    if (e.type == kCollection) {
        EncodeCollection(e, out);
    } else {
        if (e.type == kVector) {
            out.resize(at + 4);
            Put32(out, at, e.count);
        }
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    Pad(out);
    return at;
}

void EncodeCollection(const Element& c, std::vector<uint8_t>& out) {
    const size_t base = out.size();
    // The table is zero-filled up front, so bytes 18 and 19 stay 0 unless a scalar is embedded.
    out.resize(base + 4 + kEntrySize * c.items.size(), 0);
    Put32(out, base, uint32_t(c.items.size()));
    for (size_t i = 0; i < c.items.size(); ++i) {
        const Element& e = c.items[i];
        const size_t entry = base + 4 + kEntrySize * i;
        std::memcpy(&out[entry], e.tag.bytes.data(), 16);
        out[entry + 16] = e.type;
        out[entry + 17] = e.type == kCollection ? 0 : e.physical;
        // Any scalar of up to 8 bytes is embedded, matching the reader's limit for embedded
        // values.
        if (e.type == kScalar && e.data.size() <= 8) {
            out[entry + 18] = 1;  // small scalars live in the entry itself
            std::memcpy(&out[entry + 20], e.data.data(), e.data.size());
            continue;
        }
        const size_t at = EncodePayload(e, out);
        // Indexing by entry rather than holding a pointer stays valid after EncodePayload grows
        // and moves out. The size runs from the value's start to the end of its padding, nested
        // payloads included.
        Put32(out, entry + 20, uint32_t(at));
        Put32(out, entry + 24, uint32_t(out.size() - at));
    }
}

}  // namespace

std::vector<uint8_t> EncodeBody(const Element& collection) {
    std::vector<uint8_t> body;
    EncodeCollection(collection, body);
    return body;
}

PqdifWriter::PqdifWriter(std::string path) : file_(std::move(path)) {}

bool PqdifWriter::Open() {
    const OsError error = file_.Open();
    return !error.Failed() || Fail(error.text);
}

// Only the first fault is kept, and the unfinished file is discarded.
bool PqdifWriter::Fail(const std::string& text) {
    std::string reason = text;
    while (!reason.empty() && reason.back() == '\n')  // the system's texts end in one
        reason.pop_back();
    if (fault_.empty()) fault_ = file_.TargetPath() + ": " + reason;
    file_.Discard();
    return false;
}

bool PqdifWriter::Add(const Guid& recordType, const Element& body) {
    if (!fault_.empty()) return false;
    std::vector<uint8_t> bytes = EncodeBody(body);
    // The sum covers the plain body, so a reader checks it after inflating.
    const uint32_t checksum =
        uint32_t(adler32(adler32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
    // records_ > 0 leaves the first record, the container, uncompressed.
    if (compress_ && records_ > 0) {
        uLongf size = compressBound(uLong(bytes.size()));
        std::vector<uint8_t> packed(size);
        // The fastest level: a year packs to about a third of the plain file (higher levels
        // gain little more) in about the time the ASCII export takes.
        if (compress2(packed.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_SPEED) !=
            Z_OK)
            return Fail("the record could not be compressed");
        packed.resize(size);
        bytes = std::move(packed);
    }
    // Header and body together must stay within a signed 32-bit length.
    if (bytes.size() > size_t(std::numeric_limits<int32_t>::max()) - kRecordHeaderSize)
        return Fail("a record is larger than the format allows");
    // The waiting record's link is where this one will start: its own offset plus its length.
    if (!pending_.empty() && !WritePending(uint32_t(offset_ + pending_.size()))) return false;
    pending_.assign(kRecordHeaderSize, 0);
    std::memcpy(&pending_[0], kRecordSignature.bytes.data(), 16);
    std::memcpy(&pending_[16], recordType.bytes.data(), 16);
    Put32(pending_, 32, kRecordHeaderSize);
    Put32(pending_, 36, uint32_t(bytes.size()));
    Put32(pending_, 44, checksum);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    ++records_;
    return true;
}

bool PqdifWriter::WritePending(uint32_t linkNext) {
    // Links are 32-bit and held to the signed range, so no record may end beyond it.
    if (offset_ + pending_.size() > std::numeric_limits<int32_t>::max())
        return Fail("the file is larger than the format's links reach");
    Put32(pending_, 40, linkNext);
    if (!file_.Write({reinterpret_cast<const char*>(pending_.data()), pending_.size()}))
        return Fail("the file could not be written: " + file_.WriteError().text);
    offset_ += pending_.size();
    pending_.clear();
    return true;
}

bool PqdifWriter::Finish() {
    if (!fault_.empty()) return false;
    // A zero link marks the last record.
    if (!pending_.empty() && !WritePending(0)) return false;
    const OsError error = file_.Commit();
    return !error.Failed() || Fail(error.text);
}

}  // namespace varelo::pqdif

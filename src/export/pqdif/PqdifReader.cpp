/*
 * Reads a file of linked records into memory and checks it at every step. ReadPqdifFile loads the
 * whole file up to kMaxFileSize, and ReadPqdif follows each record's link forward from byte 0.
 * ReadRecord checks one header, inflates and checksums the body, and BodyParser turns the body
 * into an Element tree. The first record must be a container, and its compression elements decide
 * whether every later body is inflated with zlib. Any failure stops the walk and returns false
 * with a message naming the record, its byte and the reason.
 */
#include "export/pqdif/PqdifReader.h"

#include <zlib.h>

#include <cstring>

#include "export/pqdif/PqdifWriter.h"
#include "platform/RegularFile.h"

namespace varelo::pqdif {

namespace {

// Little-endian: bytes 01 02 03 04 give 0x04030201. The caller keeps at + 4 within b, since span
// indexing does not check bounds.
uint32_t Get32(std::span<const uint8_t> b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Copies the 16 bytes as stored, with no byte swapping; the caller keeps at + 16 within b.
Guid GetGuid(std::span<const uint8_t> b, size_t at) {
    Guid g;
    std::memcpy(g.bytes.data(), &b[at], 16);
    return g;
}

// Reads one body's elements; a shared or looping link cannot make it copy more than the body
// holds, nor recurse without end.
class BodyParser {
public:
    // The budget starts at the body's size plus 64, and every table and linked value copied out is
    // charged to it. Entries that share or loop a link therefore run out of budget instead of
    // copying the same bytes again and again.
    explicit BodyParser(std::span<const uint8_t> body) : body_(body), budget_(body.size() + 64) {}

    // The root collection's table starts at body byte 0, at depth 0.
    bool Parse(Element& root) { return Collection(0, 0, root); }
    const std::string& Fault() const { return fault_; }

private:
    // Offsets in the message count from the start of the body (after inflating), not from the
    // file.
    bool Fail(size_t at, const std::string& text) {
        fault_ = "body byte " + std::to_string(at) + ": " + text;
        return false;
    }

    // A request larger than what is left fails and leaves the budget unchanged.
    bool Take(size_t at, size_t bytes) {
        if (bytes > budget_) return Fail(at, "elements overlap");
        budget_ -= bytes;
        return true;
    }

    // A collection is a 4-byte count followed by count entries of kEntrySize bytes. The root is
    // depth 0, so kMaxDepth + 1 levels pass.
    bool Collection(size_t at, int depth, Element& c) {
        if (depth > kMaxDepth) return Fail(at, "collections nested too deep");
        // Testing at > size first keeps size - at from wrapping around.
        if (at > body_.size() || body_.size() - at < 4)
            return Fail(at, "collection beyond the body");
        const uint32_t count = Get32(body_, at);
        // Dividing instead of multiplying cannot overflow: a 100-byte body with its table at 0
        // allows (100 - 4) / 28 = 3 entries.
        if (count > (body_.size() - at - 4) / kEntrySize)
            return Fail(at, "collection count " + std::to_string(count) + " beyond the body");
        // The table is charged before its entries are read, so a table reached again through
        // another link pays again.
        if (!Take(at, size_t(count) * kEntrySize + 4)) return false;
        c.type = kCollection;
        c.items.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            if (!Entry(at + 4 + size_t(i) * kEntrySize, depth, c.items[i])) return false;
        return true;
    }

    // Entry layout: tag in bytes 0-15, element type at 16, physical type at 17, embedded flag at
    // 18, link at 20 and size at 24. An embedded value lies in bytes 20-27 in place of link and
    // size. Collection has already checked that all 28 bytes lie in the body.
    bool Entry(size_t at, int depth, Element& e) {
        e.tag = GetGuid(body_, at);
        e.type = ElementType(body_[at + 16]);
        e.physical = body_[at + 17];
        const bool embedded = body_[at + 18] != 0;
        const uint32_t link = Get32(body_, at + 20);
        const uint32_t size = Get32(body_, at + 24);
        if (e.type != kCollection && e.type != kScalar && e.type != kVector)
            return Fail(at, "unknown element type " + std::to_string(e.type));
        if (embedded && e.type != kScalar) return Fail(at, "only scalars can be embedded");
        // Written as size > size - link so that link + size cannot overflow. Embedded entries skip
        // the check because their link and size bytes hold the value.
        if (!embedded && (link > body_.size() || size > body_.size() - link))
            return Fail(at, "link " + std::to_string(link) + " beyond the body");
        // A collection's element size is not used; its own count check bounds it.
        if (e.type == kCollection) return Collection(link, depth + 1, e);
        const size_t valueSize = PhysicalSize(e.physical);
        if (valueSize == 0) return Fail(at, "unknown physical type " + std::to_string(e.physical));
        if (e.type == kScalar) {
            // An embedded value has only the 8 bytes of the link and size fields.
            if (embedded && valueSize > 8) return Fail(at, "embedded scalar larger than 8 bytes");
            const size_t from = embedded ? at + 20 : link;
            if (!embedded && valueSize > size) return Fail(at, "scalar larger than its element");
            // An embedded value was paid for with its entry.
            if (!embedded && !Take(at, valueSize)) return false;
            e.data.assign(body_.begin() + long(from), body_.begin() + long(from + valueSize));
            return true;
        }
        // A vector is a 4-byte count at link followed by count values; the count's own 4 bytes are
        // not charged.
        if (size < 4) return Fail(at, "vector without its count");
        e.count = Get32(body_, link);
        // The 64-bit product cannot wrap even where size_t is 32 bits. A size of 20 leaves 16
        // bytes, room for 4 four-byte values.
        if (uint64_t(e.count) * valueSize > size - 4)
            return Fail(at, "vector count " + std::to_string(e.count) + " beyond its element");
        if (!Take(at, size_t(e.count) * valueSize)) return false;
        const auto from = body_.begin() + long(link + 4);
        e.data.assign(from, from + long(size_t(e.count) * valueSize));
        return true;
    }

    std::span<const uint8_t> body_;
    size_t budget_;
    std::string fault_;
};

// Grows out from min(kMaxBodySize, 4 × packed + 1024) bytes, doubling whenever inflate fills it:
// 1000 packed bytes try 5024, then 10048, and so on up to kMaxBodySize. Success needs the stream's
// end with no input left over. Reaching the cap while inflate still reports Z_OK counts as too
// large, and any other status as damage.
bool Inflate(std::span<const uint8_t> packed, std::vector<uint8_t>& out, std::string& fault) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        fault = "the decompressor could not start";
        return false;
    }
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    out.resize(std::min(kMaxBodySize, packed.size() * 4 + 1024));
    int status = Z_OK;
    // inflate returns Z_OK while it makes progress; Z_STREAM_END or an error ends the loop.
    while (status == Z_OK) {
        if (z.total_out == out.size()) {
            if (out.size() == kMaxBodySize) break;
            out.resize(std::min(kMaxBodySize, out.size() * 2));
        }
        z.next_out = out.data() + z.total_out;
        z.avail_out = uInt(out.size() - z.total_out);
        status = inflate(&z, Z_NO_FLUSH);
    }
    // Trims the buffer to the bytes actually produced, on failure too.
    out.resize(z.total_out);
    inflateEnd(&z);
    if (status == Z_STREAM_END && z.avail_in == 0) return true;
    fault = status == Z_OK ? "the unpacked body is larger than a reader accepts"
                           : "the compressed body is damaged";
    return false;
}

// The container's compression: none, or every later body packed with zlib.
bool CompressedAfterContainer(const Element& container, std::string& fault) {
    // A missing element, or one without an unsigned value, counts as none. A true return with
    // fault set means compression is declared but in a style and algorithm not read here; the
    // caller checks fault before using the result.
    const Element* style = container.Find(kTagCompressionStyleID);
    const Element* algorithm = container.Find(kTagCompressionAlgorithmID);
    const uint32_t s = style && style->Unsigned() ? *style->Unsigned() : kCompressionNone;
    const uint32_t a = algorithm && algorithm->Unsigned() ? *algorithm->Unsigned() : kAlgorithmNone;
    // Either one being none means later bodies are stored plain.
    if (s == kCompressionNone || a == kAlgorithmNone) return false;
    if (s != kCompressionRecordLevel || a != kAlgorithmZlib)
        fault = "compression style " + std::to_string(s) + " with algorithm " + std::to_string(a) +
                " is not supported";
    return true;
}

// The caller keeps r.offset below file.size(), so the first subtraction cannot wrap. Header
// layout: signature in bytes 0-15 and record type in 16-31, then header size, body size, next link
// and checksum as 32-bit values at 32, 36, 40 and 44. The body starts headerSize bytes after the
// record's offset.
bool ReadRecord(std::span<const uint8_t> file, Record& r, bool compressed, std::string& fault) {
    if (file.size() - r.offset < kRecordHeaderSize) {
        fault = "record header cut short";
        return false;
    }
    const auto header = file.subspan(size_t(r.offset), kRecordHeaderSize);
    if (!(GetGuid(header, 0) == kRecordSignature)) {
        fault = "no record signature";
        return false;
    }
    r.type = GetGuid(header, 16);
    r.headerSize = Get32(header, 32);
    r.bodySize = Get32(header, 36);
    r.linkNext = Get32(header, 40);
    r.checksum = Get32(header, 44);
    r.compressed = compressed;
    // Summed in 64 bits so large size fields cannot wrap back inside the file.
    const uint64_t end = r.offset + uint64_t(r.headerSize) + r.bodySize;
    if (r.headerSize < kRecordHeaderSize || end > file.size()) {
        fault = "record sizes reach beyond the end of the file";
        return false;
    }
    // Checked on the stored size before inflating; Inflate caps the unpacked size separately.
    if (r.bodySize > kMaxBodySize) {
        fault = "record body larger than a reader accepts";
        return false;
    }
    std::span<const uint8_t> body = file.subspan(size_t(r.offset + r.headerSize), r.bodySize);
    std::vector<uint8_t> unpacked;
    if (compressed) {
        if (!Inflate(body, unpacked, fault)) return false;
        // body now views unpacked, which lives until the return; the parser copies every value
        // into r.body.
        body = unpacked;
    }
    // The Adler-32 sum covers the unpacked body, as the writer sums before compressing. A stored
    // checksum of 0 skips the comparison.
    const uint32_t sum = uint32_t(adler32(adler32(0, nullptr, 0), body.data(), uInt(body.size())));
    if (r.checksum != 0 && r.checksum != sum) {
        fault = "checksum does not match the body";
        return false;
    }
    BodyParser parser(body);
    // The root element takes the record type as its tag.
    r.body.tag = r.type;
    if (!parser.Parse(r.body)) {
        fault = parser.Fault();
        return false;
    }
    return true;
}

}  // namespace

// Records are appended only once fully read, so on failure records holds those before it. Each
// next offset lies past the whole current record, so the walk ends at a zero link, a failure or
// the end of the file.
bool ReadPqdif(std::span<const uint8_t> file, std::vector<Record>& records, std::string& fault) {
    records.clear();
    bool compressed = false;
    uint64_t offset = 0;
    if (file.empty()) {
        fault = "the file is empty";
        return false;
    }
    for (;;) {
        Record r;
        r.offset = offset;
        std::string why;
        // The container itself is never inflated; compressed stays false until it has been read.
        if (!ReadRecord(file, r, compressed && !records.empty(), why)) {
            fault = "record " + std::to_string(records.size() + 1) + " at byte " +
                    std::to_string(offset) + ": " + why;
            return false;
        }
        if (records.empty()) {
            if (!(r.type == kTagContainer)) {
                fault = "the first record is no container";
                return false;
            }
            // Only the first record decides compression for all the rest.
            compressed = CompressedAfterContainer(r.body, why);
            if (!why.empty()) {
                fault = "container: " + why;
                return false;
            }
        }
        records.push_back(std::move(r));
        const Record& last = records.back();
        if (last.linkNext == 0) return true;
        // Links only lead forward, past the record itself, so they cannot loop.
        if (last.linkNext < last.offset + last.headerSize + last.bodySize) {
            fault = "record " + std::to_string(records.size()) + " at byte " +
                    std::to_string(offset) + ": link to the next record leads back";
            return false;
        }
        offset = last.linkNext;
        // Keeps the next ReadRecord's file.size() - offset from wrapping.
        if (offset >= file.size()) {
            fault = "record " + std::to_string(records.size()) + " at byte " +
                    std::to_string(last.offset) + ": link beyond the end of the file";
            return false;
        }
    }
}

// Reads the whole file at once, refusing more than kMaxFileSize, copies it into bytes, and
// prefixes the path to every fault.
bool ReadPqdifFile(const std::string& path, std::vector<Record>& records, std::string& fault) {
    std::string content;
    int osError = 0;
    const RegularFileError read = ReadRegularFile(path, kMaxFileSize, content, osError);
    if (read != RegularFileError::None) {
        fault = path + ": " + RegularFileErrorText(read, osError, kMaxFileSize);
        return false;
    }
    const std::vector<uint8_t> bytes(content.begin(), content.end());
    if (ReadPqdif(bytes, records, fault)) return true;
    fault = path + ": " + fault;
    return false;
}

}  // namespace varelo::pqdif

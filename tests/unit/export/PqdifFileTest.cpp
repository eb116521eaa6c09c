// The physical layer of the PQDIF files: records, collections, scalars and vectors written by
// our writer and read back by our reader, and damaged files refused with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/pqdif/PqdifContent.h"
#include "export/pqdif/PqdifReader.h"
#include "export/pqdif/PqdifWriter.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using namespace pqdif;

// Little-endian: bytes 01 00 00 00 at at give 1.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// The inverse of Get32, overwriting four bytes in place; at + 4 must not exceed the size.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// The whole file as bytes, untranslated.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two tags used only by this test; they differ in the last byte, so Find must compare the whole
// GUID.
const Guid kTagA = MakeGuid(0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8});
const Guid kTagB = MakeGuid(0x44444444, 0x5555, 0x6666, {1, 2, 3, 4, 5, 6, 7, 9});

// The container's compression fields match what Write passes to SetCompression: record level with
// zlib, or none.
Element Container(bool compress) {
    return Collection(
        kTagContainer,
        {TextVector(kTagFileName, "x.pqd"),
         ScalarUnsigned(kTagCompressionStyleID,
                        compress ? kCompressionRecordLevel : kCompressionNone),
         ScalarUnsigned(kTagCompressionAlgorithmID, compress ? kAlgorithmZlib : kAlgorithmNone)});
}

// A body with every kind of element: nested collections, embedded and linked scalars, vectors
// whose values need padding.
Element Body() {
    // All three values are exact in float, so they read back equal as doubles.
    const float reals[] = {1.5f, -2.25f, 3.0f};
    // Three runs of the time series: each count of points is followed by the step after each of
    // them, so 2 points 600 s apart, 1 point followed by a gap of 3000 s, 1 point.
    const double increments[] = {3, 2, 600, 1, 3000, 1, 600};
    return Collection(kTagRecObservation,
                      {ScalarUnsigned(kTagA, 0xdeadbeef), ScalarReal8(kTagB, 1.0 / 3),
                       ScalarGuid(kTagQuantityTypeID, kQuantityValueLog),
                       ScalarTime(kTagTimeStart, TimestampOf(1700000000.25)),
                       TextVector(kTagObservationName, "odd"), Real4Vector(kTagSeriesValues, reals),
                       Collection(kTagChannelInstances,
                                  {Collection(kTagOneChannelInst,
                                              {ScalarInteger2(kTagChannelGroupID, 5),
                                               Real8Vector(kTagSeriesValues, increments)})})});
}

class PqdifFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("x.pqd");

    // Container first, then the observations, then Finish. EXPECT rather than ASSERT, so a failed
    // step still returns the bytes.
    std::vector<uint8_t> Write(bool compress, int observations = 2) {
        PqdifWriter w(path);
        w.SetCompression(compress);
        EXPECT_TRUE(w.Open());
        EXPECT_TRUE(w.Add(kTagContainer, Container(compress)));
        for (int i = 0; i < observations; ++i)
            EXPECT_TRUE(w.Add(kTagRecObservation, Body()));
        EXPECT_TRUE(w.Finish()) << w.Fault();
        return Bytes(path);
    }
};

TEST_F(PqdifFileTest, ElementsReadBackAsWritten) {
    for (bool compress : {false, true}) {
        const std::vector<uint8_t> file = Write(compress);
        std::vector<Record> records;
        std::string fault;
        ASSERT_TRUE(ReadPqdif(file, records, fault)) << fault;
        // The container plus the two observations.
        ASSERT_EQ(records.size(), 3u);
        const Element& b = records[1].body;
        EXPECT_EQ(records[1].compressed, compress);
        EXPECT_EQ(b.Find(kTagA)->Unsigned(), 0xdeadbeefu);
        // Exact equality holds because a REAL8 scalar keeps the double unchanged.
        EXPECT_EQ(b.Find(kTagB)->Number(), 1.0 / 3);
        EXPECT_EQ(b.Find(kTagQuantityTypeID)->GuidValue(), kQuantityValueLog);
        EXPECT_DOUBLE_EQ(UnixSecondsOf(*b.Find(kTagTimeStart)->Time()), 1700000000.25);
        EXPECT_EQ(b.Find(kTagObservationName)->Text(), "odd");
        EXPECT_EQ(b.Find(kTagSeriesValues)->Numbers(), (std::vector<double>{1.5, -2.25, 3.0}));
        const Element& inst = b.Find(kTagChannelInstances)->items.at(0);
        EXPECT_EQ(inst.Find(kTagChannelGroupID)->Number(), 5);
        // Only the count of the increments vector is checked here; its values are expanded in the
        // increments test.
        EXPECT_EQ(inst.Find(kTagSeriesValues)->count, 7u);
    }
}

// Walks the header chain: signature at 0, header size at 32, body size at 36 and next record's
// absolute offset at 40, 0 on the last record. The body starts at 64 with its entry count,
// followed by 28-byte entries.
TEST_F(PqdifFileTest, RecordsChainToTheEndAndSizesAddUp) {
    const std::vector<uint8_t> file = Write(false, 3);
    size_t at = 0, records = 0;
    for (;;) {
        ASSERT_LE(at + 64, file.size());
        EXPECT_EQ(std::memcmp(&file[at], kRecordSignature.bytes.data(), 16), 0);
        EXPECT_EQ(Get32(file, at + 32), 64u);
        const size_t body = Get32(file, at + 36);
        EXPECT_EQ(body % 4, 0u);
        // The body's top collection: its entries fit the body.
        EXPECT_LE(4 + 28 * size_t(Get32(file, at + 64)), body);
        ++records;
        const uint32_t next = Get32(file, at + 40);
        if (next == 0) {
            // The last record's body must end exactly at the end of the file.
            EXPECT_EQ(at + 64 + body, file.size());
            break;
        }
        EXPECT_EQ(next, at + 64 + body);
        at = next;
    }
    // The container plus three observations.
    EXPECT_EQ(records, 4u);
    // The embedded scalar sits in its entry: the first entry of the second record's body.
    const size_t entry = Get32(file, 40) + 64 + 4;
    // An entry holds the 16-byte tag, the element type at 16 and the physical type at 17. Byte 18
    // is 1 for this embedded scalar, whose value sits at 20.
    EXPECT_EQ(file[entry + 16], kScalar);
    EXPECT_EQ(file[entry + 18], 1);
    EXPECT_EQ(Get32(file, entry + 20), 0xdeadbeefu);
}

TEST_F(PqdifFileTest, IncrementsExpandAndGapsStay) {
    std::vector<Record> records;
    std::string fault;
    ASSERT_TRUE(ReadPqdif(Write(false, 1), records, fault)) << fault;
    // Replace the observation with one channel of the format's own definitions.
    PqdifContent content;
    // items[0].items[1] is the Real8Vector of increments from Body's channel instance, moved under
    // a series instance with offset 10.
    records[1].body = Collection(
        kTagRecObservation,
        {ScalarTime(kTagTimeStart, TimestampOf(0)),
         Collection(
             kTagChannelInstances,
             {Collection(
                 kTagOneChannelInst,
                 {ScalarUnsigned(kTagChannelDefnIdx, 0),
                  Collection(
                      kTagSeriesInstances,
                      {Collection(
                          kTagOneSeriesInstance,
                          {ScalarReal8(kTagSeriesOffset, 10),
                           records[1].body.Find(kTagChannelInstances)->items[0].items[1]})})})})});
    Record source;
    source.type = kTagRecDataSource;
    source.body = Collection(
        kTagRecDataSource,
        {Collection(
            kTagChannelDefns,
            {Collection(kTagOneChannelDefn,
                        {Collection(kTagSeriesDefns,
                                    {Collection(kTagOneSeriesDefn,
                                                {ScalarUnsigned(kTagStorageMethodID,
                                                                kStorageIncrement)})})})})});
    // Inserted at index 1, after the container and before the observation, so the definitions come
    // first when the content is read.
    records.insert(records.begin() + 1, source);
    ASSERT_TRUE(ReadContent(records, content, fault)) << fault;
    // From the offset 10: 10, 610, 1210, then the gap of 3000 s to the last point.
    EXPECT_EQ(content.observations.at(0).channels.at(0).series.at(0),
              (std::vector<double>{10, 610, 1210, 4210}));
}

// One damage to a good file of a container and one observation record, which starts at the
// offset the damage is given.
struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>& file, size_t observation);
    const char* reason;
};

const Damage kDamages[] = {
    {"empty", [](std::vector<uint8_t>& f, size_t) { f.clear(); }, "empty"},
    {"header cut", [](std::vector<uint8_t>& f, size_t o) { f.resize(o + 30); }, "cut short"},
    {"body cut", [](std::vector<uint8_t>& f, size_t) { f.resize(f.size() - 3); }, "beyond the end"},
    {"signature", [](std::vector<uint8_t>& f, size_t o) { f[o + 3] ^= 1; }, "signature"},
    {"first record type", [](std::vector<uint8_t>& f, size_t) { f[16] ^= 1; }, "no container"},
    {"header size", [](std::vector<uint8_t>& f, size_t o) { Put32(f, o + 32, 12); }, "sizes"},
    {"body size", [](std::vector<uint8_t>& f, size_t o) { Put32(f, o + 36, 0x7fffffff); },
     "beyond the end"},
    {"link back", [](std::vector<uint8_t>& f, size_t o) { Put32(f, o + 40, uint32_t(o)); },
     "leads back"},
    {"link past end", [](std::vector<uint8_t>& f, size_t o) { Put32(f, o + 40, 0x7ffffff0); },
     "beyond the end"},
    {"checksum", [](std::vector<uint8_t>& f, size_t o) { f[o + 64 + 30] ^= 0x40; }, "checksum"},
    {"collection count",
     [](std::vector<uint8_t>& f, size_t o) {
         // The word at header offset 44 is zeroed with each body damage, so the structural fault
         // expected here is reported rather than "checksum".
         Put32(f, o + 64, 0x40000000);
         Put32(f, o + 44, 0);
     },
     "collection count"},
    {"element type",
     [](std::vector<uint8_t>& f, size_t o) {
         // The element type byte of the body's first entry.
         f[o + 64 + 4 + 16] = 9;
         Put32(f, o + 44, 0);
     },
     "element type"},
    {"physical type",
     [](std::vector<uint8_t>& f, size_t o) {
         // The physical type byte, one after the element type.
         f[o + 64 + 4 + 17] = 99;
         Put32(f, o + 44, 0);
     },
     "physical type"},
    {"element link",
     [](std::vector<uint8_t>& f, size_t o) {
         // The third entry links to the GUID scalar, too large to be embedded.
         Put32(f, o + 64 + 4 + 2 * 28 + 20, 0x00ffffff);
         Put32(f, o + 44, 0);
     },
     "beyond the body"},
};

TEST_F(PqdifFileTest, DamagedFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> good = Write(false, 1);
    // The container's next link gives the offset at which the observation record starts.
    const size_t observation = Get32(good, 40);
    for (const Damage& d : kDamages) {
        std::vector<uint8_t> file = good;
        d.apply(file, observation);
        std::vector<Record> records;
        std::string fault;
        EXPECT_FALSE(ReadPqdif(file, records, fault)) << d.what;
        EXPECT_NE(fault.find(d.reason), std::string::npos) << d.what << ": " << fault;
    }
}

TEST_F(PqdifFileTest, AbsurdVectorCountIsRefusedWithoutTakingMemory) {
    std::vector<uint8_t> file = Write(false, 1);
    const size_t body = Get32(file, 40) + 64;
    // The REAL4 vector is the sixth entry; its count stands at the start of its element.
    const size_t entry = body + 4 + 5 * 28;
    // The entry's link at 20 is relative to the body start; the count is written at that point.
    // The reader must refuse before allocating for it.
    Put32(file, body + Get32(file, entry + 20), 0xfffffff0);
    // Zeroed for the same reason as the body damages above.
    Put32(file, Get32(file, 40) + 44, 0);
    std::vector<Record> records;
    std::string fault;
    EXPECT_FALSE(ReadPqdif(file, records, fault));
    EXPECT_NE(fault.find("vector count"), std::string::npos) << fault;
}

TEST_F(PqdifFileTest, DamagedCompressedBodyIsRefused) {
    std::vector<uint8_t> file = Write(true, 1);
    const size_t observation = Get32(file, 40);
    // A byte inside the compressed body is flipped; any fault text is accepted.
    file[observation + 64 + 10] ^= 0xff;
    std::vector<Record> records;
    std::string fault;
    EXPECT_FALSE(ReadPqdif(file, records, fault));
    EXPECT_FALSE(fault.empty());
}

}  // namespace
}  // namespace varelo

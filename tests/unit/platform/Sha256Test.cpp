/*
 * Checks the SHA-256 helpers against fixed known digests and against the system tool. Sha256Hex
 * hashes one byte span at once, the Sha256 object is fed spans through Update and then gives
 * HexDigest, and FileSha256 hashes a whole file or gives none when it cannot be read.
 */
#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// Hashes the string's bytes as they stand, with no terminator, so the empty string hashes zero
// bytes.
std::string Hex(const std::string& text) {
    return Sha256Hex({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(Sha256, KnownDigestsAcrossBlockBoundaries) {
    struct Case {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: padding spills
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The inputs run from zero bytes through one and two blocks up to a million bytes, which pass
    // through many blocks.
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    const std::string text(200, 'x');
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    Sha256 pieces;
    const size_t cuts[] = {0, 3, 70, 135, text.size()};  // inside, across and on block ends
    // Feeds four spans of 3, 67, 65 and 65 bytes, together all 200.
    for (size_t i = 0; i + 1 < std::size(cuts); ++i)
        pieces.Update({bytes + cuts[i], cuts[i + 1] - cuts[i]});
    EXPECT_EQ(pieces.HexDigest(), Hex(text));
}

TEST(Sha256, FileDigestOrNoneWhenUnreadable) {
    test::TempDir dir;
    dir.Write("abc.txt", "abc");
    EXPECT_EQ(FileSha256(dir.File("abc.txt")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(FileSha256(dir.File("missing.txt")));
}

// Sizes around the reading buffer, so that the pieces the file is hashed in do not line up.
TEST(Sha256, FileDigestEqualsSha256sum) {
    test::TempDir dir;
    // Three reading buffers of 65536 bytes and 17 bytes over, so the last piece is a short one.
    std::string large(3 * 65536 + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char((i * 2654435761u) >> 13);
    const std::string contents[] = {"", "\xff", large};
    for (const std::string& content : contents) {
        dir.Write("f.bin", content);
        EXPECT_EQ(FileSha256(dir.File("f.bin")), test::Sha256Sum(dir.File("f.bin")))
            << content.size() << " bytes";
    }
}

}  // namespace
}  // namespace varelo

#include "measurement/LineReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// Lines of varied length over more than two of the reader's 1 MiB chunks.
std::string ManyLines() {
    std::string text;
    for (int i = 0; text.size() < (5u << 19); ++i)
        text += std::string(size_t(i % 97), char('a' + i % 26)) + (i % 3 ? "\r\n" : "\n");
    return text + "last line without an end";
}

// Reads up to count lines (all for -1); the number read.
int ReadLines(LineReader& lines, int count) {
    std::string_view line;
    int i = 0;
    while (i != count && lines.Next(line))
        ++i;
    return i;
}

// The digest taken while reading covers the whole file however far the lines were read,
// and also when reading went back to an earlier line.
TEST(LineReader, DigestWhileReadingEqualsSha256sum) {
    const struct Reading {
        const char* name;
        std::function<void(LineReader&)> read;
    } readings[] = {
        {"nothing read", [](LineReader&) {}},
        {"one line", [](LineReader& lines) { ReadLines(lines, 1); }},
        {"every line", [](LineReader& lines) { ReadLines(lines, -1); }},
        {"back to the second line",
         [](LineReader& lines) {
             ReadLines(lines, 1);
             const LineReader::Mark second = lines.Here();
             ReadLines(lines, 30000);
             ASSERT_TRUE(lines.Return(second));
             const int read = ReadLines(lines, 10);
             // Line numbers count on from the line returned to.
             EXPECT_EQ(lines.LineNumber(), second.lineNumber + uint64_t(read));
         }},
    };
    const std::string contents[] = {"", "x", ManyLines()};
    test::TempDir dir;
    for (const std::string& content : contents) {
        dir.Write("f.txt", content);
        const std::string expected = test::Sha256Sum(dir.File("f.txt"));
        for (const Reading& reading : readings) {
            LineReader lines;
            ASSERT_TRUE(lines.Open(dir.File("f.txt"), true));
            reading.read(lines);
            EXPECT_EQ(lines.Digest(), expected) << content.size() << " bytes, " << reading.name;
        }
    }
}

TEST(LineReader, NoDigestWithoutHashing) {
    test::TempDir dir;
    dir.Write("f.txt", "a\nb\n");
    LineReader lines;
    ASSERT_TRUE(lines.Open(dir.File("f.txt")));
    EXPECT_FALSE(lines.Digest());
}

}  // namespace
}  // namespace varelo

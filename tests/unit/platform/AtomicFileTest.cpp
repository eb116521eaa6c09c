#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/FileErrorMessage.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

namespace fs = std::filesystem;

size_t Entries(const std::string& folder) {
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A link the user chose as the file name stays a link: the new content lands in the file it
// names, wherever that is and however many links lead there.
TEST(AtomicFile, WritesThroughSymbolicLinks) {
    test::TempDir dir;
    fs::create_directory(dir.File("data"));
    dir.Write("data/real.ASC", "old");
    const struct {
        std::string link;
        std::string target;  // as the link holds it
    } cases[] = {
        {"relative.ASC", "data/real.ASC"},
        {"absolute.ASC", dir.File("data/real.ASC")},
        {"chained.ASC", "relative.ASC"},
    };
    for (const auto& c : cases)
        fs::create_symlink(c.target, dir.File(c.link));
    for (const auto& c : cases) {
        ASSERT_FALSE(WriteFileAtomically(dir.File(c.link), c.link).Failed()) << c.link;
        EXPECT_TRUE(fs::is_symlink(dir.File(c.link))) << c.link;
        EXPECT_EQ(test::ReadAll(dir.File("data/real.ASC")), c.link);
    }
    // A dangling link names the file to create.
    fs::create_symlink("data/new.ASC", dir.File("dangling.ASC"));
    ASSERT_FALSE(WriteFileAtomically(dir.File("dangling.ASC"), "new").Failed());
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling.ASC")));
    EXPECT_EQ(test::ReadAll(dir.File("data/new.ASC")), "new");
    EXPECT_EQ(Entries(dir.File("data")), 2u);  // no temporary file left behind
}

TEST(AtomicFile, RefusesTargetsThatAreNoRegularFile) {
    test::TempDir dir;
    fs::create_directory(dir.File("folder"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir.File("link-to-pipe"));
    for (const char* name : {"folder", "pipe", "link-to-pipe"}) {
        const OsError error = WriteFileAtomically(dir.File(name), "data");
        EXPECT_EQ(error.code, kNotARegularFile) << name;
        const std::string message = FileErrorMessage(error, dir.File(name));
        EXPECT_NE(message.find(dir.File(name) + " is not a regular file"), std::string::npos)
            << message;
    }
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_TRUE(fs::is_fifo(dir.File("pipe")));
    EXPECT_EQ(Entries(dir.Path()), 3u);
}

}  // namespace
}  // namespace varelo

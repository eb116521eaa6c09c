#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A rewrite keeps the file's permissions; a new file gets what the umask allows.
TEST(AtomicFile, RewriteKeepsPermissionsAndNewFilesFollowTheUmask) {
    test::TempDir dir;
    const std::string file = dir.File("private.ASC");
    dir.Write("private.ASC", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    const mode_t mask = ::umask(027);
    const bool rewritten = !WriteFileAtomically(file, "new").Failed();
    const bool created = !WriteFileAtomically(dir.File("new.ASC"), "new").Failed();
    ::umask(mask);
    ASSERT_TRUE(rewritten && created);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(dir.File("new.ASC").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::ReadAll(file), "new");
}

// A killed writer's temporary file is removed by the next writer of the same target, and only
// when its process is gone: a live writer's file and other files stay.
TEST(AtomicFile, NextWriterRemovesTemporariesOfKilledWriters) {
    test::TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = ".m.VXM.~" + std::to_string(gone) + ".abc123";
    const std::string live = ".m.VXM.~" + std::to_string(::getpid()) + ".abc123";
    const std::string other = ".other.VXM.~" + std::to_string(gone) + ".abc123";
    for (const std::string& name : {stale, live, other, std::string("m.VXM.~1.x")})
        dir.Write(name, "left over");
    ASSERT_FALSE(WriteFileAtomically(dir.File("m.VXM"), "data").Failed());
    EXPECT_FALSE(fs::exists(dir.File(stale)));
    for (const std::string& name : {live, other, std::string("m.VXM.~1.x")})
        EXPECT_TRUE(fs::exists(dir.File(name))) << name;
}

// Two files are put in place together: when the second cannot be, the first target keeps its
// earlier content.
TEST(AtomicFile, CommitBothReplacesBothOrNeither) {
    test::TempDir dir;
    dir.Write("a.VXM", "old a");
    dir.Write("b.VXM", "old b");
    AtomicFile a(dir.File("a.VXM"));
    AtomicFile b(dir.File("b.VXM"));
    ASSERT_FALSE(a.Open().Failed());
    ASSERT_FALSE(b.Open().Failed());
    a.Write("new a");
    b.Write("new b");
    // The second target turns into a folder before the files are put in place.
    fs::remove(dir.File("b.VXM"));
    fs::create_directory(dir.File("b.VXM"));
    fs::create_directory(dir.File("b.VXM/inside"));
    std::string failed;
    EXPECT_TRUE(CommitBoth(a, b, failed).Failed());
    EXPECT_EQ(failed, dir.File("b.VXM"));
    EXPECT_EQ(test::ReadAll(dir.File("a.VXM")), "old a");
    EXPECT_EQ(Entries(dir.Path()), 2u);  // a.VXM and the folder; no temporary file

    fs::remove_all(dir.File("b.VXM"));
    AtomicFile c(dir.File("a.VXM"));
    AtomicFile d(dir.File("b.VXM"));
    ASSERT_FALSE(c.Open().Failed());
    ASSERT_FALSE(d.Open().Failed());
    c.Write("new a");
    d.Write("new b");
    ASSERT_FALSE(CommitBoth(c, d, failed).Failed());
    EXPECT_EQ(test::ReadAll(dir.File("a.VXM")), "new a");
    EXPECT_EQ(test::ReadAll(dir.File("b.VXM")), "new b");
    EXPECT_EQ(Entries(dir.Path()), 2u);
}

}  // namespace
}  // namespace varelo

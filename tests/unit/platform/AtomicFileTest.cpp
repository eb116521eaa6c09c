#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FileErrorMessage.h"
#include "platform/AtomicFile.h"
#include "platform/TemporaryFiles.h"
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

pid_t GoneProcess() {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    return gone;
}

// Killed writers' temporary files are removed by the next writer in the folder, whatever its
// target, and only when their process is gone: a live writer's file and other files stay.
TEST(AtomicFile, NextWriterInTheFolderRemovesTemporariesOfKilledWriters) {
    test::TempDir dir;
    const pid_t gone = GoneProcess();
    ASSERT_GT(gone, 0);
    const std::string stale = ".m.VXM.~" + std::to_string(gone) + ".abc123";
    const std::string otherTarget = ".other.VXM.~" + std::to_string(gone) + ".abc123";
    const std::string journal = ".db.sqlite.~" + std::to_string(gone) + ".abc123-journal";
    const std::string live = ".m.VXM.~" + std::to_string(::getpid()) + ".abc123";
    for (const std::string& name :
         {stale, otherTarget, journal, live, std::string("m.VXM.~1.x"), std::string(".x.~1")})
        dir.Write(name, "left over");
    ASSERT_FALSE(WriteFileAtomically(dir.File("m.VXM"), "data").Failed());
    for (const std::string& name : {stale, otherTarget, journal})
        EXPECT_FALSE(fs::exists(dir.File(name))) << name;
    for (const std::string& name : {live, std::string("m.VXM.~1.x"), std::string(".x.~1")})
        EXPECT_TRUE(fs::exists(dir.File(name))) << name;
}

// A kept temporary (a wire trace) of a killed writer gets a visible name instead: its target's,
// or a name of its own beside a target that exists.
TEST(AtomicFile, KeptTemporariesOfKilledWritersGetVisibleNames) {
    test::TempDir dir;
    const pid_t gone = GoneProcess();
    const std::string id = std::to_string(gone);
    dir.Write(".new.trace.~" + id + ".abc123.keep", "cut off");
    dir.Write(".old.trace.~" + id + ".abc123.keep", "cut off too");
    dir.Write("old.trace", "earlier");
    const std::vector<std::string> kept = SweepFolder(dir.Path());
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(test::ReadAll(dir.File("new.trace")), "cut off");
    EXPECT_EQ(test::ReadAll(dir.File("old.trace")), "earlier");
    EXPECT_EQ(test::ReadAll(dir.File("old-crashed-" + id + ".trace")), "cut off too");
    EXPECT_EQ(Entries(dir.Path()), 3u);
}

// An output the user did not allow to be replaced is not replaced when another program makes
// it after it was checked: the commit fails and the other program's file stays.
TEST(AtomicFile, ATargetNotToBeReplacedFailsWhenItAppearedMeanwhile) {
    test::TempDir dir;
    for (const auto kind : {AtomicFile::Temporary::Anonymous, AtomicFile::Temporary::Named}) {
        const std::string target =
            dir.File(kind == AtomicFile::Temporary::Named ? "n.pdf" : "a.pdf");
        RefuseReplacing(target);
        AtomicFile file(target, kind);
        ASSERT_FALSE(file.Open().Failed());
        file.Write("mine");
        dir.Write(fs::path(target).filename().string(), "theirs");
        EXPECT_EQ(file.Commit().code, EEXIST);
        EXPECT_EQ(test::ReadAll(target), "theirs");
    }
    EXPECT_EQ(Entries(dir.Path()), 2u);  // no temporary left
    AtomicFile fresh(dir.File("fresh.pdf"));
    RefuseReplacing(dir.File("fresh.pdf"));
    ASSERT_FALSE(fresh.Open().Failed());
    fresh.Write("new");
    EXPECT_FALSE(fresh.Commit().Failed());
    EXPECT_EQ(test::ReadAll(dir.File("fresh.pdf")), "new");
}

// A writer ended by SIGTERM, SIGINT or SIGHUP removes its named temporary file and ends as
// that signal ends a program; a kept one (a trace) gets its visible name.
TEST(AtomicFile, AnEndingSignalRemovesTheTemporaryFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const auto kind : {AtomicFile::Temporary::Named, AtomicFile::Temporary::Kept}) {
            test::TempDir dir;
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                AtomicFile file(dir.File("out.pdf"), kind);
                if (file.Open().Failed()) ::_exit(3);
                file.Write("half");
                std::fflush(file.Stream());
                if (::write(ready[1], "x", 1) != 1) ::_exit(4);
                for (;;)
                    ::pause();
            }
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::kill(child, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ::close(ready[0]);
            ::close(ready[1]);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
            const bool kept = kind == AtomicFile::Temporary::Kept;
            EXPECT_EQ(Entries(dir.Path()), kept ? 1u : 0u) << signal;
            if (kept) {
                EXPECT_EQ(test::ReadAll(dir.File("out.pdf")), "half");
            }
        }
    }
}

// A writer killed between the two renames of a pair leaves its note: both files were complete
// under temporary names. The next writer in the folder completes the pair, so the two files
// always describe the same measurement; a note cut short came before any rename and goes with
// its temporaries.
TEST(AtomicFile, APairCutInTwoByAKillIsCompletedByTheNextWriter) {
    test::TempDir dir;
    const std::string id = std::to_string(GoneProcess());
    // Killed after the first rename: a.VXM is new, b.VXM's new content is still temporary.
    dir.Write("a.VXM", "new a");
    dir.Write("b.VXM", "old b");
    const std::string secondTemporary = dir.File(".b.VXM.~" + id + ".bbbbbb");
    dir.Write(".b.VXM.~" + id + ".bbbbbb", "new b");
    dir.Write(".a.VXM.~" + id + ".pair", dir.File(".a.VXM.~" + id + ".aaaaaa") + "\n" +
                                             dir.File("a.VXM") + "\n" + secondTemporary + "\n" +
                                             dir.File("b.VXM") + "\nend\n");
    // Killed while writing its note: nothing was renamed.
    dir.Write("c.VXM", "old c");
    dir.Write(".c.VXM.~" + id + ".cccccc", "new c");
    dir.Write(".c.VXM.~" + id + ".pair", dir.File(".c.VXM.~" + id + ".cccccc") + "\n");

    // A note naming files that are no temporaries of its writer moves nothing.
    dir.Write("victim.txt", "mine");
    dir.Write(".d.VXM.~" + id + ".pair", dir.File("victim.txt") + "\n" + dir.File("d.VXM") + "\n" +
                                             dir.File("victim.txt") + "\n" + dir.File("e.VXM") +
                                             "\nend\n");

    ASSERT_FALSE(WriteFileAtomically(dir.File("other.txt"), "x").Failed());
    EXPECT_EQ(test::ReadAll(dir.File("a.VXM")), "new a");
    EXPECT_EQ(test::ReadAll(dir.File("b.VXM")), "new b");
    EXPECT_EQ(test::ReadAll(dir.File("c.VXM")), "old c");
    EXPECT_EQ(test::ReadAll(dir.File("victim.txt")), "mine");
    EXPECT_EQ(Entries(dir.Path()), 5u);  // a, b, c, victim and other.txt: no note, no temporary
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

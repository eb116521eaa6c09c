/*
 * Writes files so that a target is only ever replaced by a complete, synced file. AtomicFile goes
 * Open, Write, then Commit, which runs Finish (flush and fsync), Name (a temporary name beside the
 * target, then close) and Place (rename onto the target, then folder sync); a failing step
 * discards the temporary file. CommitBoth drives these steps for two files itself, with a note and
 * a link to old content. RefuseReplacing fills a process-wide set behind a mutex that Place
 * consults.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/TemporaryFiles.h"

namespace varelo {

namespace {

constexpr int kMaxLinks = 40;  // as the system allows in one path

// The file a write lands in: symbolic links followed (a dangling one names the file to
// create). Fails for a target that exists and is no regular file.
OsError FollowLinks(const std::string& path, std::string& target) {
    std::filesystem::path file(path);
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat st {};
        // lstat, not stat, so a link is seen as a link and followed one step at a time; after 40
        // steps the result is ELOOP.
        if (::lstat(file.c_str(), &st) != 0) {
            if (errno != ENOENT) return OsError::FromErrno(errno);
            target = file.string();
            return OsError::None();
        }
        if (S_ISREG(st.st_mode)) {
            target = file.string();
            return OsError::None();
        }
        if (!S_ISLNK(st.st_mode)) return OsError::NotARegularFile();
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(file, ec);
        if (ec) return OsError::FromErrno(ec.value());
        // A relative link is read against the folder holding the link, not the current folder.
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return OsError::FromErrno(ELOOP);
}

// A folder entry made or renamed survives a power loss only once the folder is synced.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Normal(const std::string& path) {
    std::error_code ec;
    // Lexical only: "./a/../b" and "b" give the same key, but links are not resolved here.
    return std::filesystem::absolute(path, ec).lexically_normal().string();
}

// The targets of RefuseReplacing, links followed.
struct Guarded {
    std::mutex mutex;
    std::set<std::string> paths;
};
Guarded& GuardedTargets() {
    static Guarded guarded;
    return guarded;
}

bool MayNotReplace(const std::string& written) {
    Guarded& guarded = GuardedTargets();
    std::lock_guard lock(guarded.mutex);
    return guarded.paths.count(Normal(written)) != 0;
}

// Puts from under the name to; fails with EEXIST when to exists, also when it appeared after
// anyone looked.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a new link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Writes the note of a pair about to be renamed, so that a process killed between the two
// renames has its pair completed by the next writer in the folder.
OsError WritePairNote(const std::string& note, const AtomicFile& first, const AtomicFile& second) {
    {
        std::ofstream out(note, std::ios::trunc);
        // Four normalised paths, temporary then target for each file, followed by an "end" line.
        out << Normal(first.TempPath()) << '\n'
            << Normal(first.WrittenPath()) << '\n'
            << Normal(second.TempPath()) << '\n'
            << Normal(second.WrittenPath()) << "\nend\n";
        out.flush();
        if (!out) return OsError::FromErrno(errno != 0 ? errno : EIO);
    }
    // The stream gives no descriptor to sync, so the note is reopened just for fsync.
    const int fd = ::open(note.c_str(), O_RDONLY | O_CLOEXEC);
    const int err = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    if (err) return OsError::FromErrno(err);
    SyncFolder(note);
    return OsError::None();
}

}  // namespace

AtomicFile::AtomicFile(std::string path, Temporary kind) : path_(std::move(path)), kind_(kind) {}

AtomicFile::~AtomicFile() {
    Discard();
}

OsError AtomicFile::Open() {
    Discard();
    if (OsError e = FollowLinks(path_, written_); e.Failed()) return e;
    SweepFolder(FolderOf(written_));
    struct stat st {};
    // stat follows links, so the mode kept for a rewrite is that of the file itself, not of a
    // link.
    const bool rewrite = ::stat(written_.c_str(), &st) == 0;
    // Named and Kept kinds take the same EOPNOTSUPP path as a file system without unnamed files,
    // so they end in OpenNamed.
    OsError e = kind_ == Temporary::Anonymous ? OpenAnonymous(FolderOf(written_))
                                              : OsError::FromErrno(EOPNOTSUPP);
    // Not every file system knows unnamed files.
    if (e.code == EOPNOTSUPP || e.code == EISDIR || e.code == EINVAL) e = OpenNamed();
    if (e.Failed()) return e;
    // Creation with 0666 is cut by the umask, so a rewritten file's own permission bits are
    // restored here.
    if (rewrite) ::fchmod(::fileno(file_), st.st_mode & 07777);
    finished_ = false;
    writeFailed_ = false;
    writeError_ = 0;
    return OsError::None();
}

OsError AtomicFile::OpenAnonymous(const std::string& folder) {
    // O_TMPFILE makes a file in the folder with no name; it vanishes on close unless Name links it
    // in.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return OsError::FromErrno(errno);
    file_ = ::fdopen(fd, "wb");
    if (file_) return OsError::None();
    const int err = errno;
    ::close(fd);
    return OsError::FromErrno(err);
}

OsError AtomicFile::OpenNamed() {
    for (;;) {
        std::string name = TemporaryName(written_, kind_ == Temporary::Kept);
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        // O_EXCL never opens an existing file, so a taken name just leads to a new one.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return OsError::FromErrno(errno);
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            const int err = errno;
            ::close(fd);
            ::unlink(name.c_str());
            return OsError::FromErrno(err);
        }
        tempPath_ = std::move(name);
        RegisterTemporary(tempPath_);
        return OsError::None();
    }
}

bool AtomicFile::Write(std::string_view data) {
    // Once a write has failed, later writes are refused and the first error is kept for Finish.
    if (!file_ || writeFailed_) return false;
    if (std::fwrite(data.data(), 1, data.size(), file_) != data.size()) {
        writeFailed_ = true;
        // fwrite need not set errno; EIO is reported then.
        writeError_ = errno != 0 ? errno : EIO;
    }
    return !writeFailed_;
}

OsError AtomicFile::Finish() {
    if (!file_) return OsError::FromErrno(EBADF);
    int err = 0;
    // Errors already met come first, then fflush moves the stdio buffer into the file and fsync
    // puts it on the disk; fsync before fflush would miss the buffered tail.
    if (writeFailed_ || std::ferror(file_)) err = writeError_ != 0 ? writeError_ : EIO;
    if (!err && std::fflush(file_) != 0) err = errno;
    if (!err && ::fsync(::fileno(file_)) != 0) err = errno;
    if (err) return Fail(err);
    finished_ = true;
    return OsError::None();
}

OsError AtomicFile::Commit() {
    if (!file_) return OsError::FromErrno(EBADF);
    if (!finished_)
        if (OsError e = Finish(); e.Failed()) return e;
    if (OsError e = Name(); e.Failed()) return e;
    return Place();
}

OsError AtomicFile::Name() {
    // An unnamed file gets a temporary name first: it cannot replace a file by itself.
    while (tempPath_.empty()) {
        std::string name = TemporaryName(written_);
        const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_));
        // Linking /proc/self/fd/N with AT_SYMLINK_FOLLOW names the open unnamed file; EEXIST means
        // the name was taken, and the loop tries another.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            tempPath_ = std::move(name);
            RegisterTemporary(tempPath_);
        } else if (errno != EEXIST) {
            return Fail(errno);
        }
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) return Fail(errno);
    return OsError::None();
}

OsError AtomicFile::Place() {
    if (tempPath_.empty()) return OsError::FromErrno(EBADF);
    // For a target given to RefuseReplacing an existing file fails with EEXIST; any other target
    // is replaced by rename in one step.
    if (MayNotReplace(written_)) {
        if (const int err = RenameWithoutReplacing(tempPath_, written_); err != 0) return Fail(err);
    } else if (::rename(tempPath_.c_str(), written_.c_str()) != 0) {
        return Fail(errno);
    }
    ForgetTemporary(tempPath_);
    tempPath_.clear();
    SyncFolder(written_);
    return OsError::None();
}

OsError AtomicFile::Fail(int err) {
    Discard();
    return OsError::FromErrno(err);
}

void AtomicFile::Discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        ForgetTemporary(tempPath_);
        tempPath_.clear();
    }
    finished_ = false;
}

OsError CommitBoth(AtomicFile& first, AtomicFile& second, std::string& failedPath) {
    // failedPath follows the step in progress: the first target, then the second while it is
    // finished and named, then the first again since its Place comes next.
    failedPath = first.TargetPath();
    OsError e = first.Finish();
    if (!e.Failed()) e = first.Name();
    if (!e.Failed()) {
        failedPath = second.TargetPath();
        e = second.Finish();
        if (!e.Failed()) e = second.Name();
        if (!e.Failed()) failedPath = first.TargetPath();
    }
    // The first target's earlier content, kept under a temporary name until both are in place.
    std::string kept;
    if (!e.Failed() && FileExists(first.WrittenPath())) {
        kept = TemporaryName(first.WrittenPath());
        // A hard link keeps the old content reachable after first.Place renames over the target,
        // so it can be renamed back.
        if (::link(first.WrittenPath().c_str(), kept.c_str()) != 0) {
            e = OsError::FromErrno(errno);
            kept.clear();
        }
    }
    // No ending signal between the two renames; a kill there is completed from the note.
    EndSignalsHeld held;
    const std::string note = PairNoteName(first.WrittenPath());
    // The note is on the disk before the first rename, so a kill after that rename finds it.
    if (!e.Failed()) e = WritePairNote(note, first, second);
    if (!e.Failed()) e = first.Place();
    if (e.Failed()) {
        // Neither target has changed yet, so the temporaries, the note and the kept link are
        // simply removed.
        first.Discard();
        second.Discard();
        ::unlink(note.c_str());
        if (!kept.empty()) ::unlink(kept.c_str());
        return e;
    }
    e = second.Place();
    if (e.Failed()) {
        failedPath = second.TargetPath();
        // The first target is already replaced: removed when it did not exist before, else the
        // kept link is renamed back over it.
        if (kept.empty())
            ::unlink(first.WrittenPath().c_str());
        else
            ::rename(kept.c_str(), first.WrittenPath().c_str());
        SyncFolder(first.WrittenPath());
        ::unlink(note.c_str());
        return e;
    }
    ::unlink(note.c_str());
    if (!kept.empty()) ::unlink(kept.c_str());
    return OsError::None();
}

void RefuseReplacing(const std::string& path) {
    std::string written;
    if (FollowLinks(path, written).Failed()) written = path;
    Guarded& guarded = GuardedTargets();
    std::lock_guard lock(guarded.mutex);
    guarded.paths.insert(Normal(written));
}

OsError WriteFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    if (OsError e = file.Open(); e.Failed()) return e;
    // The result can be ignored: a failed write makes Commit fail through Finish.
    file.Write(content);
    return file.Commit();
}

}  // namespace varelo

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace varelo {

namespace {

constexpr int kMaxLinks = 40;  // as the system allows in one path

// The file a write lands in: symbolic links followed (a dangling one names the file to
// create). Fails for a target that exists and is no regular file.
OsError FollowLinks(const std::string& path, std::string& target) {
    std::filesystem::path file(path);
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat st {};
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
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return OsError::FromErrno(ELOOP);
}

// ".NAME.~": what begins the temporary names of a target's files.
std::string TemporaryPrefix(const std::string& target) {
    return "." + std::filesystem::path(target).filename().string() + ".~";
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A fresh temporary name beside target, "FOLDER/.NAME.~PID.XXXXXX".
std::string TemporaryName(const std::string& target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = kLetters[random() % (sizeof kLetters - 1)];
    return FolderOf(target) + "/" + TemporaryPrefix(target) + std::to_string(::getpid()) + "." +
           suffix;
}

// Temporary files of target left by writers that were killed: their process is gone.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(target), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || *end != '.' || std::string_view(end + 1).size() != 6) continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
    }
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

}  // namespace

AtomicFile::AtomicFile(std::string path, Temporary kind) : path_(std::move(path)), kind_(kind) {}

AtomicFile::~AtomicFile() {
    Discard();
}

OsError AtomicFile::Open() {
    Discard();
    if (OsError e = FollowLinks(path_, written_); e.Failed()) return e;
    RemoveStaleTemporaries(written_);
    struct stat st {};
    const bool rewrite = ::stat(written_.c_str(), &st) == 0;
    OsError e = kind_ == Temporary::Anonymous ? OpenAnonymous(FolderOf(written_))
                                              : OsError::FromErrno(EOPNOTSUPP);
    // Not every file system knows unnamed files.
    if (e.code == EOPNOTSUPP || e.code == EISDIR || e.code == EINVAL) e = OpenNamed();
    if (e.Failed()) return e;
    if (rewrite) ::fchmod(::fileno(file_), st.st_mode & 07777);
    finished_ = false;
    writeFailed_ = false;
    writeError_ = 0;
    return OsError::None();
}

OsError AtomicFile::OpenAnonymous(const std::string& folder) {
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
        std::string name = TemporaryName(written_);
        const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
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
        return OsError::None();
    }
}

bool AtomicFile::Write(std::string_view data) {
    if (!file_ || writeFailed_) return false;
    if (std::fwrite(data.data(), 1, data.size(), file_) != data.size()) {
        writeFailed_ = true;
        writeError_ = errno != 0 ? errno : EIO;
    }
    return !writeFailed_;
}

OsError AtomicFile::Finish() {
    if (!file_) return OsError::FromErrno(EBADF);
    int err = 0;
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
    // An unnamed file gets a temporary name first: it cannot replace a file by itself.
    while (tempPath_.empty()) {
        std::string name = TemporaryName(written_);
        const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_));
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            tempPath_ = std::move(name);
        else if (errno != EEXIST)
            return Fail(errno);
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) return Fail(errno);
    if (::rename(tempPath_.c_str(), written_.c_str()) != 0) return Fail(errno);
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
        tempPath_.clear();
    }
    finished_ = false;
}

OsError CommitBoth(AtomicFile& first, AtomicFile& second, std::string& failedPath) {
    failedPath = first.TargetPath();
    OsError e = first.Finish();
    if (!e.Failed()) {
        failedPath = second.TargetPath();
        e = second.Finish();
        if (!e.Failed()) failedPath = first.TargetPath();
    }
    // The first target's earlier content, kept under a temporary name until both are in place.
    std::string kept;
    if (!e.Failed() && FileExists(first.WrittenPath())) {
        kept = TemporaryName(first.WrittenPath());
        if (::link(first.WrittenPath().c_str(), kept.c_str()) != 0) {
            e = OsError::FromErrno(errno);
            kept.clear();
        }
    }
    if (!e.Failed()) e = first.Commit();
    if (e.Failed()) {
        first.Discard();
        second.Discard();
        if (!kept.empty()) ::unlink(kept.c_str());
        return e;
    }
    e = second.Commit();
    if (e.Failed()) {
        failedPath = second.TargetPath();
        if (kept.empty())
            ::unlink(first.WrittenPath().c_str());
        else
            ::rename(kept.c_str(), first.WrittenPath().c_str());
        SyncFolder(first.WrittenPath());
        return e;
    }
    if (!kept.empty()) ::unlink(kept.c_str());
    return OsError::None();
}

OsError WriteFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    if (OsError e = file.Open(); e.Failed()) return e;
    file.Write(content);
    return file.Commit();
}

}  // namespace varelo

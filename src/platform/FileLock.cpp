#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace varelo {

namespace {

void LockWaiting(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

}  // namespace

FileLock::FileLock(const std::string& lockPath)
    : fd_(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) LockWaiting(fd_);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

FileLock FileLock::OnFile(const std::string& path) {
    FileLock lock;
    for (;;) {
        lock.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (lock.fd_ < 0) return lock;
        LockWaiting(lock.fd_);
        struct stat held {
        }, named{};
        // The holder before us may have put a new file under the name: that one counts.
        if (::fstat(lock.fd_, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return lock;
        ::close(lock.fd_);
    }
}

}  // namespace varelo

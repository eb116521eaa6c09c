#pragma once

#include <string>

namespace varelo {

// Holds an exclusive lock while one process reads, changes and rewrites a file, so processes
// changing it at once keep each other's changes. Without the lock (a folder that cannot be
// written, a file that is not there) the caller goes ahead and fails on its own.
class FileLock {
public:
    // The lock on a lock file, made if need be. It stays: a lock file removed while another
    // process waits for it would let a third one in beside it.
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock on the file itself, as it is when the lock is held: a file replaced by a
    // rewrite meanwhile is locked afresh under its name. Nothing is left beside it.
    static FileLock OnFile(const std::string& path);

private:
    FileLock() = default;
    int fd_ = -1;
};

}  // namespace varelo

#pragma once

#include <string>

namespace varelo {

// Holds an exclusive lock on a lock file while one process reads, changes and rewrites a
// file, so processes changing it at once keep each other's changes. The lock file stays: a
// lock file removed while another process waits for it would let a third one in beside it.
// Without a lock file (a folder that cannot be written) the caller goes ahead and its write
// fails on its own.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock of a file the user names: ".NAME.lock" beside the file its links lead to.
    static FileLock Beside(const std::string& file);

private:
    int fd_;
};

}  // namespace varelo

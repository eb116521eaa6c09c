/*
 * Opens and reads files only when they are regular, so pipes, devices and folders are refused
 * before anything is read from them. OpenRegularFile checks the type with fstat on the already
 * open descriptor, so the check and the later reads refer to the same file. ReadRegularFile builds
 * on it with a byte bound, and RegularFileErrorText turns its result and the saved errno into
 * English text.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace varelo {

int OpenRegularFile(const std::string& path, bool& notRegular) {
    notRegular = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        notRegular = true;
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; the flag only kept the open from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

RegularFileError ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                                 int& osError) {
    bytes.clear();
    osError = 0;
    bool notRegular = false;
    const int fd = OpenRegularFile(path, notRegular);
    if (fd < 0) {
        if (notRegular) return RegularFileError::NotRegular;
        // OpenRegularFile returns straight after the failed open, so errno still holds the open's
        // error here.
        osError = errno;
        return RegularFileError::CannotOpen;
    }
    struct stat status {};
    ::fstat(fd, &status);
    RegularFileError error = RegularFileError::None;
    // The size reported by fstat rejects an oversized file before any read; with maxBytes 100, a
    // 101-byte file gives TooLarge and nothing is read.
    if (uint64_t(status.st_size) > maxBytes) error = RegularFileError::TooLarge;
    if (error == RegularFileError::None) bytes.reserve(size_t(status.st_size));
    // The size may change while the file is read; the bound holds for what is read.
    char chunk[1 << 16];
    while (error == RegularFileError::None) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried without counting as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            osError = errno;
            error = RegularFileError::CannotRead;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + size_t(n) > maxBytes) {
            error = RegularFileError::TooLarge;
        } else {
            bytes.append(chunk, size_t(n));
        }
    }
    ::close(fd);
    // On any error the caller gets an empty string, never a partial file.
    if (error != RegularFileError::None) bytes.clear();
    return error;
}

std::string RegularFileErrorText(RegularFileError error, int osError, size_t maxBytes) {
    switch (error) {
        case RegularFileError::NotRegular: return "not a regular file";
        case RegularFileError::TooLarge:
            return "larger than " + std::to_string(maxBytes) + " bytes";
        case RegularFileError::CannotOpen:
        case RegularFileError::CannotRead: return std::strerror(osError);
        case RegularFileError::None: break;
    }
    return {};
}

}  // namespace varelo

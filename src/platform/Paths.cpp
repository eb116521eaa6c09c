/*
 * Finds the program, shared-data and user folders from /proc/self/exe and from environment
 * variables, and checks whether a path opens for reading.
 */
#include "platform/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace varelo {

namespace fs = std::filesystem;

std::string ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current directory is used instead.
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string DataFolder() {
    if (const char* dir = std::getenv("VARELO_DATA_DIR"); dir && *dir) return dir;
    return (fs::path(ProgramFolder()).parent_path() / "share" / "varelo").string();
}

std::string UserDataFolder() {
    std::string documents;
    if (const char* dir = std::getenv("XDG_DOCUMENTS_DIR"); dir && *dir) {
        documents = dir;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        documents = std::string(home) + "/Documents";
    } else {
        return ProgramFolder();
    }
    // Joins the parts with exactly one slash, whether or not the variable ends in one.
    if (documents.back() != '/') documents += '/';
    return documents + "Varelo";
}

OsError FileOpenError(const std::string& path) {
    // Without waiting for the writer of a pipe: its readers refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OsError::FromErrno(errno);
    ::close(fd);
    return OsError::None();
}

bool FileIsReadable(const std::string& path) {
    // Opening a directory read-only succeeds, so this extra test is needed to refuse directories.
    return !FileOpenError(path).Failed() && !fs::is_directory(path);
}

}  // namespace varelo

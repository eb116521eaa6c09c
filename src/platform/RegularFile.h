#pragma once

#include <cstddef>
#include <string>

namespace varelo {

// Opens a regular file for reading; -1 for anything else. A pipe, device, folder or socket
// sets notRegular: a reader would block on a pipe and never reach the end of a device, so
// none is read. Opening does not wait for a pipe's writer.
int OpenRegularFile(const std::string& path, bool& notRegular);

enum class RegularFileError { None, CannotOpen, NotRegular, TooLarge, CannotRead };

// The whole of a regular file of at most maxBytes bytes; the system's error number in osError
// for CannotOpen and CannotRead.
RegularFileError ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                                 int& osError);
// "not a regular file", "larger than 16777216 bytes", the system's text, ...: for readers whose
// messages are plain English.
std::string RegularFileErrorText(RegularFileError error, int osError, size_t maxBytes);

}  // namespace varelo

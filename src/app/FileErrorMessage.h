#pragma once

#include <string>

#include "platform/OsError.h"

namespace varelo {

// The user's text for a failed file operation: one message per kind of system failure, with
// the file's name where the message has a place for it.
std::string FileErrorMessage(const OsError& error, const std::string& fileName);

// The message number FileErrorMessage uses for a system error code; 0 for a text without a
// number (a target that is no regular file, a failure without a message of its own).
int FileErrorMessageId(int code);

// The settings store at path could not be written.
std::string SettingsNotWrittenText(const std::string& path, const OsError& error);

class UserInterface;

// The failure as a warning with its number.
void ShowFileError(UserInterface& ui, const OsError& error, const std::string& fileName);

struct FileFault;

// A file that could not be read: the system's reason when it cannot even be opened (missing,
// not permitted), else message 374, its content is at fault, with the fault's place if known.
void ShowReadFailure(UserInterface& ui, const std::string& fileName,
                     const FileFault* fault = nullptr);

}  // namespace varelo

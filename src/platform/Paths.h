#pragma once

#include <string>

#include "platform/OsError.h"

namespace varelo {

// The folder of the running program file, without a trailing slash.
std::string ProgramFolder();

// Read-only data (limit files, language modules, firmware packages): <program>/../share/varelo,
// which holds in the build tree as when installed; VARELO_DATA_DIR overrides it.
std::string DataFolder();

// The user's documents folder + "/Varelo": $XDG_DOCUMENTS_DIR, else ~/Documents; the program
// folder when neither can be found.
std::string UserDataFolder();

// Why a file cannot be opened for reading; none when it can.
OsError FileOpenError(const std::string& path);
// A file that can be opened for reading and is no folder.
bool FileIsReadable(const std::string& path);

}  // namespace varelo

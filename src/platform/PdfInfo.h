#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varelo {

// An entry of a PDF file's document information dictionary, added by an incremental update
// (the file's bytes stay as they are; a new information object, cross-reference section and
// trailer follow them). Works on files with a classic cross-reference table, as Qt writes them.
// False when the file cannot be read, is not such a PDF, or cannot be written.
bool AddPdfInfoEntry(const std::string& path, std::string_view key, std::string_view value);

// The text of the newest information entry `key` (a name without the slash); none when the
// file has none or cannot be read.
std::optional<std::string> ReadPdfInfoEntry(const std::string& path, std::string_view key);

}  // namespace varelo

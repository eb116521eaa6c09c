#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varelo {

// Sets the entry `key` (a name without the slash) of a PDF file's document information
// dictionary to the bytes of value, rewriting the file; its pages and other entries stay.
// False when it is no readable PDF (the file then stays as it was) or cannot be written; the
// reason then in error when given.
bool AddPdfInfoEntry(const std::string& path, std::string_view key, std::string_view value,
                     std::string* error = nullptr);
// Sets several entries at once, each value as text (UTF-16 where it is not plain ASCII).
bool AddPdfInfoEntries(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       std::string* error = nullptr);

// One entry of a PDF's outline (bookmarks): its title and the page (from 0) it opens.
struct PdfOutlineItem {
    std::string title;
    int page = 0;
};

// Replaces the outline of the PDF file at path by the items, one level deep, and has readers
// open it beside the pages. False as AddPdfInfoEntry, or when an item names a missing page.
bool AddPdfOutline(const std::string& path, const std::vector<PdfOutlineItem>& items,
                   std::string* error = nullptr);

// What a PDF's document information holds under a key.
struct PdfInfoEntry {
    bool readable = false;             // the file is a PDF whose every object could be read
    std::optional<std::string> value;  // none when the file has no such entry
    std::string problem;               // why it is not readable
};

// The entry `key` of the PDF file at path, or of the PDF in bytes; `name` names it in messages.
// A file with a damaged cross-reference or object is not readable: nothing is repaired.
PdfInfoEntry ReadPdfInfoEntry(const std::string& path, std::string_view key);
PdfInfoEntry ReadPdfInfoEntry(std::string_view bytes, std::string_view key,
                              const std::string& name);

}  // namespace varelo

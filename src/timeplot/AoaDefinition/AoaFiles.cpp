/*
 * Finds, recognises and loads AOA definition files. DefaultAoaPath builds a default file name from
 * the data folder, a prefix string, a language code and an extension. If that file is unreadable,
 * it falls back to the "ENG" name. IsReservedAoaPath tells whether a path names such a default
 * file by comparing everything before its last seven characters with the folder plus prefix,
 * ignoring case. LoadAoaDefinition reads a file into a root object and turns any read error into a
 * message for the user.
 */
#include "timeplot/AoaDefinition/AoaFiles.h"

#include <algorithm>
#include <cctype>

#include "app/FileErrorMessage.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "timeplot/AoaDefinition/AOARootObj.h"

namespace varelo {

namespace {

constexpr size_t kCodeAndExtension = 7;  // "ENG.aoa"

// Counts UTF-8 code points: continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts
// once; the count is then used as a character position for Utf8Prefix.
size_t Characters(std::string_view utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Sizes are compared in bytes, and bytes are folded one at a time with std::tolower, so multi-byte
// characters only match when they are byte-for-byte identical.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string DefaultName(const std::string& dataFolder, const std::string& code) {
    return dataFolder + "/" + Str(tid::kDefaultFilePrefix) + code + Str(tid::kAoaFileExtension);
}

}  // namespace

std::string DefaultAoaPath(const std::string& dataFolder, const std::string& languageCode) {
    const std::string path = DefaultName(dataFolder, languageCode);
    // The fallback name is returned without checking that it is readable.
    return FileIsReadable(path) ? path : DefaultName(dataFolder, "ENG");
}

bool IsReservedAoaPath(const std::string& path, const std::string& dataFolder) {
    const size_t characters = Characters(path);
    // A path shorter than the code and extension cannot be a default file.
    if (characters < kCodeAndExtension) return false;
    const std::string reserved = dataFolder + "/" + Str(tid::kDefaultFilePrefix);
    // Only the part before the last seven characters is compared, so any three-character code with
    // any four-character ending matches, e.g. "<folder>/<prefix>XYZ.abc".
    return SameIgnoringCase(Utf8Prefix(path, characters - kCodeAndExtension), reserved);
}

AoaReadError LoadAoaDefinition(const std::string& path, uint32_t key, CAOARootObj& root,
                               UserInterface& ui, int ansiCodePage) {
    OsError osError;
    const AoaReadError error = root.Read(path, key, ansiCodePage, &osError);
    // File errors carry OS detail and get their own dialog; every other error maps to a message
    // id, where 0 means nothing is shown.
    if (error == AoaReadError::FileError) {
        ShowFileError(ui, osError, path);
    } else if (int id = AoaReadErrorMessage(error); id != 0) {
        ui.ShowMessage(id, Msg(id, {path}), MessageIcon::Warning);
    }
    return error;
}

}  // namespace varelo

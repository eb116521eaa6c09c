/*
 * Keeps per-user settings in an INI file, reloading it whenever its inode, size or modification
 * time changes, so writes from other processes show up on the next read. Strings are stored quoted
 * with backslash escapes and integers bare, and GetInt refuses quoted values. Each write takes a
 * lock file, reloads the file, sets one value and replaces the file atomically, so writers in
 * different processes keep each other's keys.
 */
#include "platform/SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

namespace varelo {

namespace {

// Strings are stored quoted and escaped, integers bare, so the two types stay apart as they
// do in a registry: an integer read of a string value gives the default.
std::string EncodeString(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        switch (c) {
            // Only backslash, newline, CR and tab are escaped; a quote inside the value is stored
            // as it is, and "a"b" still decodes to a"b because DecodeString strips only the outer
            // pair.
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

bool IsQuoted(std::string_view raw) {
    return raw.size() >= 2 && raw.front() == '"' && raw.back() == '"';
}

std::string DecodeString(std::string_view raw) {
    // An unquoted raw value, such as an integer or a hand-edited entry, is returned as written.
    if (!IsQuoted(raw)) return std::string(raw);
    raw = raw.substr(1, raw.size() - 2);
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        // A lone trailing backslash is kept literally, and any other escaped character stands for
        // itself, so a doubled backslash gives one.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        char c = raw[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

std::string SettingsStore::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        // With neither variable set, the path is relative to the working folder:
        // ./.config/Orbant/Varelo.conf.
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/Orbant/Varelo.conf";
}

void SettingsStore::Refresh() {
    struct stat st {};
    Stamp now;
    if (::stat(path_.c_str(), &st) == 0) {
        now = {true, st.st_ino, st.st_size,
               static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    }
    // The file is reloaded only on first use or when a stamp field differs; a file that vanished
    // is also a change.
    if (loaded_ && now == stamp_) return;
    // A missing or unparsable file gives an empty store, so every read returns its default.
    if (!now.exists || !ini_.Load(path_)) ini_ = IniFile();
    stamp_ = now;
    loaded_ = true;
}

bool SettingsStore::Has(std::string_view section, std::string_view key) {
    Refresh();
    return ini_.Find(section, key) != nullptr;
}

int SettingsStore::GetInt(std::string_view section, std::string_view key, int defaultValue) {
    Refresh();
    const std::string* raw = ini_.Find(section, key);
    // A missing key and a quoted string value both give the default.
    if (!raw || IsQuoted(*raw)) return defaultValue;
    long value = 0;
    auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), value);
    // The whole text must parse, so "12abc" or " 12" gives the default; with a 64-bit long,
    // 3000000000 parses but is outside the int range and also gives the default.
    if (ec != std::errc() || end != raw->data() + raw->size() || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

std::string SettingsStore::GetString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) {
    Refresh();
    const std::string* raw = ini_.Find(section, key);
    return raw ? DecodeString(*raw) : std::string(defaultValue);
}

bool SettingsStore::WriteInt(std::string_view section, std::string_view key, int value) {
    return Write(section, key, std::to_string(value));
}

bool SettingsStore::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
    return Write(section, key, EncodeString(value));
}

bool SettingsStore::Write(std::string_view section, std::string_view key, std::string_view raw) {
    std::error_code ec;
    // A failure to create the folder is not checked here; the atomic write then fails and records
    // the error.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    // Processes writing at once keep each other's settings.
    FileLock lock(path_ + ".lock");
    loaded_ = false;  // the file as it is now, with every other process's writes
    Refresh();
    ini_.Set(section, key, raw);
    // The error is kept for LastWriteError, and is reset by the next successful write.
    writeError_ = WriteFileAtomically(path_, ini_.ToText());
    loaded_ = false;  // re-read on the next access, so the stamp is the written file's
    return !writeError_.Failed();
}

}  // namespace varelo

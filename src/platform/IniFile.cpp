/*
 * Parses, queries and rewrites files of key=value lines grouped under [section] headers, looking
 * up sections and keys through indexes of lower-cased names. Parse reads line by line, reopens a
 * section it already knows, and adds entries through Section::Add, which keeps the first value of
 * a key. Lookups go through FindSection and Section::Find. Set uses the same Add call and then
 * overwrites the value. Each index maps a name to a position in a vector, so a pointer from
 * FindSection or AddSection lasts only until the next AddSection.
 */
#include "platform/IniFile.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <sstream>

namespace varelo {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Strips one pair of quotes only when both ends carry the same quote mark: 'a' gives a, while 'a"
// and a lone " stay as they are.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// Lowers each byte with std::tolower. Every index key below is built this way.
std::string FoldCase(std::string_view s) {
    std::string folded(s);
    for (char& c : folded)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Example: " -42abc" gives -42. Digits stop being taken before the value could pass LONG_MAX, so a
// longer run keeps the value read so far.
long ParseLeadingInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value > (LONG_MAX - 9) / 10) break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    Section* current = nullptr;
    std::istringstream in{std::string(text)};
    std::string raw;
    while (std::getline(in, raw)) {
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        // A header without ']' takes the rest of the line as its name. A header naming a known
        // section reopens it, so keys from both places are merged.
        if (line.front() == '[') {
            size_t close = line.find(']');
            std::string_view name = Trim(line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            current = ini.FindSection(name);
            if (!current) current = &ini.AddSection(name);
            continue;
        }
        size_t eq = line.find('=');
        // Lines before the first header, and lines without '=', are skipped.
        if (!current || eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq));
        // The first occurrence wins, as profile readers do.
        current->Add(key, Trim(line.substr(eq + 1)));
    }
    return ini;
}

bool IniFile::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Resets the object so a failed load leaves no entries from an earlier load.
    if (!file) {
        *this = IniFile();
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    *this = Parse(content.str());
    return true;
}

// Values are written as stored, quotes included, and each section ends with a blank line.
std::string IniFile::ToText() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& e : s.entries)
            out += e.key + "=" + e.value + "\n";
        out += "\n";
    }
    return out;
}

const IniFile::Entry* IniFile::Section::Find(std::string_view key) const {
    auto found = index.find(FoldCase(key));
    return found == index.end() ? nullptr : &entries[found->second];
}

// try_emplace leaves an existing index entry alone. A repeated key keeps its position and old
// value, and the reference returned points at that old value.
std::string& IniFile::Section::Add(std::string_view key, std::string_view value) {
    auto [at, added] = index.try_emplace(FoldCase(key), entries.size());
    if (added) entries.push_back({std::string(key), std::string(value)});
    return entries[at->second].value;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    auto found = sectionIndex_.find(FoldCase(name));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

IniFile::Section& IniFile::AddSection(std::string_view name) {
    // emplace would not replace an existing mapping, so both callers look the name up with
    // FindSection first.
    sectionIndex_.emplace(FoldCase(name), sections_.size());
    sections_.push_back({std::string(name), {}, {}});
    return sections_.back();
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    return const_cast<IniFile*>(this)->FindSection(name);
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section);
}

const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    const Entry* entry = s ? s->Find(key) : nullptr;
    return entry ? &entry->value : nullptr;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, size_t maxLength) const {
    const std::string* value = Find(section, key);
    std::string_view result = value ? Unquote(*value) : defaultValue;
    // The length cap applies to the default as well.
    return std::string(result.substr(0, maxLength));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string* value = Find(section, key);
    if (!value) return defaultValue;
    long v = ParseLeadingInt(*value);
    // Clamped where long is wider than int: "99999999999" gives INT_MAX. A value with no digits
    // gives 0, not the default.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = FindSection(section);
    if (!s) s = &AddSection(section);
    // Add keeps an existing value, so this assignment is what makes Set overwrite.
    s->Add(key, value) = value;
}

}  // namespace varelo

/*
 * Reads and writes program settings through a store keyed by section and key name. Most sections
 * depend on the frequency: SettingsSection reduces the stored Frequency to 60 or 50 and formats
 * the section name with it, while root keys keep their section as is. Values that Repair holds in
 * memory override the store on reads. Every write goes through Stored, which reports a run of
 * failures once.
 */
#include "app/Settings.h"

#include <cstdio>
#include <cstdlib>

#include "app/StringTable.h"
#include "app/TextIds.h"

namespace varelo {

namespace setting {

DynamicSettingKey ScreenColor(std::string_view section, int index) {
    // The index becomes part of the key name: index 3 gives "ScreenColor3".
    return {std::string(section), "ScreenColor" + std::to_string(index), true, 0};
}

DynamicSettingKey ChannelCount(std::string_view section, char function) {
    return {std::string(section), std::string(1, function), false, 0};
}

DynamicSettingKey ChannelEntry(std::string_view section, char function, int index) {
    char key[32];
    // The function letter and a two-digit index form the key: 'U' and 7 give "U07".
    std::snprintf(key, sizeof key, "%c%02d", function, index);
    return {std::string(section), key, false, -1};
}

DynamicSettingKey DeviceForPort(int port) {
    return {"Communication", "DeviceCOM" + std::to_string(port), true, 0};
}

}  // namespace setting

std::string Settings::SettingsSection(std::string_view name) {
    int frequency = ReadInt(setting::Frequency);
    // Any frequency other than 60, including an unset 0, counts as 50.
    if (frequency != 60) frequency = 50;
    return Msg(tid::kSettingsSection, {std::to_string(frequency), std::string(name)});
}

std::string Settings::FullSection(const SettingKey& key) {
    return key.rootSection ? std::string(key.section) : SettingsSection(key.section);
}

const std::string* Settings::Assumed(const SettingKey& key) {
    if (assumed_.empty()) return nullptr;
    // Entries are keyed by the full section and the key name joined with a newline.
    const auto it = assumed_.find(FullSection(key) + "\n" + key.key);
    return it == assumed_.end() ? nullptr : &it->second;
}

int Settings::ReadInt(const SettingKey& key) {
    if (const std::string* value = Assumed(key)) return std::atoi(value->c_str());
    return store_.GetInt(FullSection(key), key.key, key.intDefault);
}

std::string Settings::ReadString(const SettingKey& key) {
    if (const std::string* value = Assumed(key)) return *value;
    return store_.GetString(FullSection(key), key.key, key.stringDefault);
}

bool Settings::Stored(bool written) {
    // Once per run of failures: a full disk is one message, not one per value.
    if (!written && !failing_ && onWriteFailure_)
        onWriteFailure_(store_.Path(), store_.LastWriteError());
    // failing_ clears on the next good write, so a later failure is reported again.
    failing_ = !written;
    return written;
}

bool Settings::Write(const SettingKey& key, int value) {
    return Stored(store_.WriteInt(FullSection(key), key.key, value));
}

bool Settings::Write(const SettingKey& key, std::string_view value) {
    return Stored(store_.WriteString(FullSection(key), key.key, value));
}

bool Settings::Repair(const SettingKey& key, int value) {
    return Repair(key, std::string_view(std::to_string(value)));
}

bool Settings::Repair(const SettingKey& key, std::string_view value) {
    // When repairs are not held in memory, a repair is an ordinary write. An integer key's text
    // goes through atoi, so "12abc" is written as 12.
    if (!repairsInMemory_)
        return key.isString ? Write(key, value) : Write(key, std::atoi(std::string(value).c_str()));
    // In memory the value shadows the store for later reads of this key but is never written to
    // the store.
    assumed_[FullSection(key) + "\n" + key.key] = std::string(value);
    return true;
}

// All dynamic-key reads and writes go through the frequency section and skip the in-memory
// repairs.
int Settings::ReadInt(const DynamicSettingKey& key) {
    return store_.GetInt(SettingsSection(key.section), key.key, key.intDefault);
}

std::string Settings::ReadString(const DynamicSettingKey& key) {
    return store_.GetString(SettingsSection(key.section), key.key, "");
}

bool Settings::Write(const DynamicSettingKey& key, int value) {
    return Stored(store_.WriteInt(SettingsSection(key.section), key.key, value));
}

bool Settings::Write(const DynamicSettingKey& key, std::string_view value) {
    return Stored(store_.WriteString(SettingsSection(key.section), key.key, value));
}

namespace setting_rule {

// An out-of-range stored value falls back to a default: a left border of 40 mm reads as 25.
int LeftBorderMm(int stored) {
    return stored >= 0 && stored <= 30 ? stored : 25;
}
int CurveWidth(int stored) {
    return stored >= 0 && stored <= 2 ? stored : 0;
}
int Yscaling(int stored) {
    return stored >= 1 && stored <= 3 ? stored : 1;
}
int TimePeriod(int stored) {
    return stored >= 1 && stored <= 26 ? stored : 26;
}

// Needs at least five characters and three integers; %i also accepts hex and octal forms. Each
// part is masked to one byte, so "300 0 0" gives red 44, with red in the low byte.
std::optional<unsigned> ParseColor(std::string_view text) {
    if (text.size() < 5) return std::nullopt;
    int r = 0, g = 0, b = 0;
    if (std::sscanf(std::string(text).c_str(), "%i %i %i", &r, &g, &b) != 3) return std::nullopt;
    return unsigned(r & 0xFF) | unsigned(g & 0xFF) << 8 | unsigned(b & 0xFF) << 16;
}

// The inverse of ParseColor writes the low byte first: 0x0000FF gives "255 0 0".
std::string FormatColor(unsigned color) {
    char text[40];
    std::snprintf(text, sizeof text, "%i %i %i", int(color & 0xFF), int(color >> 8 & 0xFF),
                  int(color >> 16 & 0xFF));
    return text;
}

}  // namespace setting_rule

}  // namespace varelo

// The settings file under libFuzzer: whatever a settings file holds, every value it has reads
// back unchanged after another setting was written, as the program writes one key at a time.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Settings.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"

namespace {

using namespace varelo;

struct Value {
    std::string section;
    std::string key;
    std::string text;
};

// The first value of each key: a repeated key reads as its first.
std::vector<Value> ValuesOf(const std::string& text, SettingsStore& store) {
    std::vector<Value> values;
    const IniFile ini = IniFile::Parse(text);
    for (const IniFile::Section& section : ini.Sections())
        for (const IniFile::Entry& entry : section.entries)
            values.push_back(
                {section.name, entry.key, store.GetString(section.name, entry.key, "\x01 absent")});
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::ScratchFolder() + "/Varelo.conf";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::vector<Value> before;
    std::string section;  // where the header goes: it follows the stored frequency
    {
        SettingsStore store(path);
        Settings settings(store);
        settings.ReadInt(setting::LeftBorder);
        settings.ReadString(setting::LimitFile);
        section = settings.SettingsSection("Main");
        before = ValuesOf(text, store);
        fuzz::Require(settings.Write(setting::PrintHeader, "Probe header"),
                      "a setting cannot be written");
    }
    SettingsStore reread(path);
    fuzz::Require(reread.GetString(section, "PrintHeader", "") == "Probe header",
                  "a written setting does not read back");
    for (const Value& v : before) {
        if (EqualsNoCase(v.section, section) && EqualsNoCase(v.key, "PrintHeader")) continue;
        fuzz::Require(reread.GetString(v.section, v.key, "\x01 absent") == v.text,
                      "writing one setting changed another");
    }
    return 0;
}

// A language module under libFuzzer: whatever the file holds, loading it and using its texts
// (numbered messages with their %1 places, keyed texts with printf conversions) never crashes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "app/Language.h"
#include "app/StringTable.h"
#include "app/TextKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace varelo;
    static const Language* german = FindLanguage("GER");
    const std::string folder = fuzz::ScratchFolder();
    std::ofstream(folder + "/VareloGER.lng", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    static SilentUserInterface ui;
    if (!LoadLanguageModule(*german, folder, ui)) return 0;
    for (const int id : {168, 374, 778, 814, 1527, 2200})
        Msg(id, {"one", "two", "three"});
    FormatPrintf(Str(1099), {1.5, 2, "text"});
    StringTable table;
    table.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& key : table.Keys())
        FormatPrintf(*table.Find(key), {42, 0.25, "x"});
    return 0;
}

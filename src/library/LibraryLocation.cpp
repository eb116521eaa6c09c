#include "library/LibraryLocation.h"

#include <cstdlib>

namespace varelo {

std::string DefaultLibraryPath() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.local/share";
    }
    return base + "/Varelo/library.sqlite";
}

std::string LibraryStoreAddress(Settings& settings) {
    std::string set = settings.ReadString(setting::LibraryStore);
    if (set.empty())
        set = settings.Store().GetString(settings.SettingsSection(setting::LibraryStore.section),
                                         setting::LibraryStore.key, "");
    return set.empty() ? DefaultLibraryPath() : set;
}

}  // namespace varelo

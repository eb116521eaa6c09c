#pragma once

#include <string>

#include "app/Settings.h"

namespace varelo {

namespace setting {
// The measurement library's store: a PostgreSQL URL or an SQLite file; empty: the default file.
// Section [Library] at the top of the settings file, the same store whatever the mains
// frequency. It stands here, beside its only readers, rather than in the settings table every
// part of the program includes.
inline constexpr SettingKey LibraryStore{"Library", "Store", true, 0, "", true};
}  // namespace setting

// The store a user has without naming one: $XDG_DATA_HOME/Varelo/library.sqlite, with
// ~/.local/share for an unset XDG_DATA_HOME.
std::string DefaultLibraryPath();

// The store the settings name ("Library"/"Store"; where earlier versions kept it,
// "Settings\50 Hz\Library", is still read), else the default file.
std::string LibraryStoreAddress(Settings& settings);

}  // namespace varelo

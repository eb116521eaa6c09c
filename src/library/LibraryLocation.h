#pragma once

#include <string>

namespace varelo {

// The store a user has without naming one: $XDG_DATA_HOME/Varelo/library.sqlite, with
// ~/.local/share for an unset XDG_DATA_HOME.
std::string DefaultLibraryPath();

}  // namespace varelo

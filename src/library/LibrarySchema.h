#pragma once

#include <string>

namespace varelo {

class LibraryConnection;

// The version of the store's tables this program writes.
inline constexpr int kLibrarySchemaVersion = 2;

// Creates the tables of a new store, or brings an older store's up to this program's version,
// in one transaction that no other writer runs beside. False, with the reason in error, on a
// failure or on a store newer than this program.
bool MigrateLibrarySchema(LibraryConnection& connection, std::string& error);

}  // namespace varelo

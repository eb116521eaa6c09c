#pragma once

#include <string>
#include <string_view>

namespace varelo {

// UTF-8 text in lower case, every script's capitals included ("Überlingen" becomes
// "überlingen"), the same wherever it runs: not the C library's current locale, not a
// database's. Bytes that are no UTF-8 stay as they are.
std::string FoldCase(std::string_view text);

// Whether text contains part, case folded.
bool ContainsFolded(std::string_view text, std::string_view part);

}  // namespace varelo

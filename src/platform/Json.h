#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace varelo {

// A JSON value whose object members keep the order they were added in, as the programs'
// outputs list them.
using Json = nlohmann::ordered_json;

// The value indented by two blanks per level, without a line end. Bytes that are not valid
// UTF-8 (a text from a damaged file) become U+FFFD, so the text is always valid JSON.
std::string JsonText(const Json& value);

// The whole text as one JSON value in UTF-8, blanks around it allowed. Strings with invalid
// UTF-8 or an unpaired surrogate escape, numbers beyond a double, a member name repeated in
// one object and nesting deeper than 256 are refused; nothing then, with the reason in error, led
// by "line L, column C: " where the text tells the place (columns count characters).
std::optional<Json> ParseJson(std::string_view text, std::string& error);

}  // namespace varelo

/*
 * Checks that JsonText writes escaped, ordered, two-space-indented JSON whose numbers read back
 * exactly. It checks that ParseJson keeps member order and types, and refuses bad input with a
 * line and column. It also checks that duplicate names are refused and nesting is limited to 256
 * levels.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace varelo {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One replacement character is expected for each byte that does not belong to a well-formed
// sequence.
std::string Replaced(int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += kReplacement;
    return out;
}

// Control characters below 0x20 are escaped, as named escapes where JSON has them, while 0x7f and
// '/' pass through unchanged. Each rejected byte becomes one replacement character, so an overlong
// pair gives 2 and a four-byte sequence beyond the range gives 4.
TEST(Json, TextEscapesControlCharactersAndReplacesInvalidUtf8) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", R"("plain")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\n\t\r\b\f", R"("\n\t\r\b\f")"},
        {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
        {"Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"Z\xFCrich", "\"Z" + Replaced(1) + "rich\""},    // a code page 1252 byte
        {"x\xC3", "\"x" + Replaced(1) + "\""},            // cut off at the end
        {"\xC0\x80", "\"" + Replaced(2) + "\""},          // overlong
        {"\xED\xA0\x80", "\"" + Replaced(3) + "\""},      // a surrogate in UTF-8
        {"\xF4\x90\x80\x80", "\"" + Replaced(4) + "\""},  // beyond U+10FFFF
        {"</t>\x02", R"("</t>\u0002")"},
    };
    for (const auto& [text, quoted] : cases) {
        SCOPED_TRACE(quoted);
        const std::string written = JsonText(Json(text));
        EXPECT_EQ(written, quoted);
        // Whatever went in, what comes out is JSON that reads back.
        std::string error;
        // Even after replacement, the output must parse again.
        EXPECT_TRUE(ParseJson(written, error)) << error;
    }
}

// Members keep the order they were inserted in, not sorted order. Empty objects and arrays are
// written on one line.
TEST(Json, TextKeepsTheMemberOrderAndIndentsByTwo) {
    Json j = Json::object();
    j["name"] = "Logger";
    j["count"] = -12;
    j["jobs"] = Json::array({Json{{"ok", true}}, nullptr});
    j["empty"] = Json::object();
    j["none"] = Json::array();
    j["a"] = 1;  // after "none", though it sorts before it
    EXPECT_EQ(JsonText(j),
              "{\n"
              "  \"name\": \"Logger\",\n"
              "  \"count\": -12,\n"
              "  \"jobs\": [\n"
              "    {\n"
              "      \"ok\": true\n"
              "    },\n"
              "    null\n"
              "  ],\n"
              "  \"empty\": {},\n"
              "  \"none\": [],\n"
              "  \"a\": 1\n"
              "}");
}

// Whole-valued doubles are written without a fraction, but -0.0 keeps its sign. 9007199254740993
// is not representable as a double, so it is stored and written as 9007199254740992. NaN and
// infinity are written as null.
TEST(Json, NumbersReadBackExactlyAndNonFiniteOnesAreNull) {
    const Json numbers = {0.1,
                          -276.0,
                          1e-7,
                          230.0,
                          -0.0,
                          1e300,
                          9007199254740993.0,
                          std::nan(""),
                          std::numeric_limits<double>::infinity()};
    EXPECT_EQ(JsonText(numbers),
              "[\n  0.1,\n  -276,\n  1e-07,\n  230,\n  -0.0,\n  1e+300,\n  9007199254740992,\n"
              "  null,\n  null\n]");
    // Each double, including the subnormal 5e-324, must come back bit-for-bit equal.
    const std::vector<double> values = {0.1,     1.0 / 3, -2.5e-300,   6.02214076e23,
                                        230.015, 1e-7,    float(0.1f), 4503599627370497.0,
                                        -1e308,  5e-324};
    std::string error;
    const std::optional<Json> back = ParseJson(JsonText(Json(values)), error);
    ASSERT_TRUE(back) << error;
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ((*back)[i].get<double>(), values[i]) << i;
}

// Integers stay integers, while 3.5 and 1e2 read as floats. An escaped surrogate pair joins into
// one four-byte UTF-8 character.
TEST(Json, ParseKeepsOrderAndTypes) {
    std::string error;
    const auto v = ParseJson(R"( {"z": [1, -2, 3.5, 1e2], "a": "\ud83d\udd0c\u00fc", "n": null,
                                  "t": true} )",
                             error);
    ASSERT_TRUE(v) << error;
    ASSERT_EQ(v->size(), 4u);
    EXPECT_EQ(v->begin().key(), "z");
    EXPECT_TRUE((*v)["z"][0].is_number_integer());
    EXPECT_TRUE((*v)["z"][2].is_number_float());
    EXPECT_EQ((*v)["z"][3].get<double>(), 100.0);
    EXPECT_EQ((*v)["a"], "\xF0\x9F\x94\x8C\xC3\xBC");  // an escaped pair joins into one
    EXPECT_TRUE((*v)["n"].is_null());
    EXPECT_EQ((*v)["t"], true);
}

// Every error message must be non-empty, start with its place where one is given, contain the
// reason, and show no library exception text.
TEST(Json, ParseRefusesWhatIsNotJsonAndSaysWhere) {
    struct Case {
        std::string text;
        std::string place;  // the start of the message; empty where the place is not known
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "line 1, column 1: ", "unexpected end of input"},
        {"{", "line 1, column 2: ", "unexpected end of input"},  // just after the end
        {"[1,]", "line 1, column 4: ", ""},
        {"{\"a\" 1}", "line 1, column 6: ", ""},
        {"01", "line 1, column 2: ", ""},
        {"tru", "line 1, column 4: ", "invalid literal"},
        {"\"\\x\"", "line 1, column 3: ", ""},
        {"\"abc", "line 1, column 5: ", "missing closing quote"},
        {"[1] 2", "line 1, column 5: ", ""},
        {"\"a\nb\"", "line 1, column 3: ", ""},
        {"NaN", "line 1, column 1: ", ""},
        // The column counts characters: "ü" is two bytes, one column.
        {"{\n  \"ü\": 1,\n  \"b\": tru\n}", "line 3, column 11: ", "invalid literal"},
        {"[\n1e999]", "line 2, column 5: ", "number overflow"},
        {"[\"\xC3\"]", "line 1, column 4: ", "ill-formed UTF-8"},  // the quote ends it
        {"[\"Z\xFCrich\"]", "line 1, column 4: ", "ill-formed UTF-8"},
        {R"(["\ud800"])", "line 1, column 9: ", "surrogate"},
        {R"(["\udc00"])", "line 1, column 8: ", "surrogate"},
        {R"(["\ud800\u0041"])", "", "surrogate"},
        {R"({"a": 1, "b": {"c": 2, "c": 3}})", "", "\"c\" appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, error));
        EXPECT_FALSE(error.empty());
        // rfind with position 0 checks that the message starts with the place.
        if (!c.place.empty()) {
            EXPECT_EQ(error.rfind(c.place, 0), 0u) << error;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    // The same name in two objects is no repetition.
    std::string error;
    // A name may repeat across different objects; only a repeat inside the same object is refused.
    EXPECT_TRUE(ParseJson(R"({"c": {"c": 1}, "d": [{"c": 1}, {"c": 2}]})", error)) << error;
    // Nesting: 256 levels are taken, one more is refused before it can exhaust the stack of
    // whoever walks the value.
    EXPECT_TRUE(ParseJson(std::string(256, '[') + std::string(256, ']'), error)) << error;
    // 257 levels is one past the limit, so this is refused with a message naming the depth.
    EXPECT_FALSE(ParseJson(std::string(257, '[') + std::string(257, ']'), error));
    EXPECT_NE(error.find("nested more than 256 deep"), std::string::npos) << error;
    // 100000 unclosed brackets are refused too, by the depth limit before the missing ends matter.
    EXPECT_FALSE(ParseJson(std::string(100000, '['), error));
}

}  // namespace
}  // namespace varelo

#include "platform/Json.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varelo {

namespace {

// Builds the value from the parser's events, so that every error, also a number too large,
// comes with the byte it was found at, and a repeated member name can be refused.
class Builder : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; }  // not in JSON text
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (open_.back()->contains(name)) {
            error_ = "the member name \"" + name + "\" appears twice in one object";
            return false;
        }
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        position_ = position;
        error_ = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        // names the place in bytes; what follows it is the reason.
        if (const size_t id = error_.find("] "); error_.starts_with("[json.") && id != npos)
            error_.erase(0, id + 2);
        if (error_.starts_with("parse error")) {
            if (const size_t colon = error_.find(": "); colon != npos) error_.erase(0, colon + 2);
        }
        return false;
    }

    Json Take() { return std::move(root_); }
    const std::string& Error() const { return error_; }
    std::optional<size_t> Position() const { return position_; }

private:
    static constexpr size_t npos = std::string::npos;
    // Writing, comparing and walking a value recurse; nothing we read nests deeper than a few.
    static constexpr size_t kMaxDepth = 256;

    // Where the next value goes: the root, the end of the open array or the member just named.
    Json* Place() {
        if (open_.empty()) return &root_;
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(nullptr);
            return &parent.back();
        }
        return &parent[key_];
    }
    bool Add(Json value) {
        *Place() = std::move(value);
        return true;
    }
    // A container's own address stays fixed while it is open: only its members grow.
    bool Open(Json empty) {
        if (open_.size() >= kMaxDepth) {
            error_ = "nested more than " + std::to_string(kMaxDepth) + " deep";
            return false;
        }
        Json* place = Place();
        *place = std::move(empty);
        open_.push_back(place);
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json root_;
    std::vector<Json*> open_;
    std::string key_;
    std::string error_;
    std::optional<size_t> position_;
};

// "line L, column C: " of the byte before position (the parser counts the byte it stopped at).
std::string PlaceText(std::string_view text, size_t position) {
    const size_t at = std::min(position > 0 ? position - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((uint8_t(text[i]) & 0xC0) != 0x80) {
            ++column;  // a byte that starts a character, not one that continues it
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

}  // namespace

namespace {

// A whole number in a double is written as an integer ("230", not "230.0"): the same value,
// in the form the outputs have always had. Minus zero and numbers beyond 2^53 stay doubles.
void WholeNumbersAsIntegers(Json& value) {
    if (value.is_structured()) {
        for (Json& item : value)
            WholeNumbersAsIntegers(item);
        return;
    }
    if (!value.is_number_float()) return;
    const double number = value.get<double>();
    constexpr double kExact = 9007199254740992.0;  // 2^53
    const bool minusZero = number == 0 && std::signbit(number);
    if (number == std::trunc(number) && std::abs(number) <= kExact && !minusZero)
        value = int64_t(number);
}

}  // namespace

std::string JsonText(const Json& value) {
    Json written = value;
    WholeNumbersAsIntegers(written);
    return written.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    Builder builder;
    if (Json::sax_parse(text, &builder)) return builder.Take();
    error = builder.Error();
    if (const std::optional<size_t> position = builder.Position())
        error = PlaceText(text, *position) + error;
    return std::nullopt;
}

}  // namespace varelo

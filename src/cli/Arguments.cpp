#include "cli/Arguments.h"

#include <charconv>
#include <cstdio>

#include "measurement/TimeStamp.h"

namespace varelo {

Arguments::Arguments(OptionValues options, std::vector<std::string> positionals)
    : options_(std::move(options)), positionals_(std::move(positionals)) {}

bool Arguments::Flag(std::string_view name) const {
    return options_.find(name) != options_.end();
}

std::vector<std::string> Arguments::Values(std::string_view name) const {
    auto it = options_.find(name);
    return it == options_.end() ? std::vector<std::string>() : it->second;
}

std::optional<std::string> Arguments::Value(std::string_view name) const {
    auto it = options_.find(name);
    if (it == options_.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

std::optional<int> Arguments::Int(std::string_view name) {
    auto text = Value(name);
    if (!text) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) {
        problems_.push_back("--" + std::string(name) + " takes a whole number");
        return std::nullopt;
    }
    return value;
}

std::string Arguments::Problems() const {
    std::string text;
    for (const auto& p : problems_)
        text += p + "\n";
    return text;
}

bool ParseDate(const std::string& text, CTimeStamp& t) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = ' ';
    const int n = std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &s);
    if (n != 3 && n < 6) return false;
    t = CTimeStamp(y, mo, d, h, mi, s);
    return t.IsValidDateTime();
}

}  // namespace varelo

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varelo {

class CTimeStamp;

// "YYYY-MM-DD" with an optional " HH:MM[:SS]" or "THH:MM[:SS]"; false for anything else.
bool ParseDate(const std::string& text, CTimeStamp& t);

// What the parser found on a command line after the command: the values of each option given
// (a flag has one empty value per use), in the order written, and the positional words. The
// parser has already refused unknown options, missing values and numbers out of range.
class Arguments {
public:
    using OptionValues = std::map<std::string, std::vector<std::string>, std::less<>>;
    Arguments(OptionValues options, std::vector<std::string> positionals);

    bool Flag(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    std::vector<std::string> Values(std::string_view name) const;
    // An integer option; the parser checked its range.
    std::optional<int> Int(std::string_view name);
    std::vector<std::string> Positionals() const { return positionals_; }
    // What the command found wrong with the words, one line each.
    std::string Problems() const;
    void Fail(std::string problem) { problems_.push_back(std::move(problem)); }

private:
    OptionValues options_;
    std::vector<std::string> positionals_;
    std::vector<std::string> problems_;
};

}  // namespace varelo

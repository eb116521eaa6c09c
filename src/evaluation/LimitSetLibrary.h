#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varelo {

// A limit value set shipped in the data folder, chosen by its name: the file name without
// ".gwd" ("En50160-50Hz", "IEEE519-1kV-60Hz").
struct LimitSet {
    std::string name;
    std::string path;
    int frequency = 0;
    std::string text;  // the set's own description
};

// Every limit value level file of the data folder, by name; files that are not limit files are
// left out.
std::vector<LimitSet> ShippedLimitSets();
// The file of the set of that name (letter case aside); none when no shipped set has it.
std::optional<std::string> LimitSetPath(const std::string& name);

}  // namespace varelo

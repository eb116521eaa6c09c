/*
 * Lists the limit files shipped in the data folder and finds one by name; every lookup rescans the
 * folder.
 */
#include "evaluation/LimitSetLibrary.h"

#include <strings.h>
#include <algorithm>
#include <filesystem>

#include "evaluation/LimitValueFile.h"
#include "evaluation/LimitValues.h"
#include "platform/Paths.h"

namespace varelo {

namespace fs = std::filesystem;

std::vector<LimitSet> ShippedLimitSets() {
    std::vector<LimitSet> sets;
    std::error_code error;
    // The error_code form does not throw, so a missing folder yields an empty list. Extensions
    // match in any letter case, and files that ReadLimitFile rejects are dropped.
    for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder(), error)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file(error) || strcasecmp(path.extension().c_str(), ".gwd") != 0)
            continue;
        CLimitValues limits;
        if (!ReadLimitFile(path.string(), limits)) continue;
        sets.push_back({path.stem().string(), path.string(), limits.PowSysNomFreq, limits.Text});
    }
    // The sort is byte-wise, so capitals come before lower case. LimitSetPath returns the first
    // case-insensitive match in this order.
    std::sort(sets.begin(), sets.end(),
              [](const LimitSet& a, const LimitSet& b) { return a.name < b.name; });
    return sets;
}

std::optional<std::string> LimitSetPath(const std::string& name) {
    for (const LimitSet& set : ShippedLimitSets()) {
        if (strcasecmp(set.name.c_str(), name.c_str()) == 0) return set.path;
    }
    return std::nullopt;
}

}  // namespace varelo

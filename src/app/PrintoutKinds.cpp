/*
 * Looks up printout kinds in a single table of titles and information-block flags. Each of the
 * three queries finds the kind's entry by linear search. An unknown kind yields no title id, an
 * empty title and no information block.
 */
#include "app/PrintoutKinds.h"

#include <algorithm>
#include <iterator>

#include "app/StringTable.h"
#include "app/TextKeys.h"

namespace varelo {

namespace {

struct KindEntry {
    int kind;
    int titleId;
    bool informationBlock;
    // An empty key name marks a numbered title. The entries that carry a key have titleId 0.
    TextKey titleKey{};  // instead of titleId for kinds added after the numbered texts
};

constexpr KindEntry kKinds[] = {
    {kPrintJobProtocol, 213, false},
    {kPrintMeasurementInfo, 1118, false},
    {kPrintMeasurementList, 1050, true},
    {kPrintTimeplot, 1101, true},
    {kPrintVoltageCumulative, 1230, true},
    {kPrintCurrentCumulative, 1231, true},
    {kPrintDisDip, 1368, true},
    {kPrintGraphicalSummary, 1314, true},
    {kPrintTableSummary, 1315, true},
    {kPrintMostCritical, 1294, true},
    {kPrintStatisticalValues, 1312, true},
    {kPrintExceedings, 1285, true},
    {kPrintLimitFile, 835, false},
    {kPrintEvents, 365, true},
    {kPrintVseProtocol, 1402, false},
    {kPrintToleranceCurve, 0, true, txt::tolerance_title},
    {kPrintComplianceReport, 0, false, txt::report_title},
};

const KindEntry* Find(int kind) {
    auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                           [&](const KindEntry& e) { return e.kind == kind; });
    // The returned pointer points into the static table and stays valid for the whole run.
    return it == std::end(kKinds) ? nullptr : it;
}

}  // namespace

int PrintoutTitleId(int kind) {
    const KindEntry* entry = Find(kind);
    return entry ? entry->titleId : 0;
}

std::string PrintoutTitle(int kind) {
    const KindEntry* entry = Find(kind);
    if (!entry) return {};
    // The key wins when it has a name, so the tolerance curve and the compliance report print
    // keyed titles while PrintoutTitleId reports 0 for them.
    return entry->titleKey.name.empty() ? Str(entry->titleId) : Txt(entry->titleKey);
}

bool PrintsMeasurementInfo(int kind) {
    const KindEntry* entry = Find(kind);
    return entry && entry->informationBlock;
}

}  // namespace varelo

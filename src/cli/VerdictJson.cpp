#include "cli/VerdictJson.h"

namespace varelo {

Json VerdictRowsJson(const std::vector<VerdictRow>& rows) {
    Json out = Json::array();
    for (const VerdictRow& row : rows) {
        Json r = {
            {"label", row.label}, {"unit", row.unit}, {"limit", row.limit}, {"header", row.header}};
        Json& maximum = r["maximum"] = Json::array();
        Json& share = r["share"] = Json::array();
        for (const VerdictCell& cell : row.cells) {
            maximum.push_back({{"value", cell.maximum}, {"limitReached", cell.maximumReached}});
            share.push_back({{"value", cell.share}, {"limitReached", cell.shareReached}});
        }
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace varelo

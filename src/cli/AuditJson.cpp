#include "cli/AuditJson.h"

#include "document/AuditTrail.h"
#include "measurement/TimeJson.h"

namespace varelo {

namespace {

Json StringOrNull(const std::string& value) {
    return value.empty() ? Json(nullptr) : Json(value);
}

}  // namespace

Json AuditJson(const CVamor800Doc& doc) {
    const AuditTrail a = AuditTrail::Of(doc);
    Json j = Json::object();
    j["file"] = a.file;
    j["fileSha256"] = StringOrNull(a.fileSha256);
    j["limitFile"] = StringOrNull(a.limitFile);  // null: built-in limits
    j["limitSha256"] = StringOrNull(a.limitSha256);
    j["programVersion"] = a.programVersion;
    j["period"] = {{"start", TimeJson(a.periodStart)}, {"end", TimeJson(a.periodEnd)}};
    j["intervalsTotal"] = a.intervalsTotal;
    j["intervalsEvaluated"] = a.intervalsEvaluated;
    j["intervalsWithStatusFlags"] = a.intervalsWithStatusFlags;
    return j;
}

}  // namespace varelo

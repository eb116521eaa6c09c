#include "cli/AuditJson.h"

#include "document/AuditTrail.h"
#include "platform/JsonWriter.h"

namespace varelo {

namespace {

void StringOrNull(JsonWriter& j, const char* key, const std::string& value) {
    j.Key(key);
    if (value.empty()) {
        j.Null();
    } else {
        j.String(value);
    }
}

}  // namespace

void WriteAuditJson(JsonWriter& j, const CVamor800Doc& doc) {
    const AuditTrail a = AuditTrail::Of(doc);
    j.Key("audit").BeginObject();
    j.Key("file").String(a.file);
    StringOrNull(j, "fileSha256", a.fileSha256);
    StringOrNull(j, "limitFile", a.limitFile);  // null: built-in limits
    StringOrNull(j, "limitSha256", a.limitSha256);
    j.Key("programVersion").String(a.programVersion);
    j.Key("period").BeginObject();
    j.Key("start").String(a.periodStart.FileText()).Key("end").String(a.periodEnd.FileText());
    j.EndObject();
    j.Key("intervalsTotal").Int(int64_t(a.intervalsTotal));
    j.Key("intervalsEvaluated").Int(int64_t(a.intervalsEvaluated));
    j.Key("intervalsWithStatusFlags").Int(int64_t(a.intervalsWithStatusFlags));
    j.EndObject();
}

}  // namespace varelo

#pragma once

namespace varelo {

class CVamor800Doc;
class JsonWriter;

// The "audit" member of a measurement's JSON verdict: which files, which program, which period
// and how many intervals it left out or carried status flags.
void WriteAuditJson(JsonWriter& j, const CVamor800Doc& doc);

}  // namespace varelo

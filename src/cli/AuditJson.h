#pragma once

#include "platform/Json.h"

namespace varelo {

class CVamor800Doc;

// The "audit" member of a measurement's JSON verdict: which files, which program, which period
// and how many intervals it left out or carried status flags.
Json AuditJson(const CVamor800Doc& doc);

}  // namespace varelo

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/TimeStamp.h"

namespace varelo {

class CVamor800Doc;

// What a printout or a verdict was made from: the files by name and SHA-256, the program
// version, the evaluation period and how many intervals it left out or carried status flags.
struct AuditTrail {
    std::string file;          // the file's name, without its folder
    std::string fileSha256;    // 64 hex digits; empty when the file could not be read
    bool measurement = false;  // the rest only for a measurement
    std::string limitFile;     // empty: built-in limits
    std::string limitSha256;
    std::string programVersion;
    CTimeStamp periodStart;
    CTimeStamp periodEnd;
    size_t intervalsTotal = 0;
    size_t intervalsEvaluated = 0;
    size_t intervalsWithStatusFlags = 0;

    static AuditTrail Of(const CVamor800Doc& doc);
    // A printout of a file that is no measurement (a job, a limit file, an export).
    static AuditTrail OfFile(const std::string& path);

    // The page footer in the current language: one or two lines.
    std::vector<std::string> FooterLines() const;

    // The machine-readable form that a PDF printout carries beside its footer, and back.
    std::string Record() const;
    static std::optional<AuditTrail> FromRecord(const std::string& record);
};

// The document-information key under which a PDF printout carries the record.
inline constexpr std::string_view kAuditPdfKey = "VareloAudit";

// The first 16 hex digits of a digest, as the footer shows them.
std::string ShortDigest(const std::string& sha256);

}  // namespace varelo

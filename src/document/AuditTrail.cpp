/*
 * Records what a printout was made from and renders it two ways: as localized footer lines, and as
 * a line-based key=value record that FromRecord reads back. Of fills every field from an open
 * measurement document, while OfFile fills only the name, digest and version of any other file.
 * Fields after the version count only while measurement is set.
 */
#include "document/AuditTrail.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "app/ProductVersion.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "document/Vamor800Doc.h"
#include "platform/Sha256.h"

namespace varelo {

namespace {

// The first line of every record; FromRecord refuses any text whose first line differs from it.
constexpr std::string_view kRecordTag = "varelo-audit 1";
constexpr const char* kSeparator = "   |   ";

// Keeps only the last path component, so footer and record carry no folder. A line break left in a
// name would split its record line into one that FromRecord rejects or reads as another field.
std::string FileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) {
        if (c == '\n' || c == '\r') c = ' ';  // a record holds one value per line
    }
    return name;
}

// A file without a digest appears by name alone; otherwise its name is followed by the first 16
// hex digits.
std::string NamedDigest(const std::string& name, const std::string& sha256) {
    return sha256.empty() ? name : name + " (SHA-256 " + ShortDigest(sha256) + ")";
}

// Succeeds only when the whole text is a decimal count that fits size_t: empty text, trailing
// characters, a sign or overflow all fail.
bool ParseCount(const std::string& text, size_t& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

}  // namespace

std::string ShortDigest(const std::string& sha256) {
    return sha256.substr(0, 16);
}

AuditTrail AuditTrail::Of(const CVamor800Doc& doc) {
    AuditTrail a;
    a.file = FileName(doc.FilePath(true));
    a.fileSha256 = doc.FileSha256();
    a.measurement = true;
    // Without a limit file both limit fields stay empty, which FooterLines shows as the built-in
    // limits.
    if (!doc.LimitFilePath().empty()) {
        a.limitFile = FileName(doc.LimitFilePath());
        a.limitSha256 = doc.LimitSha256();
    }
    a.programVersion = kProductVersion;
    a.periodStart = doc.Period().start;
    a.periodEnd = doc.Period().end;
    a.intervalsTotal = doc.IntervalsInFile();
    a.intervalsEvaluated = doc.Data().intervals.size();
    a.intervalsWithStatusFlags = doc.StatusCounts().intervalsWithFlags;
    return a;
}

AuditTrail AuditTrail::OfFile(const std::string& path) {
    AuditTrail a;
    a.file = FileName(path);
    // A file that cannot be hashed gets an empty digest, so its footer shows the name alone.
    a.fileSha256 = FileSha256(path).value_or("");
    a.programVersion = kProductVersion;
    return a;
}

std::vector<std::string> AuditTrail::FooterLines() const {
    const std::string version =
        Str(tid::kProgramName) + " " + Str(tid::kVersion) + " " + programVersion;
    if (!measurement) return {NamedDigest(file, fileSha256) + kSeparator + version};
    const std::string limits =
        Str(tid::kLimitValueFile) + ": " +
        (limitFile.empty() ? Txt(txt::audit_builtIn) : NamedDigest(limitFile, limitSha256));
    // Intervals left out of the period, clamped at zero: 2016 in the file and 2000 evaluated give
    // 16, while more evaluated than present gives 0 instead of wrapping.
    const size_t outside =
        intervalsTotal > intervalsEvaluated ? intervalsTotal - intervalsEvaluated : 0;
    const std::string period = FormatPositional(
        Txt(txt::audit_period), {periodStart.DisplayText(), periodEnd.DisplayText()});
    const std::string intervals =
        FormatPositional(Txt(txt::audit_intervals),
                         {std::to_string(outside), std::to_string(intervalsWithStatusFlags)});
    return {NamedDigest(file, fileSha256) + kSeparator + limits + kSeparator + version,
            period + kSeparator + intervals};
}

std::string AuditTrail::Record() const {
    std::ostringstream out;
    out << kRecordTag << "\nfile=" << file << "\nfileSha256=" << fileSha256
        << "\nmeasurement=" << (measurement ? 1 : 0) << "\nlimitFile=" << limitFile
        << "\nlimitSha256=" << limitSha256 << "\nprogramVersion=" << programVersion
        << "\nperiodStart=" << periodStart.FileText() << "\nperiodEnd=" << periodEnd.FileText()
        << "\nintervalsTotal=" << intervalsTotal << "\nintervalsEvaluated=" << intervalsEvaluated
        << "\nintervalsWithStatusFlags=" << intervalsWithStatusFlags << "\n";
    return out.str();
}

std::optional<AuditTrail> AuditTrail::FromRecord(const std::string& record) {
    std::istringstream in(record);
    std::string line;
    if (!std::getline(in, line) || line != kRecordTag) return std::nullopt;
    AuditTrail a;
    std::string measurement, total, evaluated, flagged, start, end;
    struct Field {
        std::string_view name;
        std::string* value;
    } fields[] = {{"file", &a.file},
                  {"fileSha256", &a.fileSha256},
                  {"measurement", &measurement},
                  {"limitFile", &a.limitFile},
                  {"limitSha256", &a.limitSha256},
                  {"programVersion", &a.programVersion},
                  {"periodStart", &start},
                  {"periodEnd", &end},
                  {"intervalsTotal", &total},
                  {"intervalsEvaluated", &evaluated},
                  {"intervalsWithStatusFlags", &flagged}};
    // Keys may come in any order. Unknown keys are ignored and a repeated key keeps its last
    // value, but any line without '=' rejects the whole record.
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return std::nullopt;
        for (Field& f : fields) {
            // The key must equal the name wholly, so "file" does not take the fileSha256 line; the
            // value is everything after the first '='.
            if (line.compare(0, eq, f.name) == 0 && eq == f.name.size())
                *f.value = line.substr(eq + 1);
        }
    }
    // Only "1" marks a measurement; a missing or other value reads as none.
    a.measurement = measurement == "1";
    // Only the length is checked, not that the characters are hex digits.
    if (a.fileSha256.size() != 64 && !a.fileSha256.empty()) return std::nullopt;
    // Counts and period are required only for a measurement; otherwise they keep their defaults
    // even when present.
    if (a.measurement &&
        (!ParseCount(total, a.intervalsTotal) || !ParseCount(evaluated, a.intervalsEvaluated) ||
         !ParseCount(flagged, a.intervalsWithStatusFlags) || !a.periodStart.ParseFileText(start) ||
         !a.periodEnd.ParseFileText(end)))
        return std::nullopt;
    return a;
}

}  // namespace varelo

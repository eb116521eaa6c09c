// varelo-cli audit: whether a PDF printout was made from the files given.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "document/AuditTrail.h"
#include "platform/PdfInfo.h"
#include "platform/Sha256.h"

namespace varelo {

namespace {

// Compares one file with the digest the printout names; prints the finding and returns
// whether the file is the one.
bool CheckFile(const char* what, const std::string& path, const std::string& printedName,
               const std::string& printedSha256) {
    const std::optional<std::string> sha256 = FileSha256(path);
    if (!sha256) {
        std::printf("%s %s: cannot be read\n", what, path.c_str());
        return false;
    }
    const bool same = !printedSha256.empty() && *sha256 == printedSha256;
    std::printf("%s %s: %s (SHA-256 %s; the printout names %s, SHA-256 %s)\n", what, path.c_str(),
                same ? "matches" : "DIFFERS", ShortDigest(*sha256).c_str(), printedName.c_str(),
                printedSha256.empty() ? "none" : ShortDigest(printedSha256).c_str());
    return same;
}

int Audit(CliContext&, Arguments& args) {
    const auto measurement = args.Value("measurement");
    const auto limits = args.Value("limits");
    const auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one PDF printout");
    if (!measurement) args.Fail("--measurement FILE.VXM is required");
    if (!args.Problems().empty()) return kExitUsage;

    const PdfInfoEntry record = ReadPdfInfoEntry(files[0], kAuditPdfKey);
    if (!record.readable) {
        // The reason names the file.
        std::fprintf(stderr, "not a readable PDF file: %s\n", record.problem.c_str());
        return kExitFailed;
    }
    const std::optional<AuditTrail> audit =
        record.value ? AuditTrail::FromRecord(*record.value) : std::nullopt;
    if (!audit) {
        std::fprintf(stderr, "%s: no audit trail of a Varelo printout\n", files[0].c_str());
        return kExitFailed;
    }
    std::printf("%s: printed by Varelo %s\n", files[0].c_str(), audit->programVersion.c_str());
    bool same = CheckFile("measurement file", *measurement, audit->file, audit->fileSha256);
    if (limits) {
        same = CheckFile("limit value level file", *limits,
                         audit->limitFile.empty() ? "built-in limits" : audit->limitFile,
                         audit->limitSha256) &&
               same;
    } else if (audit->measurement) {
        std::printf("limit value level file: not checked (the printout names %s)\n",
                    audit->limitFile.empty() ? "built-in limits" : audit->limitFile.c_str());
    }
    return same ? kExitOk : kExitFailed;
}

const Command kCommands[] = {
    {"audit",
     "audit FILE.pdf --measurement FILE.VXM [--limits FILE.GWD]",
     "check that a printout was made from the files given",
     Audit,
     {ValueOption("measurement", "FILE.VXM", "the measurement file the printout shows"),
      ValueOption("limits", "FILE.GWD", "the limit value level file it was evaluated against")},
     "audit report.pdf --measurement week.VXM --limits En50160-50Hz.gwd"},
};

}  // namespace

std::span<const Command> AuditCommands() {
    return kCommands;
}

}  // namespace varelo

// The audit trail of verdicts and printouts: the files' digests in the JSON, and
// `varelo-cli audit` telling the files a printout was made from.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Json.h"
#include "platform/Paths.h"
#include "support/GeneratedWeekTest.h"

namespace varelo {
namespace {

using test::RunProgram;
using test::Sha256Sum;
using test::ShellQuote;

// Counts overlapping matches too, because each search resumes one character after the last hit:
// "aa" occurs twice in "aaa". Only the tests under VARELO_CLI_PRINTS call it.
[[maybe_unused]] int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CliAuditTest : public test::GeneratedWeekTest {
protected:
    // The parsed output is kept in json_, so the returned reference stays valid until the next
    // call replaces it. A missing audit object yields the static empty kNone and a failed
    // expectation.
    const Json& Audit(const std::string& args) {
        const test::ProgramResult result = Cli("evaluate --json " + args);
        EXPECT_EQ(result.status, 0) << result.output;
        // Parsing without exceptions means bad output fails the expectation below instead of
        // aborting the test.
        json_ = Json::parse(result.output, nullptr, false);
        static const Json kNone;
        const Json* audit = json_.contains("audit") ? &json_["audit"] : nullptr;
        EXPECT_TRUE(audit && audit->is_object()) << result.output;
        return audit ? *audit : kNone;
    }
    std::string Text(const Json& object, const char* key) {
        const Json* value = object.contains(key) ? &object[key] : nullptr;
        // A missing or non-string value comes back as the key in angle brackets, so a failed
        // comparison shows which field was absent.
        return value && value->is_string() ? value->get<std::string>()
                                           : "<" + std::string(key) + ">";
    }
    double Count(const Json& object, const char* key) {
        const Json* value = object.contains(key) ? &object[key] : nullptr;
        // A missing or non-numeric value gives -1, which also fails the check that the flag count
        // is at least 0.
        return value && value->is_number() ? value->get<double>() : -1;
    }

    Json json_;
};

TEST_F(CliAuditTest, EvaluateNamesTheFilesByTheirDigestsAndCountsTheIntervals) {
    const Json& whole = Audit(ShellQuote(file));
    EXPECT_EQ(Text(whole, "file"), "week.VXM");
    EXPECT_EQ(Text(whole, "fileSha256"), Sha256Sum(file));
    EXPECT_EQ(Text(whole, "limitFile"), "En50160-50Hz.gwd");
    EXPECT_EQ(Text(whole, "limitSha256"), Sha256Sum(DataFolder() + "/En50160-50Hz.gwd"));
    EXPECT_FALSE(Text(whole, "programVersion").empty());
    // All 1008 intervals of the generated week are evaluated when no period is given.
    EXPECT_EQ(Count(whole, "intervalsTotal"), 1008);
    EXPECT_EQ(Count(whole, "intervalsEvaluated"), 1008);
    EXPECT_GE(Count(whole, "intervalsWithStatusFlags"), 0);

    // One day of the week: the rest lies outside the evaluation period.
    const Json& day = Audit(ShellQuote(file) + " --from 2024-01-02 --to 2024-01-03");
    // The total still counts the whole file, while only the day's intervals are evaluated: 1008
    // intervals over seven days is 144 a day.
    EXPECT_EQ(Count(day, "intervalsTotal"), 1008);
    EXPECT_EQ(Count(day, "intervalsEvaluated"), 144);
    ASSERT_TRUE(day.contains("period"));
    EXPECT_EQ(Text(day["period"], "start"), "2024-01-02T00:00:00");
}

TEST_F(CliAuditTest, EveryVerdictOfAMeasurementCarriesTheAuditObject) {
    const std::string sha256 = Sha256Sum(file);
    // Every verdict command with --json must carry the same audit object with the file's digest
    // and interval total.
    for (const char* command :
         {"itic", "statistics", "critical", "exceedings --channel 1011",
          "value-list --channel 1011", "cumulative voltage", "timeplot --channel 1011"}) {
        SCOPED_TRACE(command);
        const test::ProgramResult result =
            Cli(std::string(command) + " --json " + ShellQuote(file));
        ASSERT_EQ(result.status, 0) << result.output;
        const Json json = Json::parse(result.output, nullptr, false);
        ASSERT_TRUE(json.is_object()) << result.output;
        ASSERT_TRUE(json.contains("audit") && json["audit"].is_object());
        EXPECT_EQ(Text(json["audit"], "fileSha256"), sha256);
        EXPECT_EQ(Count(json["audit"], "intervalsTotal"), 1008);
    }
}

#ifdef VARELO_CLI_PRINTS
TEST_F(CliAuditTest, AuditAcceptsTheRightFilesAndNamesTheOneThatDiffers) {
    const std::string pdf = dir.File("summary.pdf");
    ASSERT_EQ(
        Cli("print table-summary " + ShellQuote(file) + " --output " + ShellQuote(pdf)).status, 0);
    const std::string limits = DataFolder() + "/En50160-50Hz.gwd";
    // Both the measurement and the limit file given match what the printout records, so audit
    // exits with 0.
    const test::ProgramResult right = Cli("audit " + ShellQuote(pdf) + " --measurement " +
                                          ShellQuote(file) + " --limits " + ShellQuote(limits));
    EXPECT_EQ(right.status, 0) << right.output;
    EXPECT_NE(right.output.find("measurement file " + file + ": matches"), std::string::npos)
        << right.output;

    // One byte of the measurement changed.
    const std::string changed = dir.File("changed.VXM");
    std::string bytes = test::ReadAll(file);
    // XOR with 1 flips a single bit of the middle byte, the smallest change that must alter the
    // digest.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    dir.Write("changed.VXM", bytes);
    const test::ProgramResult wrong =
        Cli("audit " + ShellQuote(pdf) + " --measurement " + ShellQuote(changed));
    EXPECT_EQ(wrong.status, 1) << wrong.output;
    EXPECT_NE(wrong.output.find("measurement file " + changed + ": DIFFERS"), std::string::npos)
        << wrong.output;

    // Another limit file.
    const std::string other = dir.File("other.gwd");
    // A default limit file for 60 Hz differs from the one the printout recorded, so only the
    // limits line reports DIFFERS.
    ASSERT_EQ(Cli("limits default --frequency 60 --output " + ShellQuote(other)).status, 0);
    const test::ProgramResult limitsDiffer =
        Cli("audit " + ShellQuote(pdf) + " --measurement " + ShellQuote(file) + " --limits " +
            ShellQuote(other));
    EXPECT_EQ(limitsDiffer.status, 1) << limitsDiffer.output;
    EXPECT_NE(limitsDiffer.output.find("limit value level file " + other + ": DIFFERS"),
              std::string::npos)
        << limitsDiffer.output;
}

// A printout that a PDF tool has restructured (cross-reference streams, the information among
// compressed objects, linearized) still carries its audit trail; a cut one is refused.
TEST_F(CliAuditTest, AuditReadsRestructuredPrintoutsAndRefusesACutOne) {
    const std::string pdf = dir.File("summary.pdf");
    ASSERT_EQ(
        Cli("print table-summary " + ShellQuote(file) + " --output " + ShellQuote(pdf)).status, 0);
    const std::string audit = " --measurement " + ShellQuote(file);
    const struct {
        const char* name;
        const char* options;
    } tools[] = {
        {"linearized.pdf", "--linearize"},
        {"streams.pdf", "--object-streams=generate"},
        {"both.pdf", "--linearize --object-streams=generate"},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.options);
        const std::string out = dir.File(t.name);
        const test::ProgramResult tool = RunProgram("qpdf " + std::string(t.options) + " " +
                                                    ShellQuote(pdf) + " " + ShellQuote(out));
        ASSERT_EQ(tool.status, 0) << tool.output;
        // With object streams the record is compressed, so the raw bytes hold /ObjStm but no plain
        // "varelo-audit". A match below therefore cannot come from a plain byte search.
        if (std::string(t.options).find("object-streams") != std::string::npos) {
            EXPECT_NE(test::ReadAll(out).find("/ObjStm"), std::string::npos);
            EXPECT_EQ(test::ReadAll(out).find("varelo-audit"), std::string::npos);
        }
        const test::ProgramResult r = Cli("audit " + ShellQuote(out) + audit);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("measurement file " + file + ": matches"), std::string::npos)
            << r.output;
    }

    const std::string whole = test::ReadAll(pdf);
    // One cut at half the file and one losing its last 40 bytes must both be refused as
    // unreadable.
    for (const std::string& cut :
         {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 40)}) {
        SCOPED_TRACE(cut.size());
        dir.Write("cut.pdf", cut);
        const test::ProgramResult r = Cli("audit " + ShellQuote(dir.File("cut.pdf")) + audit);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("not a readable PDF"), std::string::npos) << r.output;
    }
}

// Two printouts to one file at once, both allowed to replace it: whichever renames last wins,
// and the file is always one whole PDF with its audit trail, never the two written into each
// other.
TEST_F(CliAuditTest, TwoPrintoutsToOneFileAtOnceLeaveAWholePdfWithItsAuditTrail) {
    const std::string pdf = dir.File("summary.pdf");
    const std::string print = test::BuiltProgramLine(
        dir.Path(), "varelo-cli",
        "print table-summary " + ShellQuote(file) + " --output " + ShellQuote(pdf) + " --force");
    // Both prints run as background subshells, and each echoes its own exit status. wait holds the
    // shell until both have finished.
    const std::string both =
        "(" + print + "; echo \"exit $?\") & (" + print + "; echo \"exit $?\") & wait";
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // Removing the PDF first ensures that the audit below checks a file written in this round.
        std::filesystem::remove(pdf);
        const test::ProgramResult printed = RunProgram(both);
        // Both writers must succeed, not merely one of them.
        ASSERT_EQ(Occurrences(printed.output, "exit 0\n"), 2) << printed.output;
        const test::ProgramResult audit =
            Cli("audit " + ShellQuote(pdf) + " --measurement " + ShellQuote(file));
        ASSERT_EQ(audit.status, 0) << audit.output;
    }
    // No file named summary.pdf. followed by a suffix may remain in the folder after the rounds.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("summary.pdf."), std::string::npos)
            << entry.path();
}
#endif

TEST_F(CliAuditTest, FilesWithoutAnAuditTrailAreRefused) {
    // A whole PDF of another program.
    const std::string foreign = dir.File("foreign.pdf");
    // qpdf --empty writes a valid PDF that has no audit record.
    ASSERT_EQ(RunProgram("qpdf --empty " + ShellQuote(foreign)).status, 0);
    const test::ProgramResult plain =
        Cli("audit " + ShellQuote(foreign) + " --measurement " + ShellQuote(file));
    EXPECT_EQ(plain.status, 1) << plain.output;
    EXPECT_NE(plain.output.find("no audit trail"), std::string::npos) << plain.output;
    // Omitting --measurement gives status 2, distinct from the status 1 of a refused file.
    EXPECT_EQ(Cli("audit " + ShellQuote(foreign)).status, 2);  // no --measurement

    // Files that are no PDF, or no PDF one could read without guessing.
    const std::string record = "/VareloAudit (varelo-audit 1\nfile=week.VXM\n)";
    // The last case holds the audit record inside an object but lacks the rest of a PDF's
    // structure. It must still be refused, so audit does not pick the record out of loose text.
    for (const std::string& bytes :
         {std::string("not a PDF at all\n"), std::string(), std::string("%PDF-1.4\nnothing\n"),
          "%PDF-1.4\n1 0 obj\n<< " + record + " >>\nendobj\n"}) {
        SCOPED_TRACE(bytes);
        dir.Write("bad.pdf", bytes);
        const test::ProgramResult r =
            Cli("audit " + ShellQuote(dir.File("bad.pdf")) + " --measurement " + ShellQuote(file));
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("not a readable PDF file: " + dir.File("bad.pdf") + ": "),
                  std::string::npos)
            << r.output;
    }
    const test::ProgramResult missing =
        Cli("audit " + ShellQuote(dir.File("missing.pdf")) + " --measurement " + ShellQuote(file));
    // A missing file is refused with status 1 as well.
    EXPECT_EQ(missing.status, 1) << missing.output;
}

}  // namespace
}  // namespace varelo

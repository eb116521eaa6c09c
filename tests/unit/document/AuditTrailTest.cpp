/*
 * Checks that an AuditTrail survives a round trip through Record and FromRecord, that FooterLines
 * shows each file name with the first 16 characters of its SHA-256 digest, the program version and
 * the interval counts, and that FromRecord refuses damaged records.
 */
#include "document/AuditTrail.h"

#include <gtest/gtest.h>

namespace varelo {
namespace {

// Every field is filled, and each digest is 64 characters long. The file name holds a '=', so a
// key=value split at the wrong '=' would show up in the round trip.
AuditTrail Sample() {
    AuditTrail a;
    a.file = "Netz Süd=1.VXM";
    a.fileSha256 = std::string(64, 'a');
    a.measurement = true;
    a.limitFile = "En50160-50Hz.gwd";
    a.limitSha256 = std::string(64, 'b');
    a.programVersion = "1.2.3";
    a.periodStart = CTimeStamp(2024, 1, 2, 0, 0, 0);
    a.periodEnd = CTimeStamp(2024, 1, 3, 0, 0, 0);
    a.intervalsTotal = 1008;
    a.intervalsEvaluated = 144;
    a.intervalsWithStatusFlags = 3;
    return a;
}

TEST(AuditTrail, RecordRoundTripsAndTheFooterShowsShortDigestsAndCounts) {
    const AuditTrail a = Sample();
    const std::optional<AuditTrail> back = AuditTrail::FromRecord(a.Record());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Record(), a.Record());
    EXPECT_EQ(back->file, a.file);  // a '=' in the name stays in the value

    const std::vector<std::string> footer = a.FooterLines();
    ASSERT_EQ(footer.size(), 2u);
    EXPECT_NE(footer[0].find("Netz Süd=1.VXM (SHA-256 aaaaaaaaaaaaaaaa)"), std::string::npos);
    EXPECT_NE(footer[0].find("En50160-50Hz.gwd (SHA-256 bbbbbbbbbbbbbbbb)"), std::string::npos);
    EXPECT_NE(footer[0].find("Varelo Version 1.2.3"), std::string::npos);
    // 1008 total intervals minus 144 evaluated gives the 864 intervals outside the evaluation
    // period.
    EXPECT_NE(footer[1].find("864 intervals outside the evaluation period, 3 intervals with "
                             "status flags"),
              std::string::npos)
        << footer[1];

    AuditTrail builtIn = a;
    builtIn.limitFile.clear();
    builtIn.limitSha256.clear();
    EXPECT_NE(builtIn.FooterLines()[0].find("Limit value level file: built-in"), std::string::npos);
}

TEST(AuditTrail, DamagedRecordsAreRefused) {
    const std::string good = Sample().Record();
    std::string shortDigest = good;
    // 11 is the length of "fileSha256=", so the 64-character digest becomes three characters.
    shortDigest.replace(shortDigest.find("fileSha256=") + 11, 64, "abc");
    std::string badCount = good;
    // 19 is the length of "intervalsTotal=1008", so the whole pair is swapped for a count with a
    // non-digit.
    badCount.replace(badCount.find("intervalsTotal=1008"), 19, "intervalsTotal=12x");
    // Each record must yield nullopt: one that is empty, one with a wrong first line, one whose
    // first character is dropped, one with a short digest, one with a bad count, and one with a
    // line without '='.
    for (const std::string& record :
         {std::string(), std::string("something else\nfile=x"), good.substr(1), shortDigest,
          badCount, std::string("varelo-audit 1\nno equals sign")})
        EXPECT_FALSE(AuditTrail::FromRecord(record)) << record;
}

}  // namespace
}  // namespace varelo

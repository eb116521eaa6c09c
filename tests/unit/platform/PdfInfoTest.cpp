#include "platform/PdfInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace varelo {
namespace {

// A small PDF laid out as Qt writes one: the information object first, a classic
// cross-reference table and a trailer.
std::string SmallPdf() {
    std::string pdf = "%PDF-1.4\n";
    const size_t info = pdf.size();
    pdf += "1 0 obj\n<<\n/Title (week)\n/Producer (Qt)\n>>\nendobj\n";
    const size_t catalog = pdf.size();
    pdf += "2 0 obj\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n";
    const size_t pages = pdf.size();
    pdf += "3 0 obj\n<<\n/Type /Pages\n/Kids []\n/Count 0\n>>\nendobj\n";
    const size_t xref = pdf.size();
    char entries[128];
    std::snprintf(entries, sizeof entries, "%010zu 00000 n \n%010zu 00000 n \n%010zu 00000 n \n",
                  info, catalog, pages);
    pdf += "xref\n0 4\n0000000000 65535 f \n" + std::string(entries);
    pdf += "trailer\n<<\n/Size 4\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

TEST(PdfInfo, EntryIsAppendedAndReadBackWithItsOddCharacters) {
    test::TempDir dir;
    dir.Write("a.pdf", SmallPdf());
    const std::string value = "file=Netz (Süd)\\week.VXM\nsha=0123";
    ASSERT_TRUE(AddPdfInfoEntry(dir.File("a.pdf"), "VareloAudit", value));
    const std::string updated = test::ReadAll(dir.File("a.pdf"));
    EXPECT_EQ(updated.rfind(SmallPdf(), 0), 0u);  // the original bytes stay as they were
    EXPECT_NE(updated.find("/Title (week)", SmallPdf().size()), std::string::npos);
    EXPECT_NE(updated.find("/Prev " + std::to_string(SmallPdf().find("\nxref") + 1)),
              std::string::npos);
    EXPECT_EQ(ReadPdfInfoEntry(dir.File("a.pdf"), "VareloAudit"), value);

    // A second update wins over the first.
    ASSERT_TRUE(AddPdfInfoEntry(dir.File("a.pdf"), "VareloAudit", "second"));
    EXPECT_EQ(ReadPdfInfoEntry(dir.File("a.pdf"), "VareloAudit"), "second");
    EXPECT_FALSE(ReadPdfInfoEntry(dir.File("a.pdf"), "Other"));
}

TEST(PdfInfo, FilesThatAreNoSuchPdfAreLeftAlone) {
    test::TempDir dir;
    std::string noTrailer = SmallPdf();
    noTrailer.resize(noTrailer.find("trailer"));
    std::string infoOutOfRange = SmallPdf();
    infoOutOfRange.replace(infoOutOfRange.find("/Info 1"), 7, "/Info 9");
    for (const std::string& bytes : {std::string("not a pdf"), noTrailer, infoOutOfRange}) {
        dir.Write("b.pdf", bytes);
        EXPECT_FALSE(AddPdfInfoEntry(dir.File("b.pdf"), "VareloAudit", "x"));
        EXPECT_EQ(test::ReadAll(dir.File("b.pdf")), bytes);
    }
    EXPECT_FALSE(AddPdfInfoEntry(dir.File("missing.pdf"), "VareloAudit", "x"));
    EXPECT_FALSE(ReadPdfInfoEntry(dir.File("missing.pdf"), "VareloAudit"));
}

}  // namespace
}  // namespace varelo

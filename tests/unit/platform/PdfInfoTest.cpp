#include "platform/PdfInfo.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace varelo {
namespace {

// A small PDF laid out as Qt writes one: the information object first, a classic
// cross-reference table and a trailer.
std::string SmallPdf() {
    std::string pdf = "%PDF-1.4\n";
    std::string entries;
    auto object = [&](const std::string& body) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        entries += entry;
        pdf += std::to_string(entries.size() / 20) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<<\n/Title (week)\n/Producer (Qt)\n>>");
    object("<<\n/Type /Catalog\n/Pages 3 0 R\n>>");
    object("<<\n/Type /Pages\n/Kids [4 0 R]\n/Count 1\n>>");
    object("<<\n/Type /Page\n/Parent 3 0 R\n/MediaBox [0 0 100 100]\n>>");
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n" + entries;
    pdf += "trailer\n<<\n/Size 5\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The PDF rewritten as the qpdf tool writes it with --object-streams=generate, and linearized
// as well: cross-reference streams, the information among compressed objects.
std::string Restructured(const std::string& bytes, bool linearize) {
    QPDF pdf;
    pdf.processMemoryFile("in", bytes.data(), bytes.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.setLinearization(linearize);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

TEST(PdfInfo, EntryIsSetAndReadBackWithItsOddCharacters) {
    test::TempDir dir;
    dir.Write("a.pdf", SmallPdf());
    const std::string path = dir.File("a.pdf");
    // Parentheses, a backslash, line ends, bytes beyond ASCII and a zero byte.
    const std::string value = std::string(
                                  "file=Netz (S\xC3\xBC"
                                  "d))\\week.VXM\nsha=0123 \xFF\r") +
                              std::string(1, '\0') + "end";
    std::string error;
    ASSERT_TRUE(AddPdfInfoEntry(path, "VareloAudit", value, &error)) << error;
    PdfInfoEntry read = ReadPdfInfoEntry(path, "VareloAudit");
    ASSERT_TRUE(read.readable) << read.problem;
    EXPECT_EQ(read.value, value);
    EXPECT_EQ(ReadPdfInfoEntry(path, "Title").value, "week");  // the other entries stay

    // A second value replaces the first; a key never set is none in a readable file.
    ASSERT_TRUE(AddPdfInfoEntry(path, "VareloAudit", "second"));
    EXPECT_EQ(ReadPdfInfoEntry(path, "VareloAudit").value, "second");
    read = ReadPdfInfoEntry(path, "Other");
    EXPECT_TRUE(read.readable);
    EXPECT_FALSE(read.value);

    for (bool linearize : {false, true}) {
        SCOPED_TRACE(linearize ? "linearized" : "object streams");
        const std::string restructured = Restructured(test::ReadAll(path), linearize);
        ASSERT_NE(restructured.find("/XRef"), std::string::npos);
        EXPECT_EQ(restructured.find("second"), std::string::npos);  // compressed away
        read = ReadPdfInfoEntry(restructured, "VareloAudit", "restructured.pdf");
        EXPECT_TRUE(read.readable) << read.problem;
        EXPECT_EQ(read.value, "second");
    }
}

TEST(PdfInfo, DamagedAndForeignFilesAreRefusedAndLeftAlone) {
    const std::string pdf = SmallPdf();
    std::string badOffset = pdf;  // the catalog's offset in the table points into the Title
    const size_t entry = badOffset.find("00000 n \n") + 9;
    badOffset.replace(entry, 10, "0000000016");
    std::string noObject = pdf;  // the pages object's header is gone
    noObject.replace(noObject.find("4 0 obj"), 7, "4 0 xyz");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no PDF", "not a pdf at all\n"},
        {"empty", ""},
        {"header alone", "%PDF-1.4\n"},
        {"cut in half", pdf.substr(0, pdf.size() / 2)},
        {"cut before its end", pdf.substr(0, pdf.size() - 12)},
        {"wrong offset", badOffset},
        {"broken object", noObject},
    };
    test::TempDir dir;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        dir.Write("b.pdf", bytes);
        std::string error;
        EXPECT_FALSE(AddPdfInfoEntry(dir.File("b.pdf"), "VareloAudit", "x", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(test::ReadAll(dir.File("b.pdf")), bytes);
        const PdfInfoEntry read = ReadPdfInfoEntry(dir.File("b.pdf"), "VareloAudit");
        EXPECT_FALSE(read.readable);
        EXPECT_FALSE(read.value);
        EXPECT_FALSE(read.problem.empty());
    }
    EXPECT_FALSE(AddPdfInfoEntry(dir.File("missing.pdf"), "VareloAudit", "x"));
    const PdfInfoEntry missing = ReadPdfInfoEntry(dir.File("missing.pdf"), "VareloAudit");
    EXPECT_FALSE(missing.readable);
    EXPECT_NE(missing.problem.find("missing.pdf"), std::string::npos) << missing.problem;
}

}  // namespace
}  // namespace varelo

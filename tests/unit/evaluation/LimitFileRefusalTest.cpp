/*
 * Checks that limit files the program ships or writes always read back, and that damaged ones are
 * refused with the right fault. The first test reads every .gwd file in the data folder, then
 * writes and reads default sets for both frequencies and a default-constructed set. The second
 * test damages the shipped 50 Hz file at the first occurrence of a marker, either by replacing it
 * or by cutting the text there. It then expects ReadLimitFile to fail, leave its target unchanged,
 * and report the expected kind, item and line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/FileFault.h"
#include "evaluation/LimitValueFile.h"
#include "evaluation/LimitValues.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using K = FileFault::Kind;

// This is the base text that each damage case alters, so every case depends on its markers being
// present.
std::string ShippedText() {
    return test::ReadAll(DataFolder() + "/En50160-50Hz.gwd");
}

uint64_t LineOf(const std::string& text, const std::string& anchor) {
    const size_t at = text.find(anchor);
    if (at == std::string::npos) return 0;
    return 1 + uint64_t(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// Every limit file the program ships or writes reads, so the ranges refuse nothing real.
TEST(LimitFileRefusal, EveryShippedFileReads) {
    // Requiring at least two files keeps a wrong or empty data folder from passing with nothing
    // checked.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
        if (entry.path().extension() != ".gwd") continue;
        ++files;
        CLimitValues limits;
        FileFault fault;
        EXPECT_TRUE(ReadLimitFile(entry.path().string(), limits, &fault))
            << entry.path() << ": " << FileFaultText(fault);
    }
    EXPECT_GE(files, 2);
    test::TempDir dir;
    // A default-constructed CLimitValues is written too, so its plain values must also fall inside
    // every range the reader enforces.
    for (int frequency : {50, 60}) {
        CLimitValues written;
        written.SetDefaults(frequency);
        ASSERT_TRUE(WriteLimitFile(dir.File("d.gwd"), written));
        CLimitValues read;
        EXPECT_TRUE(ReadLimitFile(dir.File("d.gwd"), read));
        EXPECT_TRUE(WriteLimitFile(dir.File("c.gwd"), CLimitValues()));
        EXPECT_TRUE(ReadLimitFile(dir.File("c.gwd"), read));
    }
}

// g: a file cut before, inside or after its block; h: values outside every sensible range.
// Each is refused with the key and the line it stands on.
TEST(LimitFileRefusal, CutsAndValuesOutOfRangeAreRefusedWithKeyAndLine) {
    const std::string shipped = ShippedText();
    // An empty text would make every find fail, so stopping here gives one clear failure instead
    // of many.
    ASSERT_FALSE(shipped.empty());
    struct Case {
        std::string from, to;  // the first `from` becomes `to`; an empty `to` cuts there
        K kind;
        const char* item;
        std::string anchor;  // on the fault's line; empty: not compared
    } cases[] = {
        {"<KelvaroLimitValues>", "", K::SectionMissing, "KelvaroLimitValues", ""},
        {"<t>Harm300=", "", K::SectionUnclosed, "KelvaroLimitValues", "<KelvaroLimitValues>"},
        {"</Vamor>", "", K::EndsEarly, "Vamor", ""},
        {"<t>Histogram=95", "<t>Histogram=200", K::ValueOutOfRange, "Histogram", "<t>Histogram="},
        {"<t>Histogram=95", "<t>Histogram=-5", K::ValueOutOfRange, "Histogram", "<t>Histogram="},
        {"<t>NplusTol95=10", "<t>NplusTol95=-5", K::ValueOutOfRange, "NplusTol95",
         "<t>NplusTol95="},
        {"<t>NminusTol95=10", "<t>NminusTol95=1e308", K::ValueOutOfRange, "NminusTol95",
         "<t>NminusTol95="},
        {"<t>THD=8", "<t>THD=nan", K::ValueOutOfRange, "THD", "<t>THD="},
        {"<t>THD=8", "<t>THD=inf", K::ValueOutOfRange, "THD", "<t>THD="},
        {"<t>FlickPst=1", "<t>FlickPst=-1", K::ValueOutOfRange, "FlickPst", "<t>FlickPst="},
        {"<t>PowSysNomFreq=50", "<t>PowSysNomFreq=0", K::ValueOutOfRange, "PowSysNomFreq",
         "<t>PowSysNomFreq="},
        {"<t>PowSysNomFreq=50", "<t>PowSysNomFreq=-50", K::ValueOutOfRange, "PowSysNomFreq",
         "<t>PowSysNomFreq="},
        {"<t>PowSysNomFreq=50", "<t>PowSysNomFreq=55", K::ValueOutOfRange, "PowSysNomFreq",
         "<t>PowSysNomFreq="},
        {"<t>NrEvents=100", "<t>NrEvents=-1", K::ValueOutOfRange, "NrEvents", "<t>NrEvents="},
        {"<t>InterruptionLimit=1", "<t>InterruptionLimit=-3", K::ValueOutOfRange,
         "InterruptionLimit", "<t>InterruptionLimit="},
        {"<t>MeasInterval=600", "<t>MeasInterval=0", K::ValueOutOfRange, "MeasInterval",
         "<t>MeasInterval="},
        {"<t>VoltUnbal=2", "<t>VoltUnbal=1e20", K::ValueOutOfRange, "VoltUnbal", "<t>VoltUnbal="},
        {"<t>Harm5=0<", "<t>Harm5=-2<", K::ValueOutOfRange, "Harm5", "<t>Harm5="},
        {"<t>CurrHarm7=0", "<t>CurrHarm7=-1", K::ValueOutOfRange, "CurrHarm7", "<t>CurrHarm7="},
        {"<t>NrEvents=100", "<t>NrEvents=4294967396", K::ValueOutOfRange, "NrEvents",
         "<t>NrEvents="},
        {"<t>NrEvents=100", "<t>NrEvents=-9223372036854775808", K::ValueOutOfRange, "NrEvents",
         "<t>NrEvents="},
        {"<t>NrEvents=100", "<t>NrEvents=", K::ValueUnreadable, "NrEvents", "<t>NrEvents="},
        {"<t>FlickPlt=1", "<t>FlickPlt=1,5", K::ValueUnreadable, "FlickPlt", "<t>FlickPlt="},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // A missing marker stops the test, so a changed shipped file cannot silently test
        // undamaged text.
        const size_t at = shipped.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        std::string damaged = shipped;
        // An empty replacement truncates at the marker, dropping it and everything after it.
        if (c.to.empty())
            damaged.resize(at);
        else
            damaged.replace(at, c.from.size(), c.to);
        dir.Write("l.gwd", damaged);
        CLimitValues limits;
        // The 60 Hz defaults differ from the shipped 50 Hz values, so any value written before the
        // refusal would show up at the comparison below.
        limits.SetDefaults(60);
        const CLimitValues before = limits;
        FileFault fault;
        EXPECT_FALSE(ReadLimitFile(dir.File("l.gwd"), limits, &fault)) << c.to;
        // A refused file must leave every field as it was, not only the ones read before the
        // fault.
        EXPECT_EQ(limits, before) << c.to;
        EXPECT_EQ(fault.kind, c.kind) << c.from << " -> " << c.to << ": " << FileFaultText(fault);
        EXPECT_EQ(fault.item, c.item) << c.to;
        if (!c.anchor.empty()) {
            // The expected line is counted in the damaged text. For cut cases the anchor is the
            // block's opening tag, which is where the unclosed section begins.
            EXPECT_EQ(fault.line, LineOf(damaged, c.anchor)) << c.to;
        }
    }
}

}  // namespace
}  // namespace varelo

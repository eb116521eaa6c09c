#include <gtest/gtest.h>

#include "app/FileFault.h"
#include "app/Settings.h"
#include "job/JobCheck.h"
#include "job/JobEditor.h"
#include "job/JobFile.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/MeasurementFileWriter.h"
#include "platform/SettingsStore.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

using K = FileFault::Kind;

class JobFileRefusal : public ::testing::Test {
protected:
    JobFileRefusal() {
        job.MeasFunc = kMeasFuncA;
        job.JobText[0] = "Feeder 7";
        job.Interval = 60;
        EXPECT_TRUE(WriteJobFile(dir.File("whole.aua"), job));
        whole = test::ReadAll(dir.File("whole.aua"));
    }

    // Every reader of job files on one file: the readers' own, the editor's, the template's.
    // True for each that took it.
    std::array<bool, 3> Readers(const std::string& path) {
        CMeasurementJob read;
        const bool file = ReadJobFile(path, read);
        const JobEditorContext context{settings, ui, dir.Path(), dir.Path(), dir.Path()};
        std::optional<JobEditor> editor =
            JobEditor::Open(kMeasFuncA, nullptr, context, CTimeStamp(2024, 3, 5, 14, 37, 21));
        const bool edited = editor && editor->LoadJobFile(path);
        settings.Write(setting::JobTemplateA, path);
        const bool templated = JobTemplate(kMeasFuncA, settings, ui, dir.Path()).has_value();
        settings.Write(setting::JobTemplateA, "");
        return {file, edited, templated};
    }

    test::TempDir dir;
    SettingsStore store{dir.File("Varelo.conf")};
    Settings settings{store};
    test::RecordingUserInterface ui;
    CMeasurementJob job;
    std::string whole;
};

// i: a job file cut at any line end is no job: not shown, not edited, not a template and so
// never programmed into a Logger with defaults standing in for what is missing.
TEST_F(JobFileRefusal, AFileCutAtAnyLineEndIsRefusedByEveryReader) {
    ASSERT_EQ(Readers(dir.File("whole.aua")), (std::array<bool, 3>{true, true, true}));
    int cuts = 0;
    for (size_t end = whole.find('\n'); end + 1 < whole.size(); end = whole.find('\n', end + 1)) {
        dir.Write("cut.aua", whole.substr(0, end + 1));
        SCOPED_TRACE(whole.substr(0, end + 1).substr(end > 60 ? end - 60 : 0));
        EXPECT_EQ(Readers(dir.File("cut.aua")), (std::array<bool, 3>{false, false, false}));
        ++cuts;
    }
    EXPECT_GT(cuts, 90);  // every item line of the job
}

TEST_F(JobFileRefusal, TheFaultSaysWhereTheFileEnds) {
    struct Case {
        std::string cutBefore;
        K kind;
        const char* item;
    } cases[] = {
        {"<KelvaroJob>", K::SectionMissing, "KelvaroJob"},
        {"<t>NomVoltRawVal=", K::SectionUnclosed, "KelvaroJob"},
        {"</KelvaroJob>", K::SectionUnclosed, "KelvaroJob"},
        {"</Vamor>", K::EndsEarly, "Vamor"},
    };
    for (const Case& c : cases) {
        dir.Write("cut.aua", whole.substr(0, whole.find(c.cutBefore)));
        CMeasurementJob read;
        FileFault fault;
        EXPECT_FALSE(ReadJobFile(dir.File("cut.aua"), read, &fault)) << c.cutBefore;
        EXPECT_EQ(fault.kind, c.kind) << c.cutBefore;
        EXPECT_EQ(fault.item, c.item) << c.cutBefore;
    }
}

// A count outside its arrays or an interval no Logger measures: no reader takes it.
TEST_F(JobFileRefusal, ValuesNoJobCanHaveAreRefused) {
    struct Case {
        std::string from, to;
        const char* item;
    } cases[] = {
        {"<t>Interval=60", "<t>Interval=0", "Interval"},
        {"<t>Interval=60", "<t>Interval=4294967356", "Interval"},
        {"<t>NrInterHarm=0", "<t>NrInterHarm=6", "NrInterHarm"},
        {"<t>NrMeasSectionsProg=0", "<t>NrMeasSectionsProg=-1", "NrMeasSectionsProg"},
        {"<t>EventOpen=0", "<t>EventOpen=4", "EventOpen"},
        {"<t>NrStat=0", "<t>NrStat=-5", "NrStat"},
    };
    for (const Case& c : cases) {
        std::string damaged = whole;
        const size_t at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        damaged.replace(at, c.from.size(), c.to);
        dir.Write("bad.aua", damaged);
        EXPECT_EQ(Readers(dir.File("bad.aua")), (std::array<bool, 3>{false, false, false})) << c.to;
        CMeasurementJob read;
        FileFault fault;
        ReadJobFile(dir.File("bad.aua"), read, &fault);
        EXPECT_EQ(fault.kind, K::ValueOutOfRange) << c.to;
        EXPECT_EQ(fault.item, c.item) << c.to;
    }
}

// What only the editor's rules refuse in a job file (a nominal voltage of 0), the file still
// reads for: `job check` and the editor say what is wrong in their own words. In a measurement
// the same value is refused by the reader.
TEST_F(JobFileRefusal, ValuesTheEditorRefusesAreLeftToItsCheck) {
    std::string file = whole;
    file.replace(file.find("<t>NomVoltRawVal=23000"), 22, "<t>NomVoltRawVal=0");
    dir.Write("zero.aua", file);
    CMeasurementJob read;
    ASSERT_TRUE(ReadJobFile(dir.File("zero.aua"), read));
    EXPECT_EQ(read.NomVoltRawVal, 0);
    const JobEditorContext context{settings, ui, dir.Path(), dir.Path(), dir.Path()};
    std::optional<JobEditor> editor =
        JobEditor::Open(kMeasFuncA, nullptr, context, CTimeStamp(2024, 3, 5, 14, 37, 21));
    ASSERT_TRUE(editor && editor->LoadJobFile(dir.File("zero.aua")));
    EXPECT_EQ(CheckJobPages(*editor).message, 1079);
}

}  // namespace
}  // namespace varelo

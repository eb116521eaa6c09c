/*
 * Tests how job files are saved, read back and used as templates, and how template paths resolve.
 * A template is found through a Settings entry for each measuring function, and TemplateFilePath
 * resolves that entry against the data folder before JobTemplate reads the file. A file that
 * cannot be used gives an empty optional rather than a job. The fixture keeps a temporary folder,
 * a settings store inside it and a recording user interface, so each test can check both the
 * result and the messages shown. The last tests cover the templates form, which only writes to
 * Settings on Store, and the interval counts read from device type files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Settings.h"
#include "job/DeviceTypeFile.h"
#include "job/InterharmonicPage.h"
#include "job/JobEditor.h"
#include "job/JobFile.h"
#include "job/JobSchedule.h"
#include "job/JobTemplatesForm.h"
#include "job/MeasurementPeriodPage.h"
#include "logger/SoftwareInformation.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/MeasurementFileWriter.h"
#include "platform/SettingsStore.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

TEST(JobFile, TemplatePathsAreRelativeToTheDataFolderUnlessTheyNameARoot) {
    struct Case {
        const char* stored;
        const char* path;
    };
    // Relative entries are joined to the data folder, with backslashes turned into slashes.
    // Entries starting with "/", a drive letter or "\\" are returned as stored. The two-character
    // "ab" also comes back unchanged rather than joined.
    const Case cases[] = {
        {"jobs\\week.AUP", "/data/jobs/week.AUP"},
        {"jobs/week.AUP", "/data/jobs/week.AUP"},
        {"/srv/jobs/week.AUP", "/srv/jobs/week.AUP"},
        {"C:\\jobs\\week.AUP", "C:\\jobs\\week.AUP"},
        {"\\\\server\\jobs\\week.AUP", "\\\\server\\jobs\\week.AUP"},
        {"ab", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateFilePath(c.stored, "/data"), c.path) << c.stored;
    // A data folder that already ends in "/" gets no second separator: "/data/" plus "x.aua" gives
    // "/data/x.aua".
    EXPECT_EQ(TemplateFilePath("x.aua", "/data/"), "/data/x.aua");
}

class JobFileTest : public ::testing::Test {
protected:
    // A job file of the function, named relative to the data folder.
    std::string JobOf(uint32_t function, const std::string& name) {
        CMeasurementJob job;
        job.MeasFunc = function;
        job.JobText[0] = "Feeder 7";
        job.Interval = 60;
        EXPECT_EQ(SaveJobFile(job, dir.File(name), ui),
                  function == 7 ? JobSaveResult::Unsupported : JobSaveResult::Saved);
        return name;
    }

    test::TempDir dir;
    SettingsStore store{dir.File("Varelo.conf")};
    Settings settings{store};
    test::RecordingUserInterface ui;
};

TEST_F(JobFileTest, SavedJobReadsBackEqual) {
    CMeasurementJob job;
    job.MeasFunc = kMeasFuncP;
    job.JobTitle[1] = "Site:";
    // The escaped bytes are the UTF-8 form of "ü", so the round trip also covers a character of
    // two bytes.
    job.JobText[1] =
        "Umspannwerk S\xC3\xBC"
        "d";
    job.PowSysNomFreq = 60;
    ASSERT_EQ(SaveJobFile(job, dir.File("round.AUP"), ui), JobSaveResult::Saved);
    CMeasurementJob back;
    // CheckFile runs on the saved file before ReadJobFile, so the written file must pass both.
    ASSERT_TRUE(CheckFile(dir.File("round.AUP")));
    ASSERT_TRUE(ReadJobFile(dir.File("round.AUP"), back));
    // Equality covers the whole job, including the title, text and nominal frequency set above.
    EXPECT_EQ(back, job);
}

TEST_F(JobFileTest, SavingRefusesAnUnknownFunctionAndReportsAFileThatCannotBeWritten) {
    CMeasurementJob job;
    job.MeasFunc = 7;
    EXPECT_EQ(SaveJobFile(job, dir.File("seven.aua"), ui), JobSaveResult::Unsupported);
    // An unsupported function is refused before anything is written, so no file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("seven.aua")));
    job.MeasFunc = kMeasFuncA;
    // Both 1010 and 814 are shown for one failed save, in that order.
    EXPECT_EQ(SaveJobFile(job, dir.File("no-such-folder/x.aua"), ui), JobSaveResult::Failed);
    // The message says why: here, the folder is not there.
    EXPECT_EQ(ui.MessageIds(), (std::vector<int>{1010, 814}));
    std::filesystem::create_directory(dir.File("folder.aua"));
    ui.messages.clear();
    // A folder with the job file's name cannot be replaced, so the save fails with exactly one
    // message naming the path.
    EXPECT_EQ(SaveJobFile(job, dir.File("folder.aua"), ui), JobSaveResult::Failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              dir.File("folder.aua") + " is not a regular file and cannot be replaced.");
}

TEST_F(JobFileTest, TemplateOfTheOtherFunctionGivesInitialValuesSilently) {
    // The template entry for P points at a job of function A, so JobTemplate(kMeasFuncP) gives
    // nothing.
    settings.Write(setting::JobTemplateP, JobOf(kMeasFuncA, "a-job.aua"));
    EXPECT_FALSE(JobTemplate(kMeasFuncP, settings, ui, dir.Path()));
    settings.Write(setting::JobTemplateA, JobOf(kMeasFuncA, "a-job.aua"));
    const auto job = JobTemplate(kMeasFuncA, settings, ui, dir.Path());
    ASSERT_TRUE(job);
    EXPECT_EQ(job->JobText[0], "Feeder 7");
    settings.Write(setting::JobTemplateA, "missing.aua");
    EXPECT_FALSE(JobTemplate(kMeasFuncA, settings, ui, dir.Path()));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(settings.ReadString(setting::JobTemplateA), "missing.aua") << "kept as stored";
}

TEST_F(JobFileTest, TemplateOfAnUnknownFunctionShows1010) {
    CMeasurementJob job;
    job.MeasFunc = 7;
    // Written past the save check, as a file from elsewhere would be.
    ASSERT_TRUE(WriteJobFile(dir.File("seven.aua"), job));
    settings.Write(setting::JobTemplateA, "seven.aua");
    // Unlike the silent cases above, a readable file of an unknown function shows exactly message
    // 1010.
    EXPECT_FALSE(JobTemplate(kMeasFuncA, settings, ui, dir.Path()));
    EXPECT_EQ(ui.MessageIds(), std::vector<int>{1010});
}

// The pages index their arrays with the counts, so a file whose counts lie outside them is
// unreadable: as a job file to open, as a template, and for the pages afterwards.
TEST_F(JobFileTest, CountsOutsideTheirArraysMakeTheFileUnreadable) {
    struct Case {
        int16_t channels;
        int16_t segments;
        bool readable;
    };
    // From these cases, NrInterHarm is readable from 0 to 5 and NrMeasSectionsProg from 0 to 2.
    // One step outside either bound in either direction makes the file unreadable.
    const Case cases[] = {
        {-1, 0, false}, {6, 0, false}, {0, -1, false}, {0, 3, false},
        {5, 0, true},   {0, 2, true},  {0, 0, true},
    };
    const JobEditorContext context{settings, ui, dir.Path(), dir.Path(), dir.Path()};
    const CTimeStamp now(2024, 3, 5, 14, 37, 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "NrInterHarm=" << c.channels << " NrMeasSectionsProg=" << c.segments);
        CMeasurementJob written;
        written.MeasFunc = kMeasFuncA;
        written.JobText[0] = "from the file";
        written.NrInterHarm = c.channels;
        written.NrMeasSectionsProg = c.segments;
        // Written past every check, as a file from elsewhere would be.
        ASSERT_TRUE(WriteJobFile(dir.File("counts.aua"), written));
        CMeasurementJob read;
        EXPECT_EQ(ReadJobFile(dir.File("counts.aua"), read), c.readable);
        settings.Write(setting::JobTemplateA, "counts.aua");
        EXPECT_EQ(JobTemplate(kMeasFuncA, settings, ui, dir.Path()).has_value(), c.readable);
        settings.Write(setting::JobTemplateA, "");
        std::optional<JobEditor> editor = JobEditor::Open(kMeasFuncA, nullptr, context, now);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->LoadJobFile(dir.File("counts.aua")), c.readable);
        // After a refused load the editor keeps its own job, whose first text is empty, instead of
        // anything read from the file.
        EXPECT_EQ(editor->Job().JobText[0], c.readable ? "from the file" : "");
        if (c.readable) continue;
        // What crashed: the interharmonic and period pages on the job the editor kept.
        CMeasurementJob job = editor->Job();
        // On the kept job the pages start from zero counts: one added channel gives NrInterHarm 1
        // and one added segment gives NrMeasSectionsProg 1.
        EXPECT_TRUE(AddInterharmonic(job, {false, 175, 2, "Ripple control"}).Accepted());
        EXPECT_EQ(job.NrInterHarm, 1);
        MeasurementPeriodPage period(job);
        EXPECT_TRUE(period.AddSegment(SegmentTime(1, 8, 0), SegmentTime(5, 17, 0)).Accepted());
        EXPECT_EQ(period.Job().NrMeasSectionsProg, 1);
    }
    EXPECT_TRUE(ui.messages.empty()) << "unreadable job files are passed over silently";
}

TEST_F(JobFileTest, TemplatesFormFollowsTheCheckBoxAndSelectRules) {
    settings.Write(setting::JobTemplateA, "/jobs/a.aua");
    JobTemplatesForm form(settings);
    // A row with no stored path starts with initial values checked and select disabled. Row A has
    // a path, so it starts the other way round.
    const auto& p = form.RowAt(JobTemplatesForm::kRowP);
    const auto& a = form.RowAt(JobTemplatesForm::kRowA);
    EXPECT_TRUE(p.initialValues);
    EXPECT_FALSE(p.selectEnabled);
    EXPECT_FALSE(a.initialValues);
    EXPECT_TRUE(a.selectEnabled);

    auto cancel = [](uint32_t, const std::string&) { return std::optional<std::string>(); };
    std::string startedAt;
    auto choose = [&](uint32_t function, const std::string& path) {
        startedAt = path;
        return std::optional<std::string>(function == kMeasFuncP ? "/jobs/p.AUP" : "/jobs/b.aua");
    };
    // Checking off initial values opens the chooser. A cancelled choice leaves the row as it was,
    // and a chosen file sets the path, clears initial values and enables select.
    form.ClickInitialValues(JobTemplatesForm::kRowP, cancel);
    EXPECT_TRUE(p.initialValues);
    EXPECT_FALSE(p.selectEnabled);
    form.ClickInitialValues(JobTemplatesForm::kRowP, choose);
    EXPECT_EQ(p.path, "/jobs/p.AUP");
    EXPECT_FALSE(p.initialValues);
    EXPECT_TRUE(p.selectEnabled);

    // The chooser is started at the row's current path, here the one read from Settings.
    form.ClickSelect(JobTemplatesForm::kRowA, choose);
    EXPECT_EQ(startedAt, "/jobs/a.aua");
    EXPECT_EQ(a.path, "/jobs/b.aua");
    form.ClickSelect(JobTemplatesForm::kRowA, cancel);
    EXPECT_EQ(a.path, "/jobs/b.aua") << "a cancelled choice keeps the path";
    // Clicking initial values on a row that has a path clears the path and checks initial values.
    // The path the chooser would give is not used.
    form.ClickInitialValues(JobTemplatesForm::kRowA, choose);
    EXPECT_EQ(a.path, "");
    EXPECT_TRUE(a.initialValues);

    {
        JobTemplatesForm cancelled(settings);  // discarded without Store: nothing written
        cancelled.ClickInitialValues(JobTemplatesForm::kRowP, choose);
    }
    EXPECT_EQ(settings.ReadString(setting::JobTemplateP), "");
    form.Store();
    EXPECT_EQ(settings.ReadString(setting::JobTemplateP), "/jobs/p.AUP");
    EXPECT_EQ(settings.ReadString(setting::JobTemplateA), "");
}

TEST(DeviceTypeFile, IntervalsPerFunctionFromTheDeviceFile) {
    EXPECT_EQ(DeviceTypeIntervals("408b", "A", FirmwareFolder()), 8064);
    EXPECT_EQ(DeviceTypeIntervals("408b", "P", FirmwareFolder()), 16128);
    // Both 301b under function A and the unknown type 999x come back as 0.
    EXPECT_EQ(DeviceTypeIntervals("301b", "A", FirmwareFolder()), 0);
    EXPECT_EQ(DeviceTypeIntervals("999x", "A", FirmwareFolder()), 0);
}

}  // namespace
}  // namespace varelo

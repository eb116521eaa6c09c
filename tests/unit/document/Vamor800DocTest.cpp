/*
 * Checks how CVamor800Doc opens a saved function-P measurement and what it leaves behind: the
 * messages it shows, the period question, the intervals and events it keeps, and the commands it
 * enables. Each test writes a measurement into the temporary folder with Save, builds a fresh
 * document over the shared settings, recording interface and options, and calls OpenFile. It then
 * compares the message ids the interface recorded with the document's data. SetUp runs first: it
 * writes a default 50-Hz limit file, points the settings at it and shows the EN 50160 period note,
 * which several tests hide again so it stays out of their message lists.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "document/Vamor800Doc.h"
#include "evaluation/LimitValueFile.h"
#include "support/RecordingUserInterface.h"
#include "support/SteadyMeasurement.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// A function P measurement of n intervals of 600 s from 2026-03-02 00:10, each at 230 V.
// A function P measurement of n intervals.
MeasurementData Measurement(int n, int firstGapSeconds = 600) {
    // firstGapSeconds sets how far the second interval ends after the first. The default 600
    // equals the interval length, while 1200 leaves the first interval at 00:10 and the second at
    // 00:30, one interval further apart than normal.
    return test::SteadyMeasurement(kMeasFuncP, n, 10000, firstGapSeconds);
}

// Members are built in declaration order, and each needs the one above it. The store's file lies
// in dir, and Settings reads through store, so their order must stay as written.
class Vamor800DocTest : public ::testing::Test {
protected:
    test::TempDir dir;
    SettingsStore store{dir.File("Varelo.conf")};
    Settings settings{store};
    test::RecordingUserInterface ui;
    AppOptions options;

    void SetUp() override {
        CLimitValues limits;
        limits.SetDefaults(50);
        // An ASSERT in SetUp ends the test before its body if the limit file can't be written, so
        // no test runs against a missing limit set by accident.
        ASSERT_TRUE(WriteLimitFile(dir.File("limits.gwd"), limits));
        settings.Write(setting::LimitFile, dir.File("limits.gwd"));
        // Shown by default so that En50160PeriodNote can see message 1088. Tests that set it
        // hidden keep it out of the ids they compare.
        options.SetEn50160WarningHidden(false);
    }

    // Every call overwrites the same m.VXM, so a returned path only holds the latest measurement.
    // EvaluationPeriodProposalAnswerAndCancel saves once and opens the same path twice.
    std::string Save(const MeasurementData& d) {
        EXPECT_TRUE(WriteMeasurementFile(dir.File("m.VXM"), d));
        return dir.File("m.VXM");
    }
};

TEST_F(Vamor800DocTest, En50160PeriodNote) {
    struct Case {
        int intervals;
        bool hidden;
        std::vector<int> messages;
    } cases[] = {{1008, false, {}}, {1007, false, {1088}}, {1007, true, {}}};
    for (const auto& c : cases) {
        options.SetEn50160WarningHidden(c.hidden);
        ui.messages.clear();
        // A new document per case. The messages are cleared just before, so only this case's
        // messages are compared.
        CVamor800Doc doc(settings, ui, options);
        ASSERT_TRUE(doc.OpenFile(Save(Measurement(c.intervals))));
        EXPECT_EQ(ui.MessageIds(), c.messages) << c.intervals;
        // The period note is informational only, so every recorded message must carry the
        // information icon.
        for (const auto& m : ui.messages)
            EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_EQ(doc.Data().job.NrInterval, uint32_t(c.intervals));
    }
}

TEST_F(Vamor800DocTest, FirstIntervalTooEarlyIsDroppedUnlessASectionExplainsIt) {
    options.SetEn50160WarningHidden(true);
    CVamor800Doc doc(settings, ui, options);
    // The first interval ends at 00:10, two intervals before the second at 00:30, so it is
    // dropped. That leaves 1007 intervals starting at 00:30, and the measured start moves to
    // 00:20, one interval before the new first end.
    ASSERT_TRUE(doc.OpenFile(Save(Measurement(1008, 1200))));
    ASSERT_EQ(ui.MessageIds(), std::vector<int>{777});
    EXPECT_EQ(ui.messages[0].text, Msg(777, {"0.10"}));  // 100 / 1008 intervals
    EXPECT_EQ(doc.Data().job.NrInterval, 1007u);
    ASSERT_EQ(doc.Data().intervals.size(), 1007u);
    EXPECT_EQ(doc.Data().intervals[0].DateTime, CTimeStamp(2026, 3, 2, 0, 30, 0));
    EXPECT_EQ(doc.Data().job.MeasStartMeasured, CTimeStamp(2026, 3, 2, 0, 20, 0));

    // A daily section ending at the first interval and starting one interval before the
    // second explains the gap.
    MeasurementData sectioned = Measurement(1008, 1200);
    // Only slot 0 of the section start and end arrays is filled, matching the one section counted
    // here.
    sectioned.job.NrMeasSectionsProg = 1;
    sectioned.job.NrMeasSectionsProgEnd[0].hour = 0;
    sectioned.job.NrMeasSectionsProgEnd[0].minute = 10;
    sectioned.job.NrMeasSectionsProgStart[0].hour = 0;
    sectioned.job.NrMeasSectionsProgStart[0].minute = 20;
    // Cleared so the drop message from the first document doesn't count against this one.
    ui.messages.clear();
    CVamor800Doc kept(settings, ui, options);
    ASSERT_TRUE(kept.OpenFile(Save(sectioned)));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(kept.Data().intervals.size(), 1008u);

    // A single interval has nothing to compare with.
    CVamor800Doc single(settings, ui, options);
    // Measurement(1) is far short of a week, yet no period note appears, because the option was
    // hidden at the start of the test.
    ASSERT_TRUE(single.OpenFile(Save(Measurement(1))));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(single.Data().intervals.size(), 1u);
}

TEST_F(Vamor800DocTest, EvaluationPeriodProposalAnswerAndCancel) {
    options.SetEn50160WarningHidden(true);
    MeasurementData d = Measurement(6);  // 00:10 .. 01:00
    std::string path = Save(d);

    // A set answer plays the user confirming a narrower period. After the reset further down, the
    // question is answered as cancelled.
    ui.periodAnswer = std::pair{CTimeStamp(2026, 3, 2, 0, 20, 0), CTimeStamp(2026, 3, 2, 0, 50, 0)};
    CVamor800Doc doc(settings, ui, options);
    ASSERT_TRUE(doc.OpenFile(path));
    ASSERT_EQ(ui.periodQuestions.size(), 1u);
    // The proposal starts one interval before the first end (00:10 − 600 s = 00:00) and ends at
    // the last end, 01:00.
    EXPECT_EQ(ui.periodQuestions[0].start, CTimeStamp(2026, 3, 2, 0, 0, 0));
    EXPECT_EQ(ui.periodQuestions[0].end, CTimeStamp(2026, 3, 2, 1, 0, 0));
    EXPECT_EQ(doc.Data().intervals.size(), 3u);  // 00:30, 00:40, 00:50 end inside (start, end]

    ui.periodAnswer.reset();  // Cancel: everything
    CVamor800Doc all(settings, ui, options);
    ASSERT_TRUE(all.OpenFile(path));
    EXPECT_EQ(all.Data().intervals.size(), 6u);
    // With Cancel the period starts at a fixed early time well before any interval, so all six
    // intervals are inside it.
    EXPECT_EQ(all.Period().start, CTimeStamp(1980, 1, 1, 0, 0, 0));
    // The evaluation is still built after a cancelled question, here with a voltage variation.
    EXPECT_NE(all.Evaluation().VoltageVariation(), nullptr);
}

TEST_F(Vamor800DocTest, EventsOfAbsentPhasesAreRemoved) {
    options.SetEn50160WarningHidden(true);
    MeasurementData d = Measurement(3);
    // A single-phase system. The four added events carry phases 0 to 3.
    d.job.VoltPowSysType = kPowSysSinglePhase;
    for (int phase : {0, 1, 2, 3}) {
        CEventRecord e;
        e.Phase = int16_t(phase);
        e.StartDateTime = CTimeStamp(2026, 3, 2, 0, 12, 0);
        e.EndDateTime = CTimeStamp(2026, 3, 2, 0, 12, 1);
        e.Val = 1000;
        d.events.Add(e);
    }
    // EventReady is set to the number of events added.
    d.job.EventReady = 4;
    CVamor800Doc doc(settings, ui, options);
    ASSERT_TRUE(doc.OpenFile(Save(d)));
    ASSERT_EQ(doc.Data().events.size(), 2u);  // phases 0 and 1 stay
    EXPECT_EQ(doc.Data().events[0].Phase, 0);
    EXPECT_EQ(doc.Data().events[1].Phase, 1);
}

TEST_F(Vamor800DocTest, FailuresLeaveNoDocument) {
    std::string path = Save(Measurement(3));
    struct Case {
        std::string limitFile;
        std::string limitContent;
        std::string measurementContent;
        int message;
    } cases[] = {
        {"missing.gwd", "", "", 168},
        {"broken.gwd", "not a limit file", "", 0},  // a text of its own, no number
        {"limits.gwd", "", "<?xml version=\"1.0\"?>\r\n<Vamor>\r\n<Version>1.0.2</Version>\r\n",
         374},
    };
    for (const auto& c : cases) {
        // Content is written only when a case gives some. missing.gwd therefore stays absent, and
        // the third case keeps the valid limits.gwd from SetUp, so only its measurement can fail.
        if (!c.limitContent.empty()) dir.Write(c.limitFile, c.limitContent);
        settings.Write(setting::LimitFile, dir.File(c.limitFile));
        std::string file = path;
        if (!c.measurementContent.empty()) {
            // An XML head that stops after the version line, so the measurement can't be read even
            // though the limits load.
            dir.Write("bad.VXM", c.measurementContent);
            file = dir.File("bad.VXM");
        }
        ui.messages.clear();
        CVamor800Doc doc(settings, ui, options);
        // Every failure must leave the document unloaded and without intervals.
        EXPECT_FALSE(doc.OpenFile(file));
        EXPECT_FALSE(doc.IsLoaded());
        EXPECT_EQ(doc.Data().intervals.size(), 0u);
        // The broken limit file is recorded with id 0, because its message has its own text rather
        // than a numbered one.
        EXPECT_EQ(ui.MessageIds(), std::vector<int>{c.message});
    }
}

// A measurement whose job counts more channels or segments than there are is unreadable.
TEST_F(Vamor800DocTest, CountsOutsideTheirArraysAreReportedAsAnUnreadableFile) {
    options.SetEn50160WarningHidden(true);
    struct Case {
        int16_t channels;
        int16_t segments;
        std::vector<int> messages;
    };
    // 6 channels and 3 segments are each one above the accepted 5 and 2. Negative counts are
    // refused as well.
    const Case cases[] = {
        {-1, 0, {374}}, {6, 0, {374}}, {0, -1, {374}}, {0, 3, {374}}, {5, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.channels << " channels, " << c.segments << " segments");
        MeasurementData d = Measurement(3);
        d.job.NrInterHarm = c.channels;
        d.job.NrMeasSectionsProg = c.segments;
        ui.messages.clear();
        CVamor800Doc doc(settings, ui, options);
        // OpenFile must return true exactly when no message is expected.
        EXPECT_EQ(doc.OpenFile(Save(d)), c.messages.empty());
        EXPECT_EQ(ui.MessageIds(), c.messages);
    }
}

// The document steps back by the interval from the first intervals: one no job can have
// (none, negative, the most negative) makes the file unreadable.
TEST_F(Vamor800DocTest, IntervalOutsideTheJobRangeIsReportedAsAnUnreadableFile) {
    options.SetEn50160WarningHidden(true);
    struct Case {
        int32_t interval;
        std::vector<int> messages;
    };
    // INT32_MIN cannot be negated within int32_t, zero and negative values are refused, 3601 s
    // (just over an hour) is refused, and 600 s, the data's own interval, is accepted.
    const Case cases[] = {
        {0, {374}}, {-600, {374}}, {INT32_MIN, {374}}, {3601, {374}}, {600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        MeasurementData d = Measurement(3);
        d.job.Interval = c.interval;
        ui.messages.clear();
        CVamor800Doc doc(settings, ui, options);
        EXPECT_EQ(doc.OpenFile(Save(d)), c.messages.empty());
        EXPECT_EQ(ui.MessageIds(), c.messages);
    }
}

TEST_F(Vamor800DocTest, CommandsFollowTheMeasurement) {
    options.SetEn50160WarningHidden(true);
    MeasurementData d = Measurement(3);
    CVamor800Doc p(settings, ui, options);
    ASSERT_TRUE(p.OpenFile(Save(d)));
    EXPECT_TRUE(p.IsCommandEnabled(33034));   // interval export
    EXPECT_TRUE(p.IsCommandEnabled(33035));   // statistics export
    EXPECT_FALSE(p.IsCommandEnabled(33033));  // no events
    EXPECT_FALSE(p.IsCommandEnabled(33036));  // VSE export needs function A
    EXPECT_FALSE(p.IsCommandEnabled(33115));  // 10/15-minute files need A and 300 s
    EXPECT_TRUE(p.IsCommandEnabled(33028));
    // The letter follows the job's measuring function, P here, and the interval length comes from
    // the job's 600 s.
    EXPECT_EQ(p.MeasurementLetter(), 'P');
    EXPECT_EQ(p.GetIntervalLength(), 600);
    // FilePath(false) returns the measurement's folder with a trailing slash.
    EXPECT_EQ(p.FilePath(false), dir.Path() + "/");
}

}  // namespace
}  // namespace varelo

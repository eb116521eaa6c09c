/*
 * Tests the job editor's pages and what they write into a CMeasurementJob. Each page reads its
 * fields from the job (Of or its constructor), checks them in Apply, Accept or Add calls, and
 * returns a PageCheck with a message id, a field, a text and a beep flag. Only an accepted check
 * changes the job. The general page covers tolerances and texts, the measurement period page
 * covers begin, end and weekly segments, and the current page covers ranges and transformers.
 * Interharmonic channels are added and deleted through free functions, and the summary tests check
 * how JobSummary and SummaryColumns turn a job into labelled lines.
 */
#include <gtest/gtest.h>

#include "app/StringTable.h"
#include "job/CurrentPage.h"
#include "job/GeneralPage.h"
#include "job/InterharmonicPage.h"
#include "job/JobCodeTables.h"
#include "job/JobSchedule.h"
#include "job/JobSummary.h"
#include "job/MeasurementPeriodPage.h"
#include "logger/JobWireFormat.h"
#include "logger/LoggerOperations.h"
#include "support/RecordingUserInterface.h"

namespace varelo {
namespace {

TEST(GeneralPage, TolerancesAndHysteresisAreCheckedInOrderThenRounded) {
    struct Case {
        double positive;
        double negative;
        double hysteresis;
        int message;
        JobField field;
    };
    // From the cases, the positive tolerance is accepted from 1 to 20 %, the negative from 1 to
    // 100 % and the hysteresis from 0 to 4 %. The positive tolerance is checked before the
    // negative one, so 0.9 in the positive field reports PositiveTolerance even with a valid
    // negative tolerance.
    const Case cases[] = {
        {20, 10, 0, 0, JobField::None},
        {20.1, 10, 0, 752, JobField::PositiveTolerance},
        {0.9, 10, 0, 753, JobField::PositiveTolerance},
        {10, 0.9, 0, 753, JobField::NegativeTolerance},
        {10, 100.1, 0, 751, JobField::NegativeTolerance},
        {10, 100, 4, 0, JobField::None},
        {10, 10, 4.01, 61715, JobField::Hysteresis},
        {10, 10, -0.1, 61715, JobField::Hysteresis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.positive) + " " + std::to_string(c.negative));
        CMeasurementJob job;
        GeneralPage page = GeneralPage::Of(job);
        page.positiveTolerance = c.positive;
        page.negativeTolerance = c.negative;
        page.hysteresis = c.hysteresis;
        const PageCheck check = page.Apply(job);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.field, c.field);
    }
    CMeasurementJob job;
    GeneralPage page = GeneralPage::Of(job);
    // A default job opens with a positive tolerance of 10 %.
    EXPECT_DOUBLE_EQ(page.positiveTolerance, 10.0);
    EXPECT_EQ(page.Apply(job).message, 0);
    page.positiveTolerance = 20.1;
    EXPECT_EQ(page.Apply(job).text,
              "The maximum positive event tolerance level must not be greater than 20% !");
    page.positiveTolerance = 7.5;
    page.negativeTolerance = 12.3;
    page.titles[0] = std::string(25, 'x');
    // Accepted tolerances become thresholds around 100 %: positive 7.5 gives 100 + 7.5 = 107.5,
    // and negative 12.3 gives 100 − 12.3 = 87.7. A title of 25 characters is cut to 20.
    ASSERT_TRUE(page.Apply(job).Accepted());
    EXPECT_FLOAT_EQ(job.VoltUpperThreshShort, 107.5f);
    EXPECT_FLOAT_EQ(job.VoltLowerThreshShort, 87.7f);
    EXPECT_EQ(job.JobTitle[0].size(), 20u);
}

// Texts are cut to a number of characters, never inside one, and reach the Logger whole: its
// 8-bit code page holds each of these characters in one byte.
TEST(GeneralPage, TextsAreCutByCharactersAndReachTheLoggerWhole) {
    enum class Field { Caption, Text, Interharmonic };
    struct Case {
        Field field;
        std::string entered;
        std::string kept;
    };
    // "Überlandwerk Nord AG" of 20 characters, a text of 40 ending in "ü" and a channel text of
    // 30, each with a character of two bytes.
    const std::string company =
        "\xC3\x9C"
        "berlandwerk Nord AG";
    const std::string feeder = "Ortsnetzstation 17, Abgang 3, Trafo-Men\xC3\xBC";
    const std::string ripple =
        "Rundsteuersignal \xC3\x9C"
        "berlandwerks";
    // Forty characters of two bytes each (80 bytes) are kept in full, so the 40-character limit
    // counts characters, not bytes.
    const std::string umlauts = [] {
        std::string text;
        for (int n = 0; n < 40; ++n)
            text += "\xC3\xA4";
        return text;
    }();
    // Captions hold 20 characters, texts 40 and interharmonic channel texts 30. One character past
    // each limit is dropped without the entry being refused.
    const Case cases[] = {
        {Field::Caption, company, company},
        {Field::Caption, company + "!", company},
        {Field::Text, feeder, feeder},
        {Field::Text, feeder + "s", feeder},
        {Field::Text, umlauts, umlauts},
        {Field::Interharmonic, ripple, ripple},
        {Field::Interharmonic, ripple + "!", ripple},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        auto text = [&c](const CMeasurementJob& job) {
            switch (c.field) {
                case Field::Caption: return job.JobTitle[0];
                case Field::Text: return job.JobText[0];
                case Field::Interharmonic: return job.HarmText[0];
            }
            return std::string();
        };
        CMeasurementJob job;
        GeneralPage page = GeneralPage::Of(job);
        if (c.field == Field::Caption) page.titles[0] = c.entered;
        if (c.field == Field::Text) page.texts[0] = c.entered;
        ASSERT_TRUE(page.Apply(job).Accepted());
        // The channel text goes in through AddInterharmonic, not the page. The general page is
        // still applied first so all three cases start from the same job.
        if (c.field == Field::Interharmonic) {
            ASSERT_TRUE(AddInterharmonic(job, {false, 183, 2, c.entered}).Accepted());
        }
        EXPECT_EQ(text(job), c.kept);

        // The job is encoded as the Logger would receive it, padded with zero bytes to
        // kJobReadBlockSize and decoded again. The cut text must survive this path unchanged.
        const auto written = EncodeJob(job, true);
        std::vector<uint8_t> block(written.begin(), written.end());
        block.resize(kJobReadBlockSize);
        CMeasurementJob back;
        ProtocolDiagnostics diagnostics;
        ASSERT_TRUE(DecodeJob(block, back, true, diagnostics));
        EXPECT_EQ(text(back), c.kept);
    }
    // The Logger's designation: 20 characters, one byte each.
    const std::array<uint8_t, 20> designation = DesignationBytes(company + "!");
    // The leading "Ü" becomes the single byte 0xDC. The "!" that would be the 21st character does
    // not fit in the 20 bytes.
    EXPECT_EQ(designation[0], 0xDC);
    EXPECT_EQ(std::string(designation.begin() + 1, designation.end()), "berlandwerk Nord AG");
}

// A time activated job of 600-s intervals on linear memory for 1008 intervals.
CMeasurementJob WeekJob() {
    // 1008 intervals of 600 s are 604800 s, exactly seven days, so the stop is one week after the
    // start.
    CMeasurementJob job;
    job.Interval = 600;
    job.IntervalMemModel = 0;
    job.NrIntervalMax = 1008;
    job.ProgStartMeas = CTimeStamp(2024, 3, 4, 8, 0, 0);  // a Monday
    job.ProgStopMeas = CTimeStamp(2024, 3, 11, 8, 0, 0);
    return job;
}

TEST(MeasurementPeriodPage, EndBeyondTheCapacityIsCorrectedOnLinearMemory) {
    MeasurementPeriodPage kept(WeekJob());
    // An end that the memory can just hold is accepted unchanged with message 0.
    EXPECT_TRUE(kept.Accept().Accepted());
    EXPECT_EQ(kept.Job().ProgStopMeas, CTimeStamp(2024, 3, 11, 8, 0, 0));  // 1008 x 600 s

    CMeasurementJob later = WeekJob();
    later.ProgStopMeas = CTimeStamp(2024, 3, 11, 8, 10, 0);
    MeasurementPeriodPage corrected(later);
    // Ten minutes past the capacity is corrected back to the last time that fits and reported with
    // 797. The check still counts as accepted.
    const PageCheck check = corrected.Accept();
    EXPECT_EQ(check.message, 797);
    EXPECT_TRUE(check.Accepted());
    EXPECT_EQ(corrected.Job().ProgStopMeas, CTimeStamp(2024, 3, 11, 8, 0, 0));

    later.IntervalMemModel = 1;  // circular memory has no end
    MeasurementPeriodPage circular(later);
    // On circular memory the same late end is kept and nothing is reported.
    EXPECT_EQ(circular.Accept().message, 0);
    EXPECT_EQ(circular.Job().ProgStopMeas, CTimeStamp(2024, 3, 11, 8, 10, 0));

    CMeasurementJob reversed = WeekJob();
    reversed.ProgStopMeas = CTimeStamp(2024, 3, 4, 8, 9, 59);  // rounds down onto the begin
    MeasurementPeriodPage refused(reversed);
    // A stop of 08:09:59 is rounded down to the 600-s interval, which lands on the 08:00 begin. An
    // empty period is refused with 796.
    EXPECT_EQ(refused.Accept().message, 796);
    EXPECT_FALSE(refused.Accept().Accepted());
}

TEST(MeasurementPeriodPage, CapacityCountsOnlyIntervalsInsideTheSegments) {
    CMeasurementJob job = WeekJob();
    job.Interval = 3600;
    job.NrIntervalMax = 10;
    MeasurementPeriodPage page(job);
    // Daily 08:00 - 13:00: five hourly intervals a day, ten take two days.
    ASSERT_TRUE(page.AddSegment(SegmentTime(0, 8, 0), SegmentTime(3, 13, 0)).Accepted());
    EXPECT_EQ(page.Job().NrMeasSectionsProgEnd[0].weekday, 0);  // daily end
    page.SetBegin(CTimeStamp(2024, 3, 4, 8, 0, 0));
    // After SetBegin the expected end is computed for 1008 intervals, not for the job's
    // NrIntervalMax of 10.
    EXPECT_EQ(page.Job().ProgStopMeas,
              EndAfterIntervals(page.Job(), CTimeStamp(2024, 3, 4, 8, 0, 0), 1008));
    page.SetEnd(CTimeStamp(2024, 3, 6, 0, 0, 0));
    const PageCheck check = page.Accept();
    EXPECT_EQ(check.message, 797);
    // With ten hourly intervals inside 08:00–13:00, Monday holds five and Tuesday five, so an end
    // of Wednesday 00:00 is corrected to Tuesday 13:00 with 797.
    EXPECT_EQ(page.Job().ProgStopMeas, CTimeStamp(2024, 3, 5, 13, 0, 0));
}

TEST(MeasurementPeriodPage, SegmentsRefuseEqualEndsOverlapsAndAThird) {
    struct Case {
        const char* name;
        CTimeStamp begin;
        CTimeStamp end;
        int message;
    };
    // Against an existing Monday 08:00 - Friday 17:00.
    const Case cases[] = {
        {"Monday 08:00 to Monday 08:00", SegmentTime(1, 8, 0), SegmentTime(1, 8, 0), 783},
        {"inside the existing one", SegmentTime(2, 9, 0), SegmentTime(2, 10, 0), 790},
        {"daily crosses the weekdays", SegmentTime(0, 6, 0), SegmentTime(0, 7, 0), 790},
        {"wrapping Sunday to Monday into it", SegmentTime(7, 20, 0), SegmentTime(1, 9, 0), 790},
        {"touching its end", SegmentTime(5, 17, 0), SegmentTime(6, 10, 0), 0},
        {"wrapping to touch its begin", SegmentTime(7, 20, 0), SegmentTime(1, 8, 0), 0},
        {"daily begin equals daily end", SegmentTime(0, 1, 0), SegmentTime(4, 1, 0), 783},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementPeriodPage page(WeekJob());
        ASSERT_TRUE(page.AddSegment(SegmentTime(1, 8, 0), SegmentTime(5, 17, 0)).Accepted());
        const PageCheck check = page.AddSegment(c.begin, c.end);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(page.Job().NrMeasSectionsProg, c.message ? 1 : 2);
    }
    MeasurementPeriodPage page(WeekJob());
    ASSERT_TRUE(page.AddSegment(SegmentTime(1, 8, 0), SegmentTime(1, 9, 0)).Accepted());
    ASSERT_TRUE(page.AddSegment(SegmentTime(2, 8, 0), SegmentTime(2, 9, 0)).Accepted());
    // Two segments are the most a job holds. A third is refused with 791 even though it overlaps
    // nothing.
    EXPECT_EQ(page.AddSegment(SegmentTime(3, 8, 0), SegmentTime(3, 9, 0)).message, 791);

    test::RecordingUserInterface ui;
    // Deleting index 0 moves the second segment, a Tuesday one (weekday 2), into slot 0.
    EXPECT_TRUE(page.DeleteSegment(0, ui).Accepted());
    ASSERT_EQ(page.Job().NrMeasSectionsProg, 1);
    EXPECT_EQ(page.Job().NrMeasSectionsProgStart[0].weekday, 2);
    ui.answerYes = true;
    // An index of −1 means no row is selected. The page then asks question 779 and deletes every
    // segment only on Yes.
    page.DeleteSegment(-1, ui);  // none selected: 779 deletes all on Yes
    EXPECT_EQ(ui.asked.at(0).id, 779);
    EXPECT_EQ(page.Job().NrMeasSectionsProg, 0);
}

TEST(MeasurementPeriodPage, SetChoicesAndRoundingFollowTheInterval) {
    const CTimeStamp now(2024, 3, 5, 14, 37, 21);
    struct Case {
        StartChoice choice;
        int32_t interval;
        CTimeStamp begin;
    };
    // Each choice moves from now and then rounds up to the next interval boundary. For example,
    // Plus1 gives 14:37:21 + 1 min = 14:38:21, rounded up at 30 s to 14:38:30.
    const Case cases[] = {
        {StartChoice::Plus1, 30, CTimeStamp(2024, 3, 5, 14, 38, 30)},  // 14:38:21 up to :30
        {StartChoice::Plus2, 600, CTimeStamp(2024, 3, 5, 14, 40, 0)},  // 14:39:21 up to :40
        {StartChoice::Plus15, 900, CTimeStamp(2024, 3, 5, 15, 0, 0)},  // 14:52:21 up to 15:00
        {StartChoice::Plus5, 60, CTimeStamp(2024, 3, 5, 14, 43, 0)},   // 14:42:21 up to :43
        {StartChoice::NextHour, 600, CTimeStamp(2024, 3, 5, 15, 0, 0)},
        {StartChoice::NextDay, 600, CTimeStamp(2024, 3, 6, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        CMeasurementJob job = WeekJob();
        job.Interval = c.interval;
        MeasurementPeriodPage page(job);
        page.Set(c.choice, now);
        EXPECT_EQ(page.Job().ProgStartMeas, c.begin) << StartChoiceMessage(c.choice);
        CTimeStamp end = c.begin;
        // The end follows the new begin by the same 1008 intervals that WeekJob's memory holds.
        end.AddSeconds(1008LL * c.interval);
        EXPECT_EQ(page.Job().ProgStopMeas, end);
    }
    // Rounding down truncates to a multiple of the interval within the day: 14:37:21 becomes
    // 14:37:20 at 5 s, 14:35:00 at 300 s and 14:00:00 at 3600 s.
    EXPECT_EQ(RoundDownToInterval(CTimeStamp(2024, 3, 5, 14, 37, 21), 5),
              CTimeStamp(2024, 3, 5, 14, 37, 20));
    EXPECT_EQ(RoundDownToInterval(CTimeStamp(2024, 3, 5, 14, 37, 21), 300),
              CTimeStamp(2024, 3, 5, 14, 35, 0));
    EXPECT_EQ(RoundDownToInterval(CTimeStamp(2024, 3, 5, 14, 37, 21), 3600),
              CTimeStamp(2024, 3, 5, 14, 0, 0));
}

TEST(CurrentPage, RangesTransformersAndPhaseShiftAreChecked) {
    CMeasurementJob sensorJob;  // extended family with a 1000 A sensor
    sensorJob.InstrHardwNr = 400;
    sensorJob.ClampId = 2;
    sensorJob.MaxClampCurr = 1000;
    struct Case {
        const char* name;
        double phaseRange;
        bool phaseTransformer;
        double secondary;
        int16_t neutral;
        double neutralRange;
        bool special;
        double shift;
        int message;
        JobField field;
    };
    // The phase range is accepted from 0.01 A up to the sensor's maximum, and a transformer
    // secondary of 0 is refused. The neutral range is checked only when the neutral is measured
    // (1), not when it is calculated (2). A phase shift of 9.9 passes while −10 fails.
    const Case cases[] = {
        {"fine", 1000, true, 5, 1, 100, true, 9.9, 0, JobField::None},
        {"phase above Imax", 1000.01, false, 5, 0, 0, false, 0, 872, JobField::PhaseRange},
        {"phase below 0.01", 0.001, false, 5, 0, 0, false, 0, 872, JobField::PhaseRange},
        {"secondary 0", 1000, true, 0, 0, 0, false, 0, 1423, JobField::PhaseSecondary},
        {"neutral measured above Imax", 1000, false, 5, 1, 1001, false, 0, 870,
         JobField::NeutralRange},
        {"neutral calculated unchecked", 1000, false, 5, 2, 1001, false, 0, 0, JobField::None},
        {"phase shift", 1000, false, 5, 0, 0, true, -10, 1106, JobField::PhaseShift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurementJob job = sensorJob;
        CurrentPage page = CurrentPage::Of(job);
        page.phaseRange = c.phaseRange;
        page.phaseTransformer = c.phaseTransformer;
        page.phaseSecondary = c.secondary;
        page.neutral = c.neutral;
        page.neutralRange = c.neutralRange;
        page.specialTransformer = c.special;
        page.phaseShift = c.shift;
        const PageCheck check = page.Apply(job);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.field, c.field);
    }
    CMeasurementJob job = sensorJob;
    CurrentPage page = CurrentPage::Of(job);
    page.phaseRange = 1000.01;
    EXPECT_EQ(page.Apply(job).text,
              "The entered value for the phase current input range is out of range.\nValues must "
              "be within 0.01 to 1000 A.");
    // Without transformers both sides become 1.00 A; a basic-family neutral not measured 15 A.
    CMeasurementJob basic;
    page = CurrentPage::Of(basic);
    page.phaseRange = 150;
    page.neutral = 0;
    page.specialTransformer = true;
    page.phaseShift = -1.25;
    // Raw values are stored in hundredths: 150 A gives 15000, 1.00 A gives 100, 15 A gives 1500
    // and −1.25 gives −125.
    ASSERT_TRUE(page.Apply(basic).Accepted());
    EXPECT_EQ(basic.PhCurrClampRawVal, 15000);
    EXPECT_EQ(basic.PhCurrPrimaryRawVal, 100);
    EXPECT_EQ(basic.PhCurrSecondaryRawVal, 100);
    EXPECT_EQ(basic.NeutralCurrPrimaryRawVal, 100);
    EXPECT_EQ(basic.NeutralClampCurrRawVal, 1500);
    EXPECT_EQ(basic.PhaseCorrRawVal, -125);
}

TEST(InterharmonicPage, ChannelsAreRangeCheckedStoredAndUnique) {
    struct Case {
        const char* name;
        int16_t frequency;
        bool relative;
        double value;
        int message;
        bool beep;
        int16_t stored;
    };
    // Orders run from 0.1 to 50.0 at 50 Hz. At 60 Hz the top order is 41.67, because 2500 / 60 =
    // 41.666. Absolute frequencies run up to 2500 Hz, and 4 Hz is refused. Channels are stored as
    // order × 100, so 2500 Hz at 50 Hz is order 50 and stored as 5000.
    const Case cases[] = {
        {"order 50.0", 50, true, 50.0, 0, false, 5000},
        {"order 50.01", 50, true, 50.01, 1100, false, 0},
        {"order 0.1", 50, true, 0.1, 0, false, 10},
        {"order 0.09", 50, true, 0.09, 1100, false, 0},
        {"order 41.67 at 60 Hz", 60, true, 41.67, 0, false, 4167},
        {"order 41.68 at 60 Hz", 60, true, 41.68, 1100, false, 0},
        {"2500 Hz", 50, false, 2500, 0, false, 5000},
        {"2501 Hz", 50, false, 2501, 826, true, 0},
        {"4 Hz", 50, false, 4, 826, true, 0},
        {"175 Hz at 60 Hz", 60, false, 175, 0, false, 292},  // 175 / 60 = 2.9167
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurementJob job;
        job.PowSysNomFreq = c.frequency;
        const PageCheck check = AddInterharmonic(job, {c.relative, c.value, 2, "ripple"});
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.beep, c.beep);
        EXPECT_EQ(job.NrInterHarm, c.message ? 0 : 1);
        if (c.message == 0) {
            EXPECT_EQ(job.HarmOrder[0], c.stored);
            // HarmFreqSync is 1 for a channel entered as an order and 0 for one entered in Hz.
            EXPECT_EQ(job.HarmFreqSync[0], c.relative ? 1 : 0);
        }
    }
    CMeasurementJob job;
    EXPECT_EQ(AddInterharmonic(job, {true, 50.01, 2, ""}).text,
              "The entered value for order must be within 0.1 to 50.0 !");
    ASSERT_TRUE(AddInterharmonic(job, {true, 3.5, 2, "a"}).Accepted());
    // Two channels are duplicates only when both the order and the measuring principle (the third
    // value) match. A duplicate is refused with 883 and a beep.
    const PageCheck duplicate = AddInterharmonic(job, {true, 3.5, 2, "b"});
    EXPECT_EQ(duplicate.message, 883);
    EXPECT_TRUE(duplicate.beep);
    // The same order measured another way is another channel.
    EXPECT_TRUE(AddInterharmonic(job, {true, 3.5, 1, ""}).Accepted());
    EXPECT_TRUE(AddInterharmonic(job, {false, 175, 2, ""}).Accepted());
    EXPECT_TRUE(AddInterharmonic(job, {true, 7.5, 2, ""}).Accepted());
    EXPECT_TRUE(AddInterharmonic(job, {true, 9.5, 2, ""}).Accepted());
    // Five channels are the most a job holds. The sixth is refused with only a beep and no message
    // id, so Accepted() is false while message is 0.
    const PageCheck sixth = AddInterharmonic(job, {true, 11.5, 2, ""});
    EXPECT_TRUE(sixth.beep);
    EXPECT_EQ(sixth.message, 0);
    EXPECT_FALSE(sixth.Accepted());
    EXPECT_EQ(job.NrInterHarm, 5);

    test::RecordingUserInterface ui;
    EXPECT_TRUE(DeleteInterharmonic(job, 0, ui).Accepted());
    EXPECT_EQ(job.NrInterHarm, 4);
    // Deleting channel 0 removes the first 3.5 channel. The 3.5 channel with principle 1 moves up
    // into slot 0.
    EXPECT_EQ(job.HarmMeasPrinciple[0], 1);
    ui.answerYes = true;
    DeleteInterharmonic(job, -1, ui);
    EXPECT_EQ(job.NrInterHarm, 0);
    // Deleting when no channels are left gives a beep.
    EXPECT_TRUE(DeleteInterharmonic(job, -1, ui).beep);  // nothing left to delete

    EXPECT_DOUBLE_EQ(HertzToOrder(175, 50), 3.5);
    // A frequency is limited to 2500 Hz before it is converted, and the order is given to two
    // decimals: 2500 / 60 = 41.666 becomes 41.67.
    EXPECT_DOUBLE_EQ(HertzToOrder(3000, 60), 41.67);  // limited to 2500 Hz first
    // Orders are turned into whole hertz: 2.92 × 60 = 175.2 gives 175. The order 0.01 at 50 Hz
    // gives 5, though 0.01 × 50 is 0.5.
    EXPECT_DOUBLE_EQ(OrderToHertz(2.92, 60), 175);
    EXPECT_DOUBLE_EQ(OrderToHertz(0.01, 50), 5);
}

// The power averaging reads from its own table, on the summary page and in the list that
// offers it.
TEST(JobSummary, PowerAveragingIsNamedFromThePowerTable) {
    struct Case {
        int16_t code;
        const char* text;
    };
    const Case cases[] = {{kPowerAveragingMinute, "1 minute"}, {kPowerAveragingSecond, "1 second"}};
    // The same code must give the same text both in the summary line labelled Str(232) and in the
    // list PowerAveragingTimes offers.
    for (const Case& c : cases) {
        CMeasurementJob job;
        job.PowMinMaxValInterval = c.code;
        std::string shown;
        for (const JobSummaryLine& line : JobSummary(job))
            if (line.label == Str(232)) shown = line.value;
        EXPECT_EQ(shown, c.text) << c.code;
        bool offered = false;
        for (const JobCode& code : PowerAveragingTimes(60))
            if (code.code == c.code) offered = code.text == c.text;
        EXPECT_TRUE(offered) << c.code;
    }
}

TEST(JobSummary, ExtendedFamilyHidesTheNeutralAndTheCurrentsWithoutThem) {
    CMeasurementJob job;
    job.MeasFunc = kMeasFuncA;
    job.InstrHardwNr = 400;
    job.ClampId = 0;
    job.NeutralMeas = 0;
    // Hardware number 400 without a sensor (ClampId 0) and without neutral measurement hides both
    // columns. Number 300 shows them for the same job.
    const JobSummaryColumns hidden = SummaryColumns(job);
    EXPECT_FALSE(hidden.neutral);
    EXPECT_FALSE(hidden.currents);
    job.InstrHardwNr = 300;
    EXPECT_TRUE(SummaryColumns(job).neutral);
    EXPECT_TRUE(SummaryColumns(job).currents);

    job.JobTitle[0] = "Company:";
    job.JobText[0] = "Orbant";
    job.VoltUpperThreshShort = 110;
    job.VoltLowerThreshShort = 90;
    // The first summary line is the first title and text pair.
    const std::vector<JobSummaryLine> lines = JobSummary(job);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].label, "Company:");
    EXPECT_EQ(lines[0].value, "Orbant");
    bool events = false;
    for (const JobSummaryLine& line : lines)
        if (line.label == "Recording as events") {
            events = true;
            // Thresholds of 110 and 90 are shown as −10.00/+10.00 % of 230 V.
            EXPECT_EQ(line.value, "-10.00/+10.00% of 230 V");
        }
    EXPECT_TRUE(events);

    // Without a sensor the extended family's summary has no current rows at all.
    job.InstrHardwNr = 400;
    auto hasLabel = [](const std::vector<JobSummaryLine>& all, const std::string& label) {
        for (const JobSummaryLine& line : all)
            if (line.label == label) return true;
        return false;
    };
    // Whether the current rows appear follows ClampId alone: with 0 there is no "Max-value" row,
    // and with 1 the row appears.
    EXPECT_FALSE(hasLabel(JobSummary(job), "Max-value"));
    job.ClampId = 1;
    EXPECT_TRUE(hasLabel(JobSummary(job), "Max-value"));
}

}  // namespace
}  // namespace varelo

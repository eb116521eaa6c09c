/*
 * Tests JudgeMeasurement on a synthetic measurement: Measurement builds a count of 10-minute
 * intervals at steady values, and each test alters chosen intervals through Change, the events,
 * limits or period, then judges with a rule set and options. Judge reads the current members on
 * every call, so one Measurement can be judged again after further changes. Criteria are looked up
 * by key through Find, and the checks compare week statuses, cell values, maxima and the overall
 * status. The last test checks how RuleSetForLimits picks a rule set from a limit file's path and
 * text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "evaluation/LimitValues.h"
#include "evaluation/VerdictEngine.h"
#include "measurement/EventList.h"
#include "measurement/IntervalList.h"
#include "measurement/MeasurementJob.h"
#include "measurement/RawScaling.h"
#include "measurement/StatisticList.h"

namespace varelo {
namespace {

// 7 days × 24 hours × 6 intervals an hour = 1008.
constexpr int kWeek = 1008;  // 10-minute intervals in a week
const CTimeStamp kStart(2026, 3, 2, 0, 0, 0);

CTimeStamp After(long long seconds) {
    CTimeStamp t = kStart;
    t.AddSeconds(seconds);
    return t;
}

// A function A measurement of 10-minute intervals at nominal voltage (raw 10000 = 230 V), THD
// 3 %, the 5th harmonic 2 %, Pst 0.5, unbalance 0.5 %, and the current's THD 40 %; one
// statistic segment per interval with every 10-second value at 50 Hz.
struct Measurement {
    CMeasurementJob job;
    CRawScaling scaling;
    CIntervalList intervals;
    CStatisticList statistics;
    CEventList events;
    CLimitValues limits;
    EvaluationPeriod period;

    // Interval i ends at 600 × i seconds after kStart. Raw 10000 × VoltScale 0.023 gives the 230 V
    // nominal.
    explicit Measurement(int count, uint32_t function = kMeasFuncA) {
        job.MeasFunc = function;
        job.Interval = 600;
        job.PowSysNomFreq = 50;
        scaling.NomVolt = 230;
        scaling.VoltScale = 0.023;
        scaling.HarmPercentScale = 0.01;
        scaling.CurrH1Scale = 0.01;
        scaling.IntervalSeconds = 600;
        limits.PowSysNomFreq = 50;
        limits.SetDefaults(50);
        for (int i = 1; i <= count; ++i) {
            CIntervalRecord r;
            r.DateTime = After(600LL * i);
            r.VoltAvgPhaseLxRawVal = {10000, 10000, 10000};
            r.VoltTHDAvgCalc = {3, 3, 3};
            r.CurrTHDAvgCalc = {40, 40, 40, 40};
            r.CurrIh1AvgPhaseLxRawVal = {100, 100, 100};
            for (auto& orders : r.VoltHarmPhaseLxRawVal)
                orders[4] = 200;
            r.FlickPstPhaseLxRawVal = {500, 500, 500};
            r.VoltUnbalance = 50;
            intervals.Add(r);
            if (function == kMeasFuncA) {
                CStatisticSegment s;
                s.DateTime = r.DateTime;
                // 60 ten-second values fill the 600 s of one interval.
                s.Freq10sec[21] = 60;  // the first class above 50 Hz
                statistics.Add(s);
            }
        }
        // As documents propose it: a second before the first interval's end to the last.
        period = {After(599), After(600LL * count)};
    }

    // Runs f on intervals [from, to) (1-based numbers, as they end).
    void Change(int from, int to, const std::function<void(CIntervalRecord&)>& f) {
        // Indices are from − 1 to to − 2. Example: Change(kWeek + 1, kWeek + 101) alters indices
        // 1008 to 1107, the first 100 intervals of week two.
        for (int i = from; i < to; ++i)
            f(intervals[size_t(i - 1)]);
    }

    // Builds the input from the members as they stand now, so changes made after construction
    // count.
    VerdictDocument Judge(RuleSetId rules = RuleSetId::kEn50160Lv, VerdictOptions options = {}) {
        return JudgeMeasurement(
            {intervals, statistics, events, job, limits, scaling, period, rules, options});
    }
};

// Returns null when no criterion has the key. Callers that dereference without an ASSERT rely on
// the key being present.
const CriterionVerdict* Find(const WindowVerdict& window, const std::string& key) {
    for (const CriterionVerdict& c : window.criteria) {
        if (c.key == key) return &c;
    }
    return nullptr;
}

std::vector<VerdictStatus> WeekStatuses(const VerdictDocument& doc) {
    std::vector<VerdictStatus> out;
    for (const WindowVerdict& w : doc.weeks)
        out.push_back(w.status);
    return out;
}

using S = VerdictStatus;

// One windowing case: how many intervals, an optional change, the expected status of each week in
// order, and the overall status.
struct WindowCase {
    const char* name;
    int intervals;
    std::function<void(Measurement&)> change;
    std::vector<VerdictStatus> weeks;
    VerdictStatus overall;
};

TEST(VerdictEngine, JudgesEveryWeekOnItsOwn) {
    const WindowCase cases[] = {
        {"one week", kWeek, nullptr, {S::kPass}, S::kPass},
        {"the second of two weeks fails on its THD",
         2 * kWeek,
         [](Measurement& m) {
             // 100 of week 2's 1008 intervals (10 %) at 9 % against 8 %: the 95 % value is 9.
             m.Change(kWeek + 1, kWeek + 101, [](CIntervalRecord& r) {
                 r.VoltTHDAvgCalc = {9, 9, 9};
             });
         },
         {S::kPass, S::kFail},
         S::kFail},
        {"a trailing day is shown but not judged",
         2 * kWeek + 144,
         nullptr,
         {S::kPass, S::kPass, S::kIncomplete},
         S::kPass},
        {"a part week alone gives no verdict", 500, nullptr, {S::kIncomplete}, S::kInsufficient},
        {"a week with 80 % of its intervals has too few",
         kWeek,
         [](Measurement& m) {
             // Dropping every index divisible by 5 removes 202 of 1008 intervals and keeps 806,
             // about 80 %.
             CIntervalList kept;
             for (size_t i = 0; i < m.intervals.size(); ++i) {
                 if (i % 5 != 0) kept.Add(m.intervals[i]);
             }
             m.intervals = kept;
         },
         {S::kInsufficient},
         S::kInsufficient},
        {"a period without intervals",
         0,
         [](Measurement& m) {
             // With no intervals the constructor's period would run from After(599) back to
             // After(0), so one whole week from kStart is set instead.
             m.period = {After(0), After(7 * 24 * 3600)};
         },
         {S::kInsufficient},
         S::kInsufficient},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh measurement, so no change leaks into the next.
        Measurement m(c.intervals);
        if (c.change) c.change(m);
        const VerdictDocument doc = m.Judge();
        EXPECT_EQ(WeekStatuses(doc), c.weeks);
        EXPECT_EQ(doc.overall, c.overall);
    }
}

TEST(VerdictEngine, AYearGetsFiftyTwoVerdicts) {
    // 52 weeks plus 144 intervals, one day, give 53 windows; the last one is incomplete.
    Measurement m(52 * kWeek + 144);
    // Intervals 10081 to 10279, 199 of them, all lie in week 11, index 10.
    m.Change(10 * kWeek + 1, 10 * kWeek + 200,
             [](CIntervalRecord& r) { r.VoltUnbalance = 300; });  // 3 % in week 11 only
    const VerdictDocument doc = m.Judge();
    ASSERT_EQ(doc.weeks.size(), 53u);
    EXPECT_EQ(doc.JudgedWeeks(), 52u);
    EXPECT_EQ(doc.weeks[10].status, S::kFail);
    EXPECT_EQ(Find(doc.weeks[10], "unbalance")->status, S::kFail);
    EXPECT_EQ(doc.weeks[9].status, S::kPass);
    EXPECT_EQ(doc.weeks[52].status, S::kIncomplete);
    // Week 52 ends exactly at the end of interval 52 × 1008.
    EXPECT_EQ(doc.weeks[51].end, After(600LL * 52 * kWeek));
}

TEST(VerdictEngine, TheNinetyFiveValueJudgesAndTheMaximumIsEvidence) {
    Measurement m(kWeek);
    // 50 of 1008 intervals (4.96 %) with THD 12 % and the 5th harmonic at 7 % (limits 8 and 6):
    // the 958th smallest value is still the ordinary one.
    m.Change(1, 51, [](CIntervalRecord& r) {
        r.VoltTHDAvgCalc = {12, 12, 12};
        for (auto& orders : r.VoltHarmPhaseLxRawVal)
            orders[4] = 700;
    });
    const VerdictDocument doc = m.Judge();
    const CriterionVerdict* thd = Find(doc.weeks[0], "thd-v");
    ASSERT_NE(thd, nullptr);
    EXPECT_EQ(thd->status, S::kPass);
    // value is the 95 % value, 3, and maximum is 12, from the 50 changed intervals.
    EXPECT_DOUBLE_EQ(*thd->cells[0].value, 3);
    EXPECT_DOUBLE_EQ(*thd->cells[0].maximum, 12);
    const CriterionVerdict* h5 = Find(doc.weeks[0], "harmonic-v-5");
    ASSERT_NE(h5, nullptr);
    EXPECT_EQ(h5->status, S::kPass);
    EXPECT_DOUBLE_EQ(*h5->cells[1].maximum, 7);
    EXPECT_EQ(doc.overall, S::kPass);

    // One interval more above the limit moves the 95 % value there (51 > 50.4 allowed).
    m.Change(51, 52, [](CIntervalRecord& r) { r.VoltTHDAvgCalc = {12, 12, 12}; });
    EXPECT_EQ(Find(m.Judge().weeks[0], "thd-v")->status, S::kFail);
    // The table summary's marks judge the maximum as well.
    EXPECT_EQ(Find(Measurement(kWeek).Judge(RuleSetId::kTableMarks).weeks[0], "thd-v")->status,
              S::kPass);
    EXPECT_EQ(m.Judge(RuleSetId::kTableMarks).overall, S::kFail);
}

TEST(VerdictEngine, FlaggedIntervalsAreLeftOutOfTheVoltageStatistics) {
    Measurement m(kWeek);
    // Three intervals of an interruption (-99.87 %), and a dip inside interval 500 of -20 %.
    m.Change(100, 103, [](CIntervalRecord& r) {
        // Intervals 100 to 102 are flagged by status. The dip below falls inside interval 500,
        // which covers 600 × 499 to 600 × 500 s, so that interval is flagged as well: 4 in all.
        r.Status = kStatusLineInterruption;
        r.VoltAvgPhaseLxRawVal = {13, 13, 13};
    });
    m.Change(500, 501, [](CIntervalRecord& r) { r.VoltAvgPhaseLxRawVal = {8000, 8000, 8000}; });
    CEventRecord dip;
    dip.Kind = kEventOther;
    dip.Phase = 1;
    dip.StartDateTime = After(600LL * 499 + 30);
    dip.EndDateTime = After(600LL * 499 + 31);
    m.events.Add(dip);

    const VerdictDocument excluded = m.Judge();
    EXPECT_EQ(excluded.weeks[0].flagged, 4u);
    EXPECT_EQ(excluded.weeks[0].used, size_t(kWeek - 4));
    EXPECT_EQ(Find(excluded.weeks[0], "voltage-lowest")->status, S::kPass);
    // With the flagged intervals left out, every remaining interval is at nominal, so the lowest
    // deviation is 0 %.
    EXPECT_DOUBLE_EQ(*Find(excluded.weeks[0], "voltage-lowest")->cells[0].value, 0);
    EXPECT_EQ(excluded.overall, S::kPass);
    EXPECT_EQ(excluded.events.byKind[2], 1);

    VerdictOptions include;
    include.includeFlagged = true;
    const VerdictDocument included = m.Judge(RuleSetId::kEn50160Lv, include);
    EXPECT_TRUE(included.flaggedIncluded);
    EXPECT_EQ(included.weeks[0].used, size_t(kWeek));
    const CriterionVerdict* lowest = Find(included.weeks[0], "voltage-lowest");
    // 13 × 0.023 = 0.299 V, which is 0.13 % of 230 V: a deviation of about −99.87 %.
    EXPECT_NEAR(*lowest->cells[0].value, 13 * 0.023 / 230 * 100 - 100, 1e-9);
    EXPECT_EQ(lowest->status, S::kFail);
    EXPECT_EQ(included.overall, S::kFail);
}

TEST(VerdictEngine, CurrentsAreInformativeUnderTheStandards) {
    Measurement m(kWeek);  // THD I 40 % against the file's 8 %
    const VerdictDocument doc = m.Judge();
    const CriterionVerdict* thdI = Find(doc.weeks[0], "thd-i");
    ASSERT_NE(thdI, nullptr);
    EXPECT_EQ(thdI->status, S::kInformative);
    EXPECT_FALSE(thdI->limit.has_value());
    EXPECT_DOUBLE_EQ(*thdI->cells[2].value, 40);
    EXPECT_EQ(doc.overall, S::kPass);
    // The same 40 % current THD counts under the table marks and fails there.
    EXPECT_EQ(m.Judge(RuleSetId::kTableMarks).overall, S::kFail);
    // IEEE 519 judges the voltage distortion only.
    const VerdictDocument ieee = m.Judge(RuleSetId::kIeee519);
    EXPECT_EQ(Find(ieee.weeks[0], "thd-v")->status, S::kPass);
    EXPECT_EQ(Find(ieee.weeks[0], "plt")->status, S::kInformative);
    EXPECT_EQ(Find(ieee.weeks[0], "voltage-band")->status, S::kInformative);
}

TEST(VerdictEngine, WhatAMeasurementLacksIsNotMeasured) {
    Measurement single(kWeek);
    // With one phase there is no unbalance to judge and one cell per voltage criterion.
    single.job.VoltPowSysType = kPowSysSinglePhase;
    const VerdictDocument one = single.Judge();
    EXPECT_EQ(Find(one.weeks[0], "unbalance")->status, S::kNotMeasured);
    EXPECT_EQ(Find(one.weeks[0], "voltage-band")->cells.size(), 1u);
    EXPECT_EQ(one.overall, S::kPass);

    // Function P adds no statistic segments, so every whole-period criterion is not measured.
    Measurement p(kWeek, kMeasFuncP);  // function P: no statistic segments, no harmonics
    const VerdictDocument doc = p.Judge();
    ASSERT_TRUE(doc.wholePeriod.has_value());
    for (const CriterionVerdict& c : doc.wholePeriod->criteria)
        EXPECT_EQ(c.status, S::kNotMeasured) << c.key;
    EXPECT_EQ(Find(doc.weeks[0], "harmonic-v-5"), nullptr);
    EXPECT_EQ(doc.overall, S::kPass);
}

TEST(VerdictEngine, FrequencyIsJudgedOverTheWholePeriod) {
    Measurement m(2 * kWeek);
    EXPECT_EQ(m.Judge().wholePeriod->status, S::kPass);
    // 0.6 % of the 10-second values 0.7 Hz above 50 Hz: outside 99.5 % within +-1 %.
    for (size_t i = 0; i < 12; ++i) {
        m.statistics[i * 100].Freq10sec[21] = 0;
        m.statistics[i * 100].Freq10sec[27] = 60;
    }
    const VerdictDocument doc = m.Judge();
    EXPECT_EQ(Find(*doc.wholePeriod, "frequency-band")->status, S::kFail);
    EXPECT_EQ(Find(*doc.wholePeriod, "frequency-all")->status, S::kPass);
    EXPECT_EQ(doc.overall, S::kFail);
}

TEST(VerdictEngine, LimitsForAnotherFrequencyGiveNoVerdictUnlessAccepted) {
    Measurement m(kWeek);
    // Limits for 60 Hz against a job at 50 Hz: judging is refused unless acceptOtherFrequency is
    // set.
    m.limits.SetDefaults(60);
    const VerdictDocument refused = m.Judge();
    EXPECT_TRUE(refused.frequencyMismatch);
    EXPECT_TRUE(refused.weeks.empty());
    EXPECT_EQ(refused.overall, S::kInsufficient);

    VerdictOptions accept;
    accept.acceptOtherFrequency = true;
    const VerdictDocument taken = m.Judge(RuleSetId::kEn50160Lv, accept);
    EXPECT_TRUE(taken.frequencyMismatchAccepted);
    EXPECT_EQ(taken.weeks.size(), 1u);
    EXPECT_TRUE(taken.HasVerdict());
}

// Known file names choose a rule set whatever their letter case. A "Rules:" line in the limit
// text, in either case, overrides the name. Unknown rules text or an unknown name falls back to
// the table marks.
TEST(RuleSet, ALimitFileNamesItsRulesOrIsJudgedByTheTableMarks) {
    CLimitValues limits;
    EXPECT_EQ(RuleSetForLimits("/data/En50160-50Hz.gwd", limits), RuleSetId::kEn50160Lv);
    EXPECT_EQ(RuleSetForLimits("/data/en50160-mv-50hz.GWD", limits), RuleSetId::kEn50160Mv);
    EXPECT_EQ(RuleSetForLimits("/data/IEEE519-69kV-60Hz.gwd", limits), RuleSetId::kIeee519);
    EXPECT_EQ(RuleSetForLimits("/home/site.gwd", limits), RuleSetId::kTableMarks);
    limits.Text = "Plant 4 feeder\r\nRules: EN 50160 MV. Agreed 2026.";
    EXPECT_EQ(RuleSetForLimits("/home/site.gwd", limits), RuleSetId::kEn50160Mv);
    limits.Text = "rules: iec61000-2-2";
    EXPECT_EQ(RuleSetForLimits("/data/En50160-50Hz.gwd", limits), RuleSetId::kIec61000_2_2);
    limits.Text = "Rules: my own";
    EXPECT_EQ(RuleSetForLimits("/home/site.gwd", limits), RuleSetId::kTableMarks);
}

}  // namespace
}  // namespace varelo

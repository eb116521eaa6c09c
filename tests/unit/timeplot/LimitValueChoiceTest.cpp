/*
 * Tests how LimitValueChoice turns a diagram's curve list into limit entries, using the built-in
 * 50 Hz limits, a default job and QuantitySettings. Voltage and frequency limits give two entries
 * each, one per band, other limits give one, and curves without a limit give none. Each entry
 * records its curve's index in the list and its band. Selection and Select convert between an
 * entry index and that curve and band pair, and ChooseNone clears the curve.
 */
#include <gtest/gtest.h>

#include "evaluation/LimitValues.h"
#include "measurement/MeasurementJob.h"
#include "timeplot/LimitValueChoice.h"

namespace varelo {
namespace {

using Texts = std::vector<std::string>;

// The built-in 50 Hz limits over a 230 V job.
class LimitValueChoiceTest : public ::testing::Test {
protected:
    LimitValueChoiceTest() { limits.SetDefaults(50); }
    // A curve of -1 means no limit line is shown yet; band is then ignored.
    LimitValueChoice Choice(const std::vector<int>& curves, int curve = -1, int band = 0) {
        return LimitValueChoice(curves, {limits, job, settings}, PhaseLabels::L123, curve, band);
    }
    static Texts TextsOf(const LimitValueChoice& choice) {
        Texts texts;
        for (const auto& e : choice.Entries())
            texts.push_back(e.text);
        return texts;
    }
    CLimitValues limits;
    CMeasurementJob job;
    // With these values harmonic voltage limits read in percent; changing voltageReference to
    // kHarmonicsAbsolute turns them into volts.
    QuantitySettings settings{kHarmonicsInNominal, kHarmonicsAbsolute, 50};
};

TEST_F(LimitValueChoiceTest, PairsForFrequencyAndVoltagesOneEntryForOtherLimits) {
    const LimitValueChoice choice = Choice({1011, 1031, 2, 1305, 1017});
    EXPECT_EQ(TextsOf(choice), (Texts{
                                   "V average L1\t[95%]   +10/ -10 %",
                                   "V average L1\t[100%] +10/ -15 %",
                                   "frequency\t[99.5%] +1/ -1 %",
                                   "frequency\t[100%] +4/ -6 %",
                                   // The decimals of the channels' values: two for
                                   // harmonics, three for flicker.
                                   "V h5 L1\t6.00 %",
                                   "Flicker Pst L1\t1.000",
                               }));
    std::vector<std::pair<int, int>> curveAndBand;
    for (const auto& e : choice.Entries())
        curveAndBand.emplace_back(e.curve, e.band);
    // Curve 1031 at index 1 has no limit, so index 1 is skipped and the six entries cover indices
    // 0, 2, 3 and 4.
    EXPECT_EQ(curveAndBand,
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 0}, {2, 1}, {3, 0}, {4, 0}}));
    EXPECT_EQ(choice.Selection(), 0);  // no limit line: the first entry

    settings.voltageReference = kHarmonicsAbsolute;
    EXPECT_EQ(TextsOf(Choice({2305})), (Texts{"V h5 L2\t13.80 V"}));  // 6 % of 230 V
    // Current harmonic limits keep two decimals.
    limits.CurrHarm[4] = 12.5f;
    EXPECT_EQ(TextsOf(Choice({1125})), (Texts{"I h5 L1\t12.50 A"}));
}

TEST_F(LimitValueChoiceTest, TheCurrentLimitLineIsSelectedAndWithoutMeansNone) {
    const std::vector<int> curves = {1011, 2, 1305};
    // Curve 0 with band 1 is entry 1, and frequency at index 1 with band 0 is entry 2. Curve 2 has
    // a single entry, so band 1 still selects entry 4.
    EXPECT_EQ(Choice(curves, 0, 1).Selection(), 1);
    EXPECT_EQ(Choice(curves, 1, 0).Selection(), 2);
    LimitValueChoice choice = Choice(curves, 2, 1);  // a single limit has one entry
    EXPECT_EQ(choice.Selection(), 4);
    EXPECT_EQ(choice.Curve(), 2);
    choice.Select(3);
    EXPECT_EQ(choice.Curve(), 1);
    EXPECT_EQ(choice.Band(), 1);
    // Choosing no line is a valid answer, so the choice can still be accepted.
    choice.ChooseNone();
    EXPECT_EQ(choice.Curve(), -1);
    EXPECT_TRUE(choice.CanAccept());
}

TEST_F(LimitValueChoiceTest, HarmonicsOnlyGiveOneEntryPerHarmonicWithALimit) {
    limits.SetHarmonicLimit(9, 0.4f);  // would read "0" with the decimals of the scale
    const LimitValueChoice choice =
        Choice({1302, 1303, 2305, 3307, 1309, 1330});  // h30 has no limit
    EXPECT_EQ(TextsOf(choice), (Texts{"V h2 L1\t2.00 %", "V h3 L1\t5.00 %", "V h5 L2\t6.00 %",
                                      "V h7 L3\t5.00 %", "V h9 L1\t0.40 %"}));

    // Neither curve has a limit, so the list is empty and there is nothing to accept.
    const LimitValueChoice none = Choice({1031, 1067});
    EXPECT_TRUE(none.Entries().empty());
    EXPECT_FALSE(none.CanAccept());
    EXPECT_EQ(none.Curve(), -1);
}

}  // namespace
}  // namespace varelo

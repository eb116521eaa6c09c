/*
 * Splits a record's harmonic limits of one kind, voltage or current, into two lists: orders with a
 * positive limit (Right) and all others (Left). Accept writes them back into one array, storing a
 * left-list order's limit negated so that the constructor can offer its magnitude again. Set
 * passes a checked order and value to the lists' SetSelected. TakeVse recomputes every value and
 * the THD from a VSE model.
 */
#include "evaluation/LimitEditor/HarmonicLimitsModel.h"

#include <cmath>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "evaluation/LimitValues.h"

namespace varelo {

CHarmonicLimitsModel::CHarmonicLimitsModel(Mode mode, const CLimitValues& limits, bool changed)
    : mode_(mode) {
    const bool voltage = mode == Mode::Voltage;
    CLimitValues defaults;
    if (voltage) defaults.SetDefaults(limits.NominalFrequency());
    thd_ = voltage ? limits.THD : limits.CurrTHD;
    vse_ = {limits.RatedCurrent, limits.RatedPower, limits.ShortCircuitPower, limits.ParameterN};
    for (int n = kFirstOrder; n <= kLastOrder; ++n) {
        const float value = voltage ? limits.HarmonicLimit(n) : limits.CurrHarm[size_t(n - 1)];
        if (value > 0) {
            lists_.Right().push_back({n, value});
            continue;
        }
        // Until this kind has been edited, a left-list order offers its default limit; after that,
        // it offers the magnitude of its stored negative value.
        const float offered =
            !changed ? (voltage ? defaults.HarmonicLimit(n) : DefaultCurrentHarmonicLimit(n))
                     : std::fabs(value);
        lists_.Left().push_back({n, offered});
    }
}

LimitCheck CHarmonicLimitsModel::Set(const std::string& order, const std::string& value) {
    long long n = 0;
    if (!ParseInteger(order, n) || n < kFirstOrder || n > kLastOrder)
        return {171,
                Msg(tid::kRankHarmonicMustWithin,
                    {std::to_string(kFirstOrder), std::to_string(kLastOrder)}),
                kOrder};
    double v = 0;
    const bool number = ParseDecimal(value, v);
    v = RoundTo2(v);
    // Only voltage limits are bounded to 0..100 %; a current value just has to be a number.
    if (!number || (mode_ == Mode::Voltage && (v < 0 || v > 100)))
        return {166, Msg(tid::kValueLimitValueMustWithinPercent, {"0", "100"}), kValue};
    lists_.SetSelected({int(n), float(v)});
    return {};
}

LimitCheck CHarmonicLimitsModel::Accept(const std::string& thd) {
    double v = 0;
    if (!ParseDecimal(thd, v))
        return {166, Msg(tid::kValueLimitValueMustWithinPercent, {"0", "100"}), kThd};
    thd_ = float(RoundTo2(v));
    limits_.fill(0);
    // This array is indexed from kFirstOrder, while the record's CurrHarm is indexed from order 1.
    for (const LimitItem& item : lists_.Right())
        limits_[size_t(item.key - kFirstOrder)] = item.value;
    // A 0 stays 0: a negated 0 would be written as "-0".
    for (const LimitItem& item : lists_.Left())
        limits_[size_t(item.key - kFirstOrder)] = item.value > 0 ? -item.value : 0.0f;
    return {};
}

void CHarmonicLimitsModel::TakeVse(const CVseModel& vse) {
    vse_ = vse.Inputs();
    const double k = vse.K();
    auto recompute = [&](std::vector<LimitItem>& list) {
        for (LimitItem& item : list)
            item.value = float(RoundTo2(vse_.parameters[size_t(item.key - 1)] * k));
    };
    recompute(lists_.Left());
    recompute(lists_.Right());
    thd_ = float(RoundTo2(vse.Thd()));
}

}  // namespace varelo

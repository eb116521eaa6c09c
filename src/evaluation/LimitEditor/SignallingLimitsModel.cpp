/*
 * Edits the signalling-voltage limits as two lists in 5 Hz steps: set limits on the right, and
 * unset frequencies with their default on the left. Set checks a typed pair, and Limits turns the
 * right list back into the record's array.
 */
#include "evaluation/LimitEditor/SignallingLimitsModel.h"

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "evaluation/LimitValues.h"

namespace varelo {

CSignallingLimitsModel::CSignallingLimitsModel(const CLimitValues& limits) {
    CLimitValues defaults;
    defaults.SetDefaults(50);  // the curve does not depend on the nominal frequency
    for (int f = kLowest; f <= kHighest; f += 5) {
        const float value = limits.SignallingLimit(f);
        // A limit not above 0 means unset, so the frequency goes to the left list carrying the
        // default curve value.
        if (value > 0)
            lists_.Right().push_back({f, value});
        else
            lists_.Left().push_back({f, defaults.SignallingLimit(f)});
    }
}

LimitCheck CSignallingLimitsModel::Set(std::string& frequency, const std::string& value) {
    long long f = 0;
    double typed = 0;
    // A decimal frequency is rounded down like the rest.
    if (!ParseInteger(frequency, f) && ParseDecimal(frequency, typed))
        f = (long long)typed;
    else if (!ParseInteger(frequency, f))
        f = -1;
    if (f >= 0) {
        // Snaps down to a multiple of 5 and writes the result back into the caller's text, so 123
        // becomes "120". Unreadable or negative input stays below 0 and fails the range check.
        f -= f % 5;
        frequency = std::to_string(f);
    }
    if (f < kLowest || f > kHighest)
        return {
            164,
            Msg(tid::kFrequencyMustWithinHzHz, {std::to_string(kLowest), std::to_string(kHighest)}),
            kFrequency};
    double v = 0;
    const bool number = ParseDecimal(value, v);
    // Rounding happens before the range check, so 100.004 passes as 100.
    v = RoundTo2(v);
    if (!number || v < 0 || v > 100)
        return {166, Msg(tid::kValueLimitValueMustWithinPercent, {"0", "100"}), kValue};
    lists_.SetSelected({int(f), float(v)});
    return {};
}

std::array<float, 600> CSignallingLimitsModel::Limits() const {
    CLimitValues result;
    for (const LimitItem& item : lists_.Right())
        result.SetSignallingLimit(item.key, item.value);
    return result.SignallingVolt;
}

}  // namespace varelo

/*
 * Holds the inputs of the harmonic parameter dialog: rated current, rated power, short-circuit
 * power and one parameter for each order from 2 to 50. Set edits parameters_, and Accept writes
 * the three ratings and all parameters back into inputs_ together. K and Thd derive figures from
 * the accepted ratings.
 */
#include "evaluation/LimitEditor/VseModel.h"

#include <cmath>

#include "app/StringTable.h"
#include "app/TextIds.h"

namespace varelo {

namespace {

constexpr int kFirstOrder = 2;
constexpr int kLastOrder = 50;

}  // namespace

float CVseModel::StandardParameter(int order) {
    switch (order) {
        case 1: return 0;
        case 3: return 6;
        case 5: return 15;
        case 7: return 10;
        case 11: return 5;
        case 13: return 4;
        case 17: return 2;
        case 19: return 1.5f;
        // Orders without their own case get 1 from 2 to 50 and 0 outside that range: order 4 gives
        // 1, and order 51 gives 0.
        default: return order >= kFirstOrder && order <= kLastOrder ? 1.0f : 0.0f;
    }
}

CVseModel::CVseModel(const VseInputs& inputs) : inputs_(inputs) {
    bool allZero = true;
    // When every stored parameter is 0, none have been set, so the standard values are offered
    // instead.
    for (float p : inputs.parameters)
        allZero = allZero && p == 0;
    for (int n = kFirstOrder; n <= kLastOrder; ++n)
        parameters_.push_back(
            {n, allZero ? StandardParameter(n) : inputs.parameters[size_t(n - 1)]});
}

std::string CVseModel::FieldText(Field field) const {
    switch (field) {
        case kRatedCurrent: return FormatFixed2(inputs_.ratedCurrent);
        case kRatedPower: return FormatFixed2(inputs_.ratedPower);
        case kShortCircuitPower: return FormatFixed2(inputs_.shortCircuitPower);
        default: return {};
    }
}

void CVseModel::Standard() {
    for (LimitItem& item : parameters_)
        item.value = StandardParameter(item.key);
}

LimitCheck CVseModel::Set(const std::string& order, const std::string& value, int& row) {
    long long n = 0;
    if (!ParseInteger(order, n) || n < kFirstOrder || n > kLastOrder)
        return {171,
                Msg(tid::kRankHarmonicMustWithin,
                    {std::to_string(kFirstOrder), std::to_string(kLastOrder)}),
                kOrder};
    double v = 0;
    if (!ParseDecimal(value, v)) v = 0;
    // An unreadable value becomes 0, and negatives are raised to 0. row reports the table row, so
    // order 5 gives row 3.
    v = std::max(RoundTo2(v), 0.0);
    row = int(n) - kFirstOrder;
    parameters_[size_t(row)].value = float(v);
    return {};
}

LimitCheck CVseModel::Accept(const std::string& ratedCurrent, const std::string& ratedPower,
                             const std::string& shortCircuitPower) {
    const std::string* texts[3] = {&ratedCurrent, &ratedPower, &shortCircuitPower};
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (!ParseDecimal(*texts[i], v)) v = 0;
        values[i] = RoundTo2(v);
        // Values are rounded first, so "0.004" becomes 0 and is refused. The index i names the
        // failing field, and nothing is taken.
        if (!(values[i] > 0))
            return {1378, Msg(tid::kValueMustGreaterThan, {kLabels[i], "0.0"}), i};
    }
    inputs_.ratedCurrent = float(values[0]);
    inputs_.ratedPower = float(values[1]);
    inputs_.shortCircuitPower = float(values[2]);
    // The array is cleared first, so index 0 (order 1) is written as 0, and order n goes to index
    // n - 1.
    inputs_.parameters.fill(0);
    for (const LimitItem& item : parameters_)
        inputs_.parameters[size_t(item.key - 1)] = item.value;
    return {};
}

double CVseModel::K() const {
    // Returns 0 when rated power is not above 0, nan included, so it is never divided by. Example:
    // 1000 / 10 gives sqrt 10, and 10 * 100 A * 0.001 gives 1.0.
    if (!(inputs_.ratedPower > 0)) return 0;
    return std::sqrt(double(inputs_.shortCircuitPower) / inputs_.ratedPower) *
           inputs_.ratedCurrent * 0.001;
}

double CVseModel::Thd() const {
    if (!(inputs_.ratedPower > 0)) return 0;
    return 2 * std::sqrt(double(inputs_.shortCircuitPower) / inputs_.ratedPower);
}

}  // namespace varelo

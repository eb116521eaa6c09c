/*
 * Converts channel records into the channel dialog's field texts and back again.
 * AoaChannelFieldsOf formats the numbers with FieldNumber. CheckAoaChannel parses the typed texts,
 * checks them in a fixed order and returns the first refusal with its message and field, or else
 * updates the channel. AoaChannelName builds a display name from quantity ranges or the quantity
 * catalogue, AoaQuantityChoices lists the quantities a measurement function offers, and
 * CheckAoaName trims a typed name.
 */
#include "timeplot/AoaDefinition/AoaChannelFieldRules.h"

#include <charconv>
#include <cmath>

#include "app/StringTable.h"
#include "measurement/MeasurementJob.h"
#include "measurement/QuantityCatalogue.h"
#include "timeplot/AoaDefinition/AOAApplication.h"

namespace varelo {

namespace {

constexpr int kVoltageHarmonicName = 333;        // "V h"
constexpr int kCurrentHarmonicName = 905;        // "I h"
constexpr int kVoltageInterharmonicName = 1524;  // "V %s Hz"
constexpr int kInterharmonicName = 283;          // "Interharmonic"
constexpr int kNameEmpty = 869;
constexpr int kNoChannel = 284;
constexpr int kNotAPercentage = 285;
constexpr int kOutOfRange = 61715;
constexpr int kValueType = 6;  // the only scaling type that is not a percentage
constexpr double kFrequencyMax = 1000000;
constexpr double kValueLimit = 999000;
constexpr double kPercentLimit = 100;

bool InRange(int id, int first, int last) {
    return id >= first && id <= last;
}

// A number as a field shows it: no trailing zeros, no exponent for the ranges allowed.
std::string FieldNumber(double value) {
    // 12.5 prints as 12.500000 and loses its zeros to give 12.5; 100 keeps its zeros because the
    // point stops the cut, giving 100. and then 100; -0.0000001 prints as -0.000000, ends as -0
    // and is shown as 0.
    std::string text = FormatPrintf("%.6f", {value});
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

// The whole text must be a number; surrounding blanks are allowed.
bool ParseNumber(const std::string& text, double& value) {
    // Only blanks and tabs are trimmed; an empty or all-blank text is no number.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars does not accept a leading plus, so one is skipped: "+5" parses as 5.
    if (*begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Every trimmed character must be consumed, so "12abc" is refused; "inf" and "nan" parse but
    // fail the finiteness test.
    return error == std::errc() && stop == end && std::isfinite(value);
}

AoaChannelCheck Refusal(int message, AoaChannelField field,
                        std::initializer_list<std::string> args = {}) {
    return {message, Msg(message, args), field};
}

}  // namespace

std::string AoaChannelName(const CAOAChannelInfo& channel) {
    const int quantity = channel.Quantity;
    if (quantity == kAoaInterharmonicByParameters) {
        // With FreqMeasurement 1 the value is a harmonic order rounded to two decimals: 3.456
        // becomes round(345.6) / 100 = 3.46, which is appended to the voltage-harmonic name;
        // otherwise the frequency is formatted with one decimal into the interharmonic format.
        if (channel.FreqMeasurement == 1) {
            return Str(kVoltageHarmonicName) +
                   FieldNumber(std::round(channel.FreqOrOrder * 100) / 100);
        }
        return FormatPrintf(Str(kVoltageInterharmonicName),
                            {FormatPrintf("%.1f", {double(channel.FreqOrOrder)})});
    }
    // Ranged ids subtract a fixed base to get the number shown, so 401 gives "Interharmonic 1".
    if (InRange(quantity, kVoltageInterharmonicFirst, kVoltageInterharmonicLast))
        return Str(kInterharmonicName) + " " + std::to_string(quantity - 400);
    if (InRange(quantity, kVoltageHarmonicFirst, kVoltageHarmonicLast))
        return Str(kVoltageHarmonicName) + std::to_string(quantity - 300);
    if (InRange(quantity, kCurrentHarmonicFirst, kCurrentHarmonicLast))
        return Str(kCurrentHarmonicName) + std::to_string(quantity - 120);
    // Any other quantity takes its name from the catalogue; an unknown one gives an empty name.
    const QuantityRow* row = FindQuantity(quantity);
    return row ? Str(row->nameId) : std::string();
}

bool IsOncePerMeasurement(int quantity) {
    const QuantityRow* row = FindQuantity(quantity);
    return row && row->single;
}

std::vector<int> AoaQuantityChoices(uint32_t measFunc) {
    // Functions A and P share the long list of entries, and the harmonic and interharmonic ranges
    // come only with A; any other function gets only 12, 11, 13, 31, 32, 41, 42, 111 and 112.
    const bool aOrP = measFunc == kMeasFuncA || measFunc == kMeasFuncP;
    // Ids are appended in the order the dialog shows them and are not sorted.
    std::vector<int> list = {12, 11, 13};
    auto add = [&list](std::initializer_list<int> ids) { list.insert(list.end(), ids); };
    auto addRange = [&list](int first, int last) {
        for (int id = first; id <= last; ++id)
            list.push_back(id);
    };
    if (aOrP) add({20, 95, 102});
    add({31, 32});
    if (aOrP) add({38});
    add({41, 42});
    if (aOrP) add({48, 17, 18, 1, 110});
    add({111, 112});
    if (aOrP) add({2, 33, 37, 43, 47});
    if (measFunc == kMeasFuncA) {
        add({kAoaInterharmonicByParameters});
        addRange(kVoltageInterharmonicFirst, kVoltageInterharmonicLast);
        addRange(kVoltageHarmonicFirst, kVoltageHarmonicLast);
        addRange(kCurrentHarmonicFirst, kCurrentHarmonicLast);
    }
    if (aOrP) {
        add({22, 21, 39, 40, 49, 50, 109});
        addRange(60, 77);
        add({103, 105});
        addRange(78, 83);
        add({104, 106, 97, 96, 100, 99, 107, 108});
        addRange(84, 89);
    }
    return list;
}

std::vector<int> AoaPhaseChoices(uint8_t phaseMode) {
    if (phaseMode == CAOAApplication::kMixed) return {1, 2, 3};
    return {0};
}

AoaChannelFields AoaChannelFieldsOf(const CAOAChannelInfo& channel) {
    AoaChannelFields fields;
    fields.quantity = channel.Quantity;
    fields.phase = channel.Phase;
    fields.freqMeasurement = channel.FreqMeasurement;
    fields.freqOrOrder = FieldNumber(channel.FreqOrOrder);
    fields.measPrinciple = channel.MeasPrinciple;
    fields.beginType = channel.BeginType;
    fields.beginValue = FieldNumber(channel.BeginValue);
    fields.endType = channel.EndType;
    fields.endValue = FieldNumber(channel.EndValue);
    fields.rounding = channel.Rounding != 0;
    return fields;
}

AoaChannelCheck CheckAoaChannel(const AoaChannelFields& fields, uint8_t phaseMode,
                                CAOAChannelInfo& channel) {
    // Checks stop at the first failure, in this order: quantity, frequency, both value ranges,
    // then the percentage test, so the message names the first bad field in that order.
    if (fields.quantity < 0) return Refusal(kNoChannel, AoaChannelField::Quantity);
    const bool byParameters = fields.quantity == kAoaInterharmonicByParameters;
    double frequency = 0;
    // Only quantity 400 reads the frequency text; for any other quantity that text is ignored.
    if (byParameters && !(ParseNumber(fields.freqOrOrder, frequency) && frequency >= 0 &&
                          frequency <= kFrequencyMax))
        return Refusal(kOutOfRange, AoaChannelField::FreqOrOrder, {"0", "1000000"});
    double begin = 0;
    double end = 0;
    const struct {
        const std::string& text;
        double& value;
        uint8_t type;
        AoaChannelField field;
    } values[] = {{fields.beginValue, begin, fields.beginType, AoaChannelField::BeginValue},
                  {fields.endValue, end, fields.endType, AoaChannelField::EndValue}};
    // Both values pass the ±999000 range check before either is tested as a percentage, so an
    // out-of-range end is reported ahead of a begin that is only too large for a percentage.
    for (const auto& v : values) {
        if (!(ParseNumber(v.text, v.value) && std::fabs(v.value) <= kValueLimit))
            return Refusal(kOutOfRange, v.field, {"-999000", "999000"});
    }
    for (const auto& v : values) {
        // A begin of type 3 with 150 is refused as no percentage, while type 6 accepts the same
        // value.
        if (v.type != kValueType && std::fabs(v.value) > kPercentLimit)
            return Refusal(kNotAPercentage, v.field);
    }

    // The channel is assigned only at the end, and its frequency, measurement and principle fields
    // keep their old values unless the quantity is 400.
    CAOAChannelInfo taken = channel;
    // In Mixed mode a phase outside 1..3 becomes 1.
    taken.Quantity = fields.quantity;
    // A quantity measured once has no phase; "One" and "All" take theirs from the application.
    if (IsOncePerMeasurement(fields.quantity) || phaseMode != CAOAApplication::kMixed)
        taken.Phase = 0;
    else
        taken.Phase = int16_t(fields.phase >= 1 && fields.phase <= 3 ? fields.phase : 1);
    if (byParameters) {
        taken.FreqMeasurement = fields.freqMeasurement == 1 ? 1 : 0;
        taken.FreqOrOrder = float(frequency);
        // A principle above 3 falls back to 0.
        taken.MeasPrinciple = fields.measPrinciple <= 3 ? fields.measPrinciple : 0;
    }
    taken.BeginType = fields.beginType;
    taken.BeginValue = float(begin);
    taken.EndType = fields.endType;
    taken.EndValue = float(end);
    taken.Rounding = fields.rounding ? 1 : 0;
    channel = taken;
    return {};
}

int CheckAoaName(const std::string& typed, std::string& name) {
    constexpr const char* kBlanks = " \t\r\n\v\f";
    const size_t first = typed.find_first_not_of(kBlanks);
    // Text made only of white space gives message 869 and leaves name untouched; otherwise name
    // gets the trimmed text and 0 is returned.
    if (first == std::string::npos) return kNameEmpty;
    name = typed.substr(first, typed.find_last_not_of(kBlanks) - first + 1);
    return 0;
}

}  // namespace varelo

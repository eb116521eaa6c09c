/*
 * Turns the raw 16-bit values of one interval into checked array accesses and physical values.
 * Every accessor validates phase, conductor, order or channel first, answering 0 or doing nothing
 * outside range, so callers may loop past the ends. Physical values multiply the raw number by a
 * factor from CRawScaling, and pointer-to-member parameters let one function serve every array of
 * a family. StatusLetterCode renders a status word by walking a fixed bit-to-letter table.
 */
#include "measurement/IntervalRecord.h"

#include <algorithm>

#include "measurement/RawScaling.h"

namespace varelo {

namespace {

// Peak current is stored divided by the square root of 2, so PeakCurrent and NeutralPeakCurrent
// multiply it back; DeltaRmsVoltage scales by the square root of 3.
constexpr double kSqrt2 = 1.414213;
constexpr double kSqrt3 = 1.732050808;
// In the IsAorP case a raw THD is a fraction of this value: raw 3277 gives 3277 * 100 / 32768,
// about 10.0 %.
constexpr double kThdFullScale = 32768;

bool IsPhase(int phase) {
    return phase >= 0 && phase < kPhaseCount;
}
bool IsConductor(int conductor) {
    return conductor >= 0 && conductor < kConductorCount;
}
// Orders are 1-based, so order 1 lives at index 0.
bool IsOrder(int order) {
    return order >= 1 && order <= kHarmonicOrders;
}
bool IsChannel(int channel) {
    return channel >= 0 && channel < kInterharmonicChannels;
}

// With watts false the value is multiplied by 0.001: 1500 W becomes 1.5.
double Kilo(double watts, bool inWatts) {
    return inWatts ? watts : watts * 0.001;
}

// Without IsAorP the raw value counts 0.01 %, so 250 gives 2.5 %; with it the full-scale percent
// is raised to the THD derived from the mean harmonics when that is larger.
double MaxThd(int16_t raw, double fromHarmonics, const CRawScaling& s) {
    if (!s.IsAorP) return raw * 0.01;
    return std::max(raw * 100 / kThdFullScale, fromHarmonics);
}

struct StatusLetter {
    uint16_t bit;
    char set;
    char clear;
};

// Letters come out in table order, not bit order; only the top two bits have a letter of their own
// when clear.
constexpr StatusLetter kStatusLetters[] = {
    {0x8000, 'M', 'L'}, {0x4000, '-', 'G'}, {0x0004, '0', '-'}, {0x0002, '1', '-'},
    {0x0001, '2', '-'}, {0x0008, 'Y', '-'}, {0x0040, 'N', '-'}, {0x0020, 'S', '-'},
    {0x0010, 'U', '-'}, {0x0080, 'I', '-'}, {0x2000, 'C', '-'},
};

}  // namespace

void CIntervalRecord::SetVoltHarm(int phase, int order, int16_t value) {
    if (IsPhase(phase) && IsOrder(order)) VoltHarmPhaseLxRawVal[phase][order - 1] = value;
}

int16_t CIntervalRecord::VoltInterharm(int phase, int channel) const {
    return IsPhase(phase) && IsChannel(channel) ? VoltZHarmPhaseLxRawVal[phase][channel] : 0;
}

void CIntervalRecord::SetVoltInterharm(int phase, int channel, int16_t value) {
    if (IsPhase(phase) && IsChannel(channel)) VoltZHarmPhaseLxRawVal[phase][channel] = value;
}

void CIntervalRecord::SetCurrHarm(int conductor, int order, int16_t value) {
    if (IsConductor(conductor) && IsOrder(order))
        CurrHarmPhaseLxRawVal[conductor][order - 1] = value;
}

int16_t CIntervalRecord::CurrInterharm(int conductor, int channel) const {
    return IsConductor(conductor) && IsChannel(channel) ? CurrZHarmPhaseLxRawVal[conductor][channel]
                                                        : 0;
}

void CIntervalRecord::SetCurrInterharm(int conductor, int channel, int16_t value) {
    if (IsConductor(conductor) && IsChannel(channel))
        CurrZHarmPhaseLxRawVal[conductor][channel] = value;
}

// N has its own scalar field, so conductor 3 is handled before the phase check; any other index
// outside 0-2 gives 0.
int16_t CIntervalRecord::CurrAvg(int conductor) const {
    if (conductor == kNeutral) return NeutralCurrAvgRawVal;
    return IsPhase(conductor) ? CurrAvgPhaseLxRawVal[conductor] : 0;
}

int16_t CIntervalRecord::CurrIh1Avg(int conductor) const {
    if (conductor == kNeutral) return NeutralCurrIh1AvgRawVal;
    return IsPhase(conductor) ? CurrIh1AvgPhaseLxRawVal[conductor] : 0;
}

// field names the array to read, e.g. &CIntervalRecord::VoltMaxPhaseLxRawVal, so one function
// converts maximum, mean and minimum voltages alike.
double CIntervalRecord::Voltage(PhaseRaw CIntervalRecord::*field, int phase,
                                const CRawScaling& s) const {
    return IsPhase(phase) ? (this->*field)[phase] * s.VoltScale : 0;
}

double CIntervalRecord::HalfPeriodVoltage(PhaseRawU CIntervalRecord::*field, int phase,
                                          const CRawScaling& s) const {
    return IsPhase(phase) ? (this->*field)[phase] * s.VoltScale : 0;
}

double CIntervalRecord::FundamentalVoltage(int phase, const CRawScaling& s) const {
    return IsPhase(phase) ? VoltUh1AvgPhaseLxRawVal[phase] * s.VoltH1Scale : 0;
}

double CIntervalRecord::DeltaRmsVoltage(int phase, const CRawScaling& s) const {
    return IsPhase(phase) ? VoltUDeltaRmsPhaseLxRawVal[phase] * s.VoltScale * kSqrt3 : 0;
}

double CIntervalRecord::Current(PhaseRaw CIntervalRecord::*field, int phase,
                                const CRawScaling& s) const {
    return IsPhase(phase) ? (this->*field)[phase] * s.CurrScale : 0;
}

double CIntervalRecord::HalfPeriodCurrent(PhaseRawU CIntervalRecord::*field, int phase,
                                          const CRawScaling& s) const {
    return IsPhase(phase) ? (this->*field)[phase] * s.CurrScale : 0;
}

// No range check is needed: the neutral value is a single field picked by the caller.
double CIntervalRecord::NeutralCurrent(int16_t CIntervalRecord::*field,
                                       const CRawScaling& s) const {
    return this->*field * s.NeutralScale;
}

double CIntervalRecord::PeakCurrent(int phase, const CRawScaling& s) const {
    return IsPhase(phase) ? CurrPeakPhaseLxRawVal[phase] * s.CurrScale * kSqrt2 : 0;
}

double CIntervalRecord::NeutralPeakCurrent(const CRawScaling& s) const {
    return NeutralCurrPeakRawVal * s.NeutralScale * kSqrt2;
}

double CIntervalRecord::Power(PhaseRaw CIntervalRecord::*field, int phase, const CRawScaling& s,
                              bool watts) const {
    return IsPhase(phase) ? Kilo((this->*field)[phase] * s.PowerScale, watts) : 0;
}

// A total uses three times the per-phase scale: raw 100 with PowerScale 2 gives 600 W, or 0.6 kW.
double CIntervalRecord::PowerTotal(int16_t CIntervalRecord::*field, const CRawScaling& s,
                                   bool watts) const {
    return Kilo(this->*field * s.PowerScale * 3, watts);
}

double CIntervalRecord::Frequency(const CRawScaling& s) const {
    return Freq10min * s.FreqScale;
}

double CIntervalRecord::Pst(int phase, const CRawScaling& s) const {
    return IsPhase(phase) ? FlickPstPhaseLxRawVal[phase] * s.MilliScale : 0;
}

double CIntervalRecord::MaxVoltageThd(int phase, const CRawScaling& s) const {
    return IsPhase(phase) ? MaxThd(VoltTHDMaxPhaseLxRawVal[phase], VoltTHDAvgCalc[phase], s) : 0;
}

double CIntervalRecord::MaxCurrentThd(int conductor, const CRawScaling& s) const {
    // N reads its own maximum field but the derived THD at index kNeutral.
    if (conductor == kNeutral) return MaxThd(NeutralCurrTHDMaxRawVal, CurrTHDAvgCalc[kNeutral], s);
    return IsPhase(conductor)
               ? MaxThd(CurrTHDMaxPhaseLxRawVal[conductor], CurrTHDAvgCalc[conductor], s)
               : 0;
}

// Status 0 yields "LG---------"; 0x8000 | 0x0040 yields "MG----N----".
std::string StatusLetterCode(uint16_t status) {
    std::string code;
    code.reserve(std::size(kStatusLetters));
    for (const StatusLetter& letter : kStatusLetters)
        code += (status & letter.bit) ? letter.set : letter.clear;
    return code;
}

}  // namespace varelo

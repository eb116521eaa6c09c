/*
 * Decodes the Logger's fixed-size statistic and event blocks into CStatisticSegment and
 * CEventRecord. Both decoders read through a ByteReader cut to the block size, so trailing bytes
 * are ignored, and a span that is too short returns false before the record is touched.
 * Implausible fields are not rejected: each is replaced by a fixed substitute and reported to the
 * ProtocolDiagnostics as a substitution, so decoding a full-size block always returns true.
 */
#include "logger/StatisticEventWireFormat.h"

#include <cstdio>
#include <string>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "logger/ByteReader.h"

namespace varelo {

namespace {

// Only bits 4 to 6 of the first byte are kept as the segment status.
constexpr int kStatusMask = 0x70;
constexpr size_t kFreqOffset = 8;
constexpr size_t kSignalCountOffset = 176;
// The signal count is a 32-bit value at 176, and the signal levels follow it directly at 180.
constexpr size_t kSignalOffset = 180;
constexpr int kLastPhase = 3;
constexpr int kMaxEventVal = 32767;

// Year, month, day, hour, minute, second, hundredths; substitutes in the same order, the last
// one in milliseconds.
using DateFields = std::array<int, 7>;
// Substitutes give the year as an offset from 1900 and the last field in milliseconds, so this one
// becomes 1997-12-31 23:58:58.058.
constexpr DateFields kStatisticSubstitute{97, 12, 31, 23, 58, 58, 58};
// The start substitute lies before the end substitute, so a substituted event passes the ordering
// check in DecodeEvent.
constexpr DateFields kEventStartSubstitute{97, 12, 31, 23, 58, 59, 123};
constexpr DateFields kEventEndSubstitute{97, 12, 31, 23, 59, 59, 124};
// First of seven consecutive text ids, one per date field, in the order of DateFields.
constexpr int kStatisticDateTexts = 556;
constexpr int kEventStartTexts = 567;
constexpr int kEventEndTexts = 574;

// A date in seven consecutive bytes, with a two-digit year and hundredths of a second.
struct WireTime {
    DateFields f{};

    WireTime(const ByteReader& r, size_t offset) {
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = r.U8(offset + i);
    }
    // Years below 82 fall in the 2000s: 5 gives 2005, while 97 gives 1997.
    int FullYear() const { return f[0] < 82 ? 2000 + f[0] : 1900 + f[0]; }
    bool IsValid() const {
        // The day is checked against the length of the month in the full year, so a 29 in February
        // passes only in a leap year.
        return f[0] <= 99 && f[1] >= 1 && f[1] <= 12 && f[2] >= 1 &&
               f[2] <= CTimeStamp::DaysInMonth(FullYear(), f[1]) && f[3] <= 23 && f[4] <= 59 &&
               f[5] <= 59 && f[6] <= 99;
    }
    CTimeStamp ToTimeStamp() const {
        // Hundredths become milliseconds: 45 gives 450.
        return CTimeStamp(FullYear(), f[1], f[2], f[3], f[4], f[5], f[6] * 10);
    }
};

CTimeStamp Substitute(const DateFields& s) {
    return CTimeStamp(1900 + s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
}

// Reports every field, valid or not, with its received value and its substitute, using text ids
// firstText to firstText+6.
void ReportSubstitutes(const WireTime& received, const DateFields& substitute, int firstText,
                       ProtocolDiagnostics& diagnostics) {
    for (size_t i = 0; i < substitute.size(); ++i)
        diagnostics.Substitution(Msg(
            firstText + int(i), {std::to_string(received.f[i]), std::to_string(substitute[i])}));
}

std::string TimeText(const CTimeStamp& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return text;
}

// At 999 milliseconds the carry is passed to AddSeconds instead of producing a millisecond value
// of 1000.
CTimeStamp OneMillisecondAfter(CTimeStamp t) {
    if (t.millisecond < 999) {
        ++t.millisecond;
    } else {
        t.millisecond = 0;
        t.AddSeconds(1);
    }
    return t;
}

}  // namespace

bool DecodeStatisticSegment(std::span<const uint8_t> data, CStatisticSegment& segment,
                            ProtocolDiagnostics& diagnostics) {
    if (data.size() < kStatisticDataSize) return false;
    const ByteReader r(data.first(kStatisticDataSize));
    // Resets the segment so that no field keeps a value from an earlier decode.
    segment = CStatisticSegment{};
    segment.Status = int16_t(r.U8(0) & kStatusMask);
    const WireTime time(r, 1);
    if (time.IsValid()) {
        segment.DateTime = time.ToTimeStamp();
    } else {
        ReportSubstitutes(time, kStatisticSubstitute, kStatisticDateTexts, diagnostics);
        segment.DateTime = Substitute(kStatisticSubstitute);
    }
    // The frequencies are consecutive 32-bit values starting at byte 8.
    for (size_t i = 0; i < segment.Freq10sec.size(); ++i)
        segment.Freq10sec[i] = r.U32(kFreqOffset + 4 * i);
    segment.NrSignalVoltInterval = r.U32(kSignalCountOffset);
    size_t at = kSignalOffset;
    // The levels are 16-bit values, two bytes apart, read with phase outermost, then frequency,
    // then level.
    for (auto& phase : segment.SignalVal)
        for (auto& frequency : phase)
            for (auto& level : frequency) {
                level = r.U16(at);
                at += 2;
            }
    return true;
}

bool DecodeEvent(std::span<const uint8_t> data, CEventRecord& event,
                 ProtocolDiagnostics& diagnostics) {
    if (data.size() < kEventDataSize) return false;
    const ByteReader r(data.first(kEventDataSize));
    event = CEventRecord{};
    event.Status = r.U8(0);
    const int phase = r.U8(1);
    event.Phase = int16_t(phase);
    // A phase outside 1 to 3 is reported and replaced by 3.
    if (phase < 1 || phase > kLastPhase) {
        diagnostics.Substitution(Msg(tid::kEventDataPhaseValueSubstitutedValue,
                                     {std::to_string(phase), std::to_string(kLastPhase)}));
        event.Phase = kLastPhase;
    }
    const WireTime start(r, 2);
    const WireTime end(r, 9);
    // Both times are checked before either is used.
    if (start.IsValid() && end.IsValid()) {
        event.StartDateTime = start.ToTimeStamp();
        event.EndDateTime = end.ToTimeStamp();
    } else {
        // One bad time makes the other untrustworthy too.
        ReportSubstitutes(start, kEventStartSubstitute, kEventStartTexts, diagnostics);
        ReportSubstitutes(end, kEventEndSubstitute, kEventEndTexts, diagnostics);
        event.StartDateTime = Substitute(kEventStartSubstitute);
        event.EndDateTime = Substitute(kEventEndSubstitute);
    }
    // This runs after any substitution, and the substitutes are in order, so it only catches
    // received times whose end is not after their start, equal times included. End becomes start
    // plus one millisecond: a start of 12:00:00.999 gives an end of 12:00:01.000.
    if (event.StartDateTime.Compare(event.EndDateTime) >= 0) {
        diagnostics.Substitution(Str(tid::kEventDataEndTimeStartTime));
        diagnostics.Substitution(Msg(tid::kEventDataStartTime, {TimeText(event.StartDateTime)}));
        diagnostics.Substitution(Msg(tid::kEventDataEndTime, {TimeText(event.EndDateTime)}));
        event.EndDateTime = OneMillisecondAfter(event.StartDateTime);
    }
    // Val is a signed 16-bit value at byte 16, and a negative value becomes 32767.
    event.Val = r.I16(16);
    if (event.Val < 0) {
        diagnostics.Substitution(Msg(tid::kEventDataEventVoltageValueSubstituted,
                                     {std::to_string(event.Val), std::to_string(kMaxEventVal)}));
        event.Val = kMaxEventVal;
    }
    return true;
}

}  // namespace varelo

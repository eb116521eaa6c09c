/*
 * Calendar arithmetic, formatting and parsing for CTimeStamp. Dates become a count of days since
 * 1970-01-01 (DayNumber, DaysFromCivil) and back (CivilFromDays), so AddSeconds, SecondsSince and
 * the weekday carry across month and year ends without any time zone. The unpadded file form goes
 * out through FileText and comes in through ParseFileForm, while locale display and calendar time
 * go through std::tm and the C library.
 */
#include "measurement/TimeStamp.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace varelo {

namespace {

constexpr long long kSecondsPerDay = 86400;

// Rounds toward negative infinity where / rounds toward zero: FloorDiv(-1, 12) is -1, not 0, so
// negative month counts still land in the right year.
long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12, any day).
long long DaysFromCivil(long long y, int m, long long d) {
    // Counts the year from March, so January and February belong to the year before. Tracing
    // 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468
    // gives 0.
    y -= m <= 2;
    const long long era = FloorDiv(y, 400);
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    long long year;
    int month;
    int day;
};

CivilDate CivilFromDays(long long z) {
    // Inverse of DaysFromCivil; 146097 is the number of days in 400 Gregorian years (400 * 365 +
    // 97).
    z += 719468;
    const long long era = FloorDiv(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// 1 = Monday ... 7 = Sunday; 1970-01-01 was a Thursday.
int WeekdayFromDays(long long days) {
    // The + 7 keeps negative day counts in range: day 0 gives 4 (Thursday), day -10 gives 1
    // (Monday).
    return int((days + 3) % 7 + 7) % 7 + 1;
}

// Days since 1970-01-01 of the timestamp's date, months and days out of range carried over.
long long DayNumber(const CTimeStamp& t) {
    // Months fold into years first: year 2023 month 14 is 24289 months, 2024-02-01; day 31 then
    // adds 30 days and carries into March.
    const long long months = (long long)t.year * 12 + (t.month - 1);
    return DaysFromCivil(FloorDiv(months, 12), int(months - FloorDiv(months, 12) * 12) + 1, 1) +
           (t.day - 1);
}

long long SecondNumber(const CTimeStamp& t) {
    return DayNumber(t) * kSecondsPerDay + t.hour * 3600LL + t.minute * 60LL + t.second;
}

std::tm ToTm(const CTimeStamp& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_wday = t.weekday % 7;  // Sunday is 0 there
    tm.tm_isdst = -1;
    return tm;
}

std::string Strftime(const char* format, const std::tm& tm) {
    char buffer[128];
    size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

// One number of the file form at the start of text: plain digits with an optional minus that
// fit 16 bits. Returns the characters used, 0 for none.
size_t ParseFileNumber(std::string_view text, int16_t& value) {
    // from_chars takes no '+' and no leading spaces, and fails for a value beyond int16_t, so
    // 40000 gives 0 characters used.
    auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? size_t(next - text.data()) : 0;
}

// "year-month-day hour:minute:second" and an optional ".millisecond" at the start of text;
// the characters used, 0 when the text does not start with a timestamp.
size_t ParseFileForm(std::string_view text, CTimeStamp& out) {
    static constexpr char kSeparators[] = {'-', '-', ' ', ':', ':'};
    int16_t values[7] = {};
    size_t pos = 0;
    for (size_t i = 0; i < 6; ++i) {
        if (i > 0) {
            // The separator before field i is kSeparators[i - 1]: '-' before month and day, ' '
            // before the hour, ':' before minute and second.
            if (pos >= text.size() || text[pos] != kSeparators[i - 1]) return 0;
            ++pos;
        }
        const size_t used = ParseFileNumber(text.substr(pos), values[i]);
        if (used == 0) return 0;
        pos += used;
    }
    // Files from elsewhere may end the time at the second: 0 ms then.
    if (pos < text.size() && text[pos] == '.') {
        const size_t used = ParseFileNumber(text.substr(pos + 1), values[6]);
        // A '.' with no number after it is left unused, so ParseFileText, which wants the whole
        // text, rejects it.
        if (used > 0) pos += 1 + used;
    }
    out = CTimeStamp(values[0], values[1], values[2], values[3], values[4], values[5], values[6]);
    // The constructor checks only month and day for the weekday, so a valid date with hour 25
    // would keep one; this clears it.
    if (!out.IsValidDateTime()) out.weekday = 0;
    return pos;
}

}  // namespace

CTimeStamp::CTimeStamp(int y, int mo, int d, int h, int mi, int s, int ms)
    : year(int16_t(y)),
      month(int16_t(mo)),
      day(int16_t(d)),
      hour(int16_t(h)),
      minute(int16_t(mi)),
      second(int16_t(s)),
      millisecond(int16_t(ms)) {
    weekday = int16_t(ComputeWeekday());
}

bool CTimeStamp::IsZero() const {
    return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0 &&
           millisecond == 0 && weekday == 0;
}

int CTimeStamp::Compare(const CTimeStamp& other) const {
    const int16_t a[] = {year, month, day, hour, minute, second, millisecond};
    const int16_t b[] = {other.year,   other.month,  other.day,        other.hour,
                         other.minute, other.second, other.millisecond};
    for (size_t i = 0; i < std::size(a); ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

void CTimeStamp::AddSeconds(long long seconds) {
    // The date, time and weekday are rebuilt from one second count: 2024-02-28 23:59:30 plus 60
    // gives 2024-02-29 00:00:30, a Thursday. Out-of-range months and days are normalised on the
    // way.
    const long long total = SecondNumber(*this) + seconds;
    const long long days = FloorDiv(total, kSecondsPerDay);
    const long long rest = total - days * kSecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    year = int16_t(date.year);
    month = int16_t(date.month);
    day = int16_t(date.day);
    hour = int16_t(rest / 3600);
    minute = int16_t(rest / 60 % 60);
    second = int16_t(rest % 60);
    weekday = int16_t(WeekdayFromDays(days));
}

long long CTimeStamp::SecondsSince(const CTimeStamp& other) const {
    return SecondNumber(*this) - SecondNumber(other);
}

int CTimeStamp::SecondsOfDay() const {
    const int seconds = hour * 3600 + minute * 60 + second;
    return seconds == 0 ? int(kSecondsPerDay) : seconds;
}

int CTimeStamp::ComputeWeekday() const {
    // Checked first, so DayNumber's carrying cannot turn 31 February into a weekday in March.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
    return WeekdayFromDays(DayNumber(*this));
}

std::time_t CTimeStamp::ToCalendarTime() const {
    if (!IsValidDateTime()) return -1;
    std::tm tm = ToTm(*this);
    return std::mktime(&tm);
}

CTimeStamp CTimeStamp::FromCalendarTime(std::time_t time) {
    std::tm tm{};
    // A failed conversion gives the zero timestamp; milliseconds are always 0.
    if (!localtime_r(&time, &tm)) return {};
    return CTimeStamp(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec);
}

std::string CTimeStamp::FileText() const {
    char buffer[64];
    // 2024-03-08 07:20:00.250 prints as "2024-3-8 7:20:0.250".
    std::snprintf(buffer, sizeof buffer, "%d-%d-%d %d:%d:%d.%d", year, month, day, hour, minute,
                  second, millisecond);
    return buffer;
}

bool CTimeStamp::ParseFileText(std::string_view text) {
    CTimeStamp t;
    const size_t used = ParseFileForm(text, t);
    if (used == 0 || used != text.size()) return false;
    *this = t;
    return true;
}

std::string CTimeStamp::DisplayDate() const {
    return Strftime("%x", ToTm(*this));
}

std::string CTimeStamp::DisplayTime() const {
    return Strftime("%X", ToTm(*this));
}

bool CTimeStamp::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int CTimeStamp::DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool CTimeStamp::IsValidDateTime() const {
    // Year and millisecond are not checked; IsoTime adds its own limits for those.
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool CTimeStamp::FieldsInFileRange() const {
    return year >= 0 && year <= 9999 && month >= 0 && month <= 12 && day >= 0 && day <= 31 &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
           millisecond >= 0 && millisecond <= 999;
}

TimeSpanParts SplitSeconds(long long seconds) {
    TimeSpanParts parts;
    // Division truncates toward zero, so every part keeps the sign: -90061 seconds give -1 day, -1
    // hour, -1 minute, -1 second.
    parts.days = seconds / kSecondsPerDay;
    parts.hours = int(seconds / 3600 % 24);
    parts.minutes = int(seconds / 60 % 60);
    parts.seconds = int(seconds % 60);
    return parts;
}

}  // namespace varelo

/*
 * Checks CTimeStamp's calendar rules: date validity, carrying across month and year ends when
 * seconds are added, weekday computation, and ordering. It also covers the file text form and its
 * parser, and conversion to and from calendar time in the local time zone. ScopedTimeZone sets TZ
 * for a test and restores it when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "measurement/TimeStamp.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// Gregorian leap years: 2000 is divisible by 400 and has February 29, while 1900 is divisible by
// 100 only and does not.
TEST(TimeStamp, DateValidityFollowsMonthLengthsAndGregorianLeapYears) {
    struct Case {
        int year, month, day, hour, minute, second;
        bool valid;
    };
    const Case cases[] = {
        {2024, 2, 29, 0, 0, 0, true},  {2023, 2, 29, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, true},  {1900, 2, 29, 0, 0, 0, false},
        {2023, 2, 28, 0, 0, 0, true},  {2023, 4, 31, 0, 0, 0, false},
        {2023, 4, 30, 0, 0, 0, true},  {2023, 12, 31, 23, 59, 59, true},
        {2023, 13, 1, 0, 0, 0, false}, {2023, 0, 1, 0, 0, 0, false},
        {2023, 1, 0, 0, 0, 0, false},  {2023, 1, 1, 24, 0, 0, false},
        {2023, 1, 1, 0, 60, 0, false}, {2023, 1, 1, 0, 0, 60, false},
        {2023, 1, 1, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        CTimeStamp t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(t.IsValidDateTime(), c.valid) << t.FileText();
    }
    EXPECT_EQ(CTimeStamp::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(CTimeStamp::DaysInMonth(2100, 2), 28);
    // An invalid month gives 0 days instead of failing.
    EXPECT_EQ(CTimeStamp::DaysInMonth(2023, 0), 0);
}

// Each case also checks that the weekday is recomputed and that SecondsSince gives back the added
// amount, negative ones included.
TEST(TimeStamp, AddingSecondsCarriesAcrossMonthsYearsAndLeapDays) {
    struct Case {
        CTimeStamp start;
        long long seconds;
        CTimeStamp expected;
    };
    // Worked cases. January 31 of 2023 plus 31 days: 28 days reach February 28, and 3 more reach
    // March 3. 1999-06-15 minus 30×365 days: the 30 years hold 7 leap days (1972 to 1996), so the
    // result lands 7 days after 1969-06-15, on June 22.
    const Case cases[] = {
        {{2023, 12, 31, 23, 59, 59}, 1, {2024, 1, 1, 0, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, -1, {2023, 12, 31, 23, 59, 59}},
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
        {{2023, 2, 28, 23, 0, 0}, 3600, {2023, 3, 1, 0, 0, 0}},
        {{2100, 2, 28, 12, 0, 0}, 86400, {2100, 3, 1, 12, 0, 0}},
        {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
        {{2024, 1, 1, 0, 0, 0}, 366LL * 86400, {2025, 1, 1, 0, 0, 0}},
        {{2023, 1, 31, 10, 0, 0}, 31LL * 86400, {2023, 3, 3, 10, 0, 0}},
        {{1999, 6, 15, 12, 30, 0}, -30LL * 365 * 86400, {1969, 6, 22, 12, 30, 0}},
        {{2024, 4, 30, 23, 59, 0}, 120, {2024, 5, 1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        CTimeStamp t = c.start;
        t.AddSeconds(c.seconds);
        EXPECT_EQ(t.FileText(), c.expected.FileText()) << c.start.FileText() << " + " << c.seconds;
        EXPECT_EQ(t.weekday, c.expected.weekday) << t.FileText();
        EXPECT_EQ(t.SecondsSince(c.start), c.seconds) << t.FileText();
    }
}

// SubtractSeconds keeps the 750 ms. SecondsSince counts whole seconds only, so 0:0:1.000 minus
// 0:0:0.999 is 1, not 0.
TEST(TimeStamp, SubtractingKeepsMillisecondsAndDifferencesIgnoreThem) {
    CTimeStamp t(2024, 1, 1, 0, 0, 10, 750);
    t.SubtractSeconds(11);
    EXPECT_EQ(t.FileText(), "2023-12-31 23:59:59.750");
    EXPECT_EQ(CTimeStamp(2024, 1, 1, 0, 0, 1, 0).SecondsSince(CTimeStamp(2024, 1, 1, 0, 0, 0, 999)),
              1);
}

// From February 28 to March 2 of 2024 is 3 days, because February 29 lies between them. A negative
// span splits into parts that are all negative; none is borrowed toward a floor.
TEST(TimeStamp, DifferenceSplitsIntoDaysHoursMinutesSeconds) {
    const long long seconds =
        CTimeStamp(2024, 3, 2, 1, 1, 1).SecondsSince(CTimeStamp(2024, 2, 28, 0, 0, 0));
    TimeSpanParts parts = SplitSeconds(seconds);
    EXPECT_EQ(parts.days, 3);  // across the leap day
    EXPECT_EQ(parts.hours, 1);
    EXPECT_EQ(parts.minutes, 1);
    EXPECT_EQ(parts.seconds, 1);
    parts = SplitSeconds(-seconds);
    EXPECT_EQ(parts.days, -3);
    EXPECT_EQ(parts.hours, -1);
    EXPECT_EQ(parts.minutes, -1);
    EXPECT_EQ(parts.seconds, -1);
}

// Compare uses the date and time down to the millisecond and ignores weekday. operator== also
// compares weekday, so a and c compare as 0 yet are unequal.
TEST(TimeStamp, OrdersChronologicallyWithoutTheWeekday) {
    CTimeStamp a(2024, 5, 1, 12, 0, 0, 1);
    CTimeStamp b(2024, 5, 1, 12, 0, 0, 2);
    EXPECT_EQ(a.Compare(b), -1);
    EXPECT_EQ(b.Compare(a), 1);
    EXPECT_LT(CTimeStamp(2023, 12, 31, 23, 59, 59), CTimeStamp(2024, 1, 1, 0, 0, 0));
    EXPECT_GT(CTimeStamp(2024, 2, 1, 0, 0, 0), CTimeStamp(2024, 1, 31, 23, 59, 59));
    CTimeStamp c = a;
    c.weekday = 0;
    EXPECT_EQ(a.Compare(c), 0);
    EXPECT_TRUE(a <= c && c <= a);
    EXPECT_NE(a, c);  // a segment's weekday is part of its value
}

// Weekdays run from 1 for Monday to 7 for Sunday, and an invalid date such as 2023-02-29 gets 0.
TEST(TimeStamp, WeekdayIsComputedFromTheDate) {
    EXPECT_EQ(CTimeStamp(1970, 1, 1, 0, 0, 0).weekday, 4);  // Thursday
    EXPECT_EQ(CTimeStamp(2024, 1, 1, 0, 0, 0).weekday, 1);  // Monday
    EXPECT_EQ(CTimeStamp(2023, 12, 31, 0, 0, 0).weekday, 7);
    EXPECT_EQ(CTimeStamp(2000, 2, 29, 0, 0, 0).weekday, 2);
    EXPECT_EQ(CTimeStamp(1969, 12, 31, 0, 0, 0).weekday, 3);
    EXPECT_EQ(CTimeStamp(2023, 2, 29, 0, 0, 0).weekday, 0);
}

// 0:0:0 counts as 86400, the end of the previous day, while 0:0:1 counts as 1.
TEST(TimeStamp, SecondsOfDayCountMidnightAsTheEndOfTheDay) {
    EXPECT_EQ(CTimeStamp(2024, 1, 1, 0, 0, 0).SecondsOfDay(), 86400);
    EXPECT_EQ(CTimeStamp(2024, 1, 1, 0, 0, 1).SecondsOfDay(), 1);
    EXPECT_EQ(CTimeStamp(2024, 1, 1, 23, 59, 59).SecondsOfDay(), 86399);
}

// The default time and one built from all zeros are both zero, and SetZero returns a set time to
// that state.
TEST(TimeStamp, ZeroMeansNotSet) {
    CTimeStamp t;
    EXPECT_TRUE(t.IsZero());
    EXPECT_TRUE(CTimeStamp(0, 0, 0, 0, 0, 0).IsZero());
    t = CTimeStamp(2024, 1, 1, 0, 0, 0);
    EXPECT_FALSE(t.IsZero());
    t.SetZero();
    EXPECT_TRUE(t.IsZero());
}

TEST(TimeStamp, FileTextHasNoLeadingZerosAndReadsBack) {
    const CTimeStamp t(2006, 5, 3, 10, 0, 7, 45);
    EXPECT_EQ(t.FileText(), "2006-5-3 10:0:7.45");
    CTimeStamp read;
    ASSERT_TRUE(read.ParseFileText("2006-5-3 10:0:7.45"));
    EXPECT_EQ(read.FileText(), t.FileText());
    EXPECT_EQ(read.weekday, t.weekday);
    for (const char* bad : {"2006-5-3T10:0:7.0", "2006-5-3 10:0:7.0x", "", "99999-5-3 10:0:7.0",
                            "2006-5-3 10:0:7.0 "}) {
        EXPECT_FALSE(read.ParseFileText(bad)) << bad;
    }
    EXPECT_EQ(read.FileText(), t.FileText());
}

// Files from elsewhere may end a time at the second; it reads with 0 ms instead of as "not
// set". A value must be exactly one time, or the readers refuse it.
TEST(TimeStamp, FileTextWithoutMillisecondsReadsWithZero) {
    // 2024-03-08 is a Friday, so weekday is 5.
    const CTimeStamp midnight(2024, 3, 8, 0, 0, 0);
    struct Case {
        const char* text;
        bool read;
        CTimeStamp expected;
    } cases[] = {
        {"2024-3-8 0:0:0", true, midnight},
        {"2024-3-8 0:0:0.250", true, CTimeStamp(2024, 3, 8, 0, 0, 0, 250)},
        {"2024-3-8 0:0:0,17,", false, {}},
        {"2024-3-8 0:0:0.", false, {}},
        {" 2024-3-8 0:0:0", false, {}},
        {"2024-3-8 0:0", false, {}},
        {"2024-3-8", false, {}},
        {"2024-3-8 0:0:65536", false, {}},  // no longer kept in 16 bits
    };
    // Each case starts from a default time, and after a refused text the value must still equal
    // CTimeStamp().
    for (const Case& c : cases) {
        CTimeStamp whole;
        EXPECT_EQ(whole.ParseFileText(c.text), c.read) << c.text;
        EXPECT_EQ(whole, c.read ? c.expected : CTimeStamp()) << c.text;
    }
    EXPECT_EQ(midnight.weekday, 5);  // a Friday
}

// A zero time and a segment that sets only day and hour both pass. A field past its range fails,
// including 1000 ms and the years -1 and 10000.
TEST(TimeStamp, FieldsInFileRangeAllowZeroTimesAndSegmentsOnly) {
    EXPECT_TRUE(CTimeStamp().FieldsInFileRange());
    EXPECT_TRUE(CTimeStamp(2024, 12, 31, 23, 59, 59, 999).FieldsInFileRange());
    CTimeStamp segment;
    segment.day = 7;  // Sunday's segment
    segment.hour = 8;
    EXPECT_TRUE(segment.FieldsInFileRange());
    for (const CTimeStamp& bad :
         {CTimeStamp(2024, 13, 1, 0, 0, 0), CTimeStamp(2024, 1, 32, 0, 0, 0),
          CTimeStamp(2024, 1, 1, 24, 0, 0), CTimeStamp(2024, 1, 1, 0, 60, 0),
          CTimeStamp(2024, 1, 1, 0, 0, 60), CTimeStamp(2024, 1, 1, 0, 0, 0, 1000),
          CTimeStamp(-1, 1, 1, 0, 0, 0), CTimeStamp(10000, 1, 1, 0, 0, 0)})
        EXPECT_FALSE(bad.FieldsInFileRange()) << bad.FileText();
}

// Sets the process's time zone for its lifetime.
class ScopedTimeZone {
public:
    // tzset is called after TZ changes so the C library reads the new zone.
    explicit ScopedTimeZone(const char* zone) : env_(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone() {
        // The variable is restored first, so the tzset that follows returns to the earlier zone.
        env_.reset();
        tzset();
    }

private:
    // optional lets the destructor drop the variable before its own tzset call; a plain member
    // would be destroyed only after the body ran.
    std::optional<test::ScopedEnv> env_;
};

// In UTC, 951782400 / 86400 = 11016 days. 1970 to 2000 is 10957 days (7 leap days), and 31 + 28
// more gives February 29, a Tuesday. In summer time, 2:00 local on July 1 is 0:00 UTC, which is
// 1719792000.
TEST(TimeStamp, CalendarTimeIsLocalTime) {
    ScopedTimeZone utc("UTC0");
    EXPECT_EQ(CTimeStamp(1970, 1, 2, 0, 0, 0).ToCalendarTime(), 86400);
    const CTimeStamp back = CTimeStamp::FromCalendarTime(951782400);
    EXPECT_EQ(back.FileText(), "2000-2-29 0:0:0.0");
    EXPECT_EQ(back.weekday, 2);
    EXPECT_EQ(CTimeStamp(2023, 2, 29, 0, 0, 0).ToCalendarTime(), -1);
    ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(CTimeStamp(2024, 7, 1, 2, 0, 0).ToCalendarTime(), 1719792000);  // summer time
}

// The "C" locale's date and time forms are month/day/two-digit year and 24-hour time.
TEST(TimeStamp, DisplayTextFollowsTheLocale) {
    // The tests run in the "C" locale, whose date and time forms are fixed.
    EXPECT_EQ(CTimeStamp(2024, 1, 2, 13, 5, 9).DisplayText(), "01/02/24 13:05:09");
}

}  // namespace
}  // namespace varelo

/*
 * Checks that TimeJson gives an ISO text, or JSON null for a time that is zero or not a real date.
 * IsoTime's optional must hold a value exactly when TimeJson gives a string.
 */
#include "measurement/TimeJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varelo {
namespace {

TEST(TimeJson, IsoTextOrNullForTimesThatAreNone) {
    CTimeStamp notSet;
    CTimeStamp month13(2024, 1, 1, 0, 0, 0);
    // Each bad field is set after construction, so every case carries exactly one out-of-range
    // field.
    month13.month = 13;
    CTimeStamp february30(2024, 2, 1, 0, 0, 0);
    february30.day = 30;
    CTimeStamp yearZero(2024, 1, 1, 0, 0, 0);
    yearZero.year = 0;
    CTimeStamp badMilliseconds(2024, 1, 1, 0, 0, 0);
    badMilliseconds.millisecond = 1000;
    struct Case {
        CTimeStamp time;
        TimePrecision precision;
        Json expected;
    };
    // Seconds precision drops the milliseconds, as the third case shows with 250 ms. Milliseconds
    // precision pads to three digits, so 7 becomes .007.
    const std::vector<Case> cases = {
        {CTimeStamp(2024, 3, 8, 7, 20, 0), TimePrecision::Seconds, "2024-03-08T07:20:00"},
        {CTimeStamp(2024, 3, 8, 7, 20, 0, 250), TimePrecision::Milliseconds,
         "2024-03-08T07:20:00.250"},
        {CTimeStamp(2024, 3, 8, 7, 20, 0, 250), TimePrecision::Seconds, "2024-03-08T07:20:00"},
        {CTimeStamp(2024, 12, 31, 23, 59, 59, 7), TimePrecision::Milliseconds,
         "2024-12-31T23:59:59.007"},
        {CTimeStamp(2024, 2, 29, 0, 0, 0), TimePrecision::Milliseconds, "2024-02-29T00:00:00.000"},
        {notSet, TimePrecision::Seconds, nullptr},
        {month13, TimePrecision::Seconds, nullptr},
        {february30, TimePrecision::Seconds, nullptr},
        {yearZero, TimePrecision::Seconds, nullptr},
        {badMilliseconds, TimePrecision::Milliseconds, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.FileText());
        EXPECT_EQ(TimeJson(c.time, c.precision), c.expected);
        // IsoTime and TimeJson must agree on which times have no text.
        const std::optional<std::string> text = IsoTime(c.time, c.precision);
        EXPECT_EQ(text.has_value(), c.expected.is_string());
    }
}

}  // namespace
}  // namespace varelo

/*
 * Converts CTimeStamp values to and from the zone-less ISO text of the machine-readable outputs.
 * IsoTime formats, ParseIsoTime reads that form back, and TimeJson wraps IsoTime's result as a
 * JSON string or null.
 */
#include "measurement/TimeJson.h"

#include <cstdio>

namespace varelo {

std::optional<std::string> IsoTime(const CTimeStamp& t, TimePrecision precision) {
    // Years outside 1-9999 would not fit the four digits ParseIsoTime reads back.
    if (t.IsZero() || !t.IsValidDateTime() || t.year < 1 || t.year > 9999 || t.millisecond < 0 ||
        t.millisecond > 999)
        return std::nullopt;
    char text[32];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month,
                          t.day, t.hour, t.minute, t.second);
    // n is 19 here, so ".250" lands right after the seconds, 23 characters in all.
    if (precision == TimePrecision::Milliseconds)
        std::snprintf(text + n, sizeof text - size_t(n), ".%03d", t.millisecond);
    return text;
}

std::optional<CTimeStamp> ParseIsoTime(std::string_view text) {
    const std::string copy(text.substr(0, 40));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n stores the characters consumed; requiring 19 rejects short fields such as a one-digit
    // month, which stops at 18.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) !=
            6 ||
        used != 19)
        return std::nullopt;
    int ms = 0;
    if (copy.size() == 23 && copy[19] == '.' && std::sscanf(copy.c_str() + 20, "%3d", &ms) != 1)
        return std::nullopt;
    if (copy.size() != 19 && copy.size() != 23) return std::nullopt;
    const CTimeStamp t(y, mo, d, h, mi, s, ms);
    if (!t.IsValidDateTime()) return std::nullopt;
    return t;
}

Json TimeJson(const CTimeStamp& t, TimePrecision precision) {
    const std::optional<std::string> text = IsoTime(t, precision);
    return text ? Json(*text) : Json(nullptr);
}

}  // namespace varelo

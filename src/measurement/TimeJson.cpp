#include "measurement/TimeJson.h"

#include <cstdio>

namespace varelo {

std::optional<std::string> IsoTime(const CTimeStamp& t, TimePrecision precision) {
    if (t.IsZero() || !t.IsValidDateTime() || t.year < 1 || t.year > 9999 || t.millisecond < 0 ||
        t.millisecond > 999)
        return std::nullopt;
    char text[32];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month,
                          t.day, t.hour, t.minute, t.second);
    if (precision == TimePrecision::Milliseconds)
        std::snprintf(text + n, sizeof text - size_t(n), ".%03d", t.millisecond);
    return text;
}

Json TimeJson(const CTimeStamp& t, TimePrecision precision) {
    const std::optional<std::string> text = IsoTime(t, precision);
    return text ? Json(*text) : Json(nullptr);
}

}  // namespace varelo

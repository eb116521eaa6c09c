#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "measurement/TimeStamp.h"
#include "platform/Json.h"

namespace varelo {

// Whether a time in the machine-readable outputs carries its milliseconds: events and other
// records of a part of a second do, interval and period bounds do not.
enum class TimePrecision { Seconds, Milliseconds };

// ISO 8601 without a zone, as the Logger keeps local time: "2024-03-08T07:20:00", with
// ".250" at Milliseconds. None for a time that is not set or is no valid date.
std::optional<std::string> IsoTime(const CTimeStamp& t,
                                   TimePrecision precision = TimePrecision::Seconds);

// Reads what IsoTime writes, with or without milliseconds; none for anything else.
std::optional<CTimeStamp> ParseIsoTime(std::string_view text);

// The same as a JSON value; null for a time that is not set or is no valid date.
Json TimeJson(const CTimeStamp& t, TimePrecision precision = TimePrecision::Seconds);

}  // namespace varelo

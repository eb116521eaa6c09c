#pragma once

#include <string_view>

namespace varelo {

class CMeasurementJob;
struct CLoggerInfo;

// The first item of a job, in file order, that holds a value no measurement can have: a count
// outside its arrays or below none, a nominal value, interval, threshold or transformer that
// the job editor and the Logger refuse. Empty when there is none. Everything that reads a job
// indexes, divides and steps through time with these values.
std::string_view JobValueOutOfRange(const CMeasurementJob& job);

// The same for the Logger's report: its event counts, -1 while unknown.
std::string_view LoggerInfoOutOfRange(const CLoggerInfo& info);

}  // namespace varelo

#pragma once

#include <string_view>

namespace varelo {

class CMeasurementJob;
struct CLoggerInfo;

// The first item of a job, in file order, that holds a value no job can have: a count outside
// its arrays or below none, an interval no Logger measures. Everything that reads a job indexes
// and steps through time with these. With measurement, also a value no measurement can have:
// a nominal value, threshold, transformer or hysteresis that the job editor and the Logger
// refuse, which the evaluation divides and compares by. A job file keeps those for the
// editor's own check, which says what is wrong in its words. Empty when there is none.
std::string_view JobValueOutOfRange(const CMeasurementJob& job, bool measurement);

// The same for the Logger's report: its event counts, -1 while unknown.
std::string_view LoggerInfoOutOfRange(const CLoggerInfo& info);

}  // namespace varelo

#pragma once

namespace varelo {

class CIntervalList;
class CMeasurementJob;

// The Logger sometimes records the first interval of a measurement wrongly: it then does not
// end one interval length before the second. A gap a programmed measurement section explains
// (the section ends at the first interval and starts again with the second) is no fault.
bool FirstIntervalMisrecorded(const CMeasurementJob& job, const CIntervalList& intervals);

}  // namespace varelo

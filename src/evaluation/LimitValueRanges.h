#pragma once

#include <string>

namespace varelo {

class CLimitValues;

// The key of the first value of a limit set, in file order, outside every sensible range:
// the ranges the limit editor keeps its fields in, no negative limit, the carried interval
// lengths of a Logger's job. Empty when there is none. The evaluation compares, divides and
// classifies with these values, so a file holding one is refused instead of evaluated.
std::string LimitValueOutOfRange(const CLimitValues& limits);

}  // namespace varelo

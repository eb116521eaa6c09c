#pragma once

#include <cstdint>
#include <vector>

#include "logger/TestSum.h"

namespace varelo::test {

// A Logger's answer: the data bytes with their XOR test sum after them, `damage` added to the
// sum to make a corrupted one.
inline std::vector<uint8_t> WithXorTestSum(std::vector<uint8_t> data, int damage = 0) {
    data.push_back(uint8_t(XorTestSum(data) + damage));
    return data;
}

}  // namespace varelo::test

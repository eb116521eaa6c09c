#include "library/TrendChannels.h"

#include <algorithm>

namespace varelo {

namespace {

// Phase channels are (phase + 1) x 1000 + quantity; frequency (2) and voltage unbalance (1)
// exist once per measurement.
constexpr int kChannels[] = {
    2,    1,    1013, 2013, 3013, 1011, 2011, 3011, 1012, 2012, 3012, 1022,
    2022, 3022, 1017, 2017, 3017, 1018, 2018, 3018, 1031, 2031, 3031,
};

}  // namespace

std::span<const int> TrendChannels() {
    return kChannels;
}

bool IsTrendChannel(int channelId) {
    return std::find(std::begin(kChannels), std::end(kChannels), channelId) != std::end(kChannels);
}

std::string TrendColumn(int channelId) {
    return "c" + std::to_string(channelId);
}

}  // namespace varelo

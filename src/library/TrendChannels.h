#pragma once

#include <span>
#include <string>

namespace varelo {

// The channels the library keeps per interval, so that a site's history is drawn without its
// files: voltages minimum, average and maximum, voltage THD, Pst and Plt, current per phase,
// frequency and voltage unbalance.
std::span<const int> TrendChannels();
bool IsTrendChannel(int channelId);
// The store's column of a channel: "c1011".
std::string TrendColumn(int channelId);

}  // namespace varelo

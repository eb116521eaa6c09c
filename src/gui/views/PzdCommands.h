#pragma once

// The commands of the level-time diagrams, stored and online.
namespace varelo::pzd {
constexpr int kMeasurementPeriod = 33145, kDays28 = 33140, kDays7 = 33141, kDay1 = 33139;
constexpr int kEnlarge = 33149, kReduce = 33153, kZoomUndo = 33151;
constexpr int kNextSegment = 33159, kPreviousSegment = 33161, kToBeginning = 33157, kToEnd = 33158;
constexpr int kScalingLeft = 33147, kScalingRight = 33148;
constexpr int kEnergy = 33044;
constexpr int kWidthThin = 33093, kWidthMedium = 33094, kWidthLarge = 33092;
constexpr int kXAxis = 33156, kYAxis = 33154, kLimitValue = 33045, kChannelSelection = 33046;
constexpr int kValueList = 33021;
constexpr int kApplication = 33138;
// The online diagram's own.
constexpr int kStopOnline = 33137, kAutoscroll = 33136, kExtremeValues = 33142;
}  // namespace varelo::pzd

/*
 * Defines the GUIDs, physical and element type codes and numeric identifiers that the PQDIF export
 * writes into its records. Each GUID is built at compile time by MakeGuid from four fields, and
 * families of tags share all but the first field through small helper functions. The export code
 * names these constants wherever it builds elements, so each value here is exactly what lands in
 * the file.
 */
#pragma once

// The tags and identifiers of the exchange format, as the standard's headers define them.

#include <array>
#include <cstdint>

namespace varelo::pqdif {

// A tag or identifier GUID in the byte order of the file: the first three fields little-endian.
struct Guid {
    // The sixteen bytes exactly as they are written; zero-initialised, and compared byte by byte
    // through the defaulted equality.
    std::array<uint8_t, 16> bytes{};
    friend bool operator==(const Guid&, const Guid&) = default;
};

// Stores d1 in bytes 0 to 3 and d2, d3 in bytes 4 to 7, lowest byte first, then copies d4
// unchanged: d2 = 0x1234 lands as 0x34, 0x12. Being constexpr, every constant below is fixed at
// compile time.
constexpr Guid MakeGuid(uint32_t d1, uint16_t d2, uint16_t d3, std::array<uint8_t, 8> d4) {
    Guid g;
    for (int i = 0; i < 4; ++i)
        g.bytes[size_t(i)] = uint8_t(d1 >> (8 * i));
    for (int i = 0; i < 2; ++i)
        g.bytes[size_t(4 + i)] = uint8_t(d2 >> (8 * i));
    for (int i = 0; i < 2; ++i)
        g.bytes[size_t(6 + i)] = uint8_t(d3 >> (8 * i));
    for (size_t i = 0; i < 8; ++i)
        g.bytes[8 + i] = d4[i];
    return g;
}

// Most tags share their last eight bytes and differ in the first fields.
constexpr std::array<uint8_t, 8> kTail1 = {0x9d, 0x89, 0x00, 0x80, 0xc7, 0x2e, 0x70, 0xa3};
// Each further tail is only handed to MakeGuid as the last eight bytes of the tags that name it.
constexpr std::array<uint8_t, 8> kTailChar = {0xae, 0x42, 0x00, 0x60, 0x08, 0x3a, 0x26, 0x28};
constexpr std::array<uint8_t, 8> kTailNom = {0xb3, 0x0b, 0xfe, 0x25, 0xcb, 0x9a, 0x17, 0x60};
constexpr std::array<uint8_t, 8> kTailQc = {0xae, 0x17, 0x00, 0x60, 0x08, 0x3a, 0x26, 0x28};
constexpr std::array<uint8_t, 8> kTailQc2 = {0xa4, 0xb3, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};
constexpr std::array<uint8_t, 8> kTailQc3 = {0xb3, 0x0b, 0x00, 0x60, 0x08, 0xb3, 0x71, 0x83};
constexpr std::array<uint8_t, 8> kTailGroup = {0xa2, 0x95, 0xb0, 0x21, 0xa2, 0xd4, 0x67, 0x67};

// Each helper fixes the second and third fields and the tail, so tags of one family differ only in
// d1.
constexpr Guid TagF1c3(uint32_t d1) {
    return MakeGuid(d1, 0xf1c3, 0x11cf, kTail1);
}
constexpr Guid TagF5f5(uint32_t d1) {
    return MakeGuid(d1, 0xf5f5, 0x11cf, kTail1);
}
constexpr Guid TagF76e(uint32_t d1) {
    return MakeGuid(d1, 0xf76e, 0x11cf, kTail1);
}
constexpr Guid TagF9c4(uint32_t d1) {
    return MakeGuid(d1, 0xf9c4, 0x11cf, kTail1);
}
constexpr Guid IdF753(uint32_t d1) {
    return MakeGuid(d1, 0xf753, 0x11cf, kTail1);
}
constexpr Guid IdF755(uint32_t d1) {
    return MakeGuid(d1, 0xf755, 0x11cf, kTail1);
}
constexpr Guid IdB451(uint32_t d1) {
    return MakeGuid(d1, 0xb451, 0x11d1, kTailQc);
}

// Built directly with a tail of its own rather than one of the shared ones.
inline constexpr Guid kRecordSignature =
    MakeGuid(0x4a111440, 0xe49f, 0x11cf, {0x99, 0x00, 0x50, 0x51, 0x44, 0x49, 0x46, 0x00});

// Record types.
inline constexpr Guid kTagContainer = TagF1c3(0x89738606);
inline constexpr Guid kTagRecDataSource = TagF1c3(0x89738619);
inline constexpr Guid kTagRecMonitorSettings = TagF5f5(0xb48d858c);
inline constexpr Guid kTagRecObservation = TagF1c3(0x8973861a);

// Container.
inline constexpr Guid kTagVersionInfo = TagF1c3(0x89738607);
inline constexpr Guid kTagFileName = TagF1c3(0x89738608);
inline constexpr Guid kTagCreation = TagF1c3(0x89738609);
inline constexpr Guid kTagLanguage = TagF1c3(0x8973860c);
inline constexpr Guid kTagTitle = TagF1c3(0x8973860d);
inline constexpr Guid kTagApplication = TagF1c3(0x89738623);
inline constexpr Guid kTagCompressionStyleID = TagF1c3(0x8973861b);
inline constexpr Guid kTagCompressionAlgorithmID = TagF1c3(0x8973861c);

// Data source.
inline constexpr Guid kTagDataSourceTypeID = TagF5f5(0xb48d8581);
inline constexpr Guid kTagVendorID = TagF5f5(0xb48d8582);
inline constexpr Guid kTagEquipmentID = TagF5f5(0xb48d8583);
inline constexpr Guid kTagSerialNumberDS = TagF5f5(0xb48d8585);
inline constexpr Guid kTagVersionDS = TagF5f5(0xb48d8586);
inline constexpr Guid kTagNameDS = TagF5f5(0xb48d8587);
inline constexpr Guid kTagOwnerDS = TagF5f5(0xb48d8588);
inline constexpr Guid kTagLocationDS = TagF5f5(0xb48d8589);
inline constexpr Guid kTagChannelDefns = TagF5f5(0xb48d858d);
inline constexpr Guid kTagOneChannelDefn = TagF5f5(0xb48d858e);
inline constexpr Guid kTagChannelName = TagF5f5(0xb48d8590);
inline constexpr Guid kTagPhaseID = TagF5f5(0xb48d8591);
inline constexpr Guid kTagQuantityTypeID = TagF5f5(0xb48d8592);
inline constexpr Guid kTagQuantityName = TagF5f5(0xb48d8595);
// Built with MakeGuid directly; the result equals what IdF755 would give for the same first field.
inline constexpr Guid kTagQuantityMeasuredID = MakeGuid(0xc690e872, 0xf755, 0x11cf, kTail1);
inline constexpr Guid kTagSeriesDefns = TagF5f5(0xb48d8598);
inline constexpr Guid kTagOneSeriesDefn = TagF5f5(0xb48d859a);
inline constexpr Guid kTagValueTypeID = TagF5f5(0xb48d859c);
inline constexpr Guid kTagQuantityUnitsID = TagF5f5(0xb48d859b);
inline constexpr Guid kTagQuantityCharacteristicID = TagF76e(0x3d786f9e);
inline constexpr Guid kTagStorageMethodID = TagF5f5(0xb48d85a1);
// SeriesDefn writes this tag only when the nominal passed is positive.
inline constexpr Guid kTagSeriesNominalQuantity = MakeGuid(0x0fa118c8, 0xcb4a, 0x11d2, kTailNom);

// Monitor settings.
inline constexpr Guid kTagEffective = TagF9c4(0x62f28183);
inline constexpr Guid kTagTimeInstalled = TagF76e(0x3d786f85);
inline constexpr Guid kTagUseCalibration = TagF9c4(0x62f28180);
inline constexpr Guid kTagUseTransducer = TagF9c4(0x62f28181);
inline constexpr Guid kTagChannelSettingsArray = TagF9c4(0x62f28182);
inline constexpr Guid kTagNominalFrequency = MakeGuid(0x0fa118c3, 0xcb4a, 0x11d2, kTailNom);
inline constexpr Guid kTagOneChannelSetting = TagF76e(0x3d786f9a);
// Both monitor settings and observation channel instances point at a channel definition through
// this tag.
inline constexpr Guid kTagChannelDefnIdx = TagF5f5(0xb48d858f);
inline constexpr Guid kTagXDTransformerTypeID = TagF9c4(0x62f28189);
inline constexpr Guid kTagXDSystemSideRatio = TagF9c4(0x62f2818a);
inline constexpr Guid kTagXDMonitorSideRatio = TagF9c4(0x62f2818b);

// Observations.
inline constexpr Guid kTagObservationName = TagF76e(0x3d786f8a);
inline constexpr Guid kTagTimeCreate = TagF76e(0x3d786f8b);
inline constexpr Guid kTagTimeStart = TagF76e(0x3d786f8c);
inline constexpr Guid kTagTriggerMethodID = TagF76e(0x3d786f8d);
inline constexpr Guid kTagTimeTriggered = TagF76e(0x3d786f8e);
inline constexpr Guid kTagChannelTriggerIdx = TagF76e(0x3d786f8f);
inline constexpr Guid kTagChannelInstances = TagF76e(0x3d786f91);
inline constexpr Guid kTagOneChannelInst = TagF76e(0x3d786f92);
inline constexpr Guid kTagSeriesInstances = TagF76e(0x3d786f93);
inline constexpr Guid kTagOneSeriesInstance = TagF76e(0x3d786f94);
inline constexpr Guid kTagSeriesScale = TagF76e(0x3d786f96);
inline constexpr Guid kTagSeriesOffset = TagF76e(0x3d786f97);
inline constexpr Guid kTagSeriesValues = TagF76e(0x3d786f99);
// These let a series point at another channel's series instead of repeating values; every day
// observation's later channels share channel 0, series 0.
inline constexpr Guid kTagSeriesShareChannelIdx = TagF1c3(0x8973861f);
inline constexpr Guid kTagSeriesShareSeriesIdx = TagF1c3(0x89738620);
inline constexpr Guid kTagCharactDuration = MakeGuid(0x2747d444, 0x2bd0, 0x11d2, kTailChar);
inline constexpr Guid kTagCharactMagnitude = MakeGuid(0x2747d443, 0x2bd0, 0x11d2, kTailChar);
inline constexpr Guid kTagChannelGroupID = MakeGuid(0xf90de218, 0xe67b, 0x4cf1, kTailGroup);

// Physical types of scalars and vectors.
enum PhysicalType : uint8_t {
    kBoolean1 = 1,
    kBoolean2 = 2,
    kBoolean4 = 3,
    kChar1 = 10,
    kChar2 = 11,
    kInteger1 = 20,
    kInteger2 = 21,
    kInteger4 = 22,
    kUnsInteger1 = 30,
    kUnsInteger2 = 31,
    kUnsInteger4 = 32,
    kReal4 = 40,
    kReal8 = 41,
    kComplex8 = 42,
    kComplex16 = 43,
    kTimestamp = 50,
    kGuid = 60,
};

// Whether an element holds other elements, one value or an array of values.
enum ElementType : uint8_t { kCollection = 1, kScalar = 2, kVector = 3 };

// The style and algorithm are written as a pair: both none, or record level with zlib.
inline constexpr uint32_t kCompressionNone = 0;
inline constexpr uint32_t kCompressionRecordLevel = 2;
inline constexpr uint32_t kAlgorithmNone = 0;
inline constexpr uint32_t kAlgorithmZlib = 1;

inline constexpr Guid kDataSourceMeasure = MakeGuid(0xe6b51730, 0xf747, 0x11cf, kTail1);

// Phases.
inline constexpr uint32_t kPhaseNone = 0;
// AN to CN are 1 to 3 and AB to CA 5 to 7, each consecutive, so an event phase minus 1 added to
// kPhaseAN or kPhaseAB gives its id.
inline constexpr uint32_t kPhaseAN = 1;
inline constexpr uint32_t kPhaseBN = 2;
inline constexpr uint32_t kPhaseCN = 3;
inline constexpr uint32_t kPhaseNG = 4;
inline constexpr uint32_t kPhaseAB = 5;
inline constexpr uint32_t kPhaseBC = 6;
inline constexpr uint32_t kPhaseCA = 7;
inline constexpr uint32_t kPhaseTotal = 13;

// Quantity types.
inline constexpr Guid kQuantityValueLog = IdF753(0x67f6af82);
inline constexpr Guid kQuantityHistogram = IdF753(0x67f6af87);
inline constexpr Guid kQuantityMagDurTime = IdF753(0x67f6af8d);

// Quantities measured.
inline constexpr uint32_t kMeasuredNone = 0;
// Monitor settings are only written for groups measuring voltage or current.
inline constexpr uint32_t kMeasuredVoltage = 1;
inline constexpr uint32_t kMeasuredCurrent = 2;
inline constexpr uint32_t kMeasuredPower = 3;
inline constexpr uint32_t kMeasuredEnergy = 4;

// Units.
inline constexpr uint32_t kUnitsNone = 0;
inline constexpr uint32_t kUnitsTimestamp = 1;
inline constexpr uint32_t kUnitsSeconds = 2;
inline constexpr uint32_t kUnitsVolts = 6;
inline constexpr uint32_t kUnitsAmps = 7;
inline constexpr uint32_t kUnitsVA = 8;
inline constexpr uint32_t kUnitsWatts = 9;
inline constexpr uint32_t kUnitsVars = 10;
inline constexpr uint32_t kUnitsHertz = 15;
inline constexpr uint32_t kUnitsPercent = 19;
inline constexpr uint32_t kUnitsSamples = 21;
inline constexpr uint32_t kUnitsWattHours = 23;

// Series value types.
inline constexpr Guid kValueVal = IdF753(0x67f6af97);
inline constexpr Guid kValueTime = IdF755(0xc690e862);
inline constexpr Guid kValueMin = IdF753(0x67f6af98);
inline constexpr Guid kValueMax = IdF753(0x67f6af99);
inline constexpr Guid kValueAvg = IdF753(0x67f6af9a);
inline constexpr Guid kValueDuration = IdF755(0xc690e863);
inline constexpr Guid kValueBinHigh = IdF755(0xc690e86a);
inline constexpr Guid kValueBinLow = IdF755(0xc690e86b);
inline constexpr Guid kValueCount = IdF755(0xc690e870);

// Storage methods, OR-able.
inline constexpr uint32_t kStorageValues = 0x01;
inline constexpr uint32_t kStorageScaled = 0x02;
inline constexpr uint32_t kStorageIncrement = 0x04;

// Day and histogram observations are periodic; each event observation is triggered by its channel.
inline constexpr uint32_t kTriggerChannel = 1;
inline constexpr uint32_t kTriggerPeriodic = 2;

// Voltage groups get a PT setting, current groups a CT setting.
inline constexpr uint32_t kTransformerPT = 1;
inline constexpr uint32_t kTransformerCT = 2;

// Quantity characteristics.
inline constexpr Guid kCharNone = IdB451(0xa6b31adf);
inline constexpr Guid kCharInstantaneous = IdB451(0xa6b31add);
inline constexpr Guid kCharPeak = IdB451(0xa6b31ae2);
inline constexpr Guid kCharRms = IdB451(0xa6b31ae5);
inline constexpr Guid kCharHarmonicRms = IdB451(0xa6b31adc);
inline constexpr Guid kCharInterharmonicRms = MakeGuid(0xf3d216e5, 0x2aa5, 0x11d5, kTailQc2);
inline constexpr Guid kCharFrequency = MakeGuid(0x07ef68af, 0x9ff5, 0x11d2, kTailQc3);
inline constexpr Guid kCharTotalThd = IdB451(0xa6b31aec);
inline constexpr Guid kCharCrestFactor = IdB451(0xa6b31ad2);
inline constexpr Guid kCharNegativeUnbalance = IdB451(0xa6b31ae8);
inline constexpr Guid kCharDeviationUnbalance = IdB451(0xa6b31ad1);
inline constexpr Guid kCharPst = MakeGuid(0x515bf320, 0x71ca, 0x11d4, kTailQc2);
inline constexpr Guid kCharPlt = MakeGuid(0x515bf321, 0x71ca, 0x11d4, kTailQc2);
inline constexpr Guid kCharP = IdB451(0xa6b31ae1);
inline constexpr Guid kCharQ = IdB451(0xa6b31ae4);
inline constexpr Guid kCharS = IdB451(0xa6b31ae6);
inline constexpr Guid kCharPowerFactor = IdB451(0xa6b31ae3);
inline constexpr Guid kCharDisplacementFactor = IdB451(0xa6b31ad3);
inline constexpr Guid kCharPFundamental =
    MakeGuid(0x1cdda475, 0x1ebb, 0x42d8, {0x80, 0x87, 0xd0, 0x1b, 0x0b, 0x5c, 0xfa, 0x97});
inline constexpr Guid kCharQFundamental = MakeGuid(0x672d0310, 0x7810, 0x11d4, kTailQc2);
inline constexpr Guid kCharPIntervalEnergy = MakeGuid(0xf098a9a0, 0x3ee4, 0x11d5, kTailQc2);

// Our own vendor and equipment identifiers, generated once for this program.
inline constexpr Guid kOurVendor =
    MakeGuid(0x5d0c7e21, 0x8b3a, 0x4f6e, {0x9a, 0x41, 0x2c, 0x7d, 0x13, 0xe5, 0x60, 0xb8});
inline constexpr Guid kEquipmentLogger =
    MakeGuid(0x5d0c7e22, 0x8b3a, 0x4f6e, {0x9a, 0x41, 0x2c, 0x7d, 0x13, 0xe5, 0x60, 0xb8});

}  // namespace varelo::pqdif

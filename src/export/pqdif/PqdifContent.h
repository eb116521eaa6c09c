#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/pqdif/PqdifReader.h"

namespace varelo::pqdif {

struct SeriesDefinition {
    Guid valueType;
    uint32_t units = 0;
    Guid characteristic;
    uint32_t storage = kStorageValues;
};

struct ChannelDefinition {
    std::string name;
    uint32_t phase = 0;
    Guid quantityType;
    uint32_t measured = 0;
    std::vector<SeriesDefinition> series;
};

struct ChannelData {
    uint32_t definition = 0;
    int order = 0;                            // harmonic order, 0 for none
    std::vector<std::vector<double>> series;  // values with scale, offset and increments applied
};

struct ObservationData {
    std::string name;
    double start = 0;  // seconds since 1970-01-01
    uint32_t trigger = 0;
    std::vector<ChannelData> channels;
};

// The logical content of a file: what a reader of the format takes from its records.
struct PqdifContent {
    std::string fileName;
    std::string title;
    std::string application;
    bool compressed = false;
    std::string sourceName;
    std::string serialNumber;
    double nominalFrequency = 0;
    std::vector<ChannelDefinition> channels;
    std::vector<ObservationData> observations;
};

// Most values one observation may expand to, so that increments and shared series in a damaged
// file cannot take more memory than a real day of every channel needs many times over.
inline constexpr size_t kMaxObservationValues = size_t(8) << 20;

// Reads the container, data source, monitor settings and observations; false with the reason
// when a required part is missing or does not fit its definition.
bool ReadContent(const std::vector<Record>& records, PqdifContent& content, std::string& fault);

// Short names of the identifiers for people: "MAX", "valuelog", ...
std::string ValueTypeName(const Guid& g);
std::string QuantityTypeName(const Guid& g);

}  // namespace varelo::pqdif

#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "evaluation/VerdictEngine.h"
#include "measurement/MeasurementJob.h"
#include "measurement/TimeStamp.h"

namespace varelo {

class CVamor800Doc;

// An event as the library keeps it: its class by the event classification (0 short
// interruption, 1 long interruption, 2 dip or swell) and its region against the ITI and SEMI
// F47 tolerance curves ("inside", "below", "above"; empty when it could not be judged).
struct StoredEvent {
    CTimeStamp start;
    CTimeStamp end;
    int phase = 0;
    int kind = 0;
    double volts = 0;
    long long durationMs = 0;
    std::string iti;
    std::string semiF47;
};

// Everything the library stores of one evaluated measurement file.
struct MeasurementRecord {
    std::string sha256;
    std::string fileName;
    std::string filePath;
    std::string loggerSerial;
    std::string loggerType;
    std::string loggerDesignation;
    std::array<std::string, kJobLineCount> captions;
    std::array<std::string, kJobLineCount> texts;
    std::string function;
    double nominalVoltage = 0;
    int nominalFrequency = 0;
    int intervalSeconds = 0;
    CTimeStamp measuredStart;
    CTimeStamp measuredEnd;
    CTimeStamp periodStart;
    CTimeStamp periodEnd;
    long long intervals = 0;
    long long gaps = 0;  // intervals that do not follow their predecessor by one interval length
    long long events = 0;
    std::string limitSha256;
    std::string limitName;
    VerdictDocument verdict;
    std::vector<StoredEvent> eventRows;
    // Per interval its end and one value per TrendChannels() entry; NaN where the measurement
    // has no such channel.
    std::vector<CTimeStamp> trendTimes;
    std::vector<std::vector<double>> trendValues;

    // The site a measurement names: its non-empty job texts joined by " / ".
    std::string Site() const;

    // The record of an open, evaluated document, judged under these options.
    static MeasurementRecord Of(const CVamor800Doc& doc, const VerdictOptions& options);
};

}  // namespace varelo

/*
 * Counts events in a table of depth rows (swell, dip bands, interruption) by duration columns, and
 * provides its labels, corner text and totals. Build resets the table and derives the voltage
 * thresholds from the job's nominal voltage, its short-term thresholds and the interruption limit.
 * It then files each event that passes the phase filter. The label and total methods read only
 * what Build stored, so they reflect the last Build.
 */
#include "evaluation/DisDipTable.h"

#include <algorithm>
#include <cstdio>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "evaluation/EventClassification.h"
#include "evaluation/LimitValues.h"
#include "measurement/EventList.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

// Column i holds durations below kColumnLimitsMs[i]. Anything at or above the last limit falls
// into the final column, which is why there is one label more than limits.
constexpr long long kColumnLimitsMs[] = {20, 100, 500, 1000, 3000, 20000, 60000};
constexpr std::pair<const char*, const char*> kColumnLabels[] = {
    {"< 20", "ms"},   {"20...< 100", "ms"}, {"100...< 500", "ms"}, {"0.5...< 1", "s"},
    {"1...< 3", "s"}, {"3...< 20", "s"},    {"20...< 60", "s"},    {">= 1", "min"},
};

std::string Printf(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// The event list counts as enabled when either job counter is non-zero. CEvaluationResult tests
// the same sum before it creates its event statistics.
bool CDisDipTable::IsEventListEnabled(const CMeasurementJob& job) {
    return job.EventReady + job.EventOpen > 0;
}

// Scans limits until the duration falls below one. Example: 250 ms passes 20 and 100 and stops at
// 500, giving column 2 ("100...< 500 ms"). The bound kColumns - 1 sends long events to the last
// column.
int CDisDipTable::DurationColumn(long long durationMs) {
    int column = 0;
    while (column < kColumns - 1 && durationMs >= kColumnLimitsMs[column])
        ++column;
    return column;
}

// Thresholds are tested from the top down with strict comparisons, so a value exactly on a
// threshold falls to the lower row. Values between dip_ and swell_ give -1, which Build skips.
int CDisDipTable::DepthRow(double v) const {
    if (v > swell_) return kSwellRow;
    if (v > dip_) return -1;
    if (v > un90_) return 1;
    if (v > un85_) return 2;
    if (v > un70_) return 3;
    if (v > un40_) return 4;
    if (v > interruption_) return 5;
    return kInterruptionRow;
}

void CDisDipTable::Build(const CEventList& events, const CMeasurementJob& job,
                         const CLimitValues& limits, int phaseFilter) {
    *this = CDisDipTable();
    presence_ = PhasePresence::FromPowerSystem(job.VoltPowSysType);
    phaseFilter_ = phaseFilter;
    upper_ = job.VoltUpperThreshShort;
    lower_ = job.VoltLowerThreshShort;
    interruptionLimit_ = limits.InterruptionLimit;
    allowedEvents_ = limits.NrEvents;
    // NomVoltRawVal is in hundredths. Example: 23000 gives un = 230, and an upper threshold of 110
    // % gives swell_ = 253.
    const double un = job.NomVoltRawVal * 0.01;
    swell_ = un * upper_ / 100;
    dip_ = un * lower_ / 100;
    un90_ = un * 0.9;
    un85_ = un * 0.85;
    un70_ = un * 0.7;
    un40_ = un * 0.4;
    interruption_ = un * interruptionLimit_ / 100;

    // An out-of-range filter, or one naming an absent phase, leaves every count at zero. The
    // thresholds are still set, so the labels still work.
    if (phaseFilter < 0 || phaseFilter > 3 || (phaseFilter > 0 && !presence_.Has(phaseFilter - 1)))
        return;
    for (const CEventRecord& e : events) {
        // Events without a phase 1 to 3 skip the presence check and are counted only when the
        // filter is 0.
        const bool phased = e.Phase >= 1 && e.Phase <= 3;
        if (phaseFilter != 0 && phaseFilter != e.Phase) continue;
        if (phased && !presence_.Has(e.Phase - 1)) continue;
        const int row = DepthRow(e.Value);
        if (row < 0) continue;
        const long long duration = EventDurationMs(e);
        ++cells_[size_t(row)][size_t(DurationColumn(duration))];
        // Long interruptions are also counted on their own, so Totals can split short from long.
        if (row == kInterruptionRow && duration >= kLongInterruptionMs) ++longInterruptions_;
    }
}

std::string CDisDipTable::RowLabel(int row) const {
    switch (row) {
        // Labels give the deviation from 100 %. Example: an upper threshold of 110 shows as ">
        // 10.00%".
        case 0: return Str(tid::kSwell) + " > " + Printf("%.2f", upper_ - 100) + "%";
        case 1: return Str(tid::kDip) + " > " + Printf("%.2f", 100 - lower_) + "%";
        // The lower edge of this band is 100 - lower_, but never below 10.
        case 2: return Printf("%02.0f...< 15 %%", std::max(100 - lower_, 10.0));
        case 3: return "15...< 30 %";
        case 4: return "30...< 60 %";
        case 5: return Printf("60...< %02.0f %%", 100.0 - interruptionLimit_);
        case 6: return Str(tid::kInterruption);
        default: return {};
    }
}

std::pair<std::string, std::string> CDisDipTable::ColumnLabel(int column) {
    if (column < 0 || column >= kColumns) return {};
    return {kColumnLabels[column].first, kColumnLabels[column].second};
}

// A single-phase filter names only that phase. Otherwise every present phase is listed, separated
// by commas.
std::string CDisDipTable::CornerText(PhaseLabels labels) const {
    std::string phases;
    if (phaseFilter_ >= 1 && phaseFilter_ <= 3) {
        phases = PhaseLabel(1, phaseFilter_ - 1, labels);
    } else {
        for (int p = 0; p < 3; ++p) {
            if (!presence_.Has(p)) continue;
            if (!phases.empty()) phases += ", ";
            phases += PhaseLabel(1, p, labels);
        }
    }
    return Str(tid::kPhase1374) + " " + phases;
}

std::string CDisDipTable::RecordingText() const {
    return Msg(tid::kRecordingEventsFromPercentNominalVoltage,
               {Printf("%.2f", 100 - lower_), Printf("%.2f", upper_ - 100)});
}

std::string CDisDipTable::NoteText() {
    return Str(tid::kDipAccordingUNIPEDEMeasurementGuide);
}

std::vector<std::pair<std::string, int>> CDisDipTable::Totals() const {
    // Sums every cell of the rows first through last, both included.
    const auto rowSum = [&](int first, int last) {
        int sum = 0;
        for (int r = first; r <= last; ++r) {
            for (int c : cells_[size_t(r)])
                sum += c;
        }
        return sum;
    };
    // Short interruptions are derived as all interruptions minus the long ones counted in Build.
    const int interruptions = rowSum(kInterruptionRow, kInterruptionRow);
    return {
        {Str(tid::kNumberSwells), rowSum(0, 0)},
        {Str(tid::kNumberDips), rowSum(1, 5)},
        {Str(tid::kNumberShortInterruptions3Min), interruptions - longInterruptions_},
        {Str(tid::kNumberLongInterruptions3Min), longInterruptions_},
        {Str(tid::kNumberInterruptions), interruptions},
        {Str(tid::kTotalEventsInterruptions), rowSum(0, kRows - 1)},
        {Str(tid::kTotalNumberAllowedEvents), allowedEvents_},
        {Str(tid::kTotalNumberAllowedInterruptions), allowedEvents_},
    };
}

}  // namespace varelo

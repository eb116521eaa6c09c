#pragma once

#include <string>

namespace varelo {

// The kinds of printout the printing frame knows; the number is the kind's code.
enum PrintoutKind : int {
    kPrintJobProtocol = 0,
    kPrintMeasurementInfo = 2,
    kPrintMeasurementList = 3,
    kPrintTimeplot = 4,
    kPrintVoltageCumulative = 5,
    kPrintDisDip = 6,
    kPrintGraphicalSummary = 7,
    kPrintTableSummary = 8,
    kPrintMostCritical = 9,
    kPrintStatisticalValues = 10,
    kPrintExceedings = 11,
    kPrintLimitFile = 12,
    kPrintEvents = 13,
    kPrintVseProtocol = 14,
    kPrintCurrentCumulative = 15,
    kPrintToleranceCurve = 16,
    kPrintComplianceReport = 17,
};

// String-table id of the kind's title printed in the page header; 0 for an unknown kind and
// for a kind whose title is keyed.
int PrintoutTitleId(int kind);
// The kind's title in the current language, numbered or keyed; empty for an unknown kind.
std::string PrintoutTitle(int kind);
// Every kind except the complete-in-themselves ones prints the measurement information block
// on its first page.
bool PrintsMeasurementInfo(int kind);

}  // namespace varelo

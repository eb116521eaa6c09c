/*
 * Turns a comma-separated list of section names from the command line into report sections, each
 * with a heading and a factory that builds a fresh printout on every call. The fixed table of view
 * sections sets the report order, and coverage comes first when it is chosen. An empty list
 * chooses every section. A view section is kept only while the document enables its command. Name
 * checking (AreReportSectionNames) is separate from building, so a caller can report the unknown
 * name without making any section.
 */
#include "gui/report/ReportSections.h"

#include <sstream>

#include "app/CommandTable.h"
#include "app/PrintoutKinds.h"
#include "app/TextKeys.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/print/PrintToPdf.h"
#include "gui/print/Printout.h"
#include "gui/report/CoveragePrintout.h"

namespace varelo {

namespace {

// A section drawn by a view's printout of the command line's name, with its choices.
struct ViewSection {
    // The name the command line chooses the section by; when channels is empty it is also the name
    // of the printout that draws it.
    const char* name;
    int command;  // the view's command; the section is left out when it is disabled
    int kind;     // the printout kind whose title heads the section; 0: the heading key
    TextKey heading;
    std::vector<int> channels;  // the timeplot's curves; a limit band on the first one
    bool band;
};

// Table order is report order. The three timeplot entries share one command and differ only in
// heading, channel ids and band; "events" and "disdip" hang on the same command too.
const ViewSection kViewSections[] = {
    {"graphical-summary", cmd::kGraphicalSummary, kPrintGraphicalSummary, {}, {}, false},
    {"table-summary", cmd::kTableSummary, kPrintTableSummary, {}, {}, false},
    {"voltages", cmd::kTimeplotManual, 0, txt::report_section_voltages, {1011, 2011, 3011}, true},
    {"thd", cmd::kTimeplotManual, 0, txt::report_section_thd, {1022, 2022, 3022}, false},
    {"plt", cmd::kTimeplotManual, 0, txt::report_section_plt, {1018, 2018, 3018}, false},
    {"voltage-cumulative", cmd::kVoltageCumulative, kPrintVoltageCumulative, {}, {}, false},
    {"events", cmd::kDisDip, kPrintEvents, {}, {}, false},
    {"tolerance-curve", cmd::kToleranceCurve, kPrintToleranceCurve, {}, {}, false},
    {"disdip", cmd::kDisDip, kPrintDisDip, {}, {}, false},
    {"statistical-values", cmd::kStatisticalValues, kPrintStatisticalValues, {}, {}, false},
    {"most-critical", cmd::kMostCritical, kPrintMostCritical, {}, {}, false},
};

constexpr const char* kCoverage = "coverage";

// Empty pieces are dropped, so "a,,b" gives {a, b}. An empty or all-comma list gives no names,
// which Chosen reads as every section.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

bool Chosen(const std::vector<std::string>& names, const std::string& name) {
    // No names means the whole report.
    if (names.empty()) return true;
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

bool IsSectionName(const std::string& name) {
    if (name == kCoverage) return true;
    for (const ViewSection& s : kViewSections)
        if (name == s.name) return true;
    return false;
}

// Sections with curves go to the shared timeplot printout and the others to their own name. For
// example, "events" gives "events" while "voltages" gives "timeplot".
std::string PrintoutNameOf(const ViewSection& s) {
    return s.channels.empty() ? s.name : "timeplot";
}

}  // namespace

const char* ReportSectionNames() {
    return "coverage|graphical-summary|table-summary|voltages|thd|plt|voltage-cumulative|events|"
           "tolerance-curve|disdip|statistical-values|most-critical";
}

// Stops at the first unknown name: "thd,foo,bar" stores "foo" and returns false. An empty list
// passes.
bool AreReportSectionNames(const std::string& list, std::string* bad) {
    for (const std::string& name : Split(list)) {
        if (IsSectionName(name)) continue;
        if (bad) *bad = name;
        return false;
    }
    return true;
}

std::vector<ReportSection> MakeReportSections(CVamor800Doc& doc, Settings& settings,
                                              UserInterface& ui, const std::string& list) {
    const std::vector<std::string> names = Split(list);
    std::vector<ReportSection> sections;
    if (Chosen(names, kCoverage)) {
        sections.push_back({kCoverage, QTxt(txt::report_coverage),
                            [&doc] { return std::make_unique<CoveragePrintout>(doc); }});
    }
    for (const ViewSection& s : kViewSections) {
        if (!Chosen(names, s.name) || !doc.IsCommandEnabled(s.command)) continue;
        PrintChoices choices;
        choices.channels = s.channels;
        // Index 0 puts the limit band on the first channel of the list.
        if (s.band) choices.limitCurve = 0;
        // A nonzero kind takes that printout kind's title; a zero kind falls back to the section's
        // heading key.
        const QString heading = s.kind ? Q(PrintoutTitle(s.kind)) : QTxt(s.heading);
        // The lambda copies choices and the table entry but holds doc, settings and ui by
        // reference, so these must outlive the returned sections.
        sections.push_back({s.name, heading, [&doc, &settings, &ui, choices, s] {
                                return MakeNamedPrintout(doc, PrintoutNameOf(s), settings, ui,
                                                         choices);
                            }});
    }
    return sections;
}

}  // namespace varelo

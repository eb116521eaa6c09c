#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varelo {

class CVamor800Doc;
class Printout;
class Settings;
class UserInterface;

// One section of the compliance report after its cover and contents: the name the command
// line chooses it by, the heading it starts with and a maker of its printout (made afresh for
// the counting pass and for the painting pass, since printouts keep their place).
struct ReportSection {
    std::string name;
    QString heading;
    std::function<std::unique_ptr<Printout>()> make;
};

// The names of the sections in report order, for usage texts: "coverage|graphical-summary|...".
const char* ReportSectionNames();
// Whether every name of a comma-separated list is a section; the unknown one in bad.
bool AreReportSectionNames(const std::string& list, std::string* bad = nullptr);

// The sections of the list (all when empty) that the measurement has data for, in report order.
std::vector<ReportSection> MakeReportSections(CVamor800Doc& doc, Settings& settings,
                                              UserInterface& ui, const std::string& list);

}  // namespace varelo

#pragma once

#include <optional>
#include <string>

#include "evaluation/Verdict.h"

class QWidget;

namespace varelo {

class CVamor800Doc;
class Settings;
class UserInterface;

// What goes into a compliance report: the PDF file, the sections (a comma-separated list of
// ReportSectionNames(), empty for all), the name the limit set is shown by and the verdict of
// the cover (none: judged under the settings' verdict options).
struct ReportRequest {
    std::string output;
    std::string sections;
    std::string limitSetName;
    std::optional<VerdictDocument> verdict;
};

// Prints the compliance report of an opened, evaluated document into a PDF file: cover,
// contents and sections in one pass, then the outline and the document information naming the
// measurement and the limit set. The window, when given, shows the pages' progress. False
// after a failure, whose message went to the user interface; the file then is not there.
bool PrintComplianceReport(CVamor800Doc& doc, const ReportRequest& request, Settings& settings,
                           UserInterface& ui, QWidget* window = nullptr);

// The same from the command line, making the application painting needs.
bool PrintComplianceReportToPdf(CVamor800Doc& doc, const ReportRequest& request, Settings& settings,
                                UserInterface& ui);

}  // namespace varelo

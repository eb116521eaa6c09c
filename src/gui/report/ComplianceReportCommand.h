#pragma once

class QWidget;

namespace varelo {

class CVamor800Doc;
class Settings;
class UserInterface;

// File > Compliance report: the dialog, then the file name, then the report with a progress
// bar. Another limit set or period than the document's evaluates the file afresh for the
// report; the open document stays as it is.
void RunComplianceReportCommand(CVamor800Doc& doc, Settings& settings, UserInterface& ui,
                                QWidget* window);

}  // namespace varelo

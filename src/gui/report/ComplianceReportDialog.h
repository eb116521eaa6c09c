#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "measurement/EvaluationPeriod.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;

namespace varelo {

// File > Compliance report: the sections to include, the limit set and the period. OK is
// refused, with the reason shown, while no section is chosen or the period ends before it
// starts.
class ComplianceReportDialog : public QDialog {
    Q_OBJECT

public:
    // sections: name and heading of each section the measurement offers; the period proposed;
    // the current limit file's path.
    ComplianceReportDialog(const std::vector<std::pair<std::string, QString>>& sections,
                           const EvaluationPeriod& period, const std::string& currentLimits,
                           QWidget* parent = nullptr);

    // The chosen sections as a comma-separated list of names.
    std::string Sections() const;
    // The chosen limit set's file and name; an empty path keeps the current limit file.
    std::string LimitPath() const;
    std::string LimitName() const;
    EvaluationPeriod Period() const;
    // Why OK is refused; empty when it is not.
    QString Problem() const;

    std::vector<QCheckBox*> SectionBoxes() const { return boxes_; }
    QComboBox* LimitSets() const { return limits_; }
    QDateTimeEdit* From() const { return from_; }
    QDateTimeEdit* To() const { return to_; }
    QLabel* ProblemLabel() const { return problem_; }

    void accept() override;

private:
    std::vector<std::string> names_;
    std::vector<QCheckBox*> boxes_;
    QComboBox* limits_;
    QDateTimeEdit* from_;
    QDateTimeEdit* to_;
    QLabel* problem_;
};

}  // namespace varelo

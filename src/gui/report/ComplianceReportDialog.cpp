/*
 * Builds the compliance report dialog from the offered sections, a proposed period and the current
 * limit file, and reads its widgets back as the values the report needs. Each checkbox sits at the
 * same index as its section name, so Sections can join the names of the checked boxes. The limit
 * list's first item carries no data, and LimitPath reads that as keeping the current limit file.
 * accept runs Problem first and closes the dialog only when it finds nothing; otherwise the reason
 * stays in the red label.
 */
#include "gui/report/ComplianceReportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/TextKeys.h"
#include "evaluation/LimitSetLibrary.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

// Seconds are shown and can be edited, and a calendar popup lets the user pick the date.
QDateTimeEdit* DateTimeEdit(const CTimeStamp& at) {
    auto* edit = new QDateTimeEdit(ToQDateTime(at));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return edit;
}

}  // namespace

ComplianceReportDialog::ComplianceReportDialog(
    const std::vector<std::pair<std::string, QString>>& sections, const EvaluationPeriod& period,
    const std::string& currentLimits, QWidget* parent)
    : QDialog(parent),
      limits_(new QComboBox),
      from_(DateTimeEdit(period.start)),
      to_(DateTimeEdit(period.end)),
      problem_(new QLabel) {
    setWindowTitle(QTxt(txt::report_title));
    // The mnemonic ampersand is stripped so that the group box title shows the text plainly.
    auto* chosen = new QGroupBox(QTxt(txt::report_dialog_sections).remove(QLatin1Char('&')));
    auto* list = new QVBoxLayout(chosen);
    // Every section starts checked, and names_ and boxes_ grow together so that their indices
    // match.
    for (const auto& [name, heading] : sections) {
        auto* box = new QCheckBox(heading);
        box->setChecked(true);
        list->addWidget(box);
        names_.push_back(name);
        boxes_.push_back(box);
    }
    // This first item has no user data, so leaving it chosen gives an empty LimitPath; each
    // shipped set stores its file path as data.
    limits_->addItem(Q(FormatPositional(Txt(txt::report_dialog_currentLimits), {currentLimits})));
    for (const LimitSet& set : ShippedLimitSets())
        limits_->addItem(Q(set.name), Q(set.path));
    auto* form = new QFormLayout;
    form->addRow(QTxt(txt::report_dialog_limitSet), limits_);
    form->addRow(QTxt(txt::report_dialog_from), from_);
    form->addRow(QTxt(txt::report_dialog_to), to_);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chosen);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(OkCancelButtons(*this));
}

std::string ComplianceReportDialog::Sections() const {
    std::string list;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (!boxes_[i]->isChecked()) continue;
        // A comma goes only between names. For example, checking a and c of a, b and c gives
        // "a,c", and checking none gives an empty string, which Problem refuses.
        if (!list.empty()) list += ',';
        list += names_[i];
    }
    return list;
}

std::string ComplianceReportDialog::LimitPath() const {
    return limits_->currentData().toString().toStdString();
}

std::string ComplianceReportDialog::LimitName() const {
    // The current-limits item gives an empty name as well, because its text only describes the
    // current file.
    return LimitPath().empty() ? std::string() : limits_->currentText().toStdString();
}

EvaluationPeriod ComplianceReportDialog::Period() const {
    return {FromQDateTime(from_->dateTime()), FromQDateTime(to_->dateTime())};
}

QString ComplianceReportDialog::Problem() const {
    if (Sections().empty()) return QTxt(txt::report_dialog_noSection);
    // Equal times are refused, not only a period that runs backwards.
    if (!(from_->dateTime() < to_->dateTime())) return QTxt(txt::report_dialog_periodOrder);
    return {};
}

void ComplianceReportDialog::accept() {
    const QString problem = Problem();
    // The label is set even when the text is empty, which clears a reason left over from an
    // earlier refused OK.
    problem_->setText(problem);
    if (problem.isEmpty()) QDialog::accept();
}

}  // namespace varelo

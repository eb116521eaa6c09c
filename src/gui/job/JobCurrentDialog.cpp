/*
 * Edits the current part of a measurement job: phase averaging and range, an optional additional
 * and special transformer, and the neutral's source with its own averaging, range and transformer.
 * The constructor copies the editor's job into job_, unpacks it with CurrentPage::Of and seeds the
 * widgets. EnableFields runs on every toggle and enables dependent fields only when their check
 * box or neutral choice allows. On OK, TryAccept packs the widgets into a CurrentPage and applies
 * it to a copy of the job. It keeps the copy only when ShowPageCheck lets it pass, passing along
 * the widget of the field the check names.
 */
#include "gui/job/JobCurrentDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "gui/job/JobPageSupport.h"
#include "job/CurrentPage.h"
#include "job/JobCodeTables.h"
#include "job/JobEditor.h"

namespace varelo {

namespace {

// Each item carries its job code as data. An unknown code selects the first item, because findData
// returns -1 and max turns it into 0.
QComboBox* AveragingList(int16_t code) {
    auto* list = new QComboBox;
    for (const JobCode& time : CurrentAveragingTimes())
        list->addItem(Q(time.text), time.code);
    list->setCurrentIndex(std::max(0, list->findData(int(code))));
    return list;
}

// An editable list of the offered ranges holding the job's range.
QComboBox* RangeList(const std::vector<double>& offered, double range) {
    auto* list = new QComboBox;
    list->setEditable(true);
    for (double amperes : offered)
        list->addItem(QString::number(amperes, 'g', 10));
    // The current text is set after the items, so a range that is not offered still shows as typed
    // text. Numbers use up to ten significant digits.
    list->setCurrentText(QString::number(range, 'g', 10));
    return list;
}

// Shown with two decimals and read back with EnteredNumber.
QLineEdit* AmpereEdit(double value) {
    return new QLineEdit(QString::number(value, 'f', 2));
}

// Reads the list's line edit, so a typed range counts as well as a chosen one.
double ListNumber(const QComboBox& list) {
    return EnteredNumber(*list.lineEdit());
}

// A transformer's primary and secondary in one row.
QWidget* TransformerRow(QLineEdit* primary, QLineEdit* secondary) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(primary);
    layout->addWidget(new QLabel(QStringLiteral("A /")));
    layout->addWidget(secondary);
    layout->addWidget(new QLabel(QStringLiteral("A")));
    return row;
}
}  // namespace

JobCurrentDialog::JobCurrentDialog(const JobEditor& editor, UserInterface& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), job_(editor.Job()) {
    setWindowTitle(JobPageTitle(tid::kSetUpCurrentTitle, editor));
    const CurrentPage page = CurrentPage::Of(job_);
    // Any hardware number other than 400 asks for the 300 set of ranges.
    const std::vector<double> offered =
        OfferedCurrentRanges(job_.InstrHardwNr == 400 ? 400 : 300, job_.ClampId, job_.MaxClampCurr);

    phaseAveraging_ = AveragingList(page.phaseAveraging);
    phaseRange_ = RangeList(offered, page.phaseRange);
    phaseTransformer_ = new QCheckBox(QTxt(txt::dlg_jobCurrent_additionalCurrentTransformer));
    phaseTransformer_->setChecked(page.phaseTransformer);
    phasePrimary_ = AmpereEdit(page.phasePrimary);
    phaseSecondary_ = AmpereEdit(page.phaseSecondary);
    special_ = new QCheckBox(QTxt(txt::dlg_jobCurrent_specialCurrentTransformer));
    special_->setChecked(page.specialTransformer);
    phaseShift_ = new QLineEdit(QString::number(page.phaseShift, 'f', 1));

    auto* phase = new QGroupBox(QStr(tid::kPhase));
    auto* phaseForm = new QFormLayout(phase);
    phaseForm->addRow(QStr(tid::kMaxValue), phaseAveraging_);
    phaseForm->addRow(QStr(tid::kInputRange), phaseRange_);
    phaseForm->addRow(phaseTransformer_);
    phaseForm->addRow(TransformerRow(phasePrimary_, phaseSecondary_));
    phaseForm->addRow(special_);
    phaseForm->addRow(QStr(tid::kPhaseShiftAdjustment), phaseShift_);

    // Which neutral the power system, Logger type and sensor allow: a measurable neutral can
    // also be calculated.
    const int16_t allowed =
        NeutralMeasurement(job_.VoltPowSysType, editor.LoggerTypeCode(), job_.ClampId);
    measured_ = new QRadioButton(QStr(tid::kMeasured));
    calculated_ = new QRadioButton(QTxt(txt::dlg_jobCurrent_calculatedValues));
    // allowed 1 enables both choices, 2 enables only calculated, and 0 enables neither.
    measured_->setEnabled(allowed == 1);
    calculated_->setEnabled(allowed != 0);
    // A job with a measured neutral where only calculation is allowed (neutral 1, allowed 2)
    // starts with calculated checked. With allowed 0, neither choice starts checked.
    measured_->setChecked(page.neutral == 1 && allowed == 1);
    calculated_->setChecked(allowed != 0 &&
                            (page.neutral == 2 || (page.neutral == 1 && allowed == 2)));
    neutralAveraging_ = AveragingList(page.neutralAveraging);
    neutralRange_ = RangeList(offered, page.neutralRange);
    neutralTransformer_ = new QCheckBox(QTxt(txt::dlg_jobCurrent_additionalCurrentTransformer));
    neutralTransformer_->setChecked(page.neutralTransformer);
    neutralPrimary_ = AmpereEdit(page.neutralPrimary);
    neutralSecondary_ = AmpereEdit(page.neutralSecondary);

    auto* neutral = new QGroupBox(QStr(tid::kNeutral));
    auto* neutralForm = new QFormLayout(neutral);
    neutralForm->addRow(measured_);
    neutralForm->addRow(calculated_);
    neutralForm->addRow(QStr(tid::kMaxValue), neutralAveraging_);
    neutralForm->addRow(QStr(tid::kInputRange), neutralRange_);
    neutralForm->addRow(neutralTransformer_);
    neutralForm->addRow(TransformerRow(neutralPrimary_, neutralSecondary_));

    // Every toggle re-runs EnableFields, so the dependent fields follow the check boxes and
    // neutral choice immediately.
    for (QCheckBox* box : {phaseTransformer_, special_, neutralTransformer_})
        connect(box, &QCheckBox::toggled, this, &JobCurrentDialog::EnableFields);
    for (QRadioButton* button : {measured_, calculated_})
        connect(button, &QRadioButton::toggled, this, &JobCurrentDialog::EnableFields);
    // Run once so the initial enabled states match the seeded checks.
    EnableFields();

    auto* groups = new QHBoxLayout;
    groups->addWidget(phase);
    groups->addWidget(neutral);
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    KeepTitleVisible(*this);
}

void JobCurrentDialog::EnableFields() {
    phasePrimary_->setEnabled(phaseTransformer_->isChecked());
    phaseSecondary_->setEnabled(phaseTransformer_->isChecked());
    phaseShift_->setEnabled(special_->isChecked());
    const bool neutralMeasured = measured_->isChecked();
    // Range and transformer apply only to a measured neutral, while averaging also applies to a
    // calculated one.
    neutralRange_->setEnabled(neutralMeasured);
    neutralTransformer_->setEnabled(neutralMeasured);
    neutralPrimary_->setEnabled(neutralMeasured && neutralTransformer_->isChecked());
    neutralSecondary_->setEnabled(neutralMeasured && neutralTransformer_->isChecked());
    neutralAveraging_->setEnabled(neutralMeasured || calculated_->isChecked());
}

// Maps the field a page check names to its widget; fields without a widget here give null.
QWidget* JobCurrentDialog::FieldWidget(JobField field) const {
    switch (field) {
        case JobField::PhaseRange: return phaseRange_;
        case JobField::PhasePrimary: return phasePrimary_;
        case JobField::PhaseSecondary: return phaseSecondary_;
        case JobField::NeutralRange: return neutralRange_;
        case JobField::NeutralPrimary: return neutralPrimary_;
        case JobField::NeutralSecondary: return neutralSecondary_;
        case JobField::PhaseShift: return phaseShift_;
        default: return nullptr;
    }
}

bool JobCurrentDialog::TryAccept() {
    CurrentPage page;
    // currentData is the job code stored by AveragingList.
    page.phaseAveraging = int16_t(phaseAveraging_->currentData().toInt());
    page.phaseRange = ListNumber(*phaseRange_);
    page.phaseTransformer = phaseTransformer_->isChecked();
    page.phasePrimary = EnteredNumber(*phasePrimary_);
    page.phaseSecondary = EnteredNumber(*phaseSecondary_);
    page.specialTransformer = special_->isChecked();
    page.phaseShift = EnteredNumber(*phaseShift_);
    // Neutral is 1 for measured and 2 for calculated. It is 0 when neither radio button is
    // checked, as when allowed was 0.
    page.neutral = measured_->isChecked() ? 1 : calculated_->isChecked() ? 2 : 0;
    page.neutralAveraging = int16_t(neutralAveraging_->currentData().toInt());
    // Disabled fields are still read and packed into the page.
    page.neutralRange = ListNumber(*neutralRange_);
    page.neutralTransformer = neutralTransformer_->isChecked();
    page.neutralPrimary = EnteredNumber(*neutralPrimary_);
    page.neutralSecondary = EnteredNumber(*neutralSecondary_);
    // The page is applied to a copy, so a rejected page leaves job_ as it was.
    CMeasurementJob job = job_;
    const PageCheck check = page.Apply(job);
    // Returning false keeps the dialog open for correction.
    if (!ShowPageCheck(check, ui_, FieldWidget(check.field))) return false;
    job_ = job;
    return true;
}

void JobCurrentDialog::accept() {
    // The dialog closes only when TryAccept has stored the new job.
    if (TryAccept()) QDialog::accept();
}

}  // namespace varelo

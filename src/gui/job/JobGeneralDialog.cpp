/*
 * Edits the general part of a copied job: caption and text lines, event tolerances, event memory
 * model and hysteresis. The constructor fills the widgets from GeneralPage::Of(job_). OK runs
 * TryAccept, which builds a GeneralPage from the widgets and applies it to a scratch copy. That
 * copy replaces job_ only when the check passes; otherwise a warning appears and the named field
 * gets the focus.
 */
#include "gui/job/JobGeneralDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "gui/job/JobPageSupport.h"
#include "job/GeneralPage.h"
#include "job/JobCodeTables.h"
#include "job/JobEditor.h"

namespace varelo {

namespace {
// Character limits for caption lines, text lines and the number fields.
constexpr int kCaptionLength = 20;
constexpr int kTextLength = 40;
constexpr int kToleranceLength = 5;

// Fixed decimals, e.g. with one decimal 10 shows as 10.0, with two 0.5 shows as 0.50; maxLength
// also caps what can be typed.
QLineEdit* NumberEdit(double value, int decimals, int maxLength) {
    auto* edit = new QLineEdit(QString::number(value, 'f', decimals));
    edit->setMaxLength(maxLength);
    return edit;
}
}  // namespace

JobGeneralDialog::JobGeneralDialog(const JobEditor& editor, UserInterface& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), job_(editor.Job()) {
    setWindowTitle(JobPageTitle(tid::kSetUpGeneralTitle, editor));
    const GeneralPage page = GeneralPage::Of(job_);

    auto* lines = new QGridLayout;
    // texts_ and the page's titles and texts must have at least as many entries as captions_,
    // since all are indexed by the same i.
    for (size_t i = 0; i < captions_.size(); ++i) {
        captions_[i] = new QLineEdit(Q(page.titles[i]));
        LimitText(*captions_[i], kCaptionLength);
        texts_[i] = new QLineEdit(Q(page.texts[i]));
        LimitText(*texts_[i], kTextLength);
        lines->addWidget(captions_[i], int(i), 0);
        lines->addWidget(texts_[i], int(i), 1);
    }
    lines->setColumnStretch(1, 2);

    positive_ = NumberEdit(page.positiveTolerance, 1, kToleranceLength);
    negative_ = NumberEdit(page.negativeTolerance, 1, kToleranceLength);
    memoryModel_ = new QComboBox;
    for (const JobCode& model : MemoryModels())
        memoryModel_->addItem(Q(model.text), model.code);
    // An unknown model leaves index -1, and TryAccept then reads 0 from the empty item data.
    memoryModel_->setCurrentIndex(memoryModel_->findData(int(page.eventMemoryModel)));
    hysteresis_ = NumberEdit(page.hysteresis, 2, kToleranceLength);

    auto* events = new QFormLayout;
    // The lines above set the width; the short event fields keep theirs.
    events->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* positiveLabel = new QLabel(QTxt(txt::dlg_jobGeneral_positiveTolerance));
    positiveLabel->setBuddy(positive_);
    auto* negativeLabel = new QLabel(QTxt(txt::dlg_jobGeneral_negativeTolerance));
    negativeLabel->setBuddy(negative_);
    events->addRow(positiveLabel, positive_);
    events->addRow(negativeLabel, negative_);
    events->addRow(QTxt(txt::dlg_jobGeneral_memoryModel), memoryModel_);
    auto* hysteresisRow = new QHBoxLayout;
    hysteresisRow->addWidget(hysteresis_);
    hysteresisRow->addWidget(new QLabel(QStringLiteral("%")));
    events->addRow(QTxt(txt::dlg_jobGeneral_hysteresis), hysteresisRow);

    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lines);
    layout->addLayout(events);
    layout->addWidget(buttons);
    KeepTitleVisible(*this);
}

QWidget* JobGeneralDialog::FieldWidget(JobField field) const {
    switch (field) {
        case JobField::PositiveTolerance: return positive_;
        case JobField::NegativeTolerance: return negative_;
        case JobField::Hysteresis: return hysteresis_;
        default: return nullptr;
    }
}

// Number fields that do not parse become NaN, and the check's field tells which widget gets the
// focus.
bool JobGeneralDialog::TryAccept() {
    GeneralPage page = GeneralPage::Of(job_);
    for (size_t i = 0; i < captions_.size(); ++i) {
        page.titles[i] = S(captions_[i]->text());
        page.texts[i] = S(texts_[i]->text());
    }
    page.positiveTolerance = EnteredNumber(*positive_);
    page.negativeTolerance = EnteredNumber(*negative_);
    page.eventMemoryModel = uint32_t(memoryModel_->currentData().toInt());
    page.hysteresis = EnteredNumber(*hysteresis_);
    // The job changes only when every check passed.
    CMeasurementJob job = job_;
    const PageCheck check = page.Apply(job);
    if (!ShowPageCheck(check, ui_, FieldWidget(check.field))) return false;
    job_ = job;
    return true;
}

// OK closes the dialog only after TryAccept succeeds; a refusal keeps it open with the entries
// kept.
void JobGeneralDialog::accept() {
    if (TryAccept()) QDialog::accept();
}

}  // namespace varelo

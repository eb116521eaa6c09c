/*
 * Edits the interharmonic channel list of a copied job. The entry fields describe one channel,
 * given either in hertz or as an order relative to the nominal frequency, which is 60 when the
 * job's nominal is 60 and 50 otherwise. Add and Delete change job_ through AddInterharmonic and
 * DeleteInterharmonic and then rebuild the list from the job's arrays. Switching between absolute
 * and relative converts the shown value, and relativeShown_ records which form the field holds.
 */
#include "gui/job/JobInterharmonicDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "gui/job/JobPageSupport.h"
#include "job/InterharmonicPage.h"
#include "job/JobCodeTables.h"
#include "job/JobEditor.h"

namespace varelo {

namespace {
constexpr int kTextLength = 30;
// Starting value in hertz, matching the absolute mode checked at construction.
constexpr double kFirstHertz = 5;
// Wide enough for a value, a principle and a whole channel text.
constexpr int kListCharacters = 60;
}  // namespace

JobInterharmonicDialog::JobInterharmonicDialog(const JobEditor& editor, UserInterface& ui,
                                               QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      job_(editor.Job()),
      nominalFrequency_(editor.Job().PowSysNomFreq == 60 ? 60 : 50) {
    setWindowTitle(JobPageTitle(tid::kSetUpInterharmonicTitle, editor));
    absolute_ = new QRadioButton(QStr(tid::kAbsolute));
    relative_ = new QRadioButton(QStr(tid::kRelative));
    absolute_->setChecked(true);
    valueLabel_ = new QLabel;
    value_ = new QLineEdit(QString::number(kFirstHertz));
    valueLabel_->setBuddy(value_);
    unit_ = new QLabel;
    principle_ = new QComboBox;
    for (const JobCode& p : MeasuringPrinciples())
        principle_->addItem(Q(p.text), p.code);
    principle_->setCurrentIndex(principle_->findData(int(kDefaultMeasuringPrinciple)));
    text_ = new QLineEdit;
    LimitText(*text_, kTextLength);
    channels_ = new QListWidget;
    channels_->setMinimumWidth(fontMetrics().averageCharWidth() * kListCharacters);
    add_ = new QPushButton(QTxt(txt::dlg_jobInterharmonic_add));
    delete_ = new QPushButton(QTxt(txt::dlg_jobInterharmonic_delete));
    // The labels are set for absolute mode directly, because the toggled signal is connected only
    // after absolute_ was checked.
    ShowMeasurement(false);

    // Checking either radio button toggles relative_, so this one connection covers both
    // directions; SwitchMeasurement ignores repeats through relativeShown_.
    connect(relative_, &QRadioButton::toggled, this, &JobInterharmonicDialog::SwitchMeasurement);
    connect(add_, &QPushButton::clicked, this, &JobInterharmonicDialog::Add);
    connect(delete_, &QPushButton::clicked, this, &JobInterharmonicDialog::Delete);

    auto* measurement = new QGroupBox;
    auto* measurementLayout = new QHBoxLayout(measurement);
    measurementLayout->addWidget(absolute_);
    measurementLayout->addWidget(relative_);
    auto* entry = new QGridLayout;
    entry->addWidget(measurement, 0, 0, 1, 3);
    entry->addWidget(valueLabel_, 1, 0);
    entry->addWidget(value_, 1, 1);
    entry->addWidget(unit_, 1, 2);
    auto* principleLabel = new QLabel(QStr(tid::kMeasPrinciple));
    principleLabel->setBuddy(principle_);
    entry->addWidget(principleLabel, 2, 0);
    entry->addWidget(principle_, 2, 1, 1, 2);
    auto* textLabel = new QLabel(QStr(tid::kChannelSpecificText));
    textLabel->setBuddy(text_);
    entry->addWidget(textLabel, 3, 0, 1, 3);
    entry->addWidget(text_, 4, 0, 1, 3);
    entry->setRowStretch(5, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(add_);
    listButtons->addWidget(delete_);
    listButtons->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(entry);
    body->addLayout(listButtons);
    body->addWidget(channels_, 1);

    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    RefreshList();
    KeepTitleVisible(*this);
}

void JobInterharmonicDialog::ShowMeasurement(bool relative) {
    relativeShown_ = relative;
    valueLabel_->setText(relative ? QTxt(txt::dlg_jobInterharmonic_relative_value)
                                  : QTxt(txt::dlg_jobInterharmonic_absolute_value));
    unit_->setText(relative ? QStr(tid::kVoltHarmonicUnit) : QStringLiteral("Hz"));
}

void JobInterharmonicDialog::SwitchMeasurement(bool relative) {
    if (relative == relativeShown_) return;
    // A value that is no number converts as the lowest frequency would.
    double value = EnteredNumber(*value_);
    // A relative value is shown with two decimals, a hertz value in the shortest form.
    if (std::isnan(value)) value = relative ? kFirstHertz : 0;
    value_->setText(relative ? QString::number(HertzToOrder(value, nominalFrequency_), 'f', 2)
                             : QString::number(OrderToHertz(value, nominalFrequency_)));
    ShowMeasurement(relative);
}

// The value is taken in the form currently shown; after a successful add only the channel text is
// cleared, so value and principle stay for the next entry.
void JobInterharmonicDialog::Add() {
    InterharmonicEntry entry;
    entry.relative = relative_->isChecked();
    entry.value = EnteredNumber(*value_);
    entry.principle = int16_t(principle_->currentData().toInt());
    entry.text = S(text_->text());
    const PageCheck check = AddInterharmonic(job_, entry);
    // Only a refused value moves the focus, to the value field.
    QWidget* field = check.field == JobField::InterharmonicValue ? value_ : nullptr;
    if (!ShowPageCheck(check, ui_, field)) return;
    text_->clear();
    RefreshList();
}

// A current row that is not selected counts as no choice and passes -1, leaving the message to
// DeleteInterharmonic; the list is rebuilt either way.
void JobInterharmonicDialog::Delete() {
    const int selected = channels_->currentRow();
    const bool chosen = selected >= 0 && channels_->currentItem()->isSelected();
    const PageCheck check = DeleteInterharmonic(job_, chosen ? selected : -1, ui_);
    ShowPageCheck(check, ui_, nullptr);
    RefreshList();
}

// Lists the first NrInterHarm channels; HarmOrder holds the order in hundredths, so 250 shows as
// 2.50 with its unit text when HarmFreqSync is 1 and otherwise as round(2.5 × 50) = 125 Hz at 50
// Hz nominal. A principle code missing from the table shows as a blank.
void JobInterharmonicDialog::RefreshList() {
    channels_->clear();
    const std::vector<JobCode> principles = MeasuringPrinciples();
    for (size_t i = 0; i < size_t(job_.NrInterHarm); ++i) {
        const double order = job_.HarmOrder[i] / 100.0;
        const QString value =
            job_.HarmFreqSync[i] == 1
                ? QString::number(order, 'f', 2) + QTxt(txt::dlg_jobInterharmonic_vH)
                : QString::number(std::lround(order * nominalFrequency_)) + QStringLiteral(" Hz");
        QString principle;
        for (const JobCode& p : principles)
            if (p.code == job_.HarmMeasPrinciple[i]) principle = Q(p.text);
        channels_->addItem(value + QStringLiteral("   ") + principle + QStringLiteral("   ") +
                           Q(job_.HarmText[i]));
    }
}

}  // namespace varelo

/*
 * Shows and edits the working limit set of a CLimitEditorModel: a description box, one line edit
 * per LimitField from index 1 up, the nominal frequency, three labels that follow the histogram
 * field, and eight action buttons. When a field's entry ends, that field alone goes to the model,
 * and the model's text for it is shown back. Every button and every way of closing first calls
 * TakeOver, which hands all texts over together and stops the action if the model refuses one. The
 * harmonic, signalling and interharmonic buttons open a sub-dialog on a model taken from the
 * working set and hand it back only on Accept.
 */
#include "gui/limits/LimitEditorDialog.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <filesystem>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "evaluation/LimitEditor/HarmonicLimitsModel.h"
#include "evaluation/LimitEditor/InterharmonicLimitsModel.h"
#include "evaluation/LimitEditor/SignallingLimitsModel.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/limits/HarmonicLimitsDialog.h"
#include "gui/limits/InterharmonicLimitsDialog.h"
#include "gui/limits/LimitEditorPrintout.h"
#include "gui/limits/SignallingLimitsDialog.h"
#include "gui/print/PrintJob.h"
#include "gui/print/SharedPrinter.h"

namespace varelo {

namespace {

// Replaces each CRLF of a model text with a bare LF for the text box; TakeOver compares through
// it, so a description is not reshown just for its line endings.
QString ShownText(const std::string& crlf) {
    return Q(crlf).replace("\r\n", "\n");
}

}  // namespace

LimitEditorDialog::LimitEditorDialog(CLimitEditorModel& model, UserInterface& ui,
                                     Settings& settings, QWidget* parent)
    : QDialog(parent),
      model_(model),
      ui_(ui),
      settings_(settings),
      text_(new QPlainTextEdit),
      frequency_(new QLabel),
      close_(new QPushButton(QTxt(txt::dlg_limitEditor_close))) {
    setObjectName("LimitEditorDialog");
    // Slot 0 of a LimitFieldTexts is the description shown in text_, so fields_[0] stays null and
    // only indices from 1 get line edits; TakeOver skips focusing when the refused field has no
    // line edit.
    for (size_t i = 1; i < kLimitFieldCount; ++i) {
        fields_[i] = new QLineEdit;
        fields_[i]->setMinimumWidth(64);
        fields_[i]->setMaximumWidth(80);
        const LimitField field = LimitField(i);
        // The field is captured by value, so each edit reports its own LimitField when its entry
        // ends with Return or loss of focus.
        connect(fields_[i], &QLineEdit::editingFinished, this, [this, field] { FieldLeft(field); });
    }
    // UpdateHistogramLabels writes these three labels: one heads the voltage group, and the other
    // two caption the FlickPlt and VoltUnbal rows.
    for (QLabel*& label : histogramLabels_)
        label = new QLabel;
    text_->setMaximumHeight(70);
    auto field = [this](LimitField f) { return fields_[size_t(f)]; };
    // Puts a widget, its unit and a stretch on one row, so a field keeps its width limits instead
    // of filling the column; an empty unit still adds an empty label, which keeps the rows alike.
    auto withUnit = [](QWidget* widget, const QString& unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(widget);
        row->addWidget(new QLabel(unit));
        row->addStretch();
        return row;
    };

    auto* voltage = new QGroupBox(QTxt(txt::dlg_limitEditor_slowVoltageVariations));
    auto* voltageForm = new QGridLayout(voltage);
    voltageForm->addWidget(histogramLabels_[0], 0, 0);
    voltageForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_tolerancePositive)), 0, 1);
    voltageForm->addLayout(withUnit(field(LimitField::NplusTol95), "%"), 0, 2);
    voltageForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_toleranceNegative)), 1, 1);
    voltageForm->addLayout(withUnit(field(LimitField::NminusTol95), "%"), 1, 2);
    voltageForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_100OfTheTime)), 2, 0);
    voltageForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_tolerancePositive)), 2, 1);
    voltageForm->addLayout(withUnit(field(LimitField::NplusTol100), "%"), 2, 2);
    voltageForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_toleranceNegative)), 3, 1);
    voltageForm->addLayout(withUnit(field(LimitField::NminusTol100), "%"), 3, 2);

    auto* frequency = new QGroupBox(QStr(tid::kLineFrequency));
    auto* frequencyForm = new QGridLayout(frequency);
    frequencyForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_fundamental)), 0, 0);
    frequencyForm->addLayout(withUnit(frequency_, "Hz"), 0, 2);
    frequencyForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_995OfThe)), 1, 0);
    frequencyForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_tolerancePositive)), 1, 1);
    frequencyForm->addLayout(withUnit(field(LimitField::FplusTol95), "%"), 1, 2);
    frequencyForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_toleranceNegative)), 2, 1);
    frequencyForm->addLayout(withUnit(field(LimitField::FminusTol95), "%"), 2, 2);
    frequencyForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_100OfTheTime)), 3, 0);
    frequencyForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_tolerancePositive)), 3, 1);
    frequencyForm->addLayout(withUnit(field(LimitField::FplusTol100), "%"), 3, 2);
    frequencyForm->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_toleranceNegative)), 4, 1);
    frequencyForm->addLayout(withUnit(field(LimitField::FminusTol100), "%"), 4, 2);

    auto* others = new QGroupBox(QTxt(txt::dlg_limitEditor_furtherLimits));
    auto* othersForm = new QFormLayout(others);
    othersForm->addRow(QStr(tid::kFlickerPst), withUnit(field(LimitField::FlickPst), ""));
    othersForm->addRow(histogramLabels_[1], withUnit(field(LimitField::FlickPlt), ""));
    othersForm->addRow(histogramLabels_[2], withUnit(field(LimitField::VoltUnbal), "%"));
    othersForm->addRow(QStr(tid::kNumberOfAllowedEvents),
                       withUnit(field(LimitField::NrEvents), ""));
    othersForm->addRow(QStr(tid::kInterruptionLimit),
                       withUnit(field(LimitField::InterruptionLimit), "%"));

    // The texts follow the order of the Button enum, because ButtonOf indexes buttons_ by that
    // enum; moving one entry relabels a button without moving its connection.
    const TextKey buttonTexts[] = {txt::dlg_limitEditor_print,
                                   txt::dlg_limitEditor_save,
                                   txt::dlg_limitEditor_saveAs,
                                   txt::dlg_limitEditor_open,
                                   txt::dlg_limitEditor_mainsSignalingVoltages,
                                   txt::dlg_limitEditor_interharmonics,
                                   txt::dlg_limitEditor_voltageHarmonics,
                                   txt::dlg_limitEditor_currentHarmonics};
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i] = new QPushButton(QTxt(buttonTexts[i]));
    // No button is the default: Return in a field only ends that field's entry.
    for (QPushButton* button : buttons_)
        button->setAutoDefault(false);
    close_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_description)), 0, 0);
    grid->addWidget(text_, 1, 0, 1, 2);
    auto* histogram = new QHBoxLayout;
    histogram->addWidget(new QLabel(QTxt(txt::dlg_limitEditor_valuesWithinTheTolerance)));
    histogram->addLayout(withUnit(field(LimitField::Histogram), QStr(tid::kPercentOfTime)));
    grid->addLayout(histogram, 2, 0, 1, 2);
    grid->addWidget(voltage, 3, 0);
    grid->addWidget(frequency, 3, 1);
    grid->addWidget(others, 4, 0);
    auto* limits = new QGridLayout;
    // Buttons 4 to 7 (Signalling, Interharmonics, Voltage, Current) fill a 2 by 2 grid: i = 5
    // gives row (5-4)/2 = 0 and column (5-4)%2 = 1, and i = 6 gives row 1, column 0.
    for (int i = 4; i < 8; ++i)
        limits->addWidget(buttons_[size_t(i)], (i - 4) / 2, (i - 4) % 2);
    grid->addLayout(limits, 4, 1);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i)
        row->addWidget(buttons_[size_t(i)]);
    row->addStretch();
    row->addWidget(close_);
    grid->addLayout(row, 5, 0, 1, 2);

    connect(ButtonOf(Button::Print), &QPushButton::clicked, this, &LimitEditorDialog::Print);
    connect(ButtonOf(Button::Save), &QPushButton::clicked, this, [this] { Save(false); });
    connect(ButtonOf(Button::SaveAs), &QPushButton::clicked, this, [this] { Save(true); });
    connect(ButtonOf(Button::Open), &QPushButton::clicked, this, &LimitEditorDialog::Open);
    connect(ButtonOf(Button::Signalling), &QPushButton::clicked, this,
            &LimitEditorDialog::Signalling);
    connect(ButtonOf(Button::Interharmonics), &QPushButton::clicked, this,
            &LimitEditorDialog::Interharmonics);
    connect(ButtonOf(Button::Voltage), &QPushButton::clicked, this, [this] { Harmonics(false); });
    connect(ButtonOf(Button::Current), &QPushButton::clicked, this, [this] { Harmonics(true); });
    // Close goes through the reject override, the same path as Escape and the window's close
    // button, so it also takes the fields over and asks about unsaved changes.
    connect(close_, &QPushButton::clicked, this, &LimitEditorDialog::reject);
    Fill();
}

// Copies the model's texts into every widget, the frequency from the working set and the title
// from the model, then refreshes the histogram labels; runs at start and after a file is opened.
void LimitEditorDialog::Fill() {
    const LimitFieldTexts shown = model_.FieldTexts();
    text_->setPlainText(ShownText(shown[0]));
    for (size_t i = 1; i < kLimitFieldCount; ++i)
        fields_[i]->setText(Q(shown[i]));
    frequency_->setText(QString::number(model_.Working().PowSysNomFreq));
    setWindowTitle(Q(model_.Title()));
    UpdateHistogramLabels();
}

void LimitEditorDialog::FieldLeft(LimitField field) {
    QLineEdit* edit = fields_[size_t(field)];
    // Left unchanged, a reshown decimal keeps standing for all that was typed.
    if (!edit->isModified() && edit->text() == Q(model_.FieldShown(field))) return;
    // LeaveField takes the typed text and returns the text to show; setText runs only when the two
    // differ, so an entry the model kept as typed is left alone.
    const QString shown = Q(model_.LeaveField(field, S(edit->text())));
    if (edit->text() != shown) edit->setText(shown);
    // With the flag cleared, a later editingFinished without typing takes the early return above.
    edit->setModified(false);
    if (field == LimitField::Histogram) UpdateHistogramLabels();
}

// The labels come from the histogram field's text as it stands in the box, through the model's
// static HistogramLabels, not from the stored working set.
void LimitEditorDialog::UpdateHistogramLabels() {
    const auto labels =
        CLimitEditorModel::HistogramLabels(S(fields_[size_t(LimitField::Histogram)]->text()));
    for (size_t i = 0; i < labels.size(); ++i)
        histogramLabels_[i]->setText(Q(labels[i]));
}

// Gathers the description and every line edit into one LimitFieldTexts and lets the model check
// and store them all at once.
bool LimitEditorDialog::TakeOver() {
    LimitFieldTexts texts;
    QString description = text_->toPlainText();
    texts[0] = S(description);
    for (size_t i = 1; i < kLimitFieldCount; ++i)
        texts[i] = S(fields_[i]->text());
    const LimitCheck check = model_.TakeOver(texts);
    if (!check.Ok()) {
        // On refusal the model's message is shown as a warning, and the refused field's edit, if
        // it has one, gets the focus with its text selected so it can be typed over.
        ui_.ShowMessage(check.message, check.text, MessageIcon::Warning);
        if (QLineEdit* edit = fields_[size_t(check.field)]) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    // The description shows what was kept of it.
    if (ShownText(model_.Working().Text) != description)
        text_->setPlainText(ShownText(model_.Working().Text));
    // After acceptance each line edit shows the model's formatting of the stored value, so the
    // screen matches what was kept.
    const LimitFieldTexts shown = model_.FieldTexts();
    for (size_t i = 1; i < kLimitFieldCount; ++i)
        fields_[i]->setText(Q(shown[i]));
    return true;
}

// Taking over first lets ConfirmDiscard see edits still in the fields; a refused field or a
// declined discard keeps the dialog open.
void LimitEditorDialog::reject() {
    if (!TakeOver() || !model_.ConfirmDiscard()) return;
    QDialog::reject();
}

// Fields are taken over first, so the printout holds what is on screen. SharedPrinter returns a
// reference, so the print dialog's choices apply to that same printer object; a cancelled print
// dialog prints nothing.
void LimitEditorDialog::Print() {
    if (!TakeOver()) return;
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, this);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    LimitEditorPrintout printout(model_.Working(), model_.FileName());
    PrintRequest request{printout, Q(model_.FileName()), nullptr, settings_, ui_, this};
    RunPrintJob(printer, request);
}

// as picks SaveAs over Save; either way the title is reread from the model afterwards, so it shows
// whatever state the save left.
void LimitEditorDialog::Save(bool as) {
    if (!TakeOver()) return;
    if (as)
        model_.SaveAs();
    else
        model_.Save();
    setWindowTitle(Q(model_.Title()));
}

void LimitEditorDialog::Open() {
    if (!TakeOver() || !model_.ConfirmDiscard()) return;
    // The file dialog starts in the model's save-as folder and allows only an existing file; a
    // cancel or an empty selection returns with nothing opened.
    QFileDialog dialog(this, QStr(tid::kLimitFileOpenTitle), Q(model_.SaveAsFolder()));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(DialogNameFilters(Str(tid::kLimitFileFilter)));
    dialog.setDefaultSuffix(QStr(tid::kLimitFileExtension));
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // An unreadable file leaves everything as it was.
    if (model_.Open(S(dialog.selectedFiles().first()))) Fill();
}

// current picks current harmonics (Current button) over voltage harmonics (Voltage button); the
// sub-dialog edits the local model, and TakeHarmonics gets it only on Accept, so Cancel leaves the
// working set as it was.
void LimitEditorDialog::Harmonics(bool current) {
    if (!TakeOver()) return;
    CHarmonicLimitsModel harmonics = model_.Harmonics(current);
    HarmonicLimitsDialog dialog(harmonics, ui_, this);
    if (ModalRunner::Exec(dialog) == QDialog::Accepted) model_.TakeHarmonics(harmonics);
}

// Same pattern as Harmonics: only an accepted dialog hands the signalling model back.
void LimitEditorDialog::Signalling() {
    if (!TakeOver()) return;
    CSignallingLimitsModel signalling = model_.Signalling();
    SignallingLimitsDialog dialog(signalling, ui_, this);
    if (ModalRunner::Exec(dialog) == QDialog::Accepted) model_.TakeSignalling(signalling);
}

// Same pattern as Harmonics: only an accepted dialog hands the interharmonic model back.
void LimitEditorDialog::Interharmonics() {
    if (!TakeOver()) return;
    CInterharmonicLimitsModel interharmonics = model_.Interharmonics();
    InterharmonicLimitsDialog dialog(interharmonics, ui_, this);
    if (ModalRunner::Exec(dialog) == QDialog::Accepted) model_.TakeInterharmonics(interharmonics);
}

}  // namespace varelo

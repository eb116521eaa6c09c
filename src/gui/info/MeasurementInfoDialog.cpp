/*
 * Shows the measurement job as a grid of label and value rows, with action buttons that open the
 * assessment, Logger, interharmonic and text dialogs or print the information. The constructor
 * lays out one set of labels per row key from MakeMeasurementInformation. Refresh rebuilds that
 * information from the document and rewrites only the rows already laid out. ChangeTexts writes to
 * the document and then calls Refresh. Every sub-dialog runs modally through ModalRunner::Exec.
 */
#include "gui/info/MeasurementInfoDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "document/MeasurementInformation.h"
#include "document/MeasurementTexts.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/info/InterharmonicInfoDialog.h"
#include "gui/info/LoggerUsedDialog.h"
#include "gui/info/MeasurementAssessmentDialog.h"
#include "gui/info/MeasurementInfoPrintout.h"
#include "gui/info/MeasurementTextDialog.h"
#include "gui/print/PrintJob.h"
#include "gui/print/SharedPrinter.h"

namespace varelo {

namespace {

// Value labels can be selected with the mouse so their text can be copied; caption labels stay
// plain.
QLabel* Selectable() {
    auto* label = new QLabel;
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

MeasurementInfoDialog::MeasurementInfoDialog(CVamor800Doc& doc, Settings& settings,
                                             UserInterface& ui, QWidget* parent)
    : QDialog(parent), doc_(doc), settings_(settings), ui_(ui), grid_(new QGridLayout) {
    setWindowTitle(Q(InformationCaption(Str(tid::kMeasurementInfoTitle), doc_.FilePath(true))));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // Every Button value has an entry here, which is why ButtonOf can use at() without a missing
    // key.
    const std::pair<Button, TextKey> kButtons[] = {
        {Button::Measurement, txt::dlg_measurementInfo_measurement},
        {Button::Logger, txt::dlg_measurementInfo_logger},
        {Button::Interharmonics, txt::dlg_measurementInfo_interharmonics},
        {Button::Text, txt::dlg_measurementInfo_text},
        {Button::Print, txt::dlg_measurementInfo_print}};
    for (const auto& [button, text] : kButtons) {
        auto* push = new QPushButton(QTxt(text));
        // With autoDefault off, focusing an action button does not make it the default, so Enter
        // keeps going to OK.
        push->setAutoDefault(false);
        buttons->addButton(push, QDialogButtonBox::ActionRole);
        buttons_[button] = push;
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_[Button::Measurement], &QPushButton::clicked, this,
            &MeasurementInfoDialog::ShowMeasurement);
    connect(buttons_[Button::Logger], &QPushButton::clicked, this,
            &MeasurementInfoDialog::ShowLogger);
    connect(buttons_[Button::Interharmonics], &QPushButton::clicked, this,
            &MeasurementInfoDialog::ShowInterharmonics);
    connect(buttons_[Button::Text], &QPushButton::clicked, this,
            &MeasurementInfoDialog::ChangeTexts);
    connect(buttons_[Button::Print], &QPushButton::clicked, this, &MeasurementInfoDialog::Print);

    // The rows stay; Refresh fills them. The current's rows have a phase and a neutral column.
    const MeasurementInformation info = MakeMeasurementInformation(doc_.Data().job);
    int row = 0;
    bool currentHeads = false;
    for (const InformationRow& r : info.rows) {
        // The phase and neutral heads take a row of their own, once, above the first two-column
        // row. For rows A, B (two columns), C (two columns), the heads go on row 1, B on row 2 and
        // C on row 3.
        if (r.twoColumns && !currentHeads) {
            grid_->addWidget(new QLabel(QStr(tid::kPhase)), row, 1);
            grid_->addWidget(new QLabel(QStr(tid::kNeutral)), row, 2);
            currentHeads = true;
            ++row;
        }
        // Rows without a neutral column keep a null neutral pointer, and their value spans columns
        // 1 and 2.
        RowLabels labels{new QLabel, Selectable(), r.twoColumns ? Selectable() : nullptr};
        grid_->addWidget(labels.label, row, 0, Qt::AlignTop);
        grid_->addWidget(labels.value, row, 1, 1, r.twoColumns ? 1 : 2);
        if (labels.neutral) grid_->addWidget(labels.neutral, row, 2);
        // The job's captions are the file's own words, in the language they were written in.
        if (r.key.starts_with("text")) labels.label->setProperty(kFileTextProperty, true);
        // A repeated key replaces the earlier entry, so the earlier labels stay in the grid but
        // Refresh no longer updates them.
        rows_[r.key] = labels;
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addWidget(buttons);
    // Labels are created empty; this first Refresh fills their texts.
    Refresh();
}

void MeasurementInfoDialog::Refresh() {
    const MeasurementInformation info = MakeMeasurementInformation(doc_.Data().job);
    for (const InformationRow& r : info.rows) {
        auto it = rows_.find(r.key);
        // A key that was not laid out in the constructor is skipped, so a row that appears later
        // is never shown.
        if (it == rows_.end()) continue;
        it->second.label->setText(Q(r.label));
        it->second.value->setText(Q(r.value));
        if (it->second.neutral) it->second.neutral->setText(Q(r.neutral));
    }
    // The interharmonics button is shown or hidden again on every refresh, following the
    // information.
    buttons_[Button::Interharmonics]->setVisible(info.interharmonicButton);
}

QPushButton* MeasurementInfoDialog::ButtonOf(Button button) const {
    // at() throws for a missing key, but the constructor inserts every Button.
    return buttons_.at(button);
}

QString MeasurementInfoDialog::Value(const std::string& key, bool neutral) const {
    auto it = rows_.find(key);
    if (it == rows_.end()) return {};
    QLabel* label = neutral ? it->second.neutral : it->second.value;
    return label ? label->text() : QString();
}

QString MeasurementInfoDialog::Label(const std::string& key) const {
    auto it = rows_.find(key);
    // Empty for a key that was not laid out.
    return it == rows_.end() ? QString() : it->second.label->text();
}

void MeasurementInfoDialog::ShowMeasurement() {
    MeasurementAssessmentDialog dialog(
        MakeMeasurementAssessment(doc_.Data().job, doc_.CountsIfMade()), this);
    ModalRunner::Exec(dialog);
}

void MeasurementInfoDialog::ShowLogger() {
    LoggerUsedDialog dialog(LoggerInformationRows(doc_.Data().logger), this);
    ModalRunner::Exec(dialog);
}

void MeasurementInfoDialog::ShowInterharmonics() {
    InterharmonicInfoDialog dialog(doc_.Data().job, this);
    ModalRunner::Exec(dialog);
}

void MeasurementInfoDialog::ChangeTexts() {
    MeasurementTextDialog dialog(MeasurementTexts::Of(doc_.Data().job), ui_, this);
    // On cancel, the document is left untouched.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    // MeasurementTextDialog::accept has already refused texts holding unstorable sequences. The
    // texts are applied to the document first, and Refresh then shows them.
    ChangeMeasurementText(doc_, dialog.Texts(), ui_);
    Refresh();
}

void MeasurementInfoDialog::Print() {
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, this);
    // The print dialog edits the printer in place; a cancel returns before anything is printed.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    MeasurementInfoPrintout printout(MeasurementInformationLines(doc_));
    PrintRequest request{printout, Q(doc_.FilePath(true)), &doc_, settings_, ui_, this};
    RunPrintJob(printer, request);
}

void ShowMeasurementInformation(CVamor800Doc& doc, Settings& settings, UserInterface& ui,
                                QWidget* parent) {
    MeasurementInfoDialog dialog(doc, settings, ui, parent);
    ModalRunner::Exec(dialog);
}

}  // namespace varelo

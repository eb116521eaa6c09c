/*
 * Edits the VSE settings: a number capped at VseSettings::kMaxEwNumber, two lists whose selected
 * index is stored directly as location and transformer, and two flags. The constructor seeds every
 * editor from the settings passed in. Settings builds a new VseSettings from the editors each time
 * it is called, so it reflects their current state.
 */
#include "gui/export/VseParameterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

// Items are added in array order, so an item's index equals its id's position in ids. That index
// is what current selects and what Settings stores back.
template <size_t N>
QComboBox* TextList(const std::array<int, N>& ids, int current) {
    auto* box = new QComboBox;
    for (int id : ids)
        box->addItem(QStr(id));
    box->setCurrentIndex(current);
    return box;
}

}  // namespace

VseParameterDialog::VseParameterDialog(const VseSettings& settings, QWidget* parent)
    : QDialog(parent),
      ewNumber_(new QLineEdit(QString::number(settings.ewNumber))),
      location_(TextList(kVseLocationTexts, settings.location)),
      transformer_(TextList(kVseTransformerTexts, settings.transformer)),
      protocol_(new QCheckBox(QTxt(txt::dlg_vseParameter_printProtocolAfterThe))),
      save_(new QCheckBox(QTxt(txt::dlg_vseParameter_saveThisSelection))) {
    setWindowTitle(QTxt(txt::dlg_vseParameter_title));
    // The file holds four digits; a wider number would be read back as 0.
    ewNumber_->setValidator(new QIntValidator(0, int(VseSettings::kMaxEwNumber), ewNumber_));
    // Together with the validator, this lets at most four digits reach the stored number.
    ewNumber_->setMaxLength(4);
    protocol_->setChecked(settings.protocol);
    save_->setChecked(settings.save);

    auto* form = new QFormLayout;
    form->addRow(QTxt(txt::dlg_vseParameter_ewNumber), ewNumber_);
    form->addRow(QTxt(txt::dlg_vseParameter_measPoint), location_);
    form->addRow(QTxt(txt::dlg_vseParameter_ratedPowerOfTransformer), transformer_);
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(protocol_);
    layout->addWidget(save_);
    layout->addWidget(buttons);
}

VseSettings VseParameterDialog::Settings() const {
    VseSettings settings;
    // Empty text reads as 0.
    settings.ewNumber = ewNumber_->text().toUInt();
    // currentIndex is -1 when no item is selected.
    settings.location = location_->currentIndex();
    settings.transformer = transformer_->currentIndex();
    settings.protocol = protocol_->isChecked();
    settings.save = save_->isChecked();
    return settings;
}

}  // namespace varelo

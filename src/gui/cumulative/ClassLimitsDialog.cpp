/*
 * A modal form with two spin boxes for the upper and lower class limits, filled from the values
 * the caller passes; the caller reads Upper and Lower once the dialog is accepted. The extra
 * button refills both boxes from a default-constructed CumulativeSettings, and accept keeps the
 * dialog open with a warning until the upper limit lies above the lower one.
 */
#include "gui/cumulative/ClassLimitsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "evaluation/CumulativeFrequency.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {}  // namespace

ClassLimitsDialog::ClassLimitsDialog(int upper, int lower, UserInterface& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), upper_(new QSpinBox), lower_(new QSpinBox) {
    setWindowTitle(QTxt(txt::dlg_classLimits_title));
    // The ranges alone still allow pairs such as upper 1 with lower 1, or upper 50 with lower 70;
    // only accept enforces the order. A starting value outside a range is clamped by QSpinBox.
    upper_->setRange(1, 100);
    lower_->setRange(0, 99);
    upper_->setValue(upper);
    lower_->setValue(lower);
    auto* form = new QFormLayout;
    form->addRow(QTxt(txt::dlg_classLimits_upperClassLimit), upper_);
    form->addRow(QTxt(txt::dlg_classLimits_lowerClassLimit), lower_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* standard =
        buttons->addButton(QTxt(txt::dlg_classLimits_standard), QDialogButtonBox::ResetRole);
    // Only the boxes change here; nothing is stored until the dialog is accepted.
    connect(standard, &QPushButton::clicked, this, [this] {
        const CumulativeSettings defaults;
        upper_->setValue(defaults.upperClassLimit);
        lower_->setValue(defaults.lowerClassLimit);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int ClassLimitsDialog::Upper() const {
    return upper_->value();
}
int ClassLimitsDialog::Lower() const {
    return lower_->value();
}

void ClassLimitsDialog::accept() {
    // Equal limits would pass a "not below" check but leave no class between them.
    if (Upper() <= Lower()) {
        ui_.ShowMessage(tid::kMsgUpperClassLimitNotAboveLower,
                        Str(tid::kMsgUpperClassLimitNotAboveLower), MessageIcon::Warning);
        upper_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace varelo

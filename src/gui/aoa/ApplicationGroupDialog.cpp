/*
 * Asks for an application group's name in a single field and accepts it only when CheckAoaName
 * passes it against the names in taken_.
 */
#include "gui/aoa/ApplicationGroupDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "timeplot/AoaDefinition/AoaChannelFieldRules.h"

namespace varelo {

ApplicationGroupDialog::ApplicationGroupDialog(const QString& name, UserInterface& ui,
                                               QWidget* parent)
    : QDialog(parent), ui_(ui), name_(new QLineEdit(name)) {
    setObjectName("ApplicationGroupDialog");
    setWindowTitle(QTxt(txt::dlg_applicationGroup_title));
    auto* form = new QFormLayout;
    form->addRow(QTxt(txt::dlg_applicationGroup_name), name_);
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    name_->setMinimumWidth(260);
}

void ApplicationGroupDialog::accept() {
    // A nonzero result is a message id. Its text is shown as a warning, and the dialog stays open
    // with focus back on the field.
    if (const int message = CheckAoaName(S(name_->text()), taken_); message != 0) {
        ui_.ShowMessage(message, Str(message), MessageIcon::Warning);
        name_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace varelo

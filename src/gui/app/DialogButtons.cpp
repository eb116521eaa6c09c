/*
 * Builds an OK/Cancel box owned by the dialog and wired to its virtual accept() and reject(), so
 * overrides run.
 */
#include "gui/app/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>

namespace varelo {

QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace varelo

/*
 * Lets the user pick an existing export configuration file and choose whether a header table is
 * added. The path box is read-only and only changes through Select, which opens a file dialog. OK
 * starts disabled for an empty path and is enabled once a file is chosen. accept() also checks
 * that the path names an existing file.
 */
#include "gui/export/AccessExportDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "platform/Paths.h"

namespace varelo {

namespace {}  // namespace

AccessExportDialog::AccessExportDialog(const QString& path, bool headerTable, QWidget* parent)
    : QDialog(parent),
      path_(new QLineEdit(path)),
      select_(new QPushButton(QTxt(txt::dlg_accessExport_select))),
      header_(new QCheckBox(QTxt(txt::dlg_accessExport_addHeaderTable))) {
    setWindowTitle(QTxt(txt::dlg_accessExport_title));
    // Read-only, so the only way to change the path is the Select button.
    path_->setReadOnly(true);
    path_->setMinimumWidth(360);
    header_->setChecked(headerTable);
    auto* row = new QHBoxLayout;
    row->addWidget(path_, 1);
    row->addWidget(select_);
    auto* buttons = OkCancelButtons(*this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // For example, an initial path of "" keeps OK disabled until Select returns a file.
    ok_->setEnabled(!path.isEmpty());
    connect(select_, &QPushButton::clicked, this, &AccessExportDialog::Select);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(header_);
    layout->addWidget(buttons);
}

QString AccessExportDialog::Path() const {
    return path_->text();
}

bool AccessExportDialog::HeaderTable() const {
    return header_->isChecked();
}

void AccessExportDialog::Select() {
    // An empty path starts the file dialog in the data folder, and otherwise it starts at the
    // current file.
    const QString start = path_->text().isEmpty() ? Q(DataFolder()) : path_->text();
    QFileDialog dialog(this, QStr(tid::kAccessConfigOpenTitle), start);
    // Only files that already exist can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(DialogNameFilters(Str(tid::kAccessConfigFileFilter)));
    dialog.setDefaultSuffix(QStr(tid::kAccessConfigFileExtension));
    // Cancelling, or getting no selection, leaves both the path and the OK state unchanged.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    path_->setText(dialog.selectedFiles().first());
    ok_->setEnabled(true);
}

void AccessExportDialog::accept() {
    // A path that names no file keeps the dialog open without a word.
    if (!QFileInfo(path_->text()).isFile()) return;
    QDialog::accept();
}

}  // namespace varelo

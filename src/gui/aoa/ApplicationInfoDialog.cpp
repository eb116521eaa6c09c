/*
 * Shows and edits one application's name and description; the limit value file is shown read-only.
 * The constructor copies the application's fields into the widgets. The description's CR LF breaks
 * become LF for editing. accept() writes the widgets back into the referenced CAOAApplication, but
 * only when the dialog is editable and the name passes CheckAoaName. Cancel leaves the application
 * untouched. Copy puts the description text, as currently edited, on the clipboard.
 */
#include "gui/aoa/ApplicationInfoDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "timeplot/AoaDefinition/AOAApplication.h"
#include "timeplot/AoaDefinition/AoaChannelFieldRules.h"

namespace varelo {

namespace {}  // namespace

// The dialog keeps a reference to app, so the application must outlive it. Nothing is written into
// app before accept() passes its checks.
ApplicationInfoDialog::ApplicationInfoDialog(CAOAApplication& app, bool readOnly, QWidget* parent)
    : QDialog(parent),
      app_(app),
      readOnly_(readOnly),
      name_(new QLineEdit(Q(app.Name))),
      limitFile_(new QLabel(Q(app.LimitFile))),
      description_(new QPlainTextEdit(Q(app.Description).replace("\r\n", "\n"))),
      copy_(new QPushButton(QTxt(txt::dlg_applicationInfo_copy))) {
    setObjectName("ApplicationInfoDialog");
    setWindowTitle(QTxt(txt::dlg_applicationInfo_title));
    setSizeGripEnabled(true);
    // Both editable fields share a fixed-pitch 15 px font, so column-aligned text in the
    // description stays aligned.
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(15);
    name_->setFont(font);
    description_->setFont(font);
    // Read-only keeps the fields selectable and copyable but not editable; accept() then skips all
    // checks and writes.
    name_->setReadOnly(readOnly);
    description_->setReadOnly(readOnly);
    limitFile_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    limitFile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The limit value file comes only from the definition file; its chooser stays hidden.
    auto* chooseLimitFile = new QPushButton(QStringLiteral("..."));
    chooseLimitFile->setHidden(true);

    auto* ok = new QPushButton(QTxt(txt::dlg_applicationInfo_ok));
    auto* cancel = new QPushButton(QTxt(txt::dlg_applicationInfo_cancel));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clipboard receives the LF form shown in the editor, not the CR LF form stored in the
    // application.
    connect(copy_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(description_->toPlainText()); });

    // Column 2 holds only the hidden chooser, and name and description span it. Column 3 holds the
    // button column across all three rows. Column 1 and the description row take any extra space
    // when the dialog is resized.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QTxt(txt::dlg_applicationInfo_name)), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QTxt(txt::dlg_applicationInfo_limitValueFileName)), 1, 0);
    grid->addWidget(limitFile_, 1, 1);
    grid->addWidget(chooseLimitFile, 1, 2);
    grid->addWidget(description_, 2, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(copy_);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    resize(560, 360);
}

// An invalid name keeps the dialog open with focus on the name. The application is changed only
// after the name check succeeds, so a rejected name leaves both name and description as they were.
void ApplicationInfoDialog::accept() {
    if (readOnly_) {
        QDialog::accept();
        return;
    }
    std::string name;
    // CheckAoaName returns a text id, where 0 means valid, and puts the name to store into name.
    // Only that output is stored, never the raw field text.
    if (const int message = CheckAoaName(S(name_->text()), name); message != 0) {
        QMessageBox box(QMessageBox::Warning, QStr(tid::kProgramName), QStr(message),
                        QMessageBox::Ok, this);
        ModalRunner::Exec(box);
        name_->setFocus();
        return;
    }
    // The checked name is stored even when it equals the old one; the description below is
    // compared first.
    app_.Name = name;
    // Files keep their line breaks as CR LF; an untouched description stays byte for byte.
    const QString shown = Q(app_.Description).replace("\r\n", "\n");
    // Example: stored "a\r\nb" is shown as "a\nb". Left unchanged, the comparison matches and the
    // stored bytes stay as they are, including any lone LF. Edited to "a\nc", it is stored as
    // "a\r\nc".
    if (description_->toPlainText() != shown)
        app_.Description = S(description_->toPlainText().replace("\n", "\r\n"));
    QDialog::accept();
}

}  // namespace varelo

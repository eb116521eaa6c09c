/*
 * Asks for a Logger designation in a single line edit preset to the current one, with OK and
 * Cancel; Designation returns the edit's text as it stands, untrimmed.
 */
#include "gui/logger/LoggerDesignationDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"

namespace varelo {

namespace {
constexpr int kMaxDesignation = 20;
}  // namespace

LoggerDesignationDialog::LoggerDesignationDialog(const QString& designation, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(designation)) {
    setWindowTitle(QTxt(txt::dlg_loggerDesignation_title));
    // setMaxLength stops typing beyond 20 characters and cuts a longer preset designation to 20.
    field_->setMaxLength(kMaxDesignation);
    auto* group = new QGroupBox(QTxt(txt::dlg_loggerDesignation_nameOfTheLogger));
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(field_);
    inner->addWidget(new QLabel(QTxt(txt::dlg_loggerDesignation_max20Characters)));
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    KeepTitleVisible(*this);
    // The edit has the focus when the dialog opens.
    field_->setFocus();
}

QString LoggerDesignationDialog::Designation() const {
    return field_->text();
}

}  // namespace varelo

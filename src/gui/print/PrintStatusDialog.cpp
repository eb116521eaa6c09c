/*
 * A non-modal status window for a running printout: a bold title, the document name, a page line
 * and the printer line, with a Cancel button that only records the wish to stop. The print loop
 * updates the page through SetPage and polls the recorded cancel after letting events run.
 */
#include "gui/print/PrintStatusDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "gui/app/QtText.h"
#include "gui/print/PaintOptions.h"

namespace varelo {

PrintStatusDialog::PrintStatusDialog(const QString& title, const QString& documentName,
                                     const QString& printer, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QTxt(txt::dlg_printStatus_title));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(documentName, this));
    page_ = new QLabel(this);
    layout->addWidget(page_);
    layout->addWidget(new QLabel(printer, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Cancel marks the page line with " ..." as a sign that the stop is pending until the loop
    // next polls; the dialog itself stays open.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        cancelled_ = true;
        page_->setText(page_->text() + QStringLiteral(" ..."));
    });
    layout->addWidget(buttons);
    // Fills the page line before the first show, so it never appears empty.
    SetPage(1);
}

void PrintStatusDialog::SetPage(int page) {
    page_->setText(Q(Str(tid::kPage)) + " " + QString::number(page));
}

}  // namespace varelo

/*
 * Edits the interharmonic limits, each a frequency in Hz with a limit value in percent, that
 * CInterharmonicLimitsModel keeps. The list widget only mirrors the model: Refill rebuilds it from
 * the model's items, choosing a row copies it into the two edit fields through Select, Set hands
 * the edited texts to the model, and Delete removes the current row. An event filter on the list
 * drops the choice when focus leaves the list for anything but the Delete button. The Delete
 * button is enabled only while a row is chosen.
 */
#include "gui/limits/InterharmonicLimitsDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/TextIds.h"
#include "gui/app/QtText.h"
#include "gui/limits/LimitListSupport.h"

namespace varelo {

InterharmonicLimitsDialog::InterharmonicLimitsDialog(CInterharmonicLimitsModel& model,
                                                     UserInterface& ui, QWidget* parent)
    : QDialog(parent),
      model_(model),
      ui_(ui),
      list_(new QListWidget),
      frequency_(new QLineEdit),
      value_(new QLineEdit("0.0")),
      set_(new QPushButton(QTxt(txt::dlg_interharmonicLimits_set))),
      delete_(new QPushButton(QTxt(txt::dlg_interharmonicLimits_delete))) {
    setWindowTitle(QTxt(txt::dlg_interharmonicLimits_title));
    setObjectName("InterharmonicLimitsDialog");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QTxt(txt::dlg_interharmonicLimits_max10Values)), 0, 0, 1, 2);
    grid->addWidget(list_, 1, 0, 4, 1);
    grid->addWidget(new QLabel(QTxt(txt::dlg_interharmonicLimits_frequency)), 1, 1);
    grid->addWidget(frequency_, 1, 2);
    grid->addWidget(new QLabel(QStr(tid::kHertz)), 1, 3);
    grid->addWidget(new QLabel(QTxt(txt::dlg_interharmonicLimits_limitValue)), 2, 1);
    grid->addWidget(value_, 2, 2);
    grid->addWidget(new QLabel("%"), 2, 3);
    grid->addWidget(set_, 3, 2);
    grid->addWidget(delete_, 4, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 5, 0, 1, 4);
    list_->setMinimumHeight(180);
    // Lets eventFilter see the list losing focus.
    list_->installEventFilter(this);
    // The dialog starts with no row chosen, so Delete starts disabled.
    Refill(-1);

    connect(buttons, &QDialogButtonBox::accepted, this, &InterharmonicLimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &InterharmonicLimitsDialog::reject);
    connect(set_, &QPushButton::clicked, this, &InterharmonicLimitsDialog::Set);
    connect(delete_, &QPushButton::clicked, this, &InterharmonicLimitsDialog::Delete);
    // Making the item current first means Delete removes the item that was double-clicked.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        list_->setCurrentItem(item);
        Delete();
    });
    // Clearing the choice reports row -1, which Select handles by only disabling Delete.
    connect(list_, &QListWidget::currentRowChanged, this, &InterharmonicLimitsDialog::Select);
}

void InterharmonicLimitsDialog::Refill(int row) {
    std::vector<std::string> texts;
    for (const LimitItem& item : model_.Items())
        texts.push_back(model_.ItemText(item));
    // Blocking signals keeps the row changes made by FillLimitList from reaching Select, which
    // would overwrite the edit fields.
    const QSignalBlocker block(list_);
    FillLimitList(*list_, texts, row);
    delete_->setEnabled(row >= 0);
}

void InterharmonicLimitsDialog::Select(int row) {
    delete_->setEnabled(row >= 0);
    // An out-of-range row changes only the Delete button and leaves the edit fields as they are.
    if (row < 0 || row >= int(model_.Items().size())) return;
    frequency_->setText(QString::number(model_.Items()[size_t(row)].key));
    value_->setText(Q(FormatFixed2(model_.Items()[size_t(row)].value)));
}

bool InterharmonicLimitsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the list for anything but "Delete" drops the choice, so "Delete" cannot hit an
    // item the person no longer looks at.
    if (watched == list_ && event->type() == QEvent::FocusOut &&
        QApplication::focusWidget() != delete_) {
        const QSignalBlocker block(list_);
        list_->setCurrentRow(-1);
        list_->clearSelection();
        delete_->setEnabled(false);
    }
    // The event is always passed on; the filter never consumes it.
    return QDialog::eventFilter(watched, event);
}

void InterharmonicLimitsDialog::Set() {
    // Not const because the model may rewrite the frequency text, which is then shown in the field
    // whether or not the check passes.
    std::string frequency = S(frequency_->text());
    const LimitCheck check = model_.Set(frequency, S(value_->text()));
    frequency_->setText(Q(frequency));
    if (!check.Ok()) {
        // On a failed check the list keeps its state and both fields are handed to ShowLimitCheck.
        ShowLimitCheck(ui_, check, {frequency_, value_});
        return;
    }
    // After a successful set nothing is chosen, and focus returns to the frequency field for the
    // next entry.
    Refill(-1);
    frequency_->setFocus();
}

void InterharmonicLimitsDialog::Delete() {
    // The model gets the current row, -1 when none is chosen, and returns the row to choose next,
    // or a negative number when none is left.
    const int next = model_.Delete(list_->currentRow());
    Refill(next);
    if (next >= 0) {
        // The neighbouring row that is chosen next is copied into the edit fields, because Refill
        // blocks the signal that would do it.
        Select(next);
        return;
    }
    // With no row left to choose, both fields are emptied for a new entry.
    frequency_->clear();
    value_->clear();
    frequency_->setFocus();
}

}  // namespace varelo

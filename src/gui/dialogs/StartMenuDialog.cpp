/*
 * Shows a start menu with three rows, each a button beside a descriptive label. A click ends the
 * dialog through done() with that row's choice code, so the caller's exec() returns kSetUpP,
 * kSetUpA or kOpen. Cancel ends it through reject() instead.
 */
#include "gui/dialogs/StartMenuDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "gui/app/QtText.h"

namespace varelo {

StartMenuDialog::StartMenuDialog(QWidget* parent)
    : QDialog(parent),
      setUpP_(new QPushButton(QTxt(txt::dlg_startMenu_setUp))),
      setUpA_(new QPushButton(QTxt(txt::dlg_startMenu_setUp))),
      open_(new QPushButton(QTxt(txt::dlg_startMenu_open))) {
    setWindowTitle(QStr(tid::kProgramName));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // The table drives the loop below, so a new start option needs only a row here. The two set-up
    // buttons share one caption, and only their labels tell them apart.
    const struct {
        QPushButton* button;
        QString text;
        int choice;
    } rows[] = {
        {setUpP_, QTxt(txt::dlg_startMenu_settingUpALogger), kSetUpP},
        {setUpA_, QTxt(txt::dlg_startMenu_settingUpALoggerForFunction), kSetUpA},
        {open_, QTxt(txt::dlg_startMenu_openADataFile), kOpen},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.button->setMinimumWidth(90);
        grid->addWidget(r.button, row, 0);
        // The post-increment places the label on the same row as its button and then moves to the
        // next row.
        grid->addWidget(new QLabel(r.text), row++, 1);
        // The choice is copied into the lambda, so each button keeps its own code after the loop
        // variable goes away.
        connect(r.button, &QPushButton::clicked, this, [this, choice = r.choice] { done(choice); });
    }
    // Pressing Enter picks Open.
    open_->setDefault(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(buttons);
}

}  // namespace varelo

/*
 * A dialog for choosing channels: the user moves quantities from an offered list into a chosen
 * list. All state is held by an ExceedingsChannelChoice built from the document's limits, job and
 * availability and from the phase labeling option. The widgets only mirror that model. Each button
 * calls one model operation and then Refresh, which redraws the chosen list, the counter and every
 * enabled state. Channels returns the model's chosen list, so it is valid as long as the dialog
 * object lives.
 */
#include "gui/views/ExceedingsChannelDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/AppOptions.h"
#include "document/Vamor800Doc.h"
#include "evaluation/ExceedingsChannelChoice.h"
#include "gui/app/QtText.h"
#include "gui/dialogs/ChoiceLists.h"

namespace varelo {

ExceedingsChannelDialog::ExceedingsChannelDialog(const CVamor800Doc& doc, QWidget* parent)
    : QDialog(parent),
      choice_(std::make_unique<ExceedingsChannelChoice>(doc.Limits(), doc.Data().job,
                                                        doc.Availability(),
                                                        AppOptions::Instance().PhaseLabeling())),
      offered_(MakeChoiceList(170)),
      chosen_(MakeChoiceList(190)),
      add_(new QPushButton(">")),
      remove_(new QPushButton("<")),
      removeAll_(new QPushButton("< <")),
      count_(new QLabel) {
    setWindowTitle(QTxt(txt::dlg_exceedingsChannel_title));
    // The offered list is filled once here; Refresh rebuilds only the chosen list, the counter and
    // the enabled states.
    for (int i = 0; i < int(choice_->Offered().size()); ++i)
        offered_->addItem(Q(choice_->OfferedName(i)));
    FitToNames(*offered_);
    offered_->setCurrentRow(choice_->OfferedSelection());

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QTxt(txt::dlg_exceedingsChannel_measurementQuantities)));
    left->addWidget(offered_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(count_);
    right->addWidget(chosen_, 1);
    auto* column = new QVBoxLayout;
    column->addStretch(1);
    for (QPushButton* button : {add_, remove_, removeAll_})
        column->addWidget(button);
    column->addStretch(1);

    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(column);
    lists->addLayout(right, 1);
    // ok_ is only known once the OK/Cancel row is laid out, so it cannot be set in the member
    // initialisers; any Refresh has to come after this line because it enables ok_.
    ok_ = LayOutWithOkCancel(*this, lists);

    // The two lists report their selections to the model through this call, and each report ends
    // in Refresh, just as the button handlers below do.
    ConnectChoiceLists(this, offered_, chosen_, choice_.get(), [this] { Refresh(); });
    connect(add_, &QPushButton::clicked, this, [this] {
        choice_->Add();
        Refresh();
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        choice_->Remove();
        Refresh();
    });
    connect(removeAll_, &QPushButton::clicked, this, [this] {
        choice_->RemoveAll();
        Refresh();
    });
    // Sets the first enabled states and the counter text before the dialog is shown.
    Refresh();
}

ExceedingsChannelDialog::~ExceedingsChannelDialog() = default;

const std::vector<int>& ExceedingsChannelDialog::Channels() const {
    return choice_->Chosen();
}

// Shows the model: the right list, its selection, the counter and what is enabled.
void ExceedingsChannelDialog::Refresh() {
    // Blocks chosen_'s signals so that rebuilding the list and setting its current row do not go
    // back into the handlers connected by ConnectChoiceLists while the model is being shown.
    const QSignalBlocker block(chosen_);
    ShowChosen(*chosen_, choice_->Chosen(), [this](int i) { return choice_->ChosenName(i); });
    chosen_->setCurrentRow(choice_->ChosenSelection());
    add_->setEnabled(choice_->CanAdd());
    remove_->setEnabled(choice_->CanRemove());
    removeAll_->setEnabled(choice_->CanRemoveAll());
    ok_->setEnabled(choice_->CanAccept());
    count_->setText(Q(choice_->CountText()));
}

}  // namespace varelo

/*
 * Helpers shared by the two-list choice dialogs: building a single-selection list, widening it to
 * its names, placing the lists above OK and Cancel, and showing the chosen names.
 */
#include "gui/dialogs/ChoiceLists.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>

#include "gui/app/QtText.h"

namespace varelo {

QListWidget* MakeChoiceList(int minimumWidth) {
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumWidth(minimumWidth);
    // A fixed minimum height of 260 pixels keeps several rows visible whatever the content.
    list->setMinimumHeight(260);
    return list;
}

void FitToNames(QListWidget& list) {
    // The widest name plus both frame edges, the vertical scroll bar and an 8-pixel margin, so no
    // name is cut when the bar appears.
    list.setMinimumWidth(list.sizeHintForColumn(0) + 2 * list.frameWidth() +
                         list.verticalScrollBar()->sizeHint().width() + 8);
}

QPushButton* LayOutWithOkCancel(QDialog& dialog, QHBoxLayout* lists) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(lists, 1);
    layout->addWidget(buttons);
    return buttons->button(QDialogButtonBox::Ok);
}

void ShowChosen(QListWidget& list, const std::vector<int>& chosen,
                const std::function<std::string(int row)>& name) {
    // Only the number of entries is taken from chosen; names come from name(row).
    if (list.count() != int(chosen.size())) {
        list.clear();
        for (int i = 0; i < int(chosen.size()); ++i)
            list.addItem(Q(name(i)));
    } else {
        // With an unchanged count the items are renamed in place, which keeps them and their
        // current row.
        for (int i = 0; i < int(chosen.size()); ++i)
            list.item(i)->setText(Q(name(i)));
    }
}

}  // namespace varelo

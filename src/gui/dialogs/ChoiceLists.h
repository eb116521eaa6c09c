#pragma once

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace varelo {

// What the two-list choice dialogs share (channels of the level-time diagram and the export,
// channels of the exceedings): the offered names on the left, the chosen ones on the right, a
// model in the core that decides every move.

// A list of single selection, at least this wide.
QListWidget* MakeChoiceList(int minimumWidth);
// Wide enough for the longest name beside the scroll bar.
void FitToNames(QListWidget& list);
// The lists above OK and Cancel; OK accepts, Cancel rejects. Returns the OK button.
QPushButton* LayOutWithOkCancel(QDialog& dialog, QHBoxLayout* lists);
// The chosen list shows the model's names: filled afresh when their number changed.
void ShowChosen(QListWidget& list, const std::vector<int>& chosen,
                const std::function<std::string(int row)>& name);

// Selecting a row on either side tells the model; a double click on an offered name adds it.
// The model offers SelectOffered, SelectChosen and Add; refresh shows its state afterwards.
template <class Model>
void ConnectChoiceLists(QWidget* owner, QListWidget* offered, QListWidget* chosen, Model* model,
                        std::function<void()> refresh) {
    QObject::connect(offered, &QListWidget::currentRowChanged, owner, [model, refresh](int row) {
        model->SelectOffered(row);
        refresh();
    });
    QObject::connect(offered, &QListWidget::itemDoubleClicked, owner, [model, refresh] {
        model->Add();
        refresh();
    });
    QObject::connect(chosen, &QListWidget::currentRowChanged, owner, [model, refresh](int row) {
        model->SelectChosen(row);
        refresh();
    });
}

}  // namespace varelo

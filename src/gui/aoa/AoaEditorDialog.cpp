/*
 * Edits a CAoaEditorModel through three lists (groups, applications and channels), filtered by
 * measurement function and phase mode. Choosing a row in one list selects it in the model and
 * refills the lists below it. Fill redraws from a given level down, and UpdateButtons enables each
 * Add, Edit and Delete from the current selections. Add, Edit and Delete run sub-dialogs modally,
 * change the model only on OK, then refill. A hidden AoaSourceWindow shows the loaded source file,
 * and OK asks the model whether to close, stay, or first choose a file to write.
 */
#include "gui/aoa/AoaEditorDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "gui/aoa/AoaSourceWindow.h"
#include "gui/aoa/ApplicationGroupDialog.h"
#include "gui/aoa/ApplicationInfoDialog.h"
#include "gui/aoa/ChannelInfoDialog.h"
#include "gui/aoa/DragDropListBox.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "platform/Paths.h"
#include "timeplot/AoaDefinition/AoaEditorModel.h"

namespace varelo {

namespace {

// Indexed in step with CAoaEditorModel::kPhaseModes, whose entries become the phase combo's item
// data.
constexpr int kPhaseModeNames[] = {tid::kOne, tid::kAll, tid::kMixed};  // "One", "All", "Mixed"

}  // namespace

AoaEditorDialog::AoaEditorDialog(CAoaEditorModel& model, UserInterface& ui, QWidget* parent)
    : QDialog(parent),
      model_(model),
      ui_(ui),
      function_(new QComboBox),
      phase_(new QComboBox),
      file_(new QLabel),
      fillDefaults_(new QPushButton(QTxt(txt::dlg_aoaEditor_fillWithDefaults))),
      selectFile_(new QPushButton(QTxt(txt::dlg_aoaEditor_selectDefinitionFile))),
      selectSource_(new QPushButton(QTxt(txt::dlg_aoaEditor_selectSource))),
      showSource_(new QPushButton(QTxt(txt::dlg_aoaEditor_showSource))) {
    setObjectName("AoaEditorDialog");
    setWindowTitle(QTxt(txt::dlg_aoaEditor_title));
    // The number stored with each item is what FiltersChanged hands to the model as the function.
    function_->addItem(QStringLiteral("P"), 3);
    function_->addItem(QStringLiteral("A"), 10);
    for (size_t i = 0; i < std::size(kPhaseModeNames); ++i)
        phase_->addItem(QStr(kPhaseModeNames[i]), int(CAoaEditorModel::kPhaseModes[i]));
    // Set before the combos' signals are connected, so it raises no FiltersChanged.
    model_.SetFilter(CAoaEditorModel::kFunctions[0], CAoaEditorModel::kPhaseModes[0]);
    file_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    file_->setMinimumWidth(360);

    auto* grid = new QGridLayout(this);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStr(tid::kMeasurementFunction)));
    filters->addWidget(function_);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(QStr(tid::kPhase)));
    filters->addWidget(phase_);
    filters->addStretch();
    grid->addLayout(filters, 0, 0, 1, 3);
    const TextKey titles[] = {txt::dlg_aoaEditor_groups, txt::dlg_aoaEditor_applications,
                              txt::dlg_aoaEditor_channels};
    // Rows follow the list order. Columns run add, edit, delete, the order in which kAdd, kEdit
    // and kDelete index buttons_.
    const TextKey actions[3][3] = {
        {txt::dlg_aoaEditor_groupAdd, txt::dlg_aoaEditor_groupEdit, txt::dlg_aoaEditor_groupDelete},
        {txt::dlg_aoaEditor_applicationAdd, txt::dlg_aoaEditor_applicationEdit,
         txt::dlg_aoaEditor_applicationDelete},
        {txt::dlg_aoaEditor_channelAdd, txt::dlg_aoaEditor_channelEdit,
         txt::dlg_aoaEditor_channelDelete}};
    for (size_t i = 0; i < kAoaLevels; ++i) {
        const AoaLevel level = AoaLevel(i);
        auto* list = new CDragDropListBox(level, true);
        lists_[i] = list;
        // Supplies the model's stored form of a row as the dragged data.
        list->payload = [this, level](int row) {
            return QByteArray::fromStdString(model_.EditedPayload(level, row));
        };
        // The model returns the row's new place, or a negative value when nothing moved; only a
        // real move refreshes the list.
        list->moved = [this, level](int row, int target) {
            const int moved = model_.Move(level, row, target);
            if (moved >= 0) Fill(level);
            return moved;
        };
        // A drop inserts a copy of the dragged data at the target row and refills on success.
        list->copied = [this, level](const QByteArray& data, int target) {
            const int row = model_.InsertCopy(level, level, data.toStdString(), target);
            if (row >= 0) Fill(level);
            return row;
        };
        // Selecting a row refills the next list, so choosing a group shows its applications;
        // channels have nothing below them.
        connect(list, &QListWidget::currentRowChanged, this, [this, level](int row) {
            model_.Lists().Select(level, row);
            if (level != AoaLevel::Channel) Fill(AoaLevel(int(level) + 1));
            UpdateButtons();
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, level] { Edit(level); });
        grid->addWidget(new QLabel(QTxt(titles[i])), 1, int(i));
        grid->addWidget(list, 2, int(i));
        auto* row = new QHBoxLayout;
        for (size_t a = 0; a < 3; ++a) {
            auto* button = new QPushButton(QTxt(actions[i][a]));
            // Not auto-default, so Enter reaches the OK button rather than whichever button has
            // focus.
            button->setAutoDefault(false);
            buttons_[i][a] = button;
            row->addWidget(button);
        }
        grid->addLayout(row, 3, int(i));
        connect(buttons_[i][kAdd], &QPushButton::clicked, this, [this, level] { Add(level); });
        connect(buttons_[i][kEdit], &QPushButton::clicked, this, [this, level] { Edit(level); });
        connect(buttons_[i][kDelete], &QPushButton::clicked, this,
                [this, level] { Delete(level); });
    }
    auto* fileRow = new QGridLayout;
    fileRow->addWidget(selectFile_, 0, 0);
    fileRow->addWidget(fillDefaults_, 0, 1);
    fileRow->addWidget(file_, 1, 0, 1, 2);
    grid->addLayout(fileRow, 4, 0, 1, 2);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(selectSource_);
    sourceRow->addWidget(showSource_);
    grid->addLayout(sourceRow, 4, 2);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(box, 5, 0, 1, 3);
    for (QPushButton* button : {fillDefaults_, selectFile_, selectSource_, showSource_})
        button->setAutoDefault(false);

    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(function_, &QComboBox::currentIndexChanged, this, &AoaEditorDialog::FiltersChanged);
    connect(phase_, &QComboBox::currentIndexChanged, this, &AoaEditorDialog::FiltersChanged);
    connect(fillDefaults_, &QPushButton::clicked, this, [this] {
        if (model_.FillWithDefaults()) Fill(AoaLevel::Group);
    });
    connect(selectFile_, &QPushButton::clicked, this, &AoaEditorDialog::SelectFile);
    connect(selectSource_, &QPushButton::clicked, this, &AoaEditorDialog::SelectSource);
    connect(showSource_, &QPushButton::clicked, this, &AoaEditorDialog::ShowSource);

    // Made once all controls exist, and hidden until a source is loaded or asked for.
    source_ = new AoaSourceWindow(model_, windowTitle(), ui_, this);
    source_->hide();
    // Closed by its own window button: the button here reads "Show source" again.
    connect(source_, &QDialog::finished, this, &AoaEditorDialog::UpdateButtons);
    // Shows the file name, all three lists and the buttons' first state.
    Fill(AoaLevel::Group);
}

void AoaEditorDialog::Fill(AoaLevel from) {
    file_->setText(Q(model_.FileName()));
    ShowAoaLists(lists_, model_.Lists(), from);
    UpdateButtons();
}

void AoaEditorDialog::UpdateButtons() {
    CAoaListView& lists = model_.Lists();
    // A group can be added only once a file is chosen. An application needs a selected group, and
    // a channel needs a selected application.
    buttons_[0][kAdd]->setEnabled(model_.HasFile());
    buttons_[1][kAdd]->setEnabled(lists.Selected(AoaLevel::Group) >= 0);
    buttons_[2][kAdd]->setEnabled(lists.Selected(AoaLevel::Application) >= 0);
    for (size_t i = 0; i < kAoaLevels; ++i) {
        const bool selected = lists.Selected(AoaLevel(i)) >= 0;
        buttons_[i][kEdit]->setEnabled(selected);
        buttons_[i][kDelete]->setEnabled(selected);
    }
    // Enabled when a source is loaded, or when a default file could be loaded on demand.
    showSource_->setEnabled(model_.HasSource() || !model_.DefaultFile().empty());
    showSource_->setText(source_ && source_->isVisible() ? QStr(tid::kHideSource)
                                                         : QTxt(txt::dlg_aoaEditor_showSource));
}

void AoaEditorDialog::FiltersChanged() {
    // Both combos carry the model's values as item data, read back here.
    model_.SetFilter(uint32_t(function_->currentData().toInt()),
                     uint8_t(phase_->currentData().toInt()));
    Fill(AoaLevel::Group);
    // The source window follows the new filter too.
    source_->Refresh();
}

void AoaEditorDialog::Add(AoaLevel level) {
    CAoaListView& lists = model_.Lists();
    if (level == AoaLevel::Group) {
        // A new group starts with the default new name; cancelling adds nothing.
        ApplicationGroupDialog dialog(QStr(tid::kNewName), ui_, this);
        if (ModalRunner::Exec(dialog) == QDialog::Accepted) model_.AddGroup(dialog.Name());
    } else if (level == AoaLevel::Application) {
        if (lists.Selected(AoaLevel::Group) < 0) return;
        // The sub-dialog edits this fresh application, and the model sees it only after OK.
        CAOAApplication app;
        app.Name = Str(tid::kNewName);
        ApplicationInfoDialog dialog(app, false, this);
        if (ModalRunner::Exec(dialog) == QDialog::Accepted)
            model_.AddApplication(app.Name, app.LimitFile, app.Description);
    } else {
        if (lists.Selected(AoaLevel::Application) < 0) return;
        CAOAChannelInfo channel;
        // The channel dialog takes the current filter's function and phase mode.
        ChannelInfoDialog dialog(channel, lists.Function(), lists.PhaseMode(), false, ui_, this);
        if (ModalRunner::Exec(dialog) == QDialog::Accepted) model_.AddChannel(channel);
    }
    // Refills even after a cancel, which leaves the model unchanged.
    Fill(level);
}

void AoaEditorDialog::Edit(AoaLevel level) {
    CAoaListView& lists = model_.Lists();
    const int row = lists.Selected(level);
    if (row < 0) return;
    if (level == AoaLevel::Group) {
        ApplicationGroupDialog dialog(Q(lists.Group(row)->Name), ui_, this);
        if (ModalRunner::Exec(dialog) == QDialog::Accepted) model_.EditGroup(row, dialog.Name());
    } else if (level == AoaLevel::Application) {
        // Works on a copy, so a cancelled dialog leaves the stored item untouched.
        CAOAApplication app = *lists.Application(row);
        ApplicationInfoDialog dialog(app, false, this);
        if (ModalRunner::Exec(dialog) == QDialog::Accepted)
            model_.EditApplication(row, app.Name, app.Description);
    } else {
        CAOAChannelInfo channel = *lists.Channel(row);
        ChannelInfoDialog dialog(channel, lists.Function(), lists.PhaseMode(), false, ui_, this);
        if (ModalRunner::Exec(dialog) == QDialog::Accepted) model_.EditChannel(row, channel);
    }
    Fill(level);
}

void AoaEditorDialog::Delete(AoaLevel level) {
    const int row = model_.Lists().Selected(level);
    if (row < 0) return;
    // A question id of 0 means the row is deleted without asking; answering no keeps the row.
    if (const int question = model_.DeleteQuestion(level, row);
        question != 0 && !ui_.AskYesNo(question, Str(question), MessageIcon::Question))
        return;
    model_.Delete(level, row);
    Fill(level);
}

// Returns the chosen path, or an empty string when cancelled. Starts in the data folder when no
// initial path is given.
QString AoaEditorDialog::ChooseFile(bool mustExist, const QString& initial) {
    QFileDialog dialog(this, QStr(tid::kAoaFileOpenTitle),
                       initial.isEmpty() ? Q(DataFolder()) : initial);
    dialog.setNameFilters(DialogNameFilters(Str(tid::kAoaFileFilter)));
    dialog.setDefaultSuffix(QStr(tid::kAoaFileExtension).remove('.'));
    // Opening a source needs an existing file.
    if (mustExist) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The file need not exist; an existing one is asked about before it is overwritten.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::ReadOnly, false);
    }
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void AoaEditorDialog::SelectFile() {
    // Starts at the current file's path; a cancel leaves the model as it was.
    const QString path = ChooseFile(false, Q(model_.FileName()));
    if (path.isEmpty()) return;
    model_.SelectFile(S(path));
    Fill(AoaLevel::Group);
}

void AoaEditorDialog::SelectSource() {
    const QString path = ChooseFile(true, QString());
    // A failed load leaves the window and buttons as they were.
    if (path.isEmpty() || !model_.LoadSource(S(path))) return;
    source_->Refresh();
    source_->show();
    UpdateButtons();
}

void AoaEditorDialog::ShowSource() {
    // Once a source is loaded the button only toggles the window; before that, a press loads the
    // default file.
    if (model_.HasSource()) {
        source_->setVisible(!source_->isVisible());
    } else {
        const std::string path = model_.DefaultFile();
        if (path.empty() || !model_.LoadSource(path)) return;
        source_->Refresh();
        source_->show();
    }
    UpdateButtons();
}

// Close ends the dialog, Stay keeps it open, and NeedFile asks for a file to write first.
void AoaEditorDialog::accept() {
    switch (model_.Ok()) {
        case CAoaEditorModel::OkResult::Close: QDialog::accept(); return;
        case CAoaEditorModel::OkResult::Stay: return;
        case CAoaEditorModel::OkResult::NeedFile: {
            // Changed without a file: the edits go to the file chosen now; cancel stays here.
            const QString path = ChooseFile(false, QString());
            if (!path.isEmpty() && model_.WriteAs(S(path))) QDialog::accept();
            // Refreshes the file name and lists whether or not the write succeeded.
            Fill(AoaLevel::Group);
            return;
        }
    }
}

}  // namespace varelo

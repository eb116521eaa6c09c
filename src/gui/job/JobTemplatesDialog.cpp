/*
 * Lets the user choose, for measurement function P and for measurement function A, a template job
 * file and whether its initial values are used. The widgets hold no state of their own:
 * JobTemplatesForm keeps each row's flag, path and whether selecting is allowed. Each click is
 * handed to the form together with a chooser that opens a file dialog, and Refresh then copies
 * every form row back into its widgets. Refresh walks every entry of rows_, so MakeGroup must have
 * built both rows before the first Refresh.
 */
#include "gui/job/JobTemplatesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/DialogButtons.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "job/JobFile.h"
#include "platform/Paths.h"

namespace varelo {

JobTemplatesDialog::JobTemplatesDialog(Settings& settings, QWidget* parent)
    : QDialog(parent), form_(settings) {
    setWindowTitle(QTxt(txt::dlg_jobTemplates_title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeGroup(JobTemplatesForm::kRowP,
                                QTxt(txt::dlg_jobTemplates_measurementFunctionP),
                                QTxt(txt::dlg_jobTemplates_initialValues)));
    layout->addWidget(MakeGroup(JobTemplatesForm::kRowA,
                                QTxt(txt::dlg_jobTemplates_measurementFunctionA),
                                QTxt(txt::dlg_jobTemplates_initialValues2)));
    auto* buttons = OkCancelButtons(*this);
    layout->addWidget(buttons);
    // Shows the form's starting state before the dialog is first drawn.
    Refresh();
    KeepTitleVisible(*this);
}

QWidget* JobTemplatesDialog::MakeGroup(size_t row, const QString& title, const QString& boxText) {
    // The row is the form's index, kRowP or kRowA, and the same index is used for rows_ and for
    // form_.RowAt.
    RowWidgets& r = rows_[row];
    r.initialValues = new QCheckBox(boxText);
    r.select = new QPushButton(QTxt(txt::dlg_jobTemplates_select));
    r.path = new QLineEdit;
    // The path cannot be typed in; it changes only through the form, after a file has been chosen.
    r.path->setReadOnly(true);
    // The form calls back through this to get a file from the user; an empty optional means
    // nothing was chosen.
    auto chooser = [this](uint32_t function, const std::string& path) {
        return ChooseJobFile(function, path);
    };
    // The program sets the box; a click only asks for the change.
    connect(r.initialValues, &QCheckBox::clicked, this, [this, row, chooser] {
        form_.ClickInitialValues(row, chooser);
        // Qt has already toggled the box on the click, so Refresh puts it back to whatever the
        // form decided.
        Refresh();
    });
    connect(r.select, &QPushButton::clicked, this, [this, row, chooser] {
        form_.ClickSelect(row, chooser);
        Refresh();
    });
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QTxt(txt::dlg_jobTemplates_jobFile)), 0, 0);
    grid->addWidget(r.select, 0, 1);
    grid->addWidget(r.initialValues, 0, 2);
    grid->addWidget(r.path, 1, 0, 1, 3);
    return group;
}

std::optional<std::string> JobTemplatesDialog::ChooseJobFile(uint32_t function,
                                                             const std::string& path) {
    // The dialog title, the name filter and the default extension all depend on the measurement
    // function.
    const JobFileNames names = JobFileNamesOf(function);
    QFileDialog dialog(this, Q(names.openTitle));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(DialogNameFilters(names.filter));
    dialog.setDefaultSuffix(Q(names.extension));
    dialog.setOption(QFileDialog::ReadOnly, false);
    // With no path yet, the dialog opens in the user data folder; otherwise it opens in the file's
    // folder with the file already selected.
    if (path.empty()) {
        dialog.setDirectory(Q(UserDataFolder()));
    } else {
        dialog.setDirectory(QFileInfo(Q(path)).absolutePath());
        dialog.selectFile(Q(path));
    }
    // A cancel, or an accept with nothing selected, yields no file.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // ExistingFile mode lets the user pick a single file, so the first selected entry is the
    // choice.
    return S(dialog.selectedFiles().first());
}

void JobTemplatesDialog::Refresh() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        const JobTemplatesForm::Row& row = form_.RowAt(i);
        rows_[i].initialValues->setChecked(row.initialValues);
        rows_[i].select->setEnabled(row.selectEnabled);
        rows_[i].path->setText(Q(row.path));
    }
}

}  // namespace varelo

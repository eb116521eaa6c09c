/*
 * Menu commands that act on measurement files. Derived files are made from the open document.
 * Changing the transformer works on a measurement file chosen in a file dialog, and a transformer
 * dialog edits that file's job.
 */
#include "gui/app/DerivedFileCommands.h"

#include <QFileDialog>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/DerivedFiles.h"
#include "document/TransformerForm.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/dialogs/TransformerDialog.h"

namespace varelo {

void RunDerivedFilesCommand(const CVamor800Doc& doc, UserInterface& ui) {
    CreateDerivedFiles(doc, ui);
}

// The file dialog starts in the folder stored for measurement files, but unlike File Open it does
// not update that folder.
void RunChangeTransformerCommand(Settings& settings, UserInterface& ui, QWidget* parent) {
    QFileDialog open(parent, QStr(tid::kDataFileOpenTitle),
                     Q(settings.ReadString(setting::SavePathMeasurementfile)));
    open.setFileMode(QFileDialog::ExistingFile);
    open.setNameFilters(DialogNameFilters(Str(tid::kMeasurementFileFilter)));
    open.setDefaultSuffix("VXM");
    // Cancel, or no selection, ends the command without touching any file.
    if (ModalRunner::Exec(open) != QDialog::Accepted || open.selectedFiles().isEmpty()) return;
    const std::string path = S(open.selectedFiles().first());
    if (path.empty()) return;
    // The callback edits job in place. It returns false on Cancel, leaving the job as passed in,
    // and true after replacing it with the dialog's edited job.
    ChangeCurrentTransformer(
        path,
        [&](CMeasurementJob& job) {
            TransformerDialog dialog(job, AppOptions::Instance().PhaseLabeling(), ui, parent);
            if (ModalRunner::Exec(dialog) != QDialog::Accepted) return false;
            job = dialog.Job();
            return true;
        },
        ui);
}

}  // namespace varelo

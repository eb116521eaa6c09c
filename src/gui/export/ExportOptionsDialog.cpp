/*
 * Builds a dialog with one check box per option text, each preset from a parallel vector of flags.
 * The three factories fix the title, option texts and presets for the events, statistics and PQDIF
 * exports. Checked reads the boxes back in option order, so entry i of its result belongs to
 * option i.
 */
#include "gui/export/ExportOptionsDialog.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace varelo {

ExportOptionsDialog::ExportOptionsDialog(const QString& title, const QStringList& options,
                                         const std::vector<bool>& checked, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < options.size(); ++i) {
        auto* box = new QCheckBox(options[i]);
        // A missing flag leaves the box unchecked: with three options and checked {true}, only the
        // first box starts checked.
        box->setChecked(size_t(i) < checked.size() && checked[size_t(i)]);
        // boxes_ keeps the boxes in option order, which is the order Checked and Box index by.
        boxes_.push_back(box);
        layout->addWidget(box);
    }
    auto* buttons = OkCancelButtons(*this);
    layout->addWidget(buttons);
}

ExportOptionsDialog* ExportOptionsDialog::Events(const std::vector<bool>& checked,
                                                 QWidget* parent) {
    // The caller's flags preset the three event kinds in this order: short interruptions, long
    // interruptions, events.
    return new ExportOptionsDialog(
        QTxt(txt::dlg_exportOptions_exportEvents),
        {QTxt(txt::dlg_exportOptions_shortInterruptions),
         QTxt(txt::dlg_exportOptions_longInterruptions), QTxt(txt::dlg_exportOptions_events)},
        checked, parent);
}

ExportOptionsDialog* ExportOptionsDialog::Statistics(QWidget* parent) {
    // Both statistics choices start checked on every call; no earlier choice is carried in.
    return new ExportOptionsDialog(
        QTxt(txt::dlg_exportOptions_exportStatistics),
        {QTxt(txt::dlg_exportOptions_mainsSignaling), QTxt(txt::dlg_exportOptions_frequency)},
        {true, true}, parent);
}

ExportOptionsDialog* ExportOptionsDialog::Pqdif(QWidget* parent) {
    // The compress choice always starts unchecked.
    return new ExportOptionsDialog(QTxt(txt::export_pqdif_optionsTitle),
                                   {QTxt(txt::export_pqdif_compress)}, {false}, parent);
}

std::vector<bool> ExportOptionsDialog::Checked() const {
    std::vector<bool> checked;
    // Reads each box's state at the time of the call, one entry per option.
    for (QCheckBox* box : boxes_)
        checked.push_back(box->isChecked());
    return checked;
}

}  // namespace varelo

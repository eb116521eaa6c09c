/*
 * Edits a measurement job's current transformer settings through a TransformerForm with a phase
 * group and a neutral group. Each group has a check box and primary and secondary line edits, and
 * BuildGroup records them in phase_ or neutral_. On OK, TryAccept copies the widgets back into
 * form_ and applies the form to a copy of job_. A problem shows a warning, puts the cursor in the
 * faulty field and keeps the dialog open. Only success replaces job_.
 */
#include "gui/dialogs/TransformerDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

namespace varelo {

TransformerDialog::TransformerDialog(const CMeasurementJob& job, PhaseLabels labels,
                                     UserInterface& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), job_(job), form_(job) {
    setWindowTitle(QTxt(txt::dlg_transformer_title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildGroup(Q(TransformerForm::PhaseCaption(labels)), form_.phase, phase_));
    neutralGroup_ = BuildGroup(QStr(tid::kNeutral), form_.neutral, neutral_);
    // The neutral group is always built and only hidden, so TryAccept and Edit can read neutral_
    // without checking.
    neutralGroup_->setVisible(form_.NeutralShown());
    layout->addWidget(neutralGroup_);
    auto* buttons = OkCancelButtons(*this);
    layout->addWidget(buttons);
}

// Fills the caller's GroupWidgets so that TryAccept and Edit can reach this group's controls
// later.
QGroupBox* TransformerDialog::BuildGroup(const QString& title, const TransformerForm::Group& group,
                                         GroupWidgets& widgets) {
    auto* box = new QGroupBox(title);
    auto* form = new QFormLayout(box);
    // The input range is shown as fixed text with an ampere unit, for example "5 A".
    form->addRow(QTxt(txt::dlg_transformer_inputRange), new QLabel(Q(group.inputRange) + " A"));
    widgets.box = new QCheckBox(QTxt(txt::dlg_transformer_additionalCurrentTransformer));
    widgets.box->setChecked(group.transformer);
    form->addRow(widgets.box);
    auto edit = [](const std::string& text) {
        auto* line = new QLineEdit(Q(text));
        line->setMaxLength(TransformerForm::kMaxLength);
        return line;
    };
    widgets.primary = edit(group.primary);
    widgets.secondary = edit(group.secondary);
    auto* primaryLabel = new QLabel(QTxt(txt::dlg_transformer_primaryCurrent));
    auto* secondaryLabel = new QLabel(QTxt(txt::dlg_transformer_secondaryCurrent));
    primaryLabel->setBuddy(widgets.primary);
    secondaryLabel->setBuddy(widgets.secondary);
    form->addRow(primaryLabel, widgets.primary);
    form->addRow(secondaryLabel, widgets.secondary);
    // The fields belong to the check box: hidden while it is clear.
    const QList<QWidget*> fields = {primaryLabel, secondaryLabel, widgets.primary,
                                    widgets.secondary};
    auto show = [fields](bool on) {
        for (QWidget* w : fields)
            w->setVisible(on);
    };
    // The initial state is applied by hand because toggled only fires on later changes.
    show(group.transformer);
    // The lambda holds its own copy of the field list, so it keeps working after this function
    // returns.
    connect(widgets.box, &QCheckBox::toggled, this, show);
    return box;
}

// Maps a form field to its line edit. A value outside the four cases falls through to nullptr.
QLineEdit* TransformerDialog::Edit(TransformerForm::Field field) const {
    switch (field) {
        case TransformerForm::Field::PhasePrimary: return phase_.primary;
        case TransformerForm::Field::PhaseSecondary: return phase_.secondary;
        case TransformerForm::Field::NeutralPrimary: return neutral_.primary;
        case TransformerForm::Field::NeutralSecondary: return neutral_.secondary;
    }
    return nullptr;
}

bool TransformerDialog::TryAccept() {
    auto take = [](const GroupWidgets& widgets, TransformerForm::Group& group) {
        group.transformer = widgets.box->isChecked();
        group.primary = S(widgets.primary->text());
        group.secondary = S(widgets.secondary->text());
    };
    take(phase_, form_.phase);
    take(neutral_, form_.neutral);
    // Applying to a copy means a rejected form leaves job_ exactly as it was.
    CMeasurementJob job = job_;
    if (const auto problem = form_.Apply(job)) {
        ui_.ShowMessage(problem->messageId, problem->text, MessageIcon::Warning);
        QLineEdit* bad = Edit(problem->field);
        // Focusing and selecting the faulty text lets the user retype it directly.
        bad->setFocus();
        bad->selectAll();
        return false;
    }
    job_ = job;
    return true;
}

// OK closes the dialog only when TryAccept succeeds, so a failed validation leaves it open.
void TransformerDialog::accept() {
    if (TryAccept()) QDialog::accept();
}

}  // namespace varelo

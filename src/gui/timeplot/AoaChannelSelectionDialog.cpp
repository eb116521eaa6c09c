/*
 * Dialog over an AoaChannelSelection model in which radio buttons choose a phase, one list chooses
 * an application group and a second list chooses one of that group's applications. A read-only
 * third list and a limit-file label show the curves that result. Each user change goes to the
 * model first, and the lists are then refilled from it through ShowApplications and
 * ShowApplication; signal blockers stop row changes made in code from echoing back. Two
 * function-local statics are shared by all instances: a hook that can replace the info dialog, and
 * the choice from the last OK, which the constructor hands to the model and accept overwrites.
 */
#include "gui/timeplot/AoaChannelSelectionDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "document/Vamor800Doc.h"
#include "gui/aoa/ApplicationInfoDialog.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "platform/Paths.h"

namespace varelo {

namespace {

// The phase choice behind each button: L1, L2, L3, all, mixed.
constexpr int kChoices[] = {1, 2, 3, kAoaPhaseAll, kAoaPhaseMixed};

// A function-local static that is shared by every dialog and replaced wholesale by SetInfoHook.
// When it is empty, ShowInfo opens the built-in info dialog.
AoaChannelSelectionDialog::InfoHook& Hook() {
    static AoaChannelSelectionDialog::InfoHook hook;
    return hook;
}

// "Last used in this window": kept for the session, not stored.
AoaChoice& LastChoice() {
    // Default-constructed until the first OK, and again after ForgetLastChoice.
    static AoaChoice choice;
    return choice;
}

}  // namespace

void AoaChannelSelectionDialog::SetInfoHook(InfoHook hook) {
    Hook() = std::move(hook);
}

void AoaChannelSelectionDialog::ForgetLastChoice() {
    LastChoice() = {};
}

AoaChannelSelectionDialog::AoaChannelSelectionDialog(const CVamor800Doc& doc, Settings& settings,
                                                     UserInterface& ui, PhaseLabels labels,
                                                     QWidget* parent)
    : QDialog(parent),
      selection_(std::make_unique<AoaChannelSelection>(doc, labels)),
      groups_(new QListWidget),
      applications_(new QListWidget),
      channels_(new QListWidget),
      limitCaption_(new QLabel(QTxt(txt::dlg_aoaChannelSelection_limitValueLevelFile))),
      limitFile_(new QLabel),
      info_(new QPushButton(QTxt(txt::dlg_aoaChannelSelection_info))) {
    setWindowTitle(QTxt(txt::dlg_aoaChannelSelection_title));

    auto* phaseBox = new QGroupBox;
    auto* phaseRow = new QHBoxLayout(phaseBox);
    auto* phaseGroup = new QButtonGroup(this);
    // phases_ and kChoices both have five entries, so button i stands for kChoices[i].
    for (size_t i = 0; i < phases_.size(); ++i) {
        const int choice = kChoices[i];
        // Values 1 to 3 are single phases labelled by the model; the larger values are the All and
        // mixed choices.
        const QString text = choice <= 3 ? Q(selection_->PhaseText(choice))
                             : choice == kAoaPhaseAll
                                 ? QStr(tid::kAll)
                                 : QTxt(txt::dlg_aoaChannelSelection_mixedPhases);
        auto* button = new QRadioButton(text);
        // All and mixed are always enabled; a single phase is enabled only when the model allows
        // it.
        button->setEnabled(choice > 3 || selection_->PhaseEnabled(choice));
        phaseGroup->addButton(button);
        phaseRow->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, choice](bool on) {
            // Ignores the unchecking of the old button and a re-check of the current choice, so
            // each switch refills the applications once.
            if (!on || selection_->PhaseChoice() == choice) return;
            selection_->SetPhaseChoice(choice);
            ShowApplications();
        });
        phases_[i] = button;
    }

    groups_->setProperty(kFileTextProperty, true);
    applications_->setProperty(kFileTextProperty, true);
    auto* groupCaption = new QLabel(QTxt(txt::dlg_aoaChannelSelection_applicationGroup));
    groupCaption->setBuddy(groups_);
    channels_->setSelectionMode(QAbstractItemView::NoSelection);
    channels_->setFocusPolicy(Qt::NoFocus);

    auto* lists = new QGridLayout;
    lists->addWidget(groupCaption, 0, 0);
    lists->addWidget(groups_, 1, 0);
    lists->addWidget(applications_, 1, 1);
    lists->addWidget(new QLabel(QTxt(txt::dlg_aoaChannelSelection_selectedChannels)), 0, 2);
    lists->addWidget(channels_, 1, 2);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(limitCaption_);
    limitRow->addWidget(limitFile_, 1);

    auto* buttons = OkCancelButtons(*this);
    buttons->addButton(info_, QDialogButtonBox::ActionRole);
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(phaseBox);
    layout->addLayout(lists, 1);
    layout->addLayout(limitRow);
    layout->addWidget(buttons);

    connect(groups_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Skips a row the model already holds.
        if (row == selection_->Group()) return;
        selection_->SelectGroup(row);
        ShowApplications();
    });
    connect(applications_, &QListWidget::currentRowChanged, this, [this](int row) {
        const auto& offered = selection_->Applications();
        // A list row indexes the offered applications rather than all of them, so it is mapped
        // through Applications(). Row -1 (a cleared list) or a row out of range selects none with
        // -1.
        selection_->SelectApplication(row >= 0 && row < int(offered.size()) ? offered[size_t(row)]
                                                                            : -1);
        ShowApplication();
    });
    connect(applications_, &QListWidget::itemDoubleClicked, this, [this] { ShowInfo(); });
    connect(info_, &QPushButton::clicked, this, [this] { ShowInfo(); });

    // Loading comes before the lists are filled, because group, phase and application are all read
    // from the model after it has applied the remembered choice.
    selection_->Load(AoaDefinitionInUse(settings, DataFolder()), ui, LastChoice());
    {
        // Blocked so that filling the list and setting its row do not call SelectGroup and disturb
        // the loaded choice.
        const QSignalBlocker block(groups_);
        for (const CAOAAppGroup& group : selection_->Groups())
            groups_->addItem(Q(group.DisplayName()));
        groups_->setCurrentRow(selection_->Group());
    }
    for (size_t i = 0; i < phases_.size(); ++i) {
        // Blocked so that checking the button does not run the toggled handler, which would refill
        // the applications.
        const QSignalBlocker block(phases_[i]);
        phases_[i]->setChecked(kChoices[i] == selection_->PhaseChoice());
    }
    // The remembered application is saved before the refill and selected again afterwards. Setting
    // its row is not blocked, so the row handler then selects it once more and shows its curves.
    const int application = selection_->Application();
    ShowApplications();
    if (application >= 0) {
        selection_->SelectApplication(application);
        applications_->setCurrentRow(selection_->ApplicationRow());
    }
}

AoaChannelSelectionDialog::~AoaChannelSelectionDialog() = default;

// A new phase or group: its applications, none chosen.
void AoaChannelSelectionDialog::ShowApplications() {
    {
        // Blocked so that clearing the list and setting row -1 never reach the model;
        // ShowApplication is then called directly to bring the curves and buttons into line.
        const QSignalBlocker block(applications_);
        applications_->clear();
        for (int index : selection_->Applications())
            applications_->addItem(Q(selection_->ApplicationAt(index)->DisplayName()));
        applications_->setCurrentRow(-1);
    }
    ShowApplication();
}

void AoaChannelSelectionDialog::ShowApplication() {
    channels_->clear();
    for (size_t i = 0; i < selection_->Curves().size(); ++i)
        channels_->addItem(Q(selection_->CurveName(i)));
    const std::string& limitFile = selection_->LimitFile();
    limitFile_->setText(Q(limitFile));
    limitCaption_->setVisible(!limitFile.empty());
    limitFile_->setVisible(!limitFile.empty());
    // Info and OK are enabled by the same test, CanAccept.
    info_->setEnabled(selection_->CanAccept());
    ok_->setEnabled(selection_->CanAccept());
}

void AoaChannelSelectionDialog::ShowInfo() {
    // Chosen returns null when no application is selected, and double-click and Info then do
    // nothing.
    const CAOAApplication* application = selection_->Chosen();
    if (!application) return;
    if (Hook()) {
        Hook()(*application, this);
        return;
    }
    // Works on a copy, so nothing the info dialog does reaches the model's application.
    CAOAApplication shown = *application;
    ApplicationInfoDialog(shown, true, this).exec();
}

void AoaChannelSelectionDialog::accept() {
    // Without an acceptable choice the dialog stays open.
    if (!selection_->CanAccept()) return;
    result_ = selection_->Accept();
    // Remembered only on OK, so a cancelled dialog leaves the next one starting from the last
    // accepted choice.
    LastChoice() = result_.choice;
    QDialog::accept();
}

}  // namespace varelo

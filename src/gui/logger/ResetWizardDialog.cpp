/*
 * Front end of a Logger reset: owns a CResetWizard built from the link, settings, firmware folder
 * and this dialog, and shows it as five step groups stacked top to bottom. Start must follow
 * construction: it opens the wizard and fills the port text and type list. StepEntered enables
 * only the current step's group, while BarRange, BarPosition and StepDone drive one step line's
 * bar and Done label. The OK buttons of steps 1 and 3 confirm to the wizard, step 5's accepts, and
 * Closable keeps Esc and Close from ending steps 4 and 5.
 */
#include "gui/logger/ResetWizardDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/QtText.h"
#include "logger/ResetStepTexts.h"
#include "measurement/LoggerInfo.h"

namespace varelo {

namespace {

// Every bar gets this fixed width, so the bars line up in one column.
constexpr int kBarWidth = 180;
constexpr int kMinimumWidth = 600;  // the step 3 instructions on their own lines

// Maps a step to its group index 0 to 4; any step not listed, which includes the download steps,
// falls to 3, the step 4 group.
int GroupIndex(ResetStep step) {
    switch (step) {
        case ResetStep::SwitchOff: return 0;
        case ResetStep::BootPort: return 1;
        case ResetStep::BootMode: return 2;
        case ResetStep::Ready: return 4;
        default: return 3;
    }
}

// A lettered line of a group: "a)" and its text.
void AddLetterLine(QGridLayout* grid, int row, int letterId, QLabel* text) {
    // The letter is top-aligned, so it stays beside the first line of wrapped text.
    grid->addWidget(new QLabel(QStr(letterId)), row, 0, Qt::AlignTop);
    text->setWordWrap(true);
    grid->addWidget(text, row, 1);
}

}  // namespace

ResetWizardDialog::ResetWizardDialog(CLoggerLink& link, Settings& settings,
                                     std::string firmwareFolder, QWidget* parent)
    : QDialog(parent),
      wizard_(std::make_unique<CResetWizard>(link, settings, *this, std::move(firmwareFolder))) {
    using namespace reset_text;
    setWindowTitle(QStr(kTitle));
    setMinimumWidth(kMinimumWidth);
    auto* layout = new QVBoxLayout(this);
    // Builds a step's line from its caption, a progress bar and a hidden Done label, and stores it
    // in lines_ under the step for Bar, DoneLabel and ShowStep; the bar stays empty on range 0 to
    // 1 until BarRange sets the real range.
    auto lineWith = [&](ResetStep step, QWidget* caption) {
        Line line;
        line.row = new QWidget;
        auto* row = new QHBoxLayout(line.row);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(caption, 1);
        line.bar = new QProgressBar;
        line.bar->setTextVisible(false);
        line.bar->setFixedWidth(kBarWidth);
        line.bar->setRange(0, 1);
        line.bar->setValue(0);
        row->addWidget(line.bar);
        line.done = new QLabel(QStr(kDone));
        QSizePolicy keepPlace = line.done->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);  // the bars stay in one column
        line.done->setSizePolicy(keepPlace);
        line.done->setVisible(false);
        line.done->setMinimumWidth(40);
        row->addWidget(line.done);
        lines_[step] = line;
        return line.row;
    };
    // Stores the group in groups_[index] and adds it to the layout in call order, with column 1
    // stretching for text and an OK button, if given, at the bottom right; the call order below is
    // the order on screen and matches GroupIndex.
    auto groupBox = [&](int index, int captionId, QPushButton* ok) {
        auto* group = new QGroupBox(QStr(captionId));
        groups_[index] = group;
        auto* outer = new QHBoxLayout(group);
        auto* grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        outer->addLayout(grid, 1);
        if (ok) outer->addWidget(ok, 0, Qt::AlignBottom);
        layout->addWidget(group);
        return grid;
    };

    ok1_ = new QPushButton(QStr(kOk));
    QGridLayout* g1 = groupBox(0, kStep1, ok1_);
    portText_ = new QLabel;
    AddLetterLine(g1, 0, kLetterA, portText_);
    AddLetterLine(g1, 1, kLetterB, new QLabel(QStr(kTurnOff)));
    AddLetterLine(g1, 2, kLetterC, new QLabel(QStr(kPressOk)));

    QGridLayout* g2 = groupBox(1, kStep2, nullptr);
    // Step 2 has a single line, the boot port progress, and no OK button.
    g2->addWidget(lineWith(ResetStep::BootPort, new QLabel(QStr(kBootPort))), 0, 0, 1, 2);

    ok3_ = new QPushButton(QStr(kOk));
    QGridLayout* g3 = groupBox(2, kStep3, ok3_);
    auto* select = new QWidget;
    auto* selectRow = new QHBoxLayout(select);
    selectRow->setContentsMargins(0, 0, 0, 0);
    selectRow->addWidget(new QLabel(QStr(kSelectType)));
    typeList_ = new QComboBox;
    selectRow->addWidget(typeList_, 1);
    g3->addWidget(new QLabel(QStr(kLetterA)), 0, 0);
    g3->addWidget(select, 0, 1);
    AddLetterLine(g3, 1, kLetterB, new QLabel(QStr(kHoldStartStop)));
    AddLetterLine(g3, 2, kLetterC, new QLabel(QStr(kPressOk)));

    QGridLayout* g4 = groupBox(3, kStep4, nullptr);
    int row = 0;
    // Step 4 gets one lettered line with its own bar for each download step, in the order
    // ResetDownloadSteps gives.
    for (const auto& line : ResetDownloadSteps()) {
        g4->addWidget(new QLabel(QStr(line.letterId)), row, 0);
        g4->addWidget(lineWith(line.step, new QLabel(QStr(line.textId))), row, 1);
        ++row;
    }

    ok5_ = new QPushButton(QStr(kOk));
    QGridLayout* g5 = groupBox(4, kStep5, ok5_);
    auto* ready = new QLabel(QStr(kReady));
    ready->setWordWrap(true);
    g5->addWidget(ready, 0, 0, 1, 2);

    connect(ok1_, &QPushButton::clicked, this, &ResetWizardDialog::ConfirmStep1);
    connect(ok3_, &QPushButton::clicked, this, &ResetWizardDialog::ConfirmStep3);
    connect(ok5_, &QPushButton::clicked, this, &QDialog::accept);
    // Every group starts disabled until a step is entered.
    for (QGroupBox* group : groups_)
        group->setEnabled(false);
}

ResetWizardDialog::~ResetWizardDialog() = default;

// Opens the wizard, then fills the port line with its port name and the type list with its
// designations, selecting its SelectedIndex; clear keeps a repeated Start from doubling the list.
void ResetWizardDialog::Start() {
    wizard_->Open();
    portText_->setText(Q(FormatPrintf(Str(reset_text::kConnectedToPort), {wizard_->PortName()})));
    typeList_->clear();
    // Shown translated; the item data keeps the designation the wizard stores and looks up.
    for (const auto& designation : wizard_->Designations())
        typeList_->addItem(Q(DesignationText(designation)), Q(designation));
    typeList_->setCurrentIndex(wizard_->SelectedIndex());
}

// Only SwitchOff, BootMode and Ready (steps 1, 3 and 5) have an OK button; any other step gives
// null.
QPushButton* ResetWizardDialog::OkButton(ResetStep step) const {
    switch (step) {
        case ResetStep::SwitchOff: return ok1_;
        case ResetStep::BootMode: return ok3_;
        case ResetStep::Ready: return ok5_;
        default: return nullptr;
    }
}

// Only steps given a line by lineWith, BootPort and the download steps, have a bar; any other step
// gives null, which BarRange and BarPosition skip.
QProgressBar* ResetWizardDialog::Bar(ResetStep step) const {
    auto it = lines_.find(step);
    return it == lines_.end() ? nullptr : it->second.bar;
}

QLabel* ResetWizardDialog::DoneLabel(ResetStep step) const {
    auto it = lines_.find(step);
    return it == lines_.end() ? nullptr : it->second.done;
}

// number counts steps from 1, so step 1 is groups_[0]; outside 1 to 5 the result is null.
QGroupBox* ResetWizardDialog::Group(int number) const {
    return number >= 1 && number <= 5 ? groups_[number - 1] : nullptr;
}

// After the confirmation FinishIfEnded closes the dialog if the wizard has ended.
void ResetWizardDialog::ConfirmStep1() {
    wizard_->ConfirmSwitchedOff();
    FinishIfEnded();
}

void ResetWizardDialog::ConfirmStep3() {
    wizard_->ConfirmBootMode(S(typeList_->currentData().toString()));
    FinishIfEnded();
}

// Calls done directly rather than reject, so Closable cannot hold open the dialog of an ended
// wizard.
void ResetWizardDialog::FinishIfEnded() {
    if (wizard_->Ended()) done(QDialog::Rejected);
}

void ResetWizardDialog::StepEntered(ResetStep step) {
    ShowStep(step);
}

// Enables only the current step's group and, within step 4, only the current download line,
// dimming the others.
void ResetWizardDialog::ShowStep(ResetStep step) {
    const int current = GroupIndex(step);
    for (int i = 0; i < 5; ++i)
        groups_[i]->setEnabled(i == current);
    if (IsDownloadStep(step)) {
        for (const auto& line : ResetDownloadSteps())
            lines_[line.step].row->setEnabled(line.step == step);
    }
    // Handles pending events other than user input, so the new state is painted at once while
    // clicks and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The range is raised to at least 1: a 0 to 0 bar would show Qt's busy indicator, and BarPosition
// divides by the maximum. Resetting lastPercent_ to -1 makes the first position on the new range
// repaint.
void ResetWizardDialog::BarRange(ResetStep step, long range) {
    if (QProgressBar* bar = Bar(step)) {
        bar->setRange(0, int(std::max(range, 1L)));
        bar->setValue(0);
    }
    lastPercent_ = -1;
}

void ResetWizardDialog::BarPosition(ResetStep step, long position) {
    QProgressBar* bar = Bar(step);
    if (!bar) return;
    bar->setValue(int(position));
    // Repaints only when the bar visibly moves: the CPU program moves it byte by byte.
    const int percent = int(100L * position / std::max(1, bar->maximum()));
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// The Done label keeps its space while hidden, so showing it shifts nothing.
void ResetWizardDialog::StepDone(ResetStep step) {
    if (QLabel* done = DoneLabel(step)) done->setVisible(true);
}

// False during any download step and at Ready, true otherwise.
bool ResetWizardDialog::Closable() const {
    const ResetStep step = wizard_->Step();
    return !IsDownloadStep(step) && step != ResetStep::Ready;
}

// While the Logger is loaded or restarted (steps 4 and 5) neither Esc nor the window's Close
// ends the wizard. The window flag stays: changing it hides a dialog, which would end exec().
void ResetWizardDialog::reject() {
    // At Ready only OK ends the dialog, through accept.
    if (Closable()) QDialog::reject();
}

// At steps that can't be closed, ignoring the event keeps the window open; otherwise QDialog's
// handling applies.
void ResetWizardDialog::closeEvent(QCloseEvent* event) {
    if (Closable())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

}  // namespace varelo

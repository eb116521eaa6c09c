/*
 * Implements the program's UserInterface with Qt message boxes, dialogs and a progress window, all
 * parented to the main window held in parent_. Each modal box runs through ModalRunner::Exec.
 * NormalCursor swaps a waiting cursor for the arrow for as long as a box is open. Progress is a
 * strict Begin, Set or Pump, End sequence over one ProgressWindow. The first BeginProgress and the
 * matching EndProgress tell the optional transfer sink that a transfer started or stopped. The
 * status and transfer sinks are optional callbacks, and calls go nowhere while they are unset.
 */
#include "gui/app/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/TextIds.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/ProgressWindow.h"
#include "gui/app/QtText.h"
#include "gui/dialogs/EvaluationPeriodDialog.h"
#include "gui/logger/LoggerClockDialog.h"
#include "gui/logger/LoggerDesignationDialog.h"
#include "gui/logger/LoggerInformationDialog.h"
#include "logger/LoggerOperations.h"
#include "platform/Clock.h"

namespace varelo {

namespace {

// Maps each MessageIcon to its QMessageBox icon. Any value outside the enum also gets no icon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Stop: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// A dialog in the middle of a wait shows the normal cursor.
class NormalCursor {
public:
    // Only when some override cursor is active is the arrow pushed on top, and the destructor pops
    // just that one. The wait cursor below comes back once the box closes, and without a wait
    // nothing is pushed or popped.
    NormalCursor() : waiting_(QApplication::overrideCursor() != nullptr) {
        if (waiting_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (waiting_) QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool waiting_;
};

// Returns the standard button code that closed the box. The caption defaults to the program name.
int RunBox(QWidget* parent, const std::string& text, MessageIcon icon,
           QMessageBox::StandardButtons buttons, const QString& caption = QStr(tid::kProgramName)) {
    NormalCursor cursor;
    QMessageBox box(BoxIcon(icon), caption, Q(text), buttons, parent);
    return ModalRunner::Exec(box);
}

}  // namespace

QtUserInterface::QtUserInterface() = default;
QtUserInterface::~QtUserInterface() = default;

// The message id is not used here; only the text is shown.
void QtUserInterface::ShowMessage(int, const std::string& text, MessageIcon icon) {
    RunBox(parent_, text, icon, QMessageBox::Ok);
}

void QtUserInterface::ShowMessageWithCaption(int, const std::string& text, MessageIcon icon,
                                             const std::string& caption) {
    RunBox(parent_, text, icon, QMessageBox::Ok, Q(caption));
}

// Closing the box any way other than Yes counts as No.
bool QtUserInterface::AskYesNo(int, const std::string& text, MessageIcon icon) {
    return RunBox(parent_, text, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Without a status sink the text is dropped.
void QtUserInterface::SetStatusText(const std::string& text) {
    if (statusSink_) statusSink_(Q(text));
}

// Each call pushes one wait cursor and must be matched by one EndWaitCursor.
void QtUserInterface::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserInterface::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

// Yes and No are always offered, and Cancel when asked for. Escape maps to Cancel if present, else
// No. Any result other than Yes or Cancel, for example closing the box, is reported as No.
Answer QtUserInterface::Ask(const Question& question) {
    NormalCursor cursor;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (question.withCancel) buttons |= QMessageBox::Cancel;
    QMessageBox box(BoxIcon(question.icon), QStr(tid::kProgramName), Q(question.text), buttons,
                    parent_);
    box.setDefaultButton(question.noIsDefault ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(question.withCancel ? QMessageBox::Cancel : QMessageBox::No);
    switch (ModalRunner::Exec(box)) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return Answer::No;
    }
}

// The designation is overwritten only when the dialog is accepted.
bool QtUserInterface::AskLoggerDesignation(std::string& designation) {
    NormalCursor cursor;
    LoggerDesignationDialog dialog(Q(designation), parent_);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return false;
    designation = S(dialog.Designation());
    return true;
}

// The choice keeps its old values when the dialog is cancelled.
bool QtUserInterface::AskLoggerClock(LoggerClockChoice& choice) {
    NormalCursor cursor;
    LoggerClockDialog dialog(choice.loggerTime, SystemClock(), parent_);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return false;
    choice.usePcClock = dialog.UsePcClock();
    choice.picked = dialog.Picked();
    return true;
}

void QtUserInterface::ShowLoggerInformation(const CLoggerInfo& info) {
    NormalCursor cursor;
    LoggerInformationDialog dialog(info, parent_);
    ModalRunner::Exec(dialog);
}

// Paragraphs are joined with blank lines.
bool QtUserInterface::AskOldBootProgram(int dialogId) {
    NormalCursor cursor;
    const OldBootProgramText text = OldBootProgramDialog(dialogId);
    QStringList lines;
    for (const std::string& line : text.lines)
        lines << Q(line);
    // The 1.00 dialog only informs; the 1.10 one asks.
    const bool asks = dialogId != 137;
    QMessageBox box(QMessageBox::NoIcon, Q(text.title), lines.join(QStringLiteral("\n\n")),
                    asks ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_);
    return ModalRunner::Exec(box) == QMessageBox::Yes && asks;
}

// The arrow cursor lasts only while the dialog runs; the period is copied into question only on
// acceptance.
bool QtUserInterface::AskEvaluationPeriod(PeriodQuestion& question) {
    bool accepted = false;
    EvaluationPeriodDialog dialog(question, parent_);
    {
        NormalCursor cursor;
        accepted = ModalRunner::Exec(dialog) == QDialog::Accepted;
    }
    if (!accepted) return false;
    const EvaluationPeriod period = dialog.Period();
    question.start = period.start;
    question.end = period.end;
    return true;
}

// A second call before EndProgress replaces the window and does not call the sink again, so the
// sink sees one true and one false per transfer.
void QtUserInterface::BeginProgress(const ProgressLayout& layout) {
    // The sink first: a window opened after its parent was disabled stays usable.
    if (!progress_ && transferSink_) transferSink_(true);
    // The dialog open at the time owns the window, so that it shows above that dialog (the job
    // editor's summary during a firmware download) instead of behind it.
    QWidget* owner = QApplication::activeModalWidget();
    progress_ = std::make_unique<ProgressWindow>(layout, owner ? owner : parent_.data());
    progress_->show();
    // Lets the new window paint before the caller's work blocks the event loop.
    QApplication::processEvents();
}

// Ignored when no progress window is open.
void QtUserInterface::SetProgress(int bar, long position, long range, const std::string& counter) {
    if (!progress_) return;
    progress_->SetBar(bar, position, range, Q(counter));
    QApplication::processEvents();
}

// Processes pending events, including clicks on Cancel. Returns true only while a progress window
// exists and its Cancel was requested.
bool QtUserInterface::Pump() {
    QApplication::processEvents();
    return progress_ && progress_->CancelRequested();
}

// Closes the window before telling the sink, so the main window unlocks with no progress window
// left above it.
void QtUserInterface::EndProgress() {
    if (!progress_) return;
    progress_.reset();
    if (transferSink_) transferSink_(false);
}

// Fills path only when a file was chosen; on false it is left as passed in.
bool QtUserInterface::ChooseSaveFile(const std::string& title, const std::string& filter,
                                     const std::string& defaultExtension,
                                     const std::string& initialFolder, std::string& path) {
    QFileDialog dialog(parent_, Q(title), Q(initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(DialogNameFilters(filter));
    dialog.setDefaultSuffix(Q(defaultExtension));
    // Qt asks before overwriting an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = S(dialog.selectedFiles().first());
    return true;
}

}  // namespace varelo

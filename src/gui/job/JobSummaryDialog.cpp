/*
 * Shows the job summary as a flat, read-only three-column tree and offers to print it, write the
 * job to the Logger, or save it on the PC. The rows come from the same JobSummary, SummaryColumns
 * and IsSummaryHeading that JobProtocolPrintout uses, so the screen and the printed protocol list
 * the same lines. Every action goes through objects the dialog only holds references to: the
 * JobEditor for the job, its title and saving, the Settings and UserInterface for printing, and
 * the optional CLoggerOperations for the Logger.
 */
#include "gui/job/JobSummaryDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "gui/job/JobProtocolPrintout.h"
#include "gui/print/PrintJob.h"
#include "gui/print/SharedPrinter.h"
#include "job/JobEditor.h"
#include "job/JobSummary.h"
#include "logger/LoggerOperations.h"

namespace varelo {

JobSummaryDialog::JobSummaryDialog(JobEditor& editor, UserInterface& ui, Settings& settings,
                                   CLoggerOperations* operations, QWidget* parent)
    : QDialog(parent), editor_(editor), ui_(ui), settings_(settings), operations_(operations) {
    setWindowTitle(Q(editor_.Title()));
    lines_ = new QTreeWidget;
    lines_->setColumnCount(3);
    lines_->setHeaderHidden(true);
    lines_->setRootIsDecorated(false);
    lines_->setSelectionMode(QAbstractItemView::NoSelection);
    lines_->setFocusPolicy(Qt::NoFocus);
    // The columns and lines are read once here; the tree is not rebuilt later, even after a save.
    const JobSummaryColumns shown = SummaryColumns(editor_.Job());
    const std::vector<JobSummaryLine> summary = JobSummary(editor_.Job());
    for (size_t n = 0; n < summary.size(); ++n) {
        const JobSummaryLine& line = summary[n];
        // The tree has no root decoration and every item is top-level, so indentation is made with
        // four leading spaces in the label text.
        auto* item = new QTreeWidgetItem(lines_, {Q((line.indented ? "    " : "") + line.label),
                                                  Q(line.value), Q(line.neutralValue)});
        // Only the label column of a heading is set bold; its value columns keep the normal font.
        if (IsSummaryHeading(summary, n)) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
    }
    // The neutral column stays in every row but is hidden when the job has no neutral values to
    // show.
    lines_->setColumnHidden(2, !shown.neutral);
    for (int column = 0; column < 3; ++column)
        lines_->resizeColumnToContents(column);
    lines_->setMinimumSize(640, 420);

    close_ = new QPushButton(QTxt(txt::dlg_jobSummary_close));
    print_ = new QPushButton(QStr(tid::kPrint));
    saveLogger_ = new QPushButton(QTxt(txt::dlg_jobSummary_save));
    // Without logger operations the Logger button cannot be used; SaveToLogger checks the pointer
    // again as well.
    saveLogger_->setEnabled(operations_ != nullptr);
    // This button has the same text as the Logger button; only its group box tells the two apart.
    savePc_ = new QPushButton(QTxt(txt::dlg_jobSummary_save));
    saveAs_ = new QPushButton(QTxt(txt::dlg_jobSummary_saveAs));
    auto* logger = new QGroupBox(QStr(tid::kLogger));
    (new QHBoxLayout(logger))->addWidget(saveLogger_);
    auto* pc = new QGroupBox(QTxt(txt::dlg_jobSummary_pc));
    auto* p = new QHBoxLayout(pc);
    p->addWidget(savePc_);
    p->addWidget(saveAs_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(logger);
    buttons->addWidget(pc);
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines_);
    layout->addLayout(buttons);
    KeepTitleVisible(*this);

    // The dialog ends with kClose as its result rather than the usual Accepted or Rejected code.
    connect(close_, &QPushButton::clicked, this, [this] { done(kClose); });
    connect(print_, &QPushButton::clicked, this, &JobSummaryDialog::Print);
    connect(saveLogger_, &QPushButton::clicked, this, &JobSummaryDialog::SaveToLogger);
    // The title is read again after a save, and also after a cancelled one, which just shows the
    // same title again.
    auto retitle = [this] { setWindowTitle(Q(editor_.Title())); };
    connect(savePc_, &QPushButton::clicked, this, [this, retitle] {
        editor_.Save();
        retitle();
    });
    connect(saveAs_, &QPushButton::clicked, this, [this, retitle] {
        editor_.SaveAs();
        retitle();
    });
}

void JobSummaryDialog::Print() {
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog prints nothing; the shared printer still keeps whatever the
    // dialog changed before the cancel.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    JobProtocolPrintout printout(editor_.Job());
    // The job's file path is used as the document name, and the top-level window is passed as the
    // parent.
    PrintRequest request{printout, Q(editor_.FilePath()), nullptr, settings_, ui_, window()};
    RunPrintJob(printer, request);
}

void JobSummaryDialog::SaveToLogger() {
    if (operations_) operations_->WriteJobToLogger(editor_.Job(), editor_.WriteState());
}

}  // namespace varelo

/*
 * Screen view of the exceedings report for a set of channels fixed at creation. The report is
 * rebuilt from the document when the document changes or when the interval-status option toggles.
 * An EventListScroll holds the first shown row (1-based) and the rows per page, and paintEvent
 * turns that row into a painter cursor. A local printout class pages the same report, built either
 * from this view or from a document and channels passed in directly. The status option is stored
 * in the settings and mirrored by a checkable action in the printout menu.
 */
#include "gui/views/AllExceedingsView.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/AppOptions.h"
#include "app/PrintoutKinds.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/dialogs/ExceedingsChannelDialog.h"
#include "gui/print/Printout.h"
#include "gui/views/AllExceedingsPainter.h"
#include "gui/views/ListScrolling.h"
#include "gui/views/ViewPrinting.h"

namespace varelo {

namespace {

constexpr double kMarginMm = 4;

ExceedingsReport BuildReport(const CVamor800Doc& doc, const std::vector<int>& channels,
                             bool status) {
    return ExceedingsReport::Build(doc.Evaluated(), doc.Data().intervals, channels, status);
}

// The sections on pages: each page continues where the last one stopped.
class AllExceedingsPrintout : public Printout {
public:
    explicit AllExceedingsPrintout(ExceedingsReport report) : report_(std::move(report)) {}

    int Kind() const override { return kPrintExceedings; }
    // Page 1 resets the cursor so that printing again starts from the first section.
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override {
        AllExceedingsPainter paint(report_, options, AppOptions::Instance().PhaseLabeling());
        if (page == 1) cursor_ = {};
        const size_t drawn = paint.Paint(painter, area, cursor_, size_t(-1));
        // A page that takes nothing would never end.
        return !paint.AtEnd(cursor_) && (drawn > 0 || page == 1);
    }

private:
    ExceedingsReport report_;
    ExceedingsCursor cursor_;
};

}  // namespace

AllExceedingsView::AllExceedingsView(const ViewContext& context, std::vector<int> channels,
                                     QWidget* parent)
    : ResultView(context, parent), channels_(std::move(channels)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    // The status option lasts between sessions; only a stored 1 turns it on.
    status_ = context_.settings->ReadInt(setting::AllExceedingsIntervalStatus) == 1;
    bar_ = new QScrollBar(Qt::Vertical, this);
    // Scroll bar moves feed scroll_ directly and repaint. Keys and the wheel go the other way,
    // through scroll_ and then UpdateScrollBar.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        scroll_.MoveTo(value);
        update();
    });
    printout_ = new QMenu(QTxt(txt::menu_printout), this);
    statusAction_ = MakeCommandAction(kIntervalStatus);
    statusAction_->setCheckable(true);
    statusAction_->setChecked(status_);
    connect(statusAction_, &QAction::triggered, this, [this] { RunCommand(kIntervalStatus); });
    printout_->addAction(statusAction_);
    Rebuild();
}

AllExceedingsView* AllExceedingsView::Create(const ViewContext& context, QWidget* parent) {
    ExceedingsChannelDialog dialog(*context.doc, parent);
    // A cancelled dialog or an empty channel choice creates no view, and the caller gets nullptr.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.Channels().empty()) return nullptr;
    return new AllExceedingsView(context, dialog.Channels(), parent);
}

QString AllExceedingsView::ViewName() const {
    return Q(Str(kTemplate));  // "All exceedings"
}

void AllExceedingsView::Rebuild() {
    {
        // The wait cursor is scoped to the report build only, so it is gone before the scroll
        // update and repaint.
        WaitCursor wait(*context_.ui);
        report_ = BuildReport(*context_.doc, channels_, status_);
    }
    // The scroll range follows the new report's row count.
    scroll_.SetRows(int(report_.RowCount()));
    UpdateScrollBar();
    update();
}

void AllExceedingsView::OnDocumentUpdate() {
    Rebuild();
}

bool AllExceedingsView::RunCommand(int commandId) {
    if (commandId != kIntervalStatus) return false;
    status_ = !status_;
    context_.settings->Write(setting::AllExceedingsIntervalStatus, status_ ? 1 : 0);
    statusAction_->setChecked(status_);
    // The first visible row is saved before the rebuild and restored after it, so toggling status
    // keeps the list at the same row.
    const int first = scroll_.First();
    Rebuild();
    scroll_.MoveTo(first);
    UpdateScrollBar();
    return true;
}

QList<QMenu*> AllExceedingsView::WindowMenus() {
    return {printout_};
}

QAction* AllExceedingsView::CommandAction(int commandId) const {
    return commandId == kIntervalStatus ? statusAction_ : nullptr;
}

void AllExceedingsView::UpdateScrollBar() {
    PaintOptions options;
    // Pixels per millimetre come from the logical DPI: 96 dpi gives about 3.78.
    options.pxPerMm = logicalDpiY() / 25.4;
    const double line = AllExceedingsPainter(report_, options, PhaseLabels::L123).LineHeight(this);
    // Rows per page is the view height in lines less 6, which leaves room for a section's heading,
    // captions and frame, and is at least 1. Example: 600 px high with 20 px lines gives 30 − 6 =
    // 24. The labeling passed here does not matter, because LineHeight depends only on the font.
    scroll_.SetRowsPerPage(qMax(1, int(height() / line) - 6));
    PlaceScrollBar(*bar_, scroll_, *this);
}

void AllExceedingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintOptions options;
    options.pxPerMm = logicalDpiY() / 25.4;
    const double margin = options.Mm(kMarginMm);
    // Margins on every side, with the scroll bar's width taken off the right.
    const QRectF area(QPointF(margin, margin),
                      QPointF(width() - bar_->width() - margin, height() - margin));
    AllExceedingsPainter paint(report_, options, AppOptions::Instance().PhaseLabeling());
    // scroll_.First() is 1-based, so subtracting 1 gives the flat row index CursorOfRow expects.
    ExceedingsCursor cursor = paint.CursorOfRow(size_t(scroll_.First() - 1));
    paint.Paint(painter, area, cursor, AllExceedingsPainter::kScreenRows);
}

void AllExceedingsView::resizeEvent(QResizeEvent* event) {
    ResultView::resizeEvent(event);
    UpdateScrollBar();
}

void AllExceedingsView::keyPressEvent(QKeyEvent* event) {
    // Keys that do not scroll go to the base class and leave the scroll state alone.
    if (!ScrollByKey(scroll_, event->key())) return ResultView::keyPressEvent(event);
    UpdateScrollBar();
    update();
}

void AllExceedingsView::wheelEvent(QWheelEvent* event) {
    ScrollByWheel(scroll_, wheel_, *event);
    UpdateScrollBar();
    update();
    event->accept();
}

std::unique_ptr<Printout> AllExceedingsView::MakePrintout() const {
    // The printout holds its own copy of the report, so later rebuilds of this view do not change
    // a print in progress.
    return std::make_unique<AllExceedingsPrintout>(report_);
}

std::unique_ptr<Printout> AllExceedingsView::MakePrintout(const CVamor800Doc& doc,
                                                          const std::vector<int>& channels,
                                                          bool status) {
    // Builds a new report from the document, independent of any open view.
    return std::make_unique<AllExceedingsPrintout>(BuildReport(doc, channels, status));
}

void AllExceedingsView::Print(bool askPrinter) {
    PrintView(*this, context_, *MakePrintout(), askPrinter);
}

}  // namespace varelo

/*
 * Scrolling screen view of a block report, moving one block per step. first_ is the index of the
 * top block; every scroll path goes through ScrollTo or the scroll bar, and ScrollTo clamps it to
 * LastBlock. BlocksPerPage asks the painter how many whole blocks fit from first_, at least 1, and
 * that count sets both the page step and key paging. A local printout class pages the same report
 * in whole blocks, and Print hands it to the shared print path.
 */
#include "gui/views/BlockTableView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/StringTable.h"
#include "gui/print/Printout.h"
#include "gui/views/BlockTablePainter.h"
#include "gui/views/ViewPrinting.h"

namespace varelo {

namespace {

constexpr double kScreenMargin = 5;  // pixels around the table
// String id of the message drawn when the area is too small for the table.
constexpr int kTooSmallText = 1434;

// Pixels per millimetre from the widget's logical DPI.
PaintOptions ScreenOptions(const QWidget& widget) {
    PaintOptions options;
    options.pxPerMm = widget.logicalDpiY() / 25.4;
    return options;
}

// The blocks on pages below the page header: each page starts with the column header box and
// takes the blocks that fit whole.
class BlockTablePrintout : public Printout {
public:
    BlockTablePrintout(BlockReport report, int kind) : report_(std::move(report)), kind_(kind) {}

    int Kind() const override { return kind_; }
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override {
        // Page 1 restarts at the first block, so printing again works.
        if (page == 1) next_ = 0;
        const BlockTablePainter table(report_, options);
        // If the area cannot hold the table, only page 1 of a non-empty report asks for another
        // page; any later page ends the printout.
        if (!table.Fits(area, painter.device())) return page == 1 && !report_.blocks.empty();
        // wholeOnly keeps a block from being split across pages, so next_ moves forward by whole
        // blocks.
        const size_t drawn = table.Paint(painter, area, next_, true);
        next_ += drawn;
        // The first page may have no room left below the information block; a later page
        // that takes no block would never end.
        return next_ < report_.blocks.size() && (drawn > 0 || page == 1);
    }

private:
    BlockReport report_;
    int kind_;
    size_t next_ = 0;
};

}  // namespace

BlockTableView::BlockTableView(const ViewContext& context, QWidget* parent)
    : ResultView(context, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    bar_ = new QScrollBar(Qt::Vertical, this);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        // A negative bar value clamps to block 0.
        first_ = size_t(std::max(0, value));
        update();
    });
}

void BlockTableView::OnDocumentUpdate() {
    report_ = BuildReport();
    // Keeps the top block valid when the rebuilt report has fewer blocks.
    first_ = std::min(first_, LastBlock());
    UpdateScrollBar();
    update();
}

void BlockTableView::ScrollTo(size_t block) {
    first_ = std::min(block, LastBlock());
    UpdateScrollBar();
    update();
}

QRectF BlockTableView::TableArea() const {
    // A fixed pixel margin, with the scroll bar's hinted width taken off the right.
    return QRectF(
        QPointF(kScreenMargin, kScreenMargin),
        QPointF(width() - bar_->sizeHint().width() - kScreenMargin, height() - kScreenMargin));
}

size_t BlockTableView::BlocksPerPage() const {
    const PaintOptions options = ScreenOptions(*this);
    const size_t n =
        BlockTablePainter(report_, options).BlocksThatFit(first_, TableArea().height(), this);
    // At least 1, so PageDown always moves even when a single block is taller than the area.
    return std::max<size_t>(1, n);
}

void BlockTableView::UpdateScrollBar() {
    // Blocks valueChanged while the range and value are set, so the slot does not run again and
    // overwrite first_.
    const QSignalBlocker block(bar_);
    bar_->setRange(0, int(LastBlock()));
    bar_->setPageStep(int(BlocksPerPage()));
    bar_->setSingleStep(1);
    bar_->setValue(int(first_));
    // The bar is placed by hand along the right edge, full height.
    bar_->setGeometry(width() - bar_->sizeHint().width(), 0, bar_->sizeHint().width(), height());
}

void BlockTableView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const PaintOptions options = ScreenOptions(*this);
    const BlockTablePainter table(report_, options);
    const QRectF area = TableArea();
    if (!table.Fits(area, this)) {
        painter.setPen(Qt::black);
        painter.setFont(options.Font(3.5));
        painter.drawText(rect(), Qt::AlignCenter, Q(Str(kTooSmallText)));
        return;
    }
    // The clip reaches one pixel past the area so edge lines survive, while a partial last block
    // is cut at the bottom.
    painter.setClipRect(area.adjusted(-1, -1, 1, 1));
    table.Paint(painter, area, first_, false);
}

void BlockTableView::resizeEvent(QResizeEvent* event) {
    ResultView::resizeEvent(event);
    UpdateScrollBar();
}

void BlockTableView::keyPressEvent(QKeyEvent* event) {
    const size_t page = BlocksPerPage();
    switch (event->key()) {
        case Qt::Key_PageDown: ScrollTo(first_ + page); break;
        // first_ is unsigned, so stepping up is guarded: first_ 2 with a page of 5 goes to 0
        // instead of wrapping.
        case Qt::Key_PageUp: ScrollTo(first_ > page ? first_ - page : 0); break;
        case Qt::Key_Home: ScrollTo(0); break;
        case Qt::Key_End: ScrollTo(LastBlock()); break;
        case Qt::Key_Down: ScrollTo(first_ + 1); break;
        case Qt::Key_Up: ScrollTo(first_ > 0 ? first_ - 1 : 0); break;
        default: return ResultView::keyPressEvent(event);
    }
}

void BlockTableView::wheelEvent(QWheelEvent* event) {
    // The wheel gives whole blocks; negative counts scroll up, stopping at 0.
    const int blocks = wheel_.Take(*event);
    if (blocks > 0)
        ScrollTo(first_ + size_t(blocks));
    else
        ScrollTo(first_ > size_t(-blocks) ? first_ - size_t(-blocks) : 0);
    event->accept();
}

std::unique_ptr<Printout> BlockTableView::MakePrintout(BlockReport report, int kind) {
    return std::make_unique<BlockTablePrintout>(std::move(report), kind);
}

std::unique_ptr<Printout> BlockTableView::MakePrintout() const {
    return MakePrintout(report_, PrintoutKind());
}

void BlockTableView::Print(bool askPrinter) {
    PrintView(*this, context_, *MakePrintout(), askPrinter);
}

}  // namespace varelo

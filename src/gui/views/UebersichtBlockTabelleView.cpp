/*
 * Shows one report of framed blocks, chosen by a BlockTableKind, in a scrolled list whose items
 * are blocks. OnDocumentUpdate builds the report with the kind's build function from the evaluated
 * measurement and the current phase labelling, then sets the item count to the block count. The
 * scroll position is 1-based, while block indices start at 0. Painting and counting visible items
 * both use BlockTablePainter over the area inside the margin and left of the scroll bar.
 */
#include "gui/views/UebersichtBlockTabelleView.h"

#include <QPainter>
#include <algorithm>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/views/BlockTablePainter.h"
#include "gui/views/BlockTablePrintout.h"

namespace varelo {

namespace {

constexpr double kScreenMargin = 5;  // pixels around the table

BlockReport BuildReport(const CVamor800Doc& doc, const BlockTableKind& kind) {
    return kind.build(doc.Evaluated(), AppOptions::Instance().PhaseLabeling());
}

}  // namespace

CUebersichtBlockTabelleView::CUebersichtBlockTabelleView(const ViewContext& context,
                                                         const BlockTableKind& kind,
                                                         QWidget* parent)
    : ScrolledListView(context, parent), kind_(kind) {
    OnDocumentUpdate();
}

void CUebersichtBlockTabelleView::OnDocumentUpdate() {
    report_ = BuildReport(*context_.doc, kind_);
    SetItems(int(report_.blocks.size()));
}

void CUebersichtBlockTabelleView::ScrollTo(size_t block) {
    // The block is clamped to the last one and shifted to the 1-based position. Block 7 of 5
    // blocks moves to position 5.
    MoveTo(int(std::min(block, LastBlock())) + 1);
}

QRectF CUebersichtBlockTabelleView::TableArea() const {
    return QRectF(QPointF(kScreenMargin, kScreenMargin),
                  QPointF(width() - ScrollBarWidth() - kScreenMargin, height() - kScreenMargin));
}

int CUebersichtBlockTabelleView::VisibleItems(const PaintOptions& options) const {
    const size_t n =
        BlockTablePainter(report_, options).BlocksThatFit(FirstBlock(), TableArea().height(), this);
    // At least one item counts as visible, even when no block fits the height.
    return int(std::max<size_t>(1, n));
}

void CUebersichtBlockTabelleView::PaintList(QPainter& painter, const PaintOptions& options) {
    const BlockTablePainter table(report_, options);
    const QRectF area = TableArea();
    // When the table does not fit, a centred note across the whole widget takes its place.
    if (!table.Fits(area, this)) {
        painter.setPen(Qt::black);
        painter.setFont(options.Font(3.5));
        painter.drawText(rect(), Qt::AlignCenter, Q(Str(tid::kWindowTooSmall)));
        return;
    }
    // The clip reaches one pixel past the area on each side, so frame lines on its edges still
    // show.
    painter.setClipRect(area.adjusted(-1, -1, 1, 1));
    table.Paint(painter, area, FirstBlock(), false);
}

std::unique_ptr<Printout> CUebersichtBlockTabelleView::MakePrintout(const CVamor800Doc& doc,
                                                                    const BlockTableKind& kind) {
    // The report is built fresh from the document with the current phase labelling.
    return std::make_unique<BlockTablePrintout>(BuildReport(doc, kind), kind.printoutKind);
}

std::unique_ptr<Printout> CUebersichtBlockTabelleView::MakePrintout() const {
    // This uses the report as OnDocumentUpdate last built it.
    return std::make_unique<BlockTablePrintout>(report_, kind_.printoutKind);
}

}  // namespace varelo

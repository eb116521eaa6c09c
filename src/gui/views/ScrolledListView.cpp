/*
 * Keeps the scroll state, its scroll bar and the painted list in step. Every change of item count,
 * position, size, key or wheel first updates scroll_. It then resets the page size from
 * VisibleItems at the current first item, places the bar and repaints. Dragging the bar moves
 * scroll_ directly.
 */
#include "gui/views/ScrolledListView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace varelo {

ScrolledListView::ScrolledListView(const ViewContext& context, QWidget* parent)
    : ResultView(context, parent) {
    bar_ = new QScrollBar(Qt::Vertical, this);
    // The bar's value goes straight into scroll_ without UpdateScrollBar; keyPressEvent catches up
    // on the page size later.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        scroll_.MoveTo(value);
        update();
    });
}

QRectF ScrolledListView::ListArea(const PaintOptions& options) const {
    const double margin = options.Mm(kPageMarginMm);
    return QRectF(QPointF(margin, margin),
                  QPointF(width() - bar_->width() - margin, height() - margin));
}

int ScrolledListView::ScrollBarWidth() const {
    return bar_->sizeHint().width();
}

void ScrolledListView::SetItems(int count) {
    scroll_.SetRows(count);
    UpdateScrollBar();
    update();
}

void ScrolledListView::MoveTo(int first) {
    scroll_.MoveTo(first);
    UpdateScrollBar();
    update();
}

void ScrolledListView::UpdateScrollBar() {
    // VisibleItems depends on where the list starts, so the page size is measured again on every
    // call.
    scroll_.SetRowsPerPage(VisibleItems(ScreenOptions()));
    PlaceScrollBar(*bar_, scroll_, *this);
}

void ScrolledListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintList(painter, ScreenOptions());
}

void ScrolledListView::resizeEvent(QResizeEvent* event) {
    ResultView::resizeEvent(event);
    UpdateScrollBar();
}

void ScrolledListView::keyPressEvent(QKeyEvent* event) {
    // A page of blocks depends on where it starts; the bar may have moved the list since.
    UpdateScrollBar();
    // Keys that ScrollByKey does not handle go to the base class without a repaint.
    if (!ScrollByKey(scroll_, event->key())) return ResultView::keyPressEvent(event);
    // Measured again because the first item has changed.
    UpdateScrollBar();
    update();
}

void ScrolledListView::wheelEvent(QWheelEvent* event) {
    ScrollByWheel(scroll_, wheel_, *event);
    UpdateScrollBar();
    update();
    // The wheel event is always accepted, so it never reaches the parent.
    event->accept();
}

}  // namespace varelo

/*
 * Shows a painted result on the screen with a vertical scroll bar. Each resize recomputes the
 * scroll range from the content height that the subclass reports. Each paint shifts the painter up
 * by the bar's value before the subclass draws into ContentArea. That value is the one piece of
 * shared state, read by paintEvent, ScrollOffset and the wheel handler. When the subclass reports
 * that its drawing does not fit, the window is cleared and a centred message is shown instead.
 */
#include "gui/views/PaintedResultView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/Vamor800Doc.h"

namespace varelo {

PaintedResultView::PaintedResultView(const ViewContext& context, QWidget* parent)
    : ResultView(context, parent) {
    // Stays hidden until UpdateScrollRange finds content taller than the window.
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->hide();
    // qOverload<> selects the parameterless update slot, so any movement of the bar repaints the
    // view.
    connect(scroll_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void PaintedResultView::UpdateScrollRange() {
    const PaintOptions options = ScreenOptions();
    const double margin = options.Mm(kPageMarginMm);
    double needed = ContentHeight(options, width() - 2 * margin - scroll_->sizeHint().width());
    // Worked: with a 15 px margin, content needing 900 px and a window 600 px high, excess is
    // int(930) - 600 = 330, so the bar runs from 0 to 330. A content height of 0 hides the bar and
    // sets the range to 0.
    int excess = needed > 0 ? int(needed + 2 * margin) - height() : 0;
    scroll_->setVisible(excess > 0);
    scroll_->setRange(0, qMax(0, excess));
    scroll_->setPageStep(height());
    scroll_->setSingleStep(qMax(1, int(options.Mm(5))));
    scroll_->setGeometry(width() - scroll_->sizeHint().width(), 0, scroll_->sizeHint().width(),
                         height());
}

QRectF PaintedResultView::ContentArea() const {
    const PaintOptions options = ScreenOptions();
    const double margin = options.Mm(kPageMarginMm);
    double right = width() - margin - (scroll_->isVisible() ? scroll_->width() : 0);
    double needed = ContentHeight(options, right - margin);
    // The bottom reaches at least the window less its margins, so short content still gets the
    // whole window. Content that needs no height ends one margin above the bottom.
    double bottom = needed > 0 ? margin + qMax(needed, height() - 2 * margin) : height() - margin;
    return QRectF(QPointF(margin, margin), QPointF(right, bottom));
}

int PaintedResultView::ScrollOffset() const {
    return scroll_->value();
}

void PaintedResultView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const PaintOptions options = ScreenOptions();
    // From here on the painter works in content coordinates: scrolled by v, content at y appears
    // at y - v.
    painter.translate(0, -scroll_->value());
    if (!PaintContent(painter, ContentArea(), options)) {
        // Undoing the scroll shift keeps the message centred in the visible window.
        painter.resetTransform();
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.setFont(options.Font(3.5));
        painter.drawText(rect(), Qt::AlignCenter, Q(Str(tid::kWindowTooSmall)));
    }
}

void PaintedResultView::resizeEvent(QResizeEvent* event) {
    ResultView::resizeEvent(event);
    UpdateScrollRange();
}

void PaintedResultView::wheelEvent(QWheelEvent* event) {
    // Without a visible bar the event goes to the base class.
    if (!scroll_->isVisible()) return ResultView::wheelEvent(event);
    // One standard wheel notch of 120 moves three single steps of 5 mm each; turning the wheel up
    // lowers the value.
    scroll_->setValue(scroll_->value() - event->angleDelta().y() / 120 * scroll_->singleStep() * 3);
    event->accept();
}

}  // namespace varelo

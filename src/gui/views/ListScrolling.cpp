/*
 * Routes keyboard, wheel and scroll-bar input to an EventListScroll. Keys map to page, line, home
 * and end moves. WheelRows turns wheel deltas into whole rows. PlaceScrollBar mirrors the scroll
 * state onto a bar along the view's right edge.
 */
#include "gui/views/ListScrolling.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cstdlib>

namespace varelo {

bool ScrollByKey(EventListScroll& scroll, int key) {
    switch (key) {
        case Qt::Key_PageDown: scroll.PageDown(); return true;
        case Qt::Key_PageUp: scroll.PageUp(); return true;
        case Qt::Key_Home: scroll.Home(); return true;
        case Qt::Key_End: scroll.End(); return true;
        case Qt::Key_Down: scroll.LineDown(); return true;
        case Qt::Key_Up: scroll.LineUp(); return true;
        default: return false;
    }
}

// Example: three events of +40 leave 40, 80 and then 120 pending; the third yields one notch,
// returns -1 and leaves 0. An event of -240 returns 2. Division truncates towards zero, so a
// remainder keeps the sign of its turn.
int WheelRows::Take(const QWheelEvent& event) {
    constexpr int kNotch = 120;
    const int delta = event.angleDelta().y();
    // Turning back starts afresh, so the turn does not first undo what was pending.
    if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0)) pending_ = 0;
    pending_ += delta;
    const int notches = pending_ / kNotch;
    pending_ -= notches * kNotch;
    return -notches;  // turning up (away from the user) goes back towards the list's start
}

void ScrollByWheel(EventListScroll& scroll, WheelRows& wheel, const QWheelEvent& event) {
    const int rows = wheel.Take(event);
    for (int i = 0; i < std::abs(rows); ++i)
        rows > 0 ? scroll.LineDown() : scroll.LineUp();
}

void PlaceScrollBar(QScrollBar& bar, const EventListScroll& scroll, const QWidget& view) {
    // Stops the value set below from emitting valueChanged into the view's own scroll handler.
    const QSignalBlocker block(&bar);
    // The range starts at 1, so the bar's value equals First(), which is counted from 1. An empty
    // list still gets the range 1 to 1.
    bar.setRange(1, qMax(1, scroll.Rows()));
    bar.setPageStep(scroll.RowsPerPage());
    bar.setValue(scroll.First());
    const int width = bar.sizeHint().width();
    bar.setGeometry(view.width() - width, 0, width, view.height());
}

}  // namespace varelo

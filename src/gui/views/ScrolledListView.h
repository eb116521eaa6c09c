#pragma once

#include "evaluation/EventListPaging.h"
#include "gui/print/PaintOptions.h"
#include "gui/views/ListScrolling.h"
#include "gui/views/ResultView.h"

class QScrollBar;

namespace varelo {

// A result view that shows a list a window at a time: rows (events, exceedings, values) or
// whole blocks. It owns the white page, the scroll bar along the right edge, and the keys and
// wheel that move the list; a list supplies how many of its items fit and how to paint them.
class ScrolledListView : public ResultView {
    Q_OBJECT

public:
    explicit ScrolledListView(const ViewContext& context, QWidget* parent = nullptr);

    const EventListScroll& Scroll() const { return scroll_; }

protected:
    // Items that fit the window from the first visible one on.
    virtual int VisibleItems(const PaintOptions& options) const = 0;
    // Draws the items from the first visible one into the window.
    virtual void PaintList(QPainter& painter, const PaintOptions& options) = 0;

    // The window less its margins and the scroll bar.
    QRectF ListArea(const PaintOptions& options) const;
    // A new number of items; the first visible one stays where it can.
    void SetItems(int count);
    // Scrolls so that the item (1-based) is the first visible one.
    void MoveTo(int first);
    // The page size and the scroll bar follow the window and the list.
    void UpdateScrollBar();
    int ScrollBarWidth() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    EventListScroll scroll_;

private:
    WheelRows wheel_;
    QScrollBar* bar_ = nullptr;
};

}  // namespace varelo

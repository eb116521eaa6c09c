#pragma once

#include <memory>

#include "gui/print/Printout.h"
#include "gui/views/ResultView.h"

class QScrollBar;

namespace varelo {

// A result view that paints its content with the routine its printout uses: white page,
// margins, a vertical scroll bar when the content is taller than the window, and "Window too
// small." when the drawing cannot fit.
class PaintedResultView : public ResultView {
    Q_OBJECT

public:
    explicit PaintedResultView(const ViewContext& context, QWidget* parent = nullptr);

protected:
    // Draws the content into the area; false when the area is too small.
    virtual bool PaintContent(QPainter& painter, const QRectF& area,
                              const PaintOptions& options) = 0;
    // Height in pixels the content needs at the given width; 0 when it fits any window.
    virtual double ContentHeight(const PaintOptions&, double) const { return 0; }
    void UpdateScrollRange();
    // The area the content is painted into, in content coordinates, and how far the content
    // is scrolled up: a click at p lies at p + (0, ScrollOffset()) in the content.
    QRectF ContentArea() const;
    int ScrollOffset() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QScrollBar* scroll_ = nullptr;
};

}  // namespace varelo

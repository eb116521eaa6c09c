#pragma once

#include "evaluation/EventListPaging.h"

class QScrollBar;
class QWheelEvent;
class QWidget;

namespace varelo {

// The scrolling shared by the row lists (event list, exceedings, value list); the block tables
// take their wheel rows from here as well.

// Moves the list by Page Up/Down, Home/End or an arrow key; false for any other key.
bool ScrollByKey(EventListScroll& scroll, int key);

// The rows that wheel turns make: a row per notch of 120 (eighths of a degree). Touchpads and
// fine-stepping wheels turn by less; their steps add up until they make a row.
class WheelRows {
public:
    // The rows an event moves the list: positive towards its end.
    int Take(const QWheelEvent& event);

private:
    int pending_ = 0;  // the part of a notch not yet turned into a row
};

// Moves the list by the rows the wheel turned.
void ScrollByWheel(EventListScroll& scroll, WheelRows& wheel, const QWheelEvent& event);
// The bar along the view's right edge, showing the list's rows and position.
void PlaceScrollBar(QScrollBar& bar, const EventListScroll& scroll, const QWidget& view);

}  // namespace varelo

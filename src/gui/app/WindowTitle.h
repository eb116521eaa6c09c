#pragma once

class QWidget;

namespace varelo {

// Keeps a window at least as wide as its title needs on a title bar beside the bar's buttons,
// now and whenever the title or the layout changes, so that the title of a narrow dialog is not
// cut. Never wider than most of the screen.
void KeepTitleVisible(QWidget& window);

}  // namespace varelo

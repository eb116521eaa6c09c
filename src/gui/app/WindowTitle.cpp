#include "gui/app/WindowTitle.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace varelo {

namespace {

// The window icon and the minimise, maximise and close buttons beside the title.
constexpr int kTitleBarButtons = 120;

int TitleWidth(const QWidget& window) {
    QFont font = QApplication::font();
    font.setBold(true);  // as title bars mostly draw it
    const int needed =
        QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
    const QScreen* screen = window.screen();
    return screen ? std::min(needed, screen->availableGeometry().width() * 9 / 10) : needed;
}

// A window's own minimum width replaces the one its layout sets, so it takes the larger.
void FitTitle(QWidget& window) {
    const int contents = window.layout() ? window.layout()->totalMinimumSize().width() : 0;
    window.setMinimumWidth(std::max(TitleWidth(window), contents));
}

class TitleWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::LayoutRequest)
            FitTitle(*static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void KeepTitleVisible(QWidget& window) {
    window.installEventFilter(new TitleWatcher(&window));
    FitTitle(window);
}

}  // namespace varelo

/*
 * Shows three status-bar panes for caps lock, num lock and scroll lock; each pane shows its text
 * only while its state is on. The constructor creates and sizes the panes and installs an
 * application-wide event filter. The filter flips a pane's state on each key press seen at a
 * window, and Show redraws that pane. The state comes only from presses counted here.
 */
#include "gui/main/LockIndicators.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

#include "app/TextIds.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {
constexpr int kTexts[] = {tid::kCapsLockIndicator, tid::kNumLockIndicator,
                          tid::kScrollLockIndicator};  // CAP, NUM, SCRL
// kTexts and kKeys are parallel by index, so pane i shows kTexts[i] and toggles on kKeys[i].
constexpr int kKeys[] = {Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock};
}  // namespace

LockIndicators::LockIndicators(QStatusBar* bar) : QObject(bar) {
    for (int i = 0; i < 3; ++i) {
        panes_[i] = new QLabel(bar);
        panes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panes_[i]->setAlignment(Qt::AlignCenter);
        // Sizing the pane to its text plus 12 px keeps the status bar from shifting when the text
        // appears and disappears.
        panes_[i]->setMinimumWidth(panes_[i]->fontMetrics().horizontalAdvance(QStr(kTexts[i])) +
                                   12);
        bar->addPermanentWidget(panes_[i]);
        Show(i);
    }
    // The filter is installed on the application, so presses are seen whichever window has focus.
    qApp->installEventFilter(this);
}

bool LockIndicators::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches its window first and then the widgets; count it once, at the window.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < 3; ++i) {
            // Auto-repeat events are skipped, so holding the key down toggles the state once.
            if (key->key() == kKeys[i] && !key->isAutoRepeat()) {
                on_[i] = !on_[i];
                Show(i);
            }
        }
    }
    // The base filter returns false, so the key still goes on to its target.
    return QObject::eventFilter(watched, event);
}

void LockIndicators::Show(int pane) {
    panes_[pane]->setText(on_[pane] ? QStr(kTexts[pane]) : QString());
}

}  // namespace varelo

/*
 * Wraps one result view in a frame that puts the view kind's tool bar, if it has one, above the
 * view. Which buttons appear depends on the view's template and the phase-labeling option. A
 * listed id the view has no action for is skipped. The view makes the final call on whether its
 * window closes.
 */
#include "gui/main/ResultFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "gui/views/ResultView.h"

namespace varelo {

ResultFrame::ResultFrame(ResultView* view, QWidget* parent) : QWidget(parent), view_(view) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::vector<int> buttons =
        WindowToolBar(view->TemplateId(), AppOptions::Instance().PhaseLabeling());
    if (!buttons.empty()) {
        toolBar_ = new QToolBar(this);
        toolBar_->setIconSize(QSize(16, 15));
        for (int id : buttons) {
            if (id == kSeparator) {
                toolBar_->addSeparator();
            } else if (QAction* action = view->CommandAction(id)) {
                toolBar_->addAction(action);
            }
        }
        layout->addWidget(toolBar_);
    }
    layout->addWidget(view, 1);
    // Focus given to the frame passes to the view.
    setFocusProxy(view);
}

void ResultFrame::closeEvent(QCloseEvent* event) {
    // A refusal here keeps the MDI sub-window open.
    if (view_->MayClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace varelo

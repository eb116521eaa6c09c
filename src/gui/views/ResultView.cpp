/*
 * Holds what every result view shares: its screen scale, printing through its own printout, and
 * command actions kept by id. Those actions take their enabled and checked states from the
 * subclass's answers whenever UpdateActions runs.
 */
#include "gui/views/ResultView.h"

#include <QAction>
#include <QMenu>

#include "app/CommandTable.h"
#include "app/StringTable.h"
#include "gui/app/QtText.h"
#include "gui/app/Resources.h"
#include "gui/print/Printout.h"
#include "gui/views/ViewPrinting.h"

namespace varelo {

ResultView::ResultView(const ViewContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    // Qt does not clear the background first, so each paintEvent must cover the whole widget, as
    // the subclasses' white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
}

QString ResultView::ViewName() const {
    return Q(Str(TemplateId()));
}

PaintOptions ResultView::ScreenOptions() const {
    PaintOptions options;
    // Logical dots per inch divided by 25.4 mm per inch; at 96 dpi that is about 3.78 px per mm.
    options.pxPerMm = logicalDpiY() / 25.4;
    return options;
}

void ResultView::Print(bool askPrinter) {
    // The printout is a temporary that lives until PrintView returns.
    PrintView(*this, context_, *MakePrintout(), askPrinter);
}

QAction* ResultView::MakeCommandAction(int commandId) {
    auto* action = new QAction(Q(CommandMenuText(commandId)), this);
    const QString tip = Q(CommandTipText(commandId));
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setIcon(CommandIcon(commandId));
    action->setData(commandId);
    return action;
}

QAction* ResultView::AddCommandAction(QMenu* menu, int commandId, bool checkable) {
    QAction* action = MakeCommandAction(commandId);
    action->setCheckable(checkable);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, commandId] { RunCommand(commandId); });
    // Registering the id makes IsCommandEnabled true for it by default. Adding the same id again
    // replaces the hash entry, so only the newest action follows UpdateActions.
    actions_.insert(commandId, action);
    return action;
}

void ResultView::UpdateActions() {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        it.value()->setEnabled(IsCommandEnabled(it.key()));
        it.value()->setChecked(IsCommandChecked(it.key()));
    }
}

}  // namespace varelo

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "gui/print/PaintOptions.h"
#include "gui/views/ViewContext.h"

class QAction;
class QMenu;

namespace varelo {

class Printout;

// A result window's view of the open measurement. One paint routine serves the screen, the
// printer and PDF files; the main window routes the commands of its window kind here.
class ResultView : public QWidget {
    Q_OBJECT

public:
    // A white page of its own painting that takes the keys while it is active.
    explicit ResultView(const ViewContext& context, QWidget* parent = nullptr);

    // Template id of the window kind (186 graphical summary, 177 DISDIP, ...): selects the
    // window's menu and tool bar.
    virtual int TemplateId() const = 0;
    // The view's name, by default its template's text; a window's title is the name, " - " and
    // the document's title.
    virtual QString ViewName() const;
    // The document changed (limits reloaded, settings, colours): recompute and redraw.
    virtual void OnDocumentUpdate() = 0;
    // 57607 asks for the printer first; 57608 prints on the current printer at once.
    virtual void Print(bool askPrinter);
    // The printout of the view's current state, which the printer and PDF files take.
    virtual std::unique_ptr<Printout> MakePrintout() const = 0;
    // The popups of this window kind, placed after "&Analysis".
    virtual QList<QMenu*> WindowMenus() { return {}; }
    // The view's action of one of its own commands, which menus and the window's tool bar
    // share; none for another command.
    virtual QAction* CommandAction(int commandId) const { return actions_.value(commandId); }
    // The view's own commands (filters, scalings, print modes); false for another id or one
    // that is disabled now.
    virtual bool RunCommand(int) { return false; }
    virtual bool IsCommandEnabled(int commandId) const { return actions_.contains(commandId); }
    virtual bool IsCommandChecked(int) const { return false; }
    // Whether the window may close now; a window holding what nothing else keeps asks first,
    // unless its closing was allowed already.
    virtual bool MayClose() { return true; }
    void AllowClose() { closeAllowed_ = true; }
    // Another Logger function starts or ends; a view that talks to the Logger keeps off the
    // port meanwhile.
    virtual void LoggerFunctionChanged(bool running) { (void)running; }

signals:
    // The view asks the main window to run a document command (for example 33020 "List of
    // all events" of the DISDIP table opens the event list).
    void DocumentCommandRequested(int commandId);

protected:
    // An action of one of the view's commands, with its menu text, tips and icon, and the
    // command id as its data.
    QAction* MakeCommandAction(int commandId);
    // The white border around what a view paints on the screen.
    static constexpr double kPageMarginMm = 4;
    // The painters' scale for this screen.
    PaintOptions ScreenOptions() const;
    // A command's action in one of the view's menus, which runs the command when triggered
    // and follows its state in UpdateActions.
    QAction* AddCommandAction(QMenu* menu, int commandId, bool checkable = false);
    // Every action of AddCommandAction enabled and checked as its command is now.
    void UpdateActions();

    ViewContext context_;
    bool closeAllowed_ = false;

private:
    QHash<int, QAction*> actions_;
};

}  // namespace varelo

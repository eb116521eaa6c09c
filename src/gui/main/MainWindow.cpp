/*
 * Builds the main frame and manages the result windows of the open measurement. Menu, tool-bar and
 * shortcut actions all come from CommandActions. Their Triggered signal goes to OnCommand, which
 * carries out the window commands itself and emits CommandTriggered for every other command. The
 * menu bar is rebuilt from the active view's menu template whenever the active sub-window changes.
 * UpdateCommandStates recomputes every action's enabled state from the document context, the
 * active view and the Logger-function counter. Each result view sits in a ResultFrame inside a
 * QMdiSubWindow, and ViewOf goes back from the sub-window to the view.
 */
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "app/Language.h"
#include "app/RecentFiles.h"
#include "app/TextIds.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/main/CommandActions.h"
#include "gui/main/LockIndicators.h"
#include "gui/main/ResultFrame.h"
#include "gui/views/ResultView.h"
#include "gui/views/ViewRegistry.h"

namespace varelo {

namespace {

// The template id whose menu bar is shown while no result view is active.
constexpr int kMainMenu = 174;

// Returns null for a null window or for a sub-window whose widget is not a ResultFrame, so callers
// simply skip such windows.
ResultView* ViewOf(QMdiSubWindow* window) {
    auto* frame = window ? qobject_cast<ResultFrame*>(window->widget()) : nullptr;
    return frame ? frame->View() : nullptr;
}

}  // namespace

// actions_ must exist before BuildToolBar and the menus look up actions in it. The last two calls
// build the first menu bar and states, since no subWindowActivated signal has fired yet.
MainWindow::MainWindow() : actions_(new CommandActions(this)), mdi_(new QMdiArea(this)) {
    setWindowTitle(QStr(tid::kProgramName));
    setAcceptDrops(true);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    BuildToolBar();
    BuildStatusBar();
    BuildWindowKeys();
    connect(actions_, &CommandActions::Triggered, this, &MainWindow::OnCommand);
    // This also fires with no window when the last one closes, so the menu bar falls back to
    // kMainMenu.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        RebuildMenus();
        UpdateCommandStates();
    });
    RebuildMenus();
    UpdateCommandStates();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildToolBar() {
    toolBar_ = new QToolBar(QTxt(txt::dlg_main_standard), this);
    toolBar_->setObjectName("MainToolBar");
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    // The tool bar adds the same QAction objects the menus use, so a button and its menu item are
    // always enabled together.
    for (int id : MainToolBar()) {
        if (id == kSeparator)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_->Action(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void MainWindow::BuildStatusBar() {
    messagePane_ = new QLabel(QStr(tid::kReady));
    messagePane_->setContentsMargins(2, 0, 2, 0);
    statusBar()->addWidget(messagePane_, 1);
    locks_ = new LockIndicators(statusBar());
}

void MainWindow::BuildWindowKeys() {
    // These actions appear in no menu; adding them to the window is what makes F6 and Shift+F6
    // work as shortcuts.
    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::Key_F6));
    connect(next, &QAction::triggered, mdi_, &QMdiArea::activateNextSubWindow);
    auto* previous = new QAction(this);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(previous, &QAction::triggered, mdi_, &QMdiArea::activatePreviousSubWindow);
    addActions({next, previous});
}

void MainWindow::RebuildMenus() {
    ResultView* view = ActiveView();
    menuTemplate_ = view ? view->TemplateId() : kMainMenu;
    // clear() only removes the menu actions, and the menus created below are children of the menu
    // bar. Without deleteLater they would pile up with every rebuild.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        menu->deleteLater();
    menuBar()->clear();
    for (const MenuPopup& popup : MenuBarOf(menuTemplate_)) {
        // A popup with an empty title marks where the active view's own menus go; with no view,
        // that slot is left out.
        if (popup.title.name.empty()) {
            if (view) {
                for (QMenu* menu : view->WindowMenus())
                    menuBar()->addMenu(menu);
            }
            continue;
        }
        QMenu* menu = new QMenu(QTxt(popup.title), menuBar());
        FillMenu(menu, popup.items);
        // States are refreshed on every opening, so items reflect changes made since the last
        // command.
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateCommandStates);
        menuBar()->addMenu(menu);
    }
}

void MainWindow::FillMenu(QMenu* menu, const std::vector<int>& items) {
    for (int id : items) {
        switch (id) {
            case kSeparator: menu->addSeparator(); break;
            case kRecentFilesSlot:
                // One item per stored file, with consecutive ids: for example, three files give
                // kRecentFirst, kRecentFirst+1 and kRecentFirst+2.
                for (size_t i = 0; i < recentFiles_.size(); ++i)
                    menu->addAction(actions_->Action(cmd::kRecentFirst + static_cast<int>(i)));
                break;
            case kLanguagesSlot:
                for (const Language& language : Languages())
                    menu->addAction(actions_->Action(language.menuCommand));
                break;
            case kOpenWindowsSlot:
                // The list changes with every window opened or closed: made when shown.
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListOpenWindows(menu); });
                break;
            case kExportSlot: {
                QMenu* exports = menu->addMenu(QTxt(txt::menu_export));
                for (int exportId : ExportCommands()) {
                    if (exportId == kSeparator)
                        exports->addSeparator();
                    else
                        exports->addAction(actions_->Action(exportId));
                }
                break;
            }
            // Any other id is a plain command action.
            default: menu->addAction(actions_->Action(id));
        }
    }
}

void MainWindow::ListOpenWindows(QMenu* menu) {
    // The property marks the items this function added, so the next showing removes only those and
    // keeps the menu's fixed items.
    constexpr const char* kListed = "openWindow";
    for (QAction* action : menu->actions()) {
        if (!action->property(kListed).toBool()) continue;
        menu->removeAction(action);
        action->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // A separator goes before the first window and is tagged too, so it is removed with the
        // list; with no windows, nothing is added.
        QAction* action = i == 0 ? menu->addSeparator() : nullptr;
        if (action) action->setProperty(kListed, true);
        // Windows 1 to 9 get an & mnemonic; from 10 on the number is plain text, for example "10
        // Title".
        const QString number = i < 9 ? QString("&%1 ").arg(i + 1) : QString("%1 ").arg(i + 1);
        action = menu->addAction(number + window->windowTitle());
        action->setProperty(kListed, true);
        action->setCheckable(true);
        action->setChecked(window == mdi_->activeSubWindow());
        // The QPointer becomes null if the window closes while the menu is open, and triggering
        // the item then does nothing.
        connect(action, &QAction::triggered, this, [this, window = QPointer(window)] {
            if (window) mdi_->setActiveSubWindow(window);
        });
    }
}

void MainWindow::SetRecentFiles(const std::vector<std::string>& files) {
    recentFiles_ = files;
    // Every slot up to kCapacity is rewritten: with two files, slots 1 and 2 show "&1 path" and
    // "&2 path", and the rest are hidden with an empty path.
    for (size_t i = 0; i < RecentFiles::kCapacity; ++i) {
        QAction* action = actions_->Action(cmd::kRecentFirst + static_cast<int>(i));
        const QString path = i < files.size() ? Q(files[i]) : QString();
        action->setText(QString("&%1 %2").arg(i + 1).arg(path));
        action->setStatusTip(path);
        action->setVisible(i < files.size());
    }
    // The number of items in the recent-files slot depends on recentFiles_.size(), so the menus
    // are rebuilt.
    RebuildMenus();
    UpdateCommandStates();
}

void MainWindow::SetLanguage(int languageId) {
    languageId_ = languageId;
    for (const Language& language : Languages()) {
        QAction* action = actions_->Action(language.menuCommand);
        action->setText(Q(language.name));
        // Only text and checkability are set here; UpdateCommandStates decides which language is
        // checked.
        action->setCheckable(true);
    }
    UpdateCommandStates();
}

void MainWindow::UpdateCommandStates() {
    if (LoggerFunctionRunning()) {
        // While a Logger function runs, everything is disabled and the language check marks are
        // left as they were.
        for (const auto& [id, action] : actions_->All())
            action->setEnabled(false);
        return;
    }
    ResultView* view = ActiveView();
    CommandState state;
    state.documentOpen = context_.doc != nullptr;
    state.documentOnline = context_.doc && context_.doc->IsOnline();
    state.resultViewActive = view != nullptr;
    state.childWindowActive = mdi_->activeSubWindow() != nullptr;
    for (const auto& [id, action] : actions_->All()) {
        // The document's own verdict for the id is combined with the frame's state and the view
        // kind that opens through this command.
        const bool docEnabled = context_.doc && context_.doc->IsCommandEnabled(id);
        const bool enabled =
            IsShellCommandEnabled(id, state, docEnabled, FindViewKindByCommand(id));
        action->setEnabled(enabled);
    }
    // The current language is checked and disabled, so it cannot be chosen again.
    for (const Language& language : Languages()) {
        QAction* action = actions_->Action(language.menuCommand);
        const bool current = language.id == languageId_;
        action->setChecked(current);
        action->setEnabled(!current);
    }
}

void MainWindow::BeginLoggerFunction() {
    // Only the first Begin disables the window; nested calls just count.
    if (loggerFunctions_++ > 0) return;
    setEnabled(false);
    UpdateCommandStates();
    for (ResultView* view : Views())
        view->LoggerFunctionChanged(true);
}

void MainWindow::EndLoggerFunction() {
    // An End at zero is ignored. For example, Begin, Begin, End leaves the count at 1 and the
    // window still disabled.
    if (loggerFunctions_ == 0 || --loggerFunctions_ > 0) return;
    for (ResultView* view : Views())
        view->LoggerFunctionChanged(false);
    setEnabled(true);
    UpdateCommandStates();
    // The window was disabled while other windows were in use, so it is brought back to the front.
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The function pumps messages from inside one of this window's commands; closing now
    // would end the program under it.
    if (LoggerFunctionRunning() || !MayCloseViews())
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void MainWindow::OnCommand(int commandId) {
    // States are refreshed after both kinds of command, because either may change what is enabled.
    if (!RunWindowCommand(commandId)) emit CommandTriggered(commandId);
    UpdateCommandStates();
}

bool MainWindow::RunWindowCommand(int commandId) {
    switch (commandId) {
        case cmd::kWindowCascade: mdi_->cascadeSubWindows(); return true;
        case cmd::kWindowTile: mdi_->tileSubWindows(); return true;
        case cmd::kWindowArrange: {
            // Minimized windows line up along the bottom edge.
            int x = 0;
            for (QMdiSubWindow* window : mdi_->subWindowList()) {
                if (!window->isMinimized()) continue;
                window->move(x, mdi_->viewport()->height() - window->height());
                x += window->width();
            }
            return true;
        }
        case cmd::kWindowNew:
            // This opens another window of the active view's kind. With no active view or an
            // unknown template nothing opens, yet true is returned so the id is not emitted.
            if (ResultView* view = ActiveView()) {
                if (const ViewKind* kind = FindViewKindByTemplate(view->TemplateId()))
                    AddViewWindow(*kind);
            }
            return true;
        case cmd::kCloseWindow: mdi_->closeActiveSubWindow(); return true;
        default: return false;
    }
}

void MainWindow::SetDocument(const ViewContext& context, const QString& title) {
    // Open windows are left alone; the context and title are used by windows opened from now on.
    context_ = context;
    documentTitle_ = title;
    UpdateCommandStates();
}

void MainWindow::ClearDocument() {
    // Whoever closes the document has asked the windows already (MayCloseViews), and a program
    // that ends asks nothing.
    for (ResultView* view : Views())
        view->AllowClose();
    mdi_->closeAllSubWindows();
    // With the context reset, document commands are disabled and no new view can open until
    // SetDocument is called again.
    context_ = ViewContext{};
    documentTitle_.clear();
    RebuildMenus();
    UpdateCommandStates();
}

ResultView* MainWindow::OpenView(const ViewKind& kind) {
    if (!context_.doc) return nullptr;
    // Only one graphical summary is kept: an open window with the same template is activated and
    // returned instead of adding a second one.
    if (kind.commandId == cmd::kGraphicalSummary) {
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            if (ResultView* view = ViewOf(window); view && view->TemplateId() == kind.templateId) {
                mdi_->setActiveSubWindow(window);
                return view;
            }
        }
    }
    return AddViewWindow(kind);
}

ResultView* MainWindow::AddViewWindow(const ViewKind& kind) {
    if (!context_.doc) return nullptr;
    // The view is made without a parent; ShowView places it in a frame and returns null if create
    // returned null.
    return ShowView(kind.create(context_, nullptr));
}

bool MainWindow::MayCloseViews() {
    const QList<ResultView*> views = Views();
    // all_of stops at the first refusal, so later views are not asked; with no views the result is
    // true.
    return std::all_of(views.begin(), views.end(),
                       [](ResultView* view) { return view->MayClose(); });
}

ResultView* MainWindow::ShowView(ResultView* view) {
    if (!view) return nullptr;
    // The frame's close event asks the view, and WA_DeleteOnClose destroys the frame and view once
    // the window closes.
    QMdiSubWindow* window = mdi_->addSubWindow(new ResultFrame(view));
    window->setWindowTitle(view->ViewName() + " - " + documentTitle_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Commands a view requests are emitted straight away and do not pass through RunWindowCommand.
    connect(view, &ResultView::DocumentCommandRequested, this, &MainWindow::CommandTriggered);
    window->showMaximized();
    mdi_->setActiveSubWindow(window);
    return view;
}

ResultView* MainWindow::ActiveView() const {
    return ViewOf(mdi_->activeSubWindow());
}

QList<ResultView*> MainWindow::Views() const {
    QList<ResultView*> views;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        if (ResultView* view = ViewOf(window)) views << view;
    }
    return views;
}

void MainWindow::UpdateViews() {
    for (ResultView* view : Views())
        view->OnDocumentUpdate();
}

void MainWindow::SetStatusText(const QString& text) {
    // A temporary status message hides the normal panes, so it is cleared to make the new text
    // visible.
    statusBar()->clearMessage();
    messagePane_->setText(text);
}

QString MainWindow::StatusText() const {
    return messagePane_->text();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying URLs are accepted; the drop then keeps local files and emits nothing if
    // none remain.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    if (!paths.isEmpty()) emit FilesDropped(paths);
}

}  // namespace varelo

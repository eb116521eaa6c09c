/*
 * Shows the DISDIP table of the document's events in a painted view, filtered to all phases or to
 * one. The constructor builds an events menu of phase commands plus the event-list command, then
 * builds the table with filter 0. Each phase command rebuilds the table with its own filter, and a
 * document update rebuilds it with the current filter. Painting, height and printing all run
 * DisDipPainter over a table, and the static MakePrintout builds its own table from a document.
 */
#include "gui/views/DisDipView.h"

#include <QAction>
#include <QMenu>

#include "app/AppOptions.h"
#include "app/PrintoutKinds.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/views/DisDipPainter.h"
#include "gui/views/SinglePagePrintout.h"

namespace varelo {

namespace {

// The option is read on each call, so painting and printing use the labelling in force at that
// moment.
PhaseLabels Labels() {
    return AppOptions::Instance().PhaseLabeling();
}

}  // namespace

CDisDipView::CDisDipView(const ViewContext& context, QWidget* parent)
    : PaintedResultView(context, parent) {
    menu_ = new QMenu(QTxt(txt::menu_events), this);
    // The phase commands added here follow the labelling in force when the view is made.
    for (int id : DisDipPhaseCommands(Labels()))
        AddCommandAction(menu_, id, true);
    menu_->addSeparator();
    AddCommandAction(menu_, kEventListCommand);
    // Starts with filter 0, the filter of the first phase command.
    Rebuild(0);
}

QString CDisDipView::ViewName() const {
    return Q(Str(tid::kDisDipTable));
}

// Searches the ids of both labellings, so a command made under either one still maps to its phase
// after the option changes. It returns the index 0 to 3, or -1 for any other id.
int CDisDipView::PhaseOfCommand(int commandId) {
    for (PhaseLabels labels : {PhaseLabels::L123, PhaseLabels::ABC}) {
        const auto ids = DisDipPhaseCommands(labels);
        for (int phase = 0; phase < 4; ++phase) {
            if (ids[phase] == commandId) return phase;
        }
    }
    return -1;
}

// The table is built first because the checked states read its phase filter.
void CDisDipView::Rebuild(int phaseFilter) {
    const CVamor800Doc& doc = *context_.doc;
    table_.Build(doc.Data().events, doc.Data().job, doc.Limits(), phaseFilter);
    UpdateActions();
    UpdateScrollRange();
    update();
}

// Keeps the chosen phase filter when the document changes, for example after new limits.
void CDisDipView::OnDocumentUpdate() {
    Rebuild(table_.PhaseFilter());
}

// A disabled command is refused first. The event-list command is passed on as a signal rather than
// handled here, and a phase command rebuilds the table with its filter.
bool CDisDipView::RunCommand(int commandId) {
    if (!IsCommandEnabled(commandId)) return false;
    if (commandId == kEventListCommand) {
        emit DocumentCommandRequested(kEventListCommand);
        return true;
    }
    int phase = PhaseOfCommand(commandId);
    if (phase < 0) return false;
    Rebuild(phase);
    return true;
}

// The event-list command depends on the job, while every phase command is enabled.
bool CDisDipView::IsCommandEnabled(int commandId) const {
    if (commandId == kEventListCommand)
        return CDisDipTable::IsEventListEnabled(context_.doc->Data().job);
    return PhaseOfCommand(commandId) >= 0;
}

// An unknown id gives -1, which never matches because only a phase of 0 or more counts.
bool CDisDipView::IsCommandChecked(int commandId) const {
    int phase = PhaseOfCommand(commandId);
    return phase >= 0 && phase == table_.PhaseFilter();
}

QList<QMenu*> CDisDipView::WindowMenus() {
    return {menu_};
}

bool CDisDipView::PaintContent(QPainter& painter, const QRectF& area, const PaintOptions& options) {
    return DisDipPainter(table_, Labels(), options).Paint(painter, area);
}

// The width argument is not used, and the height is measured with this widget as the device.
double CDisDipView::ContentHeight(const PaintOptions& options, double) const {
    return DisDipPainter(table_, Labels(), options).Height(this);
}

// Builds a separate table and captures it by value in the paint callback, so the printout holds
// its own table rather than the view's.
std::unique_ptr<Printout> CDisDipView::MakePrintout(const CVamor800Doc& doc, int phaseFilter) {
    CDisDipTable table;
    table.Build(doc.Data().events, doc.Data().job, doc.Limits(), phaseFilter);
    return std::make_unique<SinglePagePrintout>(
        kPrintDisDip, [table](QPainter& painter, const QRectF& area, const PaintOptions& options) {
            return DisDipPainter(table, Labels(), options).Paint(painter, area);
        });
}

// Prints with the view's current phase filter.
std::unique_ptr<Printout> CDisDipView::MakePrintout() const {
    return MakePrintout(*context_.doc, table_.PhaseFilter());
}

}  // namespace varelo

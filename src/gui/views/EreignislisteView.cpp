/*
 * Shows the filtered event list in a scrolled list view. The model holds the phase and kind
 * filters and is built from the document's events and job. Refill turns the model into column
 * titles and row texts, gives the row count to the list base and refreshes the action states.
 * Commands either change a filter and go back to the top of the list, or set the print mode.
 * PaintList draws rows from the scroll position, and a printout gets a copy of the content.
 */
#include "gui/views/EreignislisteView.h"

#include <QMenu>
#include <algorithm>

#include "app/AppOptions.h"
#include "app/StringTable.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/views/EventListPrintout.h"

namespace varelo {

namespace {

// Column titles follow the labelling option at the time of the call, and the rows are the events
// that pass the model's filters.
EventListContent MakeContent(const CEventListModel& model, const CEventList& events) {
    EventListContent content;
    for (const std::string& title : model.ColumnTitles(AppOptions::Instance().PhaseLabeling()))
        content.columnTitles << Q(title);
    content.rows = model.Rows(events);
    return content;
}

}  // namespace

CEreignislisteView::CEreignislisteView(const ViewContext& context, QWidget* parent)
    : ScrolledListView(context, parent) {
    events_ = new QMenu(QTxt(txt::menu_events), this);
    // The phase commands follow the current labelling, and RunCommand accepts the ids of either
    // labelling.
    for (int phase = 0; phase < 4; ++phase)
        AddCommandAction(events_, PhaseCommand(phase), true);
    events_->addSeparator();
    for (int id : EventKindCommands())
        AddCommandAction(events_, id, true);
    printout_ = new QMenu(QTxt(txt::menu_printout), this);
    AddCommandAction(printout_, kPrintSinglePage, true);
    AddCommandAction(printout_, kPrintWholeList, true);
    // The model must be built before Refill reads its rows.
    model_.Build(context_.doc->Data().events, context_.doc->Data().job);
    Refill();
}

int CEreignislisteView::PhaseCommand(int phase) const {
    return EventListPhaseCommands(AppOptions::Instance().PhaseLabeling())[size_t(phase)];
}

int CEreignislisteView::PhaseOfCommand(int commandId) {
    for (PhaseLabels labels : {PhaseLabels::L123, PhaseLabels::ABC}) {
        const auto ids = EventListPhaseCommands(labels);
        for (int phase = 0; phase < 4; ++phase) {
            if (ids[size_t(phase)] == commandId) return phase;
        }
    }
    return -1;
}

int CEreignislisteView::KindOfCommand(int commandId) {
    const auto kinds = EventKindCommands();
    const auto kind = std::find(kinds.begin(), kinds.end(), commandId);
    return kind == kinds.end() ? -1 : int(kind - kinds.begin());
}

void CEreignislisteView::OnDocumentUpdate() {
    // The limits may have changed the classification: count again, keeping the filters.
    int phase = model_.PhaseFilter(), kind = model_.GetKindFilter();
    model_.Build(context_.doc->Data().events, context_.doc->Data().job);
    model_.SetPhaseFilter(phase);
    // A kind filter that the new counts no longer allow is not restored.
    if (model_.IsKindEnabled(kind)) model_.SetKindFilter(kind);
    Refill();
}

// Rebuilds the content in full each time, so the painted rows, the item count and the action
// states stay in step.
void CEreignislisteView::Refill() {
    content_ = MakeContent(model_, context_.doc->Data().events);
    SetItems(int(content_.rows.size()));
    UpdateActions();
}

// Phase commands are not checked for being enabled here, but kind commands are. Both kinds of
// filter command return the scroll to the first row before the refill, while a print-mode command
// only changes which action is checked.
bool CEreignislisteView::RunCommand(int commandId) {
    int phase = PhaseOfCommand(commandId);
    if (phase >= 0) {
        model_.SetPhaseFilter(phase);
        scroll_.Home();
    } else if (int kind = KindOfCommand(commandId); kind >= 0) {
        if (!IsCommandEnabled(commandId)) return false;
        model_.SetKindFilter(kind);
        scroll_.Home();
    } else if (commandId == kPrintSinglePage || commandId == kPrintWholeList) {
        printMode_ = commandId == kPrintSinglePage ? 1 : 2;
        UpdateActions();
        return true;
    } else {
        return false;
    }
    Refill();
    return true;
}

// Phase 0 is always enabled. A phase n above 0 is enabled only if the model reports phase n-1
// present, so phase 2 checks Has(1). Both print modes are always enabled, and any other id is not.
bool CEreignislisteView::IsCommandEnabled(int commandId) const {
    if (int kind = KindOfCommand(commandId); kind >= 0) return model_.IsKindEnabled(kind);
    int phase = PhaseOfCommand(commandId);
    if (phase > 0) return model_.Presence().Has(phase - 1);
    return phase == 0 || commandId == kPrintSinglePage || commandId == kPrintWholeList;
}

bool CEreignislisteView::IsCommandChecked(int commandId) const {
    if (int kind = KindOfCommand(commandId); kind >= 0) return model_.GetKindFilter() == kind;
    if (int phase = PhaseOfCommand(commandId); phase >= 0) return model_.PhaseFilter() == phase;
    if (commandId == kPrintSinglePage) return printMode_ == 1;
    if (commandId == kPrintWholeList) return printMode_ == 2;
    return false;
}

QList<QMenu*> CEreignislisteView::WindowMenus() {
    return {events_, printout_};
}

// The number of rows that fit in the list area, from the painter's line height measured on this
// widget.
int CEreignislisteView::VisibleItems(const PaintOptions& options) const {
    return EventRowsPerPage(ListArea(options).height(),
                            EventListPainter(content_, options).LineHeight(this));
}

void CEreignislisteView::PaintList(QPainter& painter, const PaintOptions& options) {
    // First() counts from 1 and the painter counts from 0, so First() = 1 draws from row 0.
    const size_t first = size_t(scroll_.First() - 1);
    EventListPainter(content_, options)
        .Paint(painter, ListArea(options), first, first + size_t(scroll_.RowsPerPage()));
}

// Copies the content, so later filter changes leave the printout unchanged; print mode 1 starts at
// the first visible row.
std::unique_ptr<Printout> CEreignislisteView::MakePrintout() const {
    return std::make_unique<EventListPrintout>(content_, size_t(scroll_.First() - 1), printMode_);
}

// A fresh model with phase filter 0 and print mode 2 does not depend on any open view's filters.
std::unique_ptr<Printout> CEreignislisteView::MakePrintout(const CVamor800Doc& doc) {
    CEventListModel model;
    model.Build(doc.Data().events, doc.Data().job);
    model.SetPhaseFilter(0);
    return std::make_unique<EventListPrintout>(MakeContent(model, doc.Data().events), 0, 2);
}

}  // namespace varelo

/*
 * Lists the intervals in which a set of channels, chosen in a dialog before the view is made,
 * reached their limits. Create runs the channel dialog and builds the view only on a non-empty
 * choice. The constructor reads the interval-status flag from the settings, adds the printout menu
 * and builds the report. Rebuild recomputes the report and the list length. RunCommand flips the
 * flag, stores it and rebuilds while keeping the scroll position. Painting and printing both read
 * report_.
 */
#include "gui/views/UebersichtGrenzwertUeberschreitungenView.h"

#include <QMenu>
#include <QPainter>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/views/AllExceedingsPainter.h"
#include "gui/views/AllExceedingsPrintout.h"
#include "gui/views/ExceedingsChannelDialog.h"

namespace varelo {

namespace {

ExceedingsReport BuildReport(const CVamor800Doc& doc, const std::vector<int>& channels,
                             bool status) {
    // Shared by the view and the static printout, so both produce the same report for the same
    // channels and flag.
    return ExceedingsReport::Build(doc.Evaluated(), doc.Data().intervals, channels, status);
}

}  // namespace

CUebersichtGrenzwertUeberschreitungenView::CUebersichtGrenzwertUeberschreitungenView(
    const ViewContext& context, std::vector<int> channels, QWidget* parent)
    : ScrolledListView(context, parent), channels_(std::move(channels)) {
    // Only a stored 1 turns the status on; any other value leaves it off.
    status_ = context_.settings->ReadInt(setting::AllExceedingsIntervalStatus) == 1;
    printout_ = new QMenu(QTxt(txt::menu_printout), this);
    AddCommandAction(printout_, kIntervalStatus, true);
    Rebuild();
}

CUebersichtGrenzwertUeberschreitungenView* CUebersichtGrenzwertUeberschreitungenView::Create(
    const ViewContext& context, QWidget* parent) {
    ExceedingsChannelDialog dialog(*context.doc, parent);
    // A cancelled dialog and an accepted dialog with no channels both give nullptr, so callers
    // must handle a missing view.
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.Channels().empty()) return nullptr;
    return new CUebersichtGrenzwertUeberschreitungenView(context, dialog.Channels(), parent);
}

void CUebersichtGrenzwertUeberschreitungenView::Rebuild() {
    {
        // The wait cursor covers only the building of the report. The braces end it before the
        // list is resized and the actions are refreshed.
        WaitCursor wait(*context_.ui);
        report_ = BuildReport(*context_.doc, channels_, status_);
    }
    SetItems(int(report_.RowCount()));
    UpdateActions();
}

void CUebersichtGrenzwertUeberschreitungenView::OnDocumentUpdate() {
    Rebuild();
}

bool CUebersichtGrenzwertUeberschreitungenView::IsCommandChecked(int commandId) const {
    return commandId == kIntervalStatus && status_;
}

bool CUebersichtGrenzwertUeberschreitungenView::RunCommand(int commandId) {
    if (commandId != kIntervalStatus) return false;
    status_ = !status_;
    context_.settings->Write(setting::AllExceedingsIntervalStatus, status_ ? 1 : 0);
    // The first visible row is saved before Rebuild resets the item count and is restored
    // afterwards, so toggling the flag does not jump back to the top.
    const int first = scroll_.First();
    Rebuild();
    MoveTo(first);
    return true;
}

QList<QMenu*> CUebersichtGrenzwertUeberschreitungenView::WindowMenus() {
    return {printout_};
}

int CUebersichtGrenzwertUeberschreitungenView::VisibleItems(const PaintOptions& options) const {
    const double line = AllExceedingsPainter(report_, options, PhaseLabels::L123).LineHeight(this);
    // Six lines are held back and at least one item is kept. A 600-pixel view with 20-pixel lines
    // shows 30 - 6 = 24 items, and a 100-pixel view gives max(1, -1) = 1. The line height is
    // measured with L123 labels, whatever labeling is set.
    return qMax(1, int(height() / line) - 6);
}

void CUebersichtGrenzwertUeberschreitungenView::PaintList(QPainter& painter,
                                                          const PaintOptions& options) {
    AllExceedingsPainter paint(report_, options, AppOptions::Instance().PhaseLabeling());
    // Subtracting one from the scroll position gives the report row where painting starts.
    ExceedingsCursor cursor = paint.CursorOfRow(size_t(scroll_.First() - 1));
    paint.Paint(painter, ListArea(options), cursor, AllExceedingsPainter::kScreenRows);
}

std::unique_ptr<Printout> CUebersichtGrenzwertUeberschreitungenView::MakePrintout() const {
    // Prints the report already built, so it shows the channels and flag currently on screen.
    return std::make_unique<AllExceedingsPrintout>(report_);
}

std::unique_ptr<Printout> CUebersichtGrenzwertUeberschreitungenView::MakePrintout(
    const CVamor800Doc& doc, const std::vector<int>& channels, bool status) {
    // Builds a fresh report for the given channels and flag, with no view involved.
    return std::make_unique<AllExceedingsPrintout>(BuildReport(doc, channels, status));
}

}  // namespace varelo

/*
 * A scrolled table of the document's interval records for a set of channels, built on
 * ScrolledListView. The base owns scroll_ and calls VisibleItems and PaintList. It is told the row
 * count through SetItems and moves through MoveTo. This class builds the MeasurementValueList over
 * the records, or over a copy taken when it opened for an online document. It keeps the print
 * period and interval status in the settings, offers them in a Printout menu with a
 * start-and-period dialog, and makes the printout of a row range.
 */
#include "gui/views/MesswertlisteView.h"

#include <QMenu>
#include <algorithm>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/views/ValueListPainter.h"
#include "gui/views/ValueListPrintDialog.h"
#include "gui/views/ValueListPrintout.h"

namespace varelo {

namespace {

// Builds the list for both the view and the static printout, with the columns made from the
// channels.
std::unique_ptr<MeasurementValueList> MakeList(const CVamor800Doc& doc,
                                               const CIntervalList& records,
                                               std::vector<int> channels) {
    return std::make_unique<MeasurementValueList>(records, doc.Data().job,
                                                  ValueListColumns(doc, std::move(channels)),
                                                  doc.GetIntervalLength(), doc.Plt());
}

}  // namespace

std::vector<ValueListColumn> ValueListColumns(const CVamor800Doc& doc, std::vector<int> channels) {
    // With no channels, one column is taken for each of the three phases that the evaluation finds
    // present.
    if (channels.empty()) {
        const PhasePresence presence = doc.Evaluation().Presence();
        for (int p = 0; p < 3; ++p) {
            if (presence.Has(p)) channels.push_back(ChannelIdOf(p, 11));
        }
    }
    std::vector<ValueListColumn> columns;
    for (int id : channels)
        columns.push_back({id, doc.ChannelDecimals(id)});
    return columns;
}

CMesswertlisteView::CMesswertlisteView(const ViewContext& context, QWidget* parent)
    : ScrolledListView(context, parent) {
    CVamor800Doc::ValueListHandOver handOver = context_.doc->TakeValueListChannels();
    // An online document's records move on every second, the oldest dropping out: the list
    // keeps those of the moment it was opened.
    if (context_.doc->IsOnline())
        snapshot_ = std::make_unique<CIntervalList>(context_.doc->Data().intervals);
    // The list must be built after snapshot_ is set, so that an online document's list refers to
    // the copy.
    BuildList(std::move(handOver.channels));
    // A stored 1 turns the interval status on; any other value leaves it off.
    list_->SetStatus(context_.settings->ReadInt(setting::ValueListIntervalStatus) == 1);
    period_ = MeasurementValueList::ValidPeriod(
        context_.settings->ReadInt(setting::ValueListPrintingRange));
    printout_ = new QMenu(QTxt(txt::menu_printout), this);
    AddCommandAction(printout_, kIntervalStatus, true);
    printout_->addSeparator();
    for (const ValueListPeriod& p : MeasurementValueList::Periods())
        AddCommandAction(printout_, p.command, true);
    printout_->addSeparator();
    AddCommandAction(printout_, kStartAndPeriod, false);
    // The row count has to be set before MoveTo, which positions within it.
    SetItems(int(list_->Rows()));
    // RowAtOrAfter gives a row index from 0, so 1 is added to make the first row, counted from 1.
    if (!handOver.start.IsZero()) MoveTo(int(list_->RowAtOrAfter(handOver.start)) + 1);
    UpdateActions();
}

void CMesswertlisteView::BuildList(std::vector<int> channels) {
    list_ = MakeList(*context_.doc, snapshot_ ? *snapshot_ : context_.doc->Data().intervals,
                     std::move(channels));
}

QList<QMenu*> CMesswertlisteView::WindowMenus() {
    return {printout_};
}

void CMesswertlisteView::OnDocumentUpdate() {
    // The records and channels stay; their values and decimals follow the harmonic references
    // of the options as they are now.
    std::vector<int> channels;
    for (const ValueListColumn& column : list_->Columns())
        channels.push_back(column.channelId);
    // The interval status is taken over, because the new list is built without it.
    const bool status = list_->Status();
    BuildList(std::move(channels));
    list_->SetStatus(status);
    // The row count is set again after the rebuild.
    SetItems(int(list_->Rows()));
}

bool CMesswertlisteView::IsCommandChecked(int commandId) const {
    if (commandId == kIntervalStatus) return list_->Status();
    // A period command is checked when it is the current period.
    return commandId == MeasurementValueList::PeriodOf(period_).command;
}

bool CMesswertlisteView::RunCommand(int commandId) {
    if (commandId == kIntervalStatus) {
        list_->SetStatus(!list_->Status());
        context_.settings->Write(setting::ValueListIntervalStatus, list_->Status() ? 1 : 0);
    } else if (commandId == kStartAndPeriod) {
        ChooseStartAndPeriod();
    } else {
        const auto& periods = MeasurementValueList::Periods();
        auto it =
            std::find_if(periods.begin(), periods.end(),
                         [commandId](const ValueListPeriod& p) { return p.command == commandId; });
        // Returns false for a command that is neither the status, the dialog nor a period, leaving
        // everything unchanged.
        if (it == periods.end()) return false;
        period_ = it->period;
        context_.settings->Write(setting::ValueListPrintingRange, period_);
    }
    UpdateActions();
    update();
    return true;
}

void CMesswertlisteView::ChooseStartAndPeriod() {
    const CIntervalList& records = context_.doc->Data().intervals;
    // The dialog opens at the first visible record; an empty list gives a default time stamp.
    const size_t first = size_t(scroll_.First() - 1);
    const CTimeStamp start = first < records.size() ? records[first].DateTime : CTimeStamp();
    ValueListPrintDialog dialog(period_, start, records.FirstTimeStamp(), records.LastTimeStamp(),
                                this);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    period_ = dialog.Period();
    context_.settings->Write(setting::ValueListPrintingRange, period_);
    // Scrolls to the chosen start, converted to a row counted from 1.
    ScrollTo(int(list_->RowAtOrAfter(dialog.Start())) + 1);
}

void CMesswertlisteView::ScrollTo(int firstRow) {
    MoveTo(firstRow);
}

int CMesswertlisteView::VisibleItems(const PaintOptions& options) const {
    // The rows that fit are measured over the height of the base's list area.
    return ValueListPainter(*list_, options, PhaseLabels::L123)
        .RowsPerPage(ListArea(options).height(), this);
}

void CMesswertlisteView::PaintList(QPainter& painter, const PaintOptions& options) {
    // First() counts from 1; the painter takes a row index from 0.
    const size_t first = size_t(scroll_.First() - 1);
    ValueListPainter(*list_, options, AppOptions::Instance().PhaseLabeling())
        .Paint(painter, ListArea(options), first, first + size_t(scroll_.RowsPerPage()));
}

std::unique_ptr<Printout> CMesswertlisteView::MakePrintout() const {
    // The print range starts at the first row shown.
    return std::make_unique<ValueListPrintout>(
        *list_, list_->PrintRange(period_, size_t(scroll_.First() - 1)));
}

std::unique_ptr<Printout> CMesswertlisteView::MakePrintout(const CVamor800Doc& doc,
                                                           std::vector<int> channels, bool status,
                                                           int period, const CTimeStamp& start) {
    // Builds over the document's current records with the given channels; none gives the phase
    // columns.
    auto list = MakeList(doc, doc.Data().intervals, std::move(channels));
    list->SetStatus(status);
    // A zero start prints from the first row.
    const ValueListRange range =
        list->PrintRange(period, start.IsZero() ? 0 : list->RowAtOrAfter(start));
    return std::make_unique<ValueListPrintout>(*list, range);
}

}  // namespace varelo

/*
 * A scrolling table of the document's interval records for a set of channels, together with the
 * printout of that table. The view builds a MeasurementValueList over the document's records, or
 * over a copy taken when it opened for an online document. It paints the rows from
 * scroll_.First(), which counts from 1, through ValueListPainter. Keys, the wheel and its own
 * scroll bar move scroll_ and repaint. A Printout menu toggles the interval status, picks the
 * print period and opens the start-and-period dialog, writing each choice to the settings.
 * ValueListPrintout pages through a range of rows; the static MakePrintout builds the same
 * printout without a view.
 */
#include "gui/views/MeasurementValueListView.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/AppOptions.h"
#include "app/PrintoutKinds.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/dialogs/ValueListPrintDialog.h"
#include "gui/print/Printout.h"
#include "gui/views/ListScrolling.h"
#include "gui/views/ValueListPainter.h"
#include "gui/views/ViewPrinting.h"

namespace varelo {

namespace {

constexpr double kMarginMm = 4;

// Builds the list for both the view and the static printout, with the columns made from the
// channels.
std::unique_ptr<MeasurementValueList> MakeList(const CVamor800Doc& doc,
                                               const CIntervalList& records,
                                               std::vector<int> channels) {
    return std::make_unique<MeasurementValueList>(records, doc.Data().job,
                                                  ValueListColumns(doc, std::move(channels)),
                                                  doc.GetIntervalLength(), doc.Plt());
}

// The rows of a print range on pages, each with the column header.
class ValueListPrintout : public Printout {
public:
    ValueListPrintout(const MeasurementValueList& list, ValueListRange range)
        : list_(list), range_(range) {}

    int Kind() const override { return kPrintMeasurementList; }
    bool PaintPage(QPainter& painter, const QRectF& area, const PaintOptions& options,
                   int page) override {
        ValueListPainter paint(list_, options, AppOptions::Instance().PhaseLabeling());
        // Page 1 resets next_, so the same printout can be painted again from the start of the
        // range.
        if (page == 1) next_ = range_.first;
        const size_t perPage = size_t(paint.RowsPerPage(area.height(), painter.device()));
        const size_t drawn =
            paint.Paint(painter, area, next_, std::min(range_.end, next_ + perPage));
        next_ += drawn;
        // Another page follows unless the range is one page or is done. A later page that drew no
        // row ends the printout, which keeps a page too small for any row from repeating forever.
        return !range_.onePage && next_ < range_.end && (drawn > 0 || page == 1);
    }

private:
    MeasurementValueList list_;  // a copy that refers to the document's records
    ValueListRange range_;
    size_t next_ = 0;
};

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

MeasurementValueListView::MeasurementValueListView(const ViewContext& context, QWidget* parent)
    : ResultView(context, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    // The channels and the start time handed over by the document.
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
    // ValidPeriod turns the stored setting into a period the list accepts.
    period_ = MeasurementValueList::ValidPeriod(
        context_.settings->ReadInt(setting::ValueListPrintingRange));
    bar_ = new QScrollBar(Qt::Vertical, this);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        // The scroll bar's value is the first row, counted from 1, as PlaceScrollBar sets it up.
        scroll_.MoveTo(value);
        update();
    });
    printout_ = new QMenu(QTxt(txt::menu_printout), this);
    AddCommand(printout_, kIntervalStatus, true);
    printout_->addSeparator();
    for (const ValueListPeriod& p : MeasurementValueList::Periods())
        AddCommand(printout_, p.command, true);
    printout_->addSeparator();
    AddCommand(printout_, kStartAndPeriod, false);
    scroll_.SetRows(int(list_->Rows()));
    // RowAtOrAfter gives a row index from 0, so 1 is added to make the first row, counted from 1.
    // A zero start keeps the default position.
    if (!handOver.start.IsZero()) scroll_.MoveTo(int(list_->RowAtOrAfter(handOver.start)) + 1);
    // This needs list_, bar_ and the row count set, so it comes after all three.
    UpdateScrollBar();
    UpdateActions();
}

void MeasurementValueListView::BuildList(std::vector<int> channels) {
    list_ = MakeList(*context_.doc, snapshot_ ? *snapshot_ : context_.doc->Data().intervals,
                     std::move(channels));
}

QString MeasurementValueListView::ViewName() const {
    return Q(Str(kTemplate));  // "Comprehensive list"
}

QAction* MeasurementValueListView::AddCommand(QMenu* menu, int commandId, bool checkable) {
    QAction* action = MakeCommandAction(commandId);
    action->setCheckable(checkable);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, commandId] { RunCommand(commandId); });
    // Keyed by command for UpdateActions and CommandAction. CommandAction returns nullptr for an
    // id that was never added.
    actions_.insert(commandId, action);
    return action;
}

QAction* MeasurementValueListView::CommandAction(int commandId) const {
    return actions_.value(commandId);
}

QList<QMenu*> MeasurementValueListView::WindowMenus() {
    return {printout_};
}

void MeasurementValueListView::OnDocumentUpdate() {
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
    scroll_.SetRows(int(list_->Rows()));
    UpdateScrollBar();
    update();
}

bool MeasurementValueListView::IsCommandChecked(int commandId) const {
    if (commandId == kIntervalStatus) return list_->Status();
    // A period command is checked when it is the current period. kStartAndPeriod is added as
    // non-checkable, so its result here has no effect.
    return commandId == MeasurementValueList::PeriodOf(period_).command;
}

bool MeasurementValueListView::RunCommand(int commandId) {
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

void MeasurementValueListView::ChooseStartAndPeriod() {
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

void MeasurementValueListView::ScrollTo(int firstRow) {
    scroll_.MoveTo(firstRow);
    UpdateScrollBar();
    update();
}

void MeasurementValueListView::UpdateActions() {
    for (auto it = actions_.begin(); it != actions_.end(); ++it)
        it.value()->setChecked(IsCommandChecked(it.key()));
}

void MeasurementValueListView::UpdateScrollBar() {
    PaintOptions options;
    // There are 25.4 mm to an inch. At 96 dpi this gives about 3.78 px/mm, so the 4 mm margin is
    // about 15 px.
    options.pxPerMm = logicalDpiY() / 25.4;
    const double margin = options.Mm(kMarginMm);
    // The page height is the view height minus the top and bottom margins.
    scroll_.SetRowsPerPage(ValueListPainter(*list_, options, PhaseLabels::L123)
                               .RowsPerPage(height() - 2 * margin, this));
    PlaceScrollBar(*bar_, scroll_, *this);
}

void MeasurementValueListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintOptions options;
    options.pxPerMm = logicalDpiY() / 25.4;
    const double margin = options.Mm(kMarginMm);
    // The table area leaves out the scroll bar along the right edge.
    const QRectF area(QPointF(margin, margin),
                      QPointF(width() - bar_->width() - margin, height() - margin));
    // First() counts from 1; the painter takes a row index from 0.
    const size_t first = size_t(scroll_.First() - 1);
    ValueListPainter(*list_, options, AppOptions::Instance().PhaseLabeling())
        .Paint(painter, area, first, first + size_t(scroll_.RowsPerPage()));
}

void MeasurementValueListView::resizeEvent(QResizeEvent* event) {
    ResultView::resizeEvent(event);
    UpdateScrollBar();
}

void MeasurementValueListView::keyPressEvent(QKeyEvent* event) {
    // Keys that do not scroll go to the base class, with no scroll-bar update or repaint.
    if (!ScrollByKey(scroll_, event->key())) return ResultView::keyPressEvent(event);
    UpdateScrollBar();
    update();
}

void MeasurementValueListView::wheelEvent(QWheelEvent* event) {
    ScrollByWheel(scroll_, wheel_, *event);
    UpdateScrollBar();
    update();
    // Accepting keeps the wheel event from passing to the parent widget.
    event->accept();
}

std::unique_ptr<Printout> MeasurementValueListView::MakePrintout() const {
    // The print range starts at the first row shown.
    return std::make_unique<ValueListPrintout>(
        *list_, list_->PrintRange(period_, size_t(scroll_.First() - 1)));
}

std::unique_ptr<Printout> MeasurementValueListView::MakePrintout(const CVamor800Doc& doc,
                                                                 std::vector<int> channels,
                                                                 bool status, int period,
                                                                 const CTimeStamp& start) {
    // Always builds over the document's current records, with no snapshot.
    auto list = MakeList(doc, doc.Data().intervals, std::move(channels));
    list->SetStatus(status);
    // A zero start prints from the first row.
    const ValueListRange range =
        list->PrintRange(period, start.IsZero() ? 0 : list->RowAtOrAfter(start));
    return std::make_unique<ValueListPrintout>(*list, range);
}

void MeasurementValueListView::Print(bool askPrinter) {
    PrintView(*this, context_, *MakePrintout(), askPrinter);
}

}  // namespace varelo

/*
 * Keeps a level-time diagram fed from a Logger that is measuring. Create reads a first record,
 * builds the view with an axis over the stored records, and lets the curves be chosen while the
 * online session is suspended; Begin then sets extreme-value ranges and starts a single-shot
 * timer. Each Tick reads one record, lets the OnlineTicker judge the outcome, then redraws through
 * TakeNewestRecord or restarts the connection, and schedules the next Tick. The stop toggle, the
 * closing question and the Logger's other functions all act on that one timer.
 */
#include "gui/timeplot/PzdOnlineView.h"

#include <QElapsedTimer>

#include "app/CommandTable.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/timeplot/PzdView.h"
#include "logger/OnlineSession.h"

namespace varelo {

namespace {

// Expects at least one record: the axis runs from the oldest record's time to the newest, with the
// record count and the document's interval length.
TimeAxis AxisOf(const CVamor800Doc& doc) {
    const CIntervalList& records = doc.Data().intervals;
    return TimeAxis::Online(records.front().DateTime, records.back().DateTime, records.size(),
                            doc.GetIntervalLength());
}

}  // namespace

CPzdOnlineView::CPzdOnlineView(const ViewContext& context, TimeAxis axis, QWidget* parent)
    : CPzdBaseView(context, std::move(axis), parent), ticker_(context.doc->OnlineIntervalMs()) {
    // Single-shot, so each Tick schedules the following one itself with the delay the ticker
    // derives.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CPzdOnlineView::Tick);
    // Measuring-range scaling lasts only until Begin switches to extreme values.
    State().SetScalingMode(kScaleMeasuringRange);
}

CPzdOnlineView* CPzdOnlineView::Create(const ViewContext& context, QWidget* parent) {
    CVamor800Doc& doc = *context.doc;
    CIntervalRecord record;
    if (!doc.ReadOnlineRecord(record)) {
        // Connected, yet no values came: said, rather than no window and no word.
        context.ui->ShowMessage(tid::kMsgCannotConnect, Str(tid::kMsgCannotConnect),
                                MessageIcon::Warning);
        return nullptr;
    }
    auto* view = new CPzdOnlineView(context, AxisOf(doc), parent);
    // The Logger need not wait on a connection while the person chooses.
    COnlineSession* session = doc.OnlineSession();
    session->Suspend();
    const std::optional<std::vector<int>> curves = CPzdView::ChooseCurves(doc);
    // A cancelled choice deletes the view again, so no window results.
    if (!curves) {
        delete view;
        return nullptr;
    }
    session->Resume();
    view->Begin(*curves);
    return view;
}

void CPzdOnlineView::Begin(const std::vector<int>& curves) {
    SetCurves(curves, true);
    // The measurement end moves to the newest record before the ranges are computed, so the
    // extremes cover everything that has arrived.
    State().Axis().SetMeasurement(State().Axis().MeasurementStart(),
                                  context_.doc->Data().intervals.back().DateTime);
    State().SetScalingMode(kScaleExtremes);
    State().ComputeRanges(Sources());
    Changed();
    StartTimer(context_.doc->OnlineIntervalMs());
}

QString CPzdOnlineView::ViewName() const {
    return QStr(kTemplate);
}

void CPzdOnlineView::StartTimer(int delayMs) {
    // While the user has stopped the view, no call starts the timer; switching the stop command
    // off is what runs it again.
    if (!stopped_) timer_.start(delayMs);
}

void CPzdOnlineView::Tick() {
    timer_.stop();
    // The time the read takes goes to the ticker, which derives the next delay from it.
    QElapsedTimer began;
    began.start();
    CIntervalRecord record;
    const bool read = context_.doc->ReadOnlineRecord(record);
    // The ticker reports whether a successful read should retake the start and whether a failed
    // one calls for a new connection.
    const OnlineTicker::Step step = ticker_.Tick(read);
    if (read)
        TakeNewestRecord(step.retakeStart);
    else if (step.restart)
        context_.doc->RestartOnline();
    StartTimer(ticker_.NextDelayMs(began.elapsed()));
}

void CPzdOnlineView::TakeNewestRecord(bool retakeStart) {
    const CIntervalList& records = context_.doc->Data().intervals;
    TimeAxis& axis = State().Axis();
    CTimeStamp start = axis.MeasurementStart();
    // The list keeps the newest records only: the oldest drop out as new ones arrive.
    if (retakeStart) {
        start = records.front().DateTime;
        start.AddSeconds(-axis.IntervalSeconds());
    }
    axis.SetMeasurement(start, records.back().DateTime);
    RebuildCurveData();
    // With autoscroll off, the window stays where the user put it while the data goes on growing.
    if (autoscroll_) axis.FollowRecord(records.back().DateTime);
    Changed();
}

bool CPzdOnlineView::AskDataLost(UserInterface& ui) {
    return ui.AskYesNo(tid::kAskOnlineDataLost, Str(tid::kAskOnlineDataLost),
                       MessageIcon::Question);
}

bool CPzdOnlineView::MayClose() {
    // Asked once only: after a yes, later calls agree without asking again.
    if (!closeAllowed_) closeAllowed_ = AskDataLost(*context_.ui);
    if (closeAllowed_) timer_.stop();
    return closeAllowed_;
}

void CPzdOnlineView::LoggerFunctionChanged(bool running) {
    COnlineSession* session = context_.doc->OnlineSession();
    // Once closing was allowed, or without a session, the Logger's state changes nothing here.
    if (!session || closeAllowed_) return;
    if (running) {
        timer_.stop();
        session->Suspend();
    } else {
        session->Resume();
        StartTimer(context_.doc->OnlineIntervalMs());
    }
}

void CPzdOnlineView::TakeApplication() {
    const std::optional<AoaSelectionResult> chosen = CPzdView::ChooseApplication(*context_.doc);
    if (!chosen) return;
    State().SetScalingMode(kScaleManual);
    State().DiscardZoomHistory();
    SetCurves(chosen->channels, true);
    // Ranges are copied only for curves that both lists have; surplus ranges are ignored.
    for (size_t i = 0; i < chosen->ranges.size() && int(i) < State().CurveCount(); ++i)
        State().SetRange(int(i), chosen->ranges[i]);
}

bool CPzdOnlineView::RunCommand(int commandId) {
    if (!IsCommandEnabled(commandId)) return false;
    switch (commandId) {
        case pzd::kStopOnline:
            stopped_ = !stopped_;
            // Starting again reads at once with a delay of 0 instead of waiting a full interval.
            if (stopped_)
                timer_.stop();
            else
                StartTimer(0);
            break;
        case pzd::kAutoscroll: autoscroll_ = !autoscroll_; break;
        case pzd::kExtremeValues:
            State().SetScalingMode(kScaleExtremes);
            State().ComputeRanges(Sources());
            break;
        // Only the curves of this window change.
        case pzd::kApplication: TakeApplication(); break;
        case pzd::kYAxis:
            // Without records the Y-axis dialog is not opened, but the command still counts as
            // handled.
            if (context_.doc->Data().intervals.empty()) return true;
            return CPzdBaseView::RunCommand(commandId);
        default: return CPzdBaseView::RunCommand(commandId);
    }
    Changed();
    return true;
}

bool CPzdOnlineView::IsCommandEnabled(int commandId) const {
    switch (commandId) {
        case pzd::kMeasurementPeriod: return false;
        case pzd::kStopOnline:
        case pzd::kAutoscroll: return true;
        case pzd::kExtremeValues: return !State().HasZoomHistory();
        default: return CPzdBaseView::IsCommandEnabled(commandId);
    }
}

bool CPzdOnlineView::IsCommandChecked(int commandId) const {
    switch (commandId) {
        case pzd::kStopOnline: return stopped_;
        case pzd::kAutoscroll: return autoscroll_;
        default: return CPzdBaseView::IsCommandChecked(commandId);
    }
}

}  // namespace varelo

/*
 * Creates the level-time diagram window of a stored measurement and decides which curves it starts
 * with. The two choosers are function objects kept in function-local statics, so they apply to
 * every later Create and must be set before it. Create asks the application chooser when the
 * document is not in channel-list mode and one is set. Otherwise it takes the document's channel
 * list, and when that is empty it falls back to the curve chooser or, without one, the available
 * phase voltages. Open wraps Create and, under manual scaling, opens the Y-axis scaling at once.
 */
#include "gui/timeplot/PzdView.h"

#include "document/Vamor800Doc.h"
#include "measurement/MeasurementChannel.h"

namespace varelo {

namespace {

constexpr int kVoltageAverage = 11;

// A function-local static, so the hook exists on first use; it stays empty until SetCurveChooser
// fills it, and callers test that.
CPzdView::CurveChooser& Chooser() {
    static CPzdView::CurveChooser chooser;
    return chooser;
}

CPzdView::ApplicationChooser& ApplicationChooserHook() {
    static CPzdView::ApplicationChooser chooser;
    return chooser;
}

// Checks the three phases with kVoltageAverage; an id is kept only if its channel sets up and the
// document's availability includes it, so the result may hold fewer than three ids, or none.
std::vector<int> PhaseVoltages(const CVamor800Doc& doc) {
    std::vector<int> channels;
    for (int phase = 0; phase < 3; ++phase) {
        CMeasurementChannel channel;
        const int id = ChannelIdOf(phase, kVoltageAverage);
        if (channel.SetupChannel(id) && channel.IsAvailable(doc.Availability()))
            channels.push_back(id);
    }
    return channels;
}

}  // namespace

TimeAxis MeasurementAxis(const CVamor800Doc& doc) {
    const CIntervalList& intervals = doc.Data().intervals;
    // With no interval records the axis runs between default time stamps but still takes the
    // document's interval length.
    if (intervals.empty()) return TimeAxis({}, {}, doc.GetIntervalLength());
    return TimeAxis(intervals.front().DateTime, intervals.back().DateTime, doc.GetIntervalLength());
}

void CPzdView::SetCurveChooser(CurveChooser chooser) {
    Chooser() = std::move(chooser);
}

void CPzdView::SetApplicationChooser(ApplicationChooser chooser) {
    ApplicationChooserHook() = std::move(chooser);
}

CPzdView::CPzdView(const ViewContext& context, QWidget* parent)
    : CPzdBaseView(context, MeasurementAxis(*context.doc), parent) {
    State().Axis().SetPeriod(DiagramSettings::Read(*context.settings).period, true);
}

std::optional<std::vector<int>> CPzdView::ChooseCurves(const CVamor800Doc& doc) {
    // Without a chooser the phase voltages are returned as they are; a chooser's empty list counts
    // as a cancel.
    if (!Chooser()) return PhaseVoltages(doc);
    std::optional<std::vector<int>> chosen = Chooser()(doc);
    if (!chosen || chosen->empty()) return std::nullopt;
    return chosen;
}

std::optional<AoaSelectionResult> CPzdView::ChooseApplication(const CVamor800Doc& doc) {
    if (!ApplicationChooserHook()) return std::nullopt;
    std::optional<AoaSelectionResult> chosen = ApplicationChooserHook()(doc);
    if (!chosen || chosen->channels.empty()) return std::nullopt;
    return chosen;
}

CPzdView* CPzdView::Create(const ViewContext& context, QWidget* parent) {
    CVamor800Doc& doc = *context.doc;
    // A cancelled application choice creates no window; the caller gets null.
    if (!doc.UsesChannelList() && ApplicationChooserHook()) {
        std::optional<AoaSelectionResult> chosen = ChooseApplication(doc);
        if (!chosen) return nullptr;
        auto* view = new CPzdView(context, parent);
        view->TakeApplication(*chosen);
        return view;
    }
    std::vector<int> curves;
    // The document's list comes first; only when it yields no curves is the person asked.
    if (doc.UsesChannelList()) curves = doc.TakeChannelList();
    if (curves.empty()) {
        std::optional<std::vector<int>> chosen = ChooseCurves(doc);
        if (!chosen) return nullptr;
        curves = std::move(*chosen);
    }
    auto* view = new CPzdView(context, parent);
    view->SetCurves(curves, true);
    return view;
}

CPzdView* CPzdView::Open(const ViewContext& context, QWidget* parent) {
    CPzdView* view = Create(context, parent);
    // Only manual scaling opens the Y-axis scaling here; Changed follows so the view takes up what
    // was set.
    if (view && view->State().ScalingMode() == kScaleManual) {
        view->ScaleYAxis();
        view->Changed();
    }
    return view;
}

void CPzdView::TakeApplication(const AoaSelectionResult& chosen) {
    // Manual mode and a cleared zoom history are set before the curves, so the ranges set below
    // are the ones the diagram uses.
    State().SetScalingMode(kScaleManual);
    State().DiscardZoomHistory();
    SetCurves(chosen.channels, true);
    // Ranges pair with curves by index; with 3 ranges and 2 curves only ranges 0 and 1 are
    // applied.
    for (size_t i = 0; i < chosen.ranges.size() && int(i) < State().CurveCount(); ++i)
        State().SetRange(int(i), chosen.ranges[i]);
    Changed();
}

}  // namespace varelo

/*
 * Level-time diagram window. It holds a DiagramState (curves, time axis, ranges, limit line),
 * CurveData built from the document's intervals, and per-curve texts and colours, and paints them
 * through PzdPainter. Picture gathers these into one PzdPicture, which serves screen painting, the
 * legend and diagram-rectangle hit tests, the scroll bar's geometry and, as a copy, printing. Menu
 * commands, keys, the scroll bar and mouse drags change the state and mostly end in Changed, which
 * updates the scroll bar and actions and schedules a repaint. Channel, axis and limit dialogs run
 * modally and write their results back into the state.
 */
#include "gui/timeplot/PzdBaseView.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/AppOptions.h"
#include "app/ColorSlots.h"
#include "app/CommandTable.h"
#include "app/PrintoutKinds.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/timeplot/ChannelSelectionDialog.h"
#include "gui/timeplot/LimitValueDialog.h"
#include "gui/timeplot/XAxisScalingDialog.h"
#include "gui/timeplot/YAxisScalingDialog.h"
#include "gui/views/PaintedResultView.h"
#include "gui/views/SinglePagePrintout.h"
#include "measurement/MeasurementChannel.h"
#include "timeplot/ChannelFormat.h"
#include "timeplot/LimitLine.h"
#include "timeplot/NiceScale.h"
#include "timeplot/TimePeriodTable.h"

namespace varelo {

namespace {

// The settings section the curve colours are loaded from.
constexpr const char* kColorSection = "Level-Time Diagram";

struct PeriodCommand {
    int command;
    int period;
};
// PeriodOfCommand returns 0 for a command that is not a period command, so the period values
// listed here must be nonzero for IsCommandEnabled, IsCommandChecked and RunCommand to recognise
// them.
constexpr PeriodCommand kPeriodCommands[] = {{pzd::kMeasurementPeriod, kMeasurementPeriod},
                                             {pzd::kDays28, kTwentyEightDaysPeriod},
                                             {pzd::kDays7, kSevenDaysPeriod},
                                             {pzd::kDay1, kOneDayPeriod}};
// A command's position in this array is the width choice stored in settings: thin 0, medium 1,
// large 2.
constexpr int kWidthCommands[3] = {pzd::kWidthThin, pzd::kWidthMedium, pzd::kWidthLarge};

int PeriodOfCommand(int command) {
    for (const PeriodCommand& c : kPeriodCommands) {
        if (c.command == command) return c.period;
    }
    return 0;
}

// For example, pzd::kWidthMedium gives 1, and any command not in the table gives -1.
int WidthOfCommand(int command) {
    const auto* at = std::find(std::begin(kWidthCommands), std::end(kWidthCommands), command);
    return at == std::end(kWidthCommands) ? -1 : int(at - std::begin(kWidthCommands));
}

}  // namespace

CPzdBaseView::CPzdBaseView(const ViewContext& context, TimeAxis axis, QWidget* parent)
    : ResultView(context, parent), state_(std::move(axis)) {
    // Mouse tracking lets mouseMoveEvent change the cursor over the legend while no button is
    // pressed.
    setMouseTracking(true);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    // Changed runs only when the axis actually moved. UpdateScrollBar blocks this signal while it
    // sets the bar's value.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int position) {
        if (state_.Axis().ScrollTo(position)) Changed();
    });
    // The settings are read before BuildMenus and OnDocumentUpdate, which builds the curve data
    // and makes the first Changed call.
    settings_ = DiagramSettings::Read(*context_.settings);
    state_.SetScalingMode(settings_.scalingMode);
    BuildMenus();
    OnDocumentUpdate();
}

QString CPzdBaseView::ViewName() const {
    return Q(Str(tid::kTimeplot));
}

void CPzdBaseView::BuildMenus() {
    // Only online windows get the stop, autoscroll and extreme-values commands.
    const bool online = state_.Axis().Online();
    QMenu* data = new QMenu(QTxt(txt::menu_data), this);
    if (online) {
        AddCommandAction(data, pzd::kStopOnline, true);
        AddCommandAction(data, pzd::kAutoscroll, true);
        data->addSeparator();
    }
    for (int command :
         {pzd::kChannelSelection, pzd::kApplication, pzd::kLimitValue, pzd::kValueList})
        AddCommandAction(data, command);
    AddCommandAction(data, pzd::kEnergy, true);
    QMenu* scaling = new QMenu(QTxt(txt::menu_scaling), this);
    for (const PeriodCommand& c : kPeriodCommands)
        AddCommandAction(scaling, c.command, true);
    scaling->addSeparator();
    for (int command : {pzd::kEnlarge, pzd::kReduce, pzd::kZoomUndo, pzd::kXAxis})
        AddCommandAction(scaling, command);
    scaling->addSeparator();
    for (int command : {pzd::kPreviousSegment, pzd::kNextSegment, pzd::kToBeginning, pzd::kToEnd})
        AddCommandAction(scaling, command);
    scaling->addSeparator();
    AddCommandAction(scaling, pzd::kScalingLeft, true);
    AddCommandAction(scaling, pzd::kScalingRight, true);
    AddCommandAction(scaling, pzd::kYAxis);
    if (online) AddCommandAction(scaling, pzd::kExtremeValues);
    scaling->addSeparator();
    for (int command : kWidthCommands)
        AddCommandAction(scaling, command, true);
    // Both menus are children of the view and are kept for WindowMenus.
    menus_ = {data, scaling};
}

QList<QMenu*> CPzdBaseView::WindowMenus() {
    return menus_;
}

void CPzdBaseView::OnDocumentUpdate() {
    const auto colors = LoadSectionColors(*context_.settings, kColorSection);
    // Takes as many colours as both the slots and the stored section have; any remaining slots
    // keep their values.
    for (size_t i = 0; i < colors_.size() && i < colors.size(); ++i)
        colors_[i] = ColorOf(colors[i]);
    // The curve data is rebuilt before the limit check and Changed, since its texts and data feed
    // Limit and Picture.
    RebuildCurveData();
    // The limit file may have changed under the limit line.
    if (state_.LimitCurve() >= 0 && !Limit().defined) {
        // Sets the line to none (-1) and tells the user.
        state_.SetLimitLine(-1, 0);
        context_.ui->ShowMessage(tid::kMsgNoLimitForParameter, Str(tid::kMsgNoLimitForParameter),
                                 MessageIcon::Information);
    }
    Changed();
}

// Recomputed on every call from the limit curve's channel, the band and the document's limits.
// Curve -1 gives a default-constructed LimitLine.
LimitLine CPzdBaseView::Limit() const {
    const int curve = state_.LimitCurve();
    if (curve < 0) return {};
    const CVamor800Doc& doc = *context_.doc;
    return LimitLine::For(state_.Curves()[size_t(curve)].channelId, state_.LimitBand(),
                          {doc.Limits(), doc.Data().job, QuantitySettings::Current()});
}

// fromStored is false, so the dialog starts from the diagram's own curves.
void CPzdBaseView::ChooseChannels() {
    ChannelSelectionDialog dialog(*context_.doc, ChannelLayout::kTimeplot, *context_.settings,
                                  *context_.ui, &state_, false, this);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    // The zoom history is discarded, and SetCurves keeps the axis curves instead of choosing them
    // afresh.
    state_.DiscardZoomHistory();
    SetCurves(dialog.Channels(), false);
}

void CPzdBaseView::ScaleYAxis() {
    YAxisScalingDialog dialog(state_, Sources(), *context_.doc, *context_.settings, *context_.ui,
                              this);
    ModalRunner::Exec(dialog);  // OK hands the ranges back itself
}

void CPzdBaseView::ScaleXAxis() {
    XAxisScalingDialog dialog(state_.Axis(), this);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    // The window start is set before the period; this call passes false as SetPeriod's second
    // argument, while Enlarge and Reduce pass true.
    state_.Axis().SetWindowStart(dialog.Start());
    state_.Axis().SetPeriod(dialog.Period(), false);
}

void CPzdBaseView::ChooseLimitLine() {
    LimitValueDialog dialog(state_, *context_.doc, this);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    state_.SetLimitLine(dialog.Curve(), dialog.Band());
}

// The order matters: first the curves, then the groups when group scaling is on, then the axis
// curves, then the curve data, which ComputeRanges reads through Sources for the extremes.
void CPzdBaseView::SetCurves(const std::vector<int>& channelIds, bool freshAxisCurves) {
    state_.SetCurves(channelIds);
    if (state_.GroupScaling()) state_.AssignGroups();
    if (freshAxisCurves)
        state_.ChooseAxisCurvesAfresh();
    else
        state_.KeepAxisCurves();
    RebuildCurveData();
    state_.ComputeRanges(Sources());
    Changed();
}

// One measurement channel per curve in curve order, so texts_[i] and data_ curve i belong to
// state_ curve i.
void CPzdBaseView::RebuildCurveData() {
    const CVamor800Doc& doc = *context_.doc;
    const QuantitySettings quantity = QuantitySettings::Current();
    std::vector<CMeasurementChannel> channels;
    texts_.clear();
    for (const Curve& curve : state_.Curves()) {
        CMeasurementChannel channel;
        channel.SetupChannel(curve.channelId);
        channel.plt = doc.Plt();
        double begin = 0, end = 0;
        // The end of the measuring range goes into the decimals count for the curve's text.
        doc.MeasuringRange(curve.channelId, begin, end);
        texts_.push_back({Q(channel.ChannelName(doc.Data().job)),
                          Q(ChannelUnit(curve.channelId, quantity)),
                          ChannelDecimals(curve.channelId, doc.Data().job, end),
                          IsRangeLimited(channel.QuantityId())});
        channels.push_back(std::move(channel));
    }
    data_.Build(doc.Data().intervals, channels, quantity, doc.GetIntervalLength());
}

// The three inputs of ComputeRanges: each channel's measuring range from the document, each
// channel's data extremes found through its curve, and whether the window is online. The second
// lambda captures this, so the sources must not outlive the view.
ScaleSources CPzdBaseView::Sources() const {
    const CVamor800Doc* doc = context_.doc;
    return {[doc](int channelId, double& begin, double& end) {
                doc->MeasuringRange(channelId, begin, end);
            },
            [this](int channelId, double& minimum, double& maximum) {
                for (int i = 0; i < state_.CurveCount(); ++i) {
                    // The first curve with that channel supplies the extremes; a channel not among
                    // the curves gives false.
                    if (state_.Curves()[size_t(i)].channelId == channelId)
                        return data_.Extremes(i, minimum, maximum);
                }
                return false;
            },
            state_.Axis().Online()};
}

void CPzdBaseView::Changed() {
    UpdateScrollBar();
    UpdateActions();
    update();
}

// state and data point into the view, so the picture holds only while the view and its state stay
// unchanged; MakePrintout repoints them at its own copies.
PzdPicture CPzdBaseView::Picture(bool decimate) const {
    PzdPicture p;
    p.state = &state_;
    p.data = &data_;
    p.texts = texts_;
    p.colors = colors_;
    p.widthChoice = settings_.widthChoice;
    p.mediumTenthsMm = settings_.mediumTenthsMm;
    p.thickTenthsMm = settings_.thickTenthsMm;
    p.energy = energy_;
    p.decimate = decimate;
    // The limit values are filled in only for a defined limit; otherwise limitLine keeps its
    // default.
    if (const LimitLine limit = Limit(); limit.defined) {
        p.limitLine = true;
        p.upperLimit = limit.upper;
        p.hasLowerLimit = limit.twoSided;
        p.lowerLimit = limit.lower;
    }
    // Energy for each curve over the visible window, measured in seconds from the data origin.
    // Curves that are not power curves get (0, 0), so energies keeps one entry per curve.
    if (energy_) {
        const TimeAxis& axis = state_.Axis();
        const int64_t start = axis.WindowStart().SecondsSince(data_.Origin());
        const int64_t end = axis.WindowEnd().SecondsSince(data_.Origin());
        for (int i = 0; i < state_.CurveCount(); ++i) {
            double negative = 0, positive = 0;
            if (state_.Curves()[size_t(i)].power)
                WindowEnergy(data_, i, start, end, negative, positive);
            p.energies.emplace_back(negative, positive);
        }
    }
    return p;
}

bool CPzdBaseView::PaintDiagram(QPainter& painter, const QRectF& area, const PaintOptions& options,
                                bool decimate) const {
    const PzdPicture picture = Picture(decimate);
    return PzdPainter(picture, options).Paint(painter, area);
}

QRectF CPzdBaseView::ClientArea() const {
    // The scroll bar's height is taken off only while the bar shows.
    const int bar = scroll_->isVisible() ? scroll_->height() : 0;
    return QRectF(0, 0, width(), height() - bar);
}

QRect CPzdBaseView::DiagramPixels() const {
    const PzdPicture picture = Picture(true);
    return PzdPainter(picture, ScreenOptions()).DiagramRect(ClientArea(), this).toRect();
}

void CPzdBaseView::paintEvent(QPaintEvent*) {
    // The online diagram's ranges follow the values as they arrive.
    if (recalculate_ || state_.Axis().Online()) {
        recalculate_ = false;
        // Ranges are computed before painting, so this paint already uses them.
        state_.ComputeRanges(Sources());
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Paint returns false when the area is too small. The window then shows a message and hides
    // the scroll bar, and no zoom band is drawn.
    if (!PaintDiagram(painter, ClientArea(), ScreenOptions())) {
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         Q(Str(tid::kWindowTooSmall)));
        scroll_->hide();
        return;
    }
    if (!band_.isNull()) {
        // XOR drawing keeps the dashed band visible over any colour, and the band is clipped to
        // the diagram rectangle.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
        painter.drawRect(band_.intersected(DiagramPixels()));
    }
}

void CPzdBaseView::resizeEvent(QResizeEvent*) {
    UpdateScrollBar();
}

void CPzdBaseView::UpdateScrollBar() {
    const TimeAxis& axis = state_.Axis();
    const bool fits = width() >= PzdPainter::kMinimumWidth &&
                      height() >= PzdPainter::kMinimumHeight + scroll_->sizeHint().height();
    // The bar shows only when the axis scrolls and the window has the painter's minimum width,
    // plus the bar's own height above the minimum height.
    if (!axis.Scrolls() || !fits) {
        scroll_->hide();
        return;
    }
    const PzdPicture picture = Picture(true);
    // The bar is placed at the bottom of the view, aligned with the left edge and width of the
    // diagram rectangle.
    const QRectF diagram = PzdPainter(picture, ScreenOptions()).DiagramRect(rect(), this);
    const int barHeight = scroll_->sizeHint().height();
    scroll_->setGeometry(int(diagram.left()), height() - barHeight, int(diagram.width()),
                         barHeight);
    // Blocked so that setting the range and value does not call ScrollTo back through the signal.
    const QSignalBlocker block(scroll_);
    // Axis positions are 64-bit and are clamped to 0..INT32_MAX for the bar.
    scroll_->setRange(0, int(std::clamp<int64_t>(axis.ScrollMax(), 0, INT32_MAX)));
    scroll_->setPageStep(int(axis.PageSteps()));
    scroll_->setSingleStep(1);
    scroll_->setValue(int(std::clamp<int64_t>(axis.ScrollPosition(), 0, INT32_MAX)));
    scroll_->show();
}

void CPzdBaseView::Scroll(int64_t steps) {
    if (state_.Axis().ScrollBy(steps)) Changed();
}

void CPzdBaseView::PageToEnd(bool forward) {
    state_.Axis().PageToEnd(forward);
    Changed();
}

// A command not handled below is enabled only when it is a width command.
bool CPzdBaseView::IsCommandEnabled(int commandId) const {
    const TimeAxis& axis = state_.Axis();
    // A period command is enabled only when it is not the current period; for example, the one-day
    // command is greyed while the axis shows one day.
    if (const int period = PeriodOfCommand(commandId)) return axis.Period() != period;
    switch (commandId) {
        case pzd::kEnlarge: return axis.CanEnlarge();
        case pzd::kReduce: return axis.CanReduce();
        case pzd::kZoomUndo: return state_.HasZoomHistory();
        case pzd::kNextSegment:
        case pzd::kToEnd: return axis.CanPageForward();
        case pzd::kPreviousSegment:
        case pzd::kToBeginning: return axis.CanPageBack();
        case pzd::kScalingLeft:
        case pzd::kScalingRight:
        case pzd::kXAxis:
        case pzd::kYAxis:
        case pzd::kLimitValue:
        case pzd::kValueList:
        case pzd::kApplication:
        case pzd::kChannelSelection: return true;
        case pzd::kEnergy:
            // Energy needs at least one power curve.
            return std::any_of(state_.Curves().begin(), state_.Curves().end(),
                               [](const Curve& c) { return c.power; });
        default: return WidthOfCommand(commandId) >= 0;
    }
}

bool CPzdBaseView::IsCommandChecked(int commandId) const {
    // Period and width commands are checked like radio items: only the current one is checked.
    if (const int period = PeriodOfCommand(commandId)) return state_.Axis().Period() == period;
    switch (commandId) {
        case pzd::kScalingLeft: return scalingLeft_;
        case pzd::kScalingRight: return !scalingLeft_;
        case pzd::kEnergy: return energy_;
        default: return WidthOfCommand(commandId) == settings_.widthChoice;
    }
}

// The list starts at the diagram's window, or at the measurement's start when the window
// of a stored measurement begins before it.
void CPzdBaseView::OpenValueList() {
    std::vector<int> channels;
    for (const Curve& curve : state_.Curves())
        channels.push_back(curve.channelId);
    const CTimeStamp& windowStart = state_.Axis().WindowStart();
    const CTimeStamp& measured = context_.doc->Data().job.MeasStartMeasured;
    // The online case uses the window start as it is.
    context_.doc->SetValueListChannels(
        channels, state_.Axis().Online() ? windowStart : std::max(windowStart, measured));
    // The document opens the value list; this view only hands it the channels and the start time.
    emit DocumentCommandRequested(cmd::kValueList);
}

bool CPzdBaseView::RunCommand(int commandId) {
    // A disabled command returns false and does nothing.
    if (!IsCommandEnabled(commandId)) return false;
    TimeAxis& axis = state_.Axis();
    if (const int period = PeriodOfCommand(commandId)) {
        ChoosePeriod(period);
    } else if (const int width = WidthOfCommand(commandId); width >= 0) {
        settings_.widthChoice = width;
        // Written to the settings at once, not only kept in this view.
        DiagramSettings::WriteWidthChoice(*context_.settings, width);
    } else {
        switch (commandId) {
            // Enlarge and Reduce step the period value by one, down and up respectively.
            case pzd::kEnlarge: axis.SetPeriod(axis.Period() - 1, true); break;
            case pzd::kReduce: axis.SetPeriod(axis.Period() + 1, true); break;
            case pzd::kZoomUndo: state_.UndoZoom(); break;
            case pzd::kNextSegment: Scroll(axis.PageSteps()); break;
            case pzd::kPreviousSegment: Scroll(-axis.PageSteps()); break;
            case pzd::kToBeginning: PageToEnd(false); break;
            case pzd::kToEnd: PageToEnd(true); break;
            case pzd::kScalingLeft: scalingLeft_ = true; break;
            case pzd::kScalingRight: scalingLeft_ = false; break;
            case pzd::kEnergy: energy_ = !energy_; break;
            case pzd::kChannelSelection: ChooseChannels(); break;
            case pzd::kYAxis: ScaleYAxis(); break;
            case pzd::kXAxis: ScaleXAxis(); break;
            case pzd::kLimitValue: ChooseLimitLine(); break;
            // The value list and the application command return before Changed, since they only
            // send a request to the document.
            case pzd::kValueList: OpenValueList(); return true;
            // A new diagram window of the same document, its curves from an application.
            case pzd::kApplication: emit DocumentCommandRequested(cmd::kTimeplotAoa); return true;
            default: return false;
        }
    }
    // Every other successful command ends here, so the menus and the painting follow the new
    // state.
    Changed();
    return true;
}

void CPzdBaseView::keyPressEvent(QKeyEvent* event) {
    const TimeAxis& axis = state_.Axis();
    switch (event->key()) {
        case Qt::Key_PageUp: Scroll(-axis.PageSteps()); break;
        case Qt::Key_PageDown: Scroll(axis.PageSteps()); break;
        case Qt::Key_Home: PageToEnd(false); break;
        case Qt::Key_End: PageToEnd(true); break;
        case Qt::Key_Left: Scroll(-1); break;
        case Qt::Key_Right: Scroll(1); break;
        // Other keys go on to ResultView; handled keys never do.
        default: ResultView::keyPressEvent(event); return;
    }
}

// Uses the same picture and screen options as painting, so the hit boxes match what is drawn; the
// index returned is the curve index.
int CPzdBaseView::LegendEntryAt(const QPoint& position) const {
    const PzdPicture picture = Picture(true);
    const auto rects = PzdPainter(picture, ScreenOptions()).LegendRects(ClientArea(), this);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(position)) return int(i);
    }
    return -1;
}

void CPzdBaseView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // A legend click sets that curve for the axis the scaling switch names; with Shift it also
    // calls DrawLast for the curve.
    if (const int curve = LegendEntryAt(at); curve >= 0) {
        if (scalingLeft_)
            state_.SetLeftCurve(curve);
        else
            state_.SetRightCurve(curve);
        if (event->modifiers() & Qt::ShiftModifier) state_.DrawLast(curve);
        Changed();
        return;
    }
    // A drag starts only inside the diagram rectangle, and only when the period is not
    // kFirstPeriod.
    if (state_.Axis().Period() != kFirstPeriod && DiagramPixels().contains(at)) dragStart_ = at;
}

void CPzdBaseView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragStart_) {
        // While a drag is in progress only the band is updated and the cursor is left alone.
        band_ = QRect(*dragStart_, at).normalized();
        update();
        return;
    }
    // Over a legend entry the cursor tells which axis a click chooses.
    if (LegendEntryAt(at) >= 0)
        setCursor(scalingLeft_ ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
    else
        unsetCursor();
}

void CPzdBaseView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStart_ || event->button() != Qt::LeftButton) return;
    const QRect diagram = DiagramPixels();
    // The band is clipped to the diagram, and Zoom receives both rectangles in pixels.
    const QRect band = QRect(*dragStart_, event->position().toPoint()).normalized() & diagram;
    // Cleared before zooming, so the next paint draws no band.
    dragStart_.reset();
    band_ = QRect();
    state_.Zoom({band.left(), band.top(), band.width(), band.height()},
                {diagram.left(), diagram.top(), diagram.width(), diagram.height()});
    Changed();
}

std::unique_ptr<Printout> CPzdBaseView::MakePrintout() const {
    // The printout draws what the window shows now, from its own copy.
    auto copy = std::make_shared<const PzdPicture>(Picture(true));
    // The picture, state and data are copied now and shared by the printout. Each paint copies the
    // picture and repoints state and data at these copies, so later changes in the window, or
    // closing it, leave the printout unchanged.
    auto state = std::make_shared<const DiagramState>(state_);
    auto data = std::make_shared<const CurveData>(data_);
    return std::make_unique<SinglePagePrintout>(
        kPrintTimeplot,
        [copy, state, data](QPainter& painter, const QRectF& area, const PaintOptions& options) {
            PzdPicture picture = *copy;
            picture.state = state.get();
            picture.data = data.get();
            return PzdPainter(picture, options).Paint(painter, area);
        });
}

}  // namespace varelo

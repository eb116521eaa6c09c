/*
 * Shows a document's events against the voltage tolerance curves in a widget. Rebuild classifies
 * the events, makes a ToleranceChart over that classifier and reads the style from the settings.
 * Painting, the plot frame, hit tests and tooltips all go through a ToleranceCurvePainter built
 * from that chart and style. The chart refers to the classifier, so it is dropped before the
 * classifier is rebuilt and made again afterwards. The SEMI F47 action's check state follows
 * style_.showSemiF47, which the toggle also writes to the settings.
 */
#include "gui/views/ToleranceCurveView.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include "app/AppOptions.h"
#include "app/ColorSlots.h"
#include "app/Settings.h"
#include "app/TextKeys.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/views/ToleranceCurvePrintout.h"

namespace varelo {

namespace {

// A click this close to a marker (in millimetres on the screen) hits it.
constexpr double kHitRadiusMm = 1.6;

}  // namespace

ToleranceCurveView::ToleranceCurveView(const ViewContext& context, QWidget* parent)
    : PaintedResultView(context, parent) {
    menu_ = new QMenu(QTxt(txt::menu_events), this);
    semiF47_ = MakeCommandAction(cmd::kSemiF47Line);
    semiF47_->setCheckable(true);
    connect(semiF47_, &QAction::triggered, this, &ToleranceCurveView::ToggleSemiF47);
    menu_->addAction(semiF47_);
    print_ = MakeCommandAction(cmd::kPrint);
    connect(print_, &QAction::triggered, this, [this] { Print(true); });
    printDirect_ = MakeCommandAction(cmd::kPrintDirect);
    connect(printDirect_, &QAction::triggered, this, [this] { Print(false); });
    // Rebuild runs last because it sets the check state of semiF47_, which must exist by then.
    Rebuild();
}

QString ToleranceCurveView::ViewName() const {
    return QTxt(txt::tolerance_title);
}

ToleranceCurveStyle ToleranceCurveView::ReadStyle(Settings& settings) {
    ToleranceCurveStyle style;
    // Only as many colours are taken as both the array and the stored list hold. Phases with no
    // stored colour keep the defaults: with two stored colours, the third phase stays red.
    const std::vector<unsigned> colors = LoadSectionColors(settings, kGraphicalSummaryColors);
    for (size_t i = 0; i < style.phaseColors.size() && i < colors.size(); ++i)
        style.phaseColors[i] = ColorOf(colors[i]);
    style.labels = AppOptions::Instance().PhaseLabeling();
    // Any non-zero stored value shows the line.
    style.showSemiF47 = settings.ReadInt(setting::ToleranceShowSemiF47) != 0;
    return style;
}

void ToleranceCurveView::Rebuild() {
    const CVamor800Doc& doc = *context_.doc;
    chart_.reset();  // it refers to the classifier rebuilt below
    classifier_.Build(doc.Data().events, doc.Data().job);
    chart_ = std::make_unique<ToleranceChart>(classifier_);
    // The style is read again on each document update, so changed settings appear with the next
    // rebuild.
    style_ = ReadStyle(*context_.settings);
    semiF47_->setChecked(style_.showSemiF47);
    update();
}

void ToleranceCurveView::OnDocumentUpdate() {
    Rebuild();
}

void ToleranceCurveView::ToggleSemiF47() {
    style_.showSemiF47 = !style_.showSemiF47;
    // The value is stored as 1 or 0, and ReadStyle reads it back. setChecked keeps the checkable
    // action in step with style_ after the trigger.
    context_.settings->Write(setting::ToleranceShowSemiF47, style_.showSemiF47 ? 1 : 0);
    semiF47_->setChecked(style_.showSemiF47);
    update();
}

QList<QMenu*> ToleranceCurveView::WindowMenus() {
    return {menu_};
}

QAction* ToleranceCurveView::CommandAction(int commandId) const {
    switch (commandId) {
        case cmd::kSemiF47Line: return semiF47_;
        case cmd::kPrint: return print_;
        case cmd::kPrintDirect: return printDirect_;
        // Commands other than these three have no action in this view.
        default: return nullptr;
    }
}

bool ToleranceCurveView::PaintContent(QPainter& painter, const QRectF& area,
                                      const PaintOptions& options) {
    return ToleranceCurvePainter(*chart_, style_, options).Paint(painter, area);
}

// The frame is computed over the content area with screen options, then moved up by the scroll
// offset into widget coordinates. With an offset of 40, a plot top at 100 ends up at 60.
ChartFrame ToleranceCurveView::Frame() const {
    const PaintOptions options = ScreenOptions();
    ChartFrame frame = ToleranceCurvePainter(*chart_, style_, options).Frame(this, ContentArea());
    frame.top -= ScrollOffset();
    frame.bottom -= ScrollOffset();
    return frame;
}

QString ToleranceCurveView::TipAt(QPointF point) const {
    // The 1.6 mm radius becomes screen units through ScreenOptions. The hit is an index into
    // Markers, and each marker's event field indexes classifier_.Events().
    const std::optional<size_t> hit =
        chart_->HitTest(Frame(), point.x(), point.y(), ScreenOptions().Mm(kHitRadiusMm));
    if (!hit) return {};
    const ClassifiedEvent& event = classifier_.Events()[chart_->Markers()[*hit].event];
    return ToleranceCurvePainter::EventText(event, style_.labels);
}

void ToleranceCurveView::mousePressEvent(QMouseEvent* event) {
    // The tip is kept even when empty, so a click beside every marker clears LastTip and hides any
    // tooltip still showing.
    lastTip_ = TipAt(event->position());
    if (lastTip_.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), lastTip_, this);
    event->accept();
}

std::unique_ptr<Printout> ToleranceCurveView::MakePrintout(const CVamor800Doc& doc,
                                                           Settings& settings) {
    // This builds a printout without a view, so the style comes from the settings instead of a
    // window's state.
    return std::make_unique<ToleranceCurvePrintout>(doc, ReadStyle(settings));
}

std::unique_ptr<Printout> ToleranceCurveView::MakePrintout() const {
    return std::make_unique<ToleranceCurvePrintout>(*context_.doc, style_);
}

}  // namespace varelo

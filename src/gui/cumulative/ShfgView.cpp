/*
 * Shows the voltage or current cumulative frequency and keeps its picture up to date. Rebuild
 * recomputes the channels from the document with the stored class limits, then refills captions,
 * units and decimals by channel index, prunes the selection and rebuilds the heading and channel
 * lines. Commands change the stored settings, and clicks toggle channels in the selection.
 * ShfgPainter draws the picture on screen and finds the clicked line, and a printout gets its own
 * copy to page through.
 */
#include "gui/cumulative/ShfgView.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "app/AppOptions.h"
#include "app/ColorSlots.h"
#include "app/PrintoutKinds.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/Vamor800Doc.h"
#include "gui/app/ModalRunner.h"
#include "gui/app/QtText.h"
#include "gui/cumulative/ClassLimitsDialog.h"
#include "gui/cumulative/ShfgPrintout.h"
#include "measurement/MeasurementChannel.h"
#include "timeplot/ChannelFormat.h"

namespace varelo {

namespace {

// Short names for the five menu commands, used both to build the menu and to dispatch in
// RunCommand and IsCommandChecked.
constexpr int kLimitScaling = cmd::kCumulativeLimitScaling,
              kNominalScaling = cmd::kCumulativeNominalScaling,
              kClassLimits = cmd::kCumulativeClassLimits,
              kNewPagePerPhase = cmd::kCumulativeNewPagePerPhase,
              kTimeplot = cmd::kCumulativeTimeplot;
// The settings section the view's colors load from; it is the same string ColorsDialog uses for
// this group's buttons, so the two must stay equal.
constexpr const char* kColorSection = "Cumulativ frequency";
// Quantities compared against id % 1000; a channel with one of these starts or continues the
// parameter group heading of its phase.
constexpr int kVoltageParameters[] = {11, 13, 12, 18, 1, 2};
constexpr int kCurrentParameters[] = {31, 32, 33, 37, 41, 42, 43, 47};

// Channel ids carry the phase above the thousands and the quantity below, e.g. 2011 is phase 1,
// quantity 11; channels whose quantity row is marked single get no phase heading.
bool IsSingle(int channelId) {
    const QuantityRow* row = FindQuantity(channelId % 1000);
    return row && row->single;
}

}  // namespace

CShfgView::CShfgView(const ViewContext& context, CumulativeView kind, QWidget* parent)
    : PaintedResultView(context, parent), kind_(kind) {
    menu_ = new QMenu(QTxt(txt::menu_cumulativeFrequency), this);
    // Only the three commands IsCommandChecked answers for pass true; class limits and time plot
    // pass false.
    for (int id : {kLimitScaling, kNominalScaling, kClassLimits, kNewPagePerPhase, kTimeplot})
        AddCommandAction(menu_, id,
                         id == kLimitScaling || id == kNominalScaling || id == kNewPagePerPhase);
    // The settings are read before the first Rebuild, which needs the class limits to compute the
    // channels.
    picture_.settings = CumulativeSettings::Read(*context_.settings, kind_);
    Rebuild();
}

int CShfgView::TemplateId() const {
    return kind_ == CumulativeView::kVoltage ? kTemplate : CShfgViewCurrent::kTemplate;
}

QString CShfgView::ViewName() const {
    return Q(Str(kind_ == CumulativeView::kVoltage ? tid::kVoltageCumulativeFrequency
                                                   : tid::kCurrentCumulativeFrequency));
}

void CShfgView::OnDocumentUpdate() {
    Rebuild();
}

void CShfgView::Rebuild() {
    const CVamor800Doc& doc = *context_.doc;
    const auto colors = LoadSectionColors(*context_.settings, kColorSection);
    // Only as many colors as both the picture and the section have are copied; any further picture
    // color keeps its earlier value.
    for (size_t i = 0; i < picture_.colors.size() && i < colors.size(); ++i)
        picture_.colors[i] = ColorOf(colors[i]);
    // Class values depend on the limits, so changing them requires this recomputation, as
    // ChooseClassLimits does.
    picture_.channels = ComputeCumulativeFrequency(kind_, doc.CumulativeFrequencyInput(),
                                                   picture_.settings.lowerClassLimit,
                                                   picture_.settings.upperClassLimit);
    picture_.captions.clear();
    picture_.units.clear();
    picture_.decimals.clear();
    // Captions, units and decimals are filled in channel order, so index i of each belongs to
    // channel i.
    const QuantitySettings quantity = QuantitySettings::Current();
    for (const CumulativeChannel& c : picture_.channels) {
        picture_.captions.push_back(Q(CumulativeCaption(c.channelId, doc.Data().job)));
        picture_.units.push_back(Q(ChannelUnit(c.channelId, quantity)));
        picture_.decimals.push_back(doc.ChannelDecimals(c.channelId));
    }
    // A selection outlives an update only where its channels are still there.
    std::erase_if(picture_.selection, [&](int i) { return i >= int(picture_.channels.size()); });
    if (picture_.detail >= int(picture_.channels.size())) picture_.detail = -1;
    BuildLines();
    // The time plot command's enabled state depends on the selection just pruned, and the scroll
    // range on the new line count.
    UpdateActions();
    UpdateScrollRange();
    update();
}

// A heading for every phase, and one where its parameters begin.
void CShfgView::BuildLines() {
    // E.g. ids 1011, 1013, 2011 give: phase 0 heading, group heading, 1011, 1013, phase 1 heading,
    // group heading, 2011. Within a phase the group heading appears once, before its first
    // parameter channel, even if other channels come between parameters.
    picture_.lines.clear();
    const PhaseLabels labels = AppOptions::Instance().PhaseLabeling();
    const auto& parameters =
        kind_ == CumulativeView::kVoltage
            ? std::vector<int>(std::begin(kVoltageParameters), std::end(kVoltageParameters))
            : std::vector<int>(std::begin(kCurrentParameters), std::end(kCurrentParameters));
    const QString group = kind_ == CumulativeView::kVoltage
                              ? QTxt(txt::view_shfg_voltageParameters)
                              : QTxt(txt::view_shfg_currentParameters);
    int phase = -1;
    bool inParameters = false;
    for (int i = 0; i < int(picture_.channels.size()); ++i) {
        const int id = picture_.channels[size_t(i)].channelId;
        // A single channel never opens a phase, so it stays under the heading of the phase before
        // it.
        if (!IsSingle(id) && id / 1000 - 1 != phase) {
            phase = id / 1000 - 1;
            inParameters = false;
            // Phase headings carry newPhase, which Paint uses to start a new page when a page per
            // phase is asked for.
            picture_.lines.push_back({Q(PhaseLabel(1, phase, labels)), -1, true});
        }
        const bool parameter =
            std::find(parameters.begin(), parameters.end(), id % 1000) != parameters.end();
        if (parameter && !inParameters) {
            inParameters = true;
            picture_.lines.push_back({group, -1, false});
        }
        picture_.lines.push_back({QString(), i, false});
    }
}

bool CShfgView::IsCommandEnabled(int commandId) const {
    // The time plot needs at least one selected channel; every other command is left to the base
    // view.
    if (commandId == kTimeplot) return !picture_.selection.empty();
    return PaintedResultView::IsCommandEnabled(commandId);
}

bool CShfgView::IsCommandChecked(int commandId) const {
    switch (commandId) {
        case kLimitScaling: return picture_.settings.scaleMode == 0;
        case kNominalScaling: return picture_.settings.scaleMode == 1;
        case kNewPagePerPhase: return picture_.settings.newPageForPhase;
        default: return false;
    }
}

bool CShfgView::RunCommand(int commandId) {
    // Disabled commands are refused before any setting changes.
    if (!IsCommandEnabled(commandId)) return false;
    Settings& settings = *context_.settings;
    switch (commandId) {
        case kLimitScaling:
        case kNominalScaling:
            // Scale mode 0 means scaling to the limit, 1 to the nominal value; it is stored per
            // view kind.
            picture_.settings.scaleMode = commandId == kNominalScaling ? 1 : 0;
            picture_.settings.WriteScaleMode(settings, kind_);
            break;
        case kNewPagePerPhase:
            picture_.settings.newPageForPhase = !picture_.settings.newPageForPhase;
            // Unlike the scale mode, this write takes no kind, so both views read and write the
            // same value.
            picture_.settings.WriteNewPageForPhase(settings);
            break;
        // Returns at once because ChooseClassLimits rebuilds and redraws itself.
        case kClassLimits: ChooseClassLimits(); return true;
        case kTimeplot: {
            std::vector<int> channels;
            // Selection entries are channel indexes, translated here to channel ids in click order
            // for the document.
            for (int i : picture_.selection)
                channels.push_back(picture_.channels[size_t(i)].channelId);
            context_.doc->HandOverChannels(channels, {}, true);
            emit DocumentCommandRequested(cmd::kTimeplotManual);
            return true;
        }
        default: return false;
    }
    // Refreshes the check marks and redraws, since the scale mode and page setting change what is
    // painted.
    UpdateActions();
    update();
    return true;
}

void CShfgView::ChooseClassLimits() {
    // The dialog takes the upper limit first, then the lower; a cancel leaves both limits and the
    // stored settings unchanged.
    ClassLimitsDialog dialog(picture_.settings.upperClassLimit, picture_.settings.lowerClassLimit,
                             *context_.ui, this);
    if (ModalRunner::Exec(dialog) != QDialog::Accepted) return;
    picture_.settings.upperClassLimit = dialog.Upper();
    picture_.settings.lowerClassLimit = dialog.Lower();
    picture_.settings.WriteClassLimits(*context_.settings);
    Rebuild();  // the class values follow the limits at once
}

void CShfgView::ClickChannel(int channel) {
    // ChannelAt returns -1 off a channel line, so clicks on headings or empty space do nothing.
    if (channel < 0 || channel >= int(picture_.channels.size())) return;
    auto& selection = picture_.selection;
    // A second click on a channel deselects it; with kMaxSelection (9) channels selected, a tenth
    // is not added but still becomes the detail.
    if (auto at = std::find(selection.begin(), selection.end(), channel); at != selection.end())
        selection.erase(at);
    else if (int(selection.size()) < kMaxSelection)
        selection.push_back(channel);
    picture_.detail = channel;
    UpdateActions();
    update();
}

void CShfgView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const PaintOptions options = ScreenOptions();
    const QRectF area = ContentArea();
    // Event positions are in viewport coordinates; adding the scroll offset gives content
    // coordinates, matching the area the lines are painted in.
    const QPointF at = event->position() + QPointF(0, ScrollOffset());
    // The same options and area as painting are used so the hit test lands on the line drawn
    // there.
    ClickChannel(ShfgPainter(picture_, options).ChannelAt(at, area, this));
}

bool CShfgView::PaintContent(QPainter& painter, const QRectF& area, const PaintOptions& options) {
    // Areas narrower than kMinimumWidthMm are not painted and false is returned.
    if (area.width() < options.Mm(ShfgPainter::kMinimumWidthMm)) return false;
    // The screen draws all lines from the first and never breaks for phases.
    ShfgPainter(picture_, options).Paint(painter, area, 0, false);
    return true;
}

double CShfgView::ContentHeight(const PaintOptions& options, double) const {
    return ShfgPainter(picture_, options).ContentHeight(this);
}

std::unique_ptr<Printout> CShfgView::MakePrintout() const {
    // ShfgPainter keeps only a reference to the picture, so the printout owns a copy that later
    // clicks and updates do not change.
    ShfgPicture printed = picture_;
    return std::make_unique<ShfgPrintout>(
        kind_ == CumulativeView::kVoltage ? kPrintVoltageCumulative : kPrintCurrentCumulative,
        std::move(printed));
}

}  // namespace varelo

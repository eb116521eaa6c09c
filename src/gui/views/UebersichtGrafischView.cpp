/*
 * Shows and prints the graphical summary. The constructor adds a printout menu with one checkable
 * action and builds the first summary. OnDocumentUpdate rebuilds the bars from the document's
 * evaluated data, rebuilds the style from the stored colours and background setting, and syncs the
 * check mark. The toggle writes the background choice straight to the settings. The printout
 * builds its own summary and style from document and settings, so it picks the choice up. Painting
 * on screen always draws the background.
 */
#include "gui/views/UebersichtGrafischView.h"
#include "gui/views/SinglePagePrintout.h"

#include <QAction>
#include <QMenu>

#include "app/ColorSlots.h"
#include "app/PrintoutKinds.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/Vamor800Doc.h"
#include "evaluation/LimitValueFile.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

// "Background" 1 prints without background; the default -1 and 0 print with it.
bool WithoutBackground(Settings& settings) {
    return settings.ReadInt(setting::GraphicalSummaryBackground) == 1;
}

}  // namespace

CUebersichtGrafischView::CUebersichtGrafischView(const ViewContext& context, QWidget* parent)
    : PaintedResultView(context, parent) {
    menu_ = new QMenu(QTxt(txt::menu_printout), this);
    withoutBackground_ = menu_->addAction(Q(Str(kWithoutBackgroundCommand)));
    withoutBackground_->setCheckable(true);
    withoutBackground_->setData(kWithoutBackgroundCommand);
    connect(withoutBackground_, &QAction::triggered, this,
            &CUebersichtGrafischView::ToggleWithoutBackground);
    // Runs last, since it sets the check state of the action created above and fills summary_ and
    // style_ before the first paint.
    OnDocumentUpdate();
}

QString CUebersichtGrafischView::ViewName() const {
    return Q(Str(tid::kGraphicalSummary));
}

GraphicalSummary CUebersichtGrafischView::BuildSummary(const CVamor800Doc& doc,
                                                       Settings& settings) {
    GraphicalSummaryOptions options;
    // THD is left out when its setting is nonzero. The EN 50160 check runs only when its disabled
    // setting reads zero, so the two flags are read with opposite sense.
    options.thdDisabled = settings.ReadInt(setting::IsThdDisabled) != 0;
    // Whether the document's limit file is the standard one is decided from its path alone.
    options.standardLimitFile = IsStandardLimitFilePath(doc.LimitFilePath());
    options.en50160CheckEnabled = settings.ReadInt(setting::IsEN50160Disabled) == 0;
    return GraphicalSummary::Build(doc.Evaluated(), options);
}

GraphicalSummaryStyle CUebersichtGrafischView::ReadStyle(Settings& settings) {
    GraphicalSummaryStyle style;
    auto colors = LoadSectionColors(settings, kGraphicalSummaryColors);
    // Copies the stored colours into the style's colour slots in the order the section holds them.
    for (size_t i = 0; i < colors.size(); ++i)
        style.colors[i] = ColorOf(colors[i]);
    style.withoutBackground = WithoutBackground(settings);
    return style;
}

void CUebersichtGrafischView::OnDocumentUpdate() {
    summary_ = BuildSummary(*context_.doc, *context_.settings);
    style_ = ReadStyle(*context_.settings);
    withoutBackground_->setChecked(style_.withoutBackground);
    update();
}

QList<QMenu*> CUebersichtGrafischView::WindowMenus() {
    return {menu_};
}

void CUebersichtGrafischView::ToggleWithoutBackground() {
    // Negates the stored setting rather than style_, so a value changed elsewhere since the last
    // update is still flipped. The result is written as 1 or 0, and 0 reads back as with
    // background. No repaint follows, since the picture on screen ignores this option.
    style_.withoutBackground = !WithoutBackground(*context_.settings);
    context_.settings->Write(setting::GraphicalSummaryBackground, style_.withoutBackground ? 1 : 0);
    withoutBackground_->setChecked(style_.withoutBackground);
}

bool CUebersichtGrafischView::PaintContent(QPainter& painter, const QRectF& area,
                                           const PaintOptions& options) {
    GraphicalSummaryStyle screen = style_;
    screen.withoutBackground = false;  // the option is one of the printout
    return PaintGraphicalSummary(painter, area, summary_, screen, options);
}

std::unique_ptr<Printout> CUebersichtGrafischView::MakePrintout(const CVamor800Doc& doc,
                                                                Settings& settings) {
    GraphicalSummary summary = BuildSummary(doc, settings);
    GraphicalSummaryStyle style = ReadStyle(settings);
    // Summary and style are captured by value, so the printout no longer depends on this view or
    // on later setting changes.
    return std::make_unique<SinglePagePrintout>(
        kPrintGraphicalSummary,
        [summary, style](QPainter& painter, const QRectF& area, const PaintOptions& options) {
            QRectF page = area;
            // Caps the height at 0.85 of the width. An area of 180 by 260 gives the summary 180 by
            // 153. In an area of 260 by 180, the height 180 stays below 221 and is kept.
            page.setHeight(qMin(area.height(), area.width() * 0.85));
            return PaintGraphicalSummary(painter, page, summary, style, options);
        });
}

std::unique_ptr<Printout> CUebersichtGrafischView::MakePrintout() const {
    // Prints from the current document and settings, not from the cached summary_ and style_.
    return MakePrintout(*context_.doc, *context_.settings);
}

}  // namespace varelo

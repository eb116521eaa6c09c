/*
 * Shows and prints the table summary. OnDocumentUpdate builds the table from the evaluated
 * document with the application's phase labeling. It then takes the first three colours of the
 * graphical summary's colour section, updates the scroll range and repaints. Painting and content
 * height both use a TableSummaryPainter over the same table and colours, so the height measured is
 * that of what is drawn. The static MakePrintout builds its own table and colours and captures
 * them in the page painter.
 */
#include "gui/views/UebersichtTabellarischView.h"
#include "gui/views/SinglePagePrintout.h"

#include "app/AppOptions.h"
#include "app/ColorSlots.h"
#include "app/PrintoutKinds.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "document/Vamor800Doc.h"
#include "gui/views/TableSummaryPainter.h"

namespace varelo {

namespace {

std::array<QColor, 3> Colors(Settings& settings) {
    auto values = LoadSectionColors(settings, kGraphicalSummaryColors);
    // Only the first three stored colours are used, taken from the section the graphical summary
    // reads.
    return {ColorOf(values[0]), ColorOf(values[1]), ColorOf(values[2])};
}

TableSummary Build(const CVamor800Doc& doc) {
    return TableSummary::Build(doc.Evaluated(), AppOptions::Instance().PhaseLabeling());
}

}  // namespace

CUebersichtTabellarischView::CUebersichtTabellarischView(const ViewContext& context,
                                                         QWidget* parent)
    : PaintedResultView(context, parent) {
    OnDocumentUpdate();
}

QString CUebersichtTabellarischView::ViewName() const {
    return Q(Str(tid::kTableSummary));
}

void CUebersichtTabellarischView::OnDocumentUpdate() {
    table_ = Build(*context_.doc);
    colors_ = Colors(*context_.settings);
    // Runs after table_ and colors_ are replaced, so the range is worked out for the new content.
    UpdateScrollRange();
    update();
}

bool CUebersichtTabellarischView::PaintContent(QPainter& painter, const QRectF& area,
                                               const PaintOptions& options) {
    return TableSummaryPainter(table_, colors_, options).Paint(painter, area);
}

// The width is unused; the height depends only on the table, the colours and the options.
double CUebersichtTabellarischView::ContentHeight(const PaintOptions& options, double) const {
    return TableSummaryPainter(table_, colors_, options).Height(this);
}

std::unique_ptr<Printout> CUebersichtTabellarischView::MakePrintout(const CVamor800Doc& doc,
                                                                    Settings& settings) {
    TableSummary table = Build(doc);
    std::array<QColor, 3> colors = Colors(settings);
    return std::make_unique<SinglePagePrintout>(
        kPrintTableSummary,
        [table, colors](QPainter& painter, const QRectF& area, const PaintOptions& options) {
            return TableSummaryPainter(table, colors, options).Paint(painter, area);
        });
}

std::unique_ptr<Printout> CUebersichtTabellarischView::MakePrintout() const {
    return MakePrintout(*context_.doc, *context_.settings);
}

}  // namespace varelo

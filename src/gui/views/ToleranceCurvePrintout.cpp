#include "gui/views/ToleranceCurvePrintout.h"

#include <QPainter>

#include "app/PrintoutKinds.h"
#include "document/Vamor800Doc.h"

namespace varelo {

namespace {

// Below this the table waits for the next page rather than start with a lone row.
constexpr double kMinTableMm = 25;
constexpr double kGapMm = 6;

ToleranceClassifier Classified(const CVamor800Doc& doc) {
    ToleranceClassifier classifier;
    classifier.Build(doc.Data().events, doc.Data().job);
    return classifier;
}

}  // namespace

ToleranceCurvePrintout::ToleranceCurvePrintout(const CVamor800Doc& doc,
                                               const ToleranceCurveStyle& style)
    : classifier_(Classified(doc)), chart_(classifier_), style_(style) {}

int ToleranceCurvePrintout::Kind() const {
    return kPrintToleranceCurve;
}

bool ToleranceCurvePrintout::PaintPage(QPainter& painter, const QRectF& area,
                                       const PaintOptions& options, int page) {
    const ToleranceCurvePainter drawing(chart_, style_, options);
    QRectF table = area;
    if (page == 1) {
        next_ = 0;
        titled_ = false;
        const double height =
            qMin(area.height(), drawing.PrintHeight(painter.device(), area.width()));
        drawing.Paint(painter, QRectF(area.left(), area.top(), area.width(), height));
        table.setTop(area.top() + height + options.Mm(kGapMm));
        if (table.height() < options.Mm(kMinTableMm)) return true;
    }
    const size_t rows = chart_.OutsideEvents().size();
    const size_t drawn = drawing.PaintOutsideTable(painter, table, next_, !titled_);
    // A page too small for a single row ends the printout rather than print empty pages.
    if (drawn == 0 && titled_) return false;
    titled_ = true;
    next_ += drawn;
    return next_ < rows;
}

}  // namespace varelo

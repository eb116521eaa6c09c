#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <array>

#include "app/AppOptions.h"
#include "evaluation/ToleranceChart.h"
#include "gui/print/PaintOptions.h"

class QPainter;
class QPaintDevice;

namespace varelo {

// How the chart is drawn: the summaries' colours of the phases, the phase labels and whether
// the SEMI F47 line shows.
struct ToleranceCurveStyle {
    std::array<QColor, 3> phaseColors{QColor(Qt::black), QColor(Qt::blue), QColor(Qt::red)};
    PhaseLabels labels = PhaseLabels::L123;
    bool showSemiF47 = true;
};

// The one drawing of the voltage tolerance chart for screen, printer and PDF: the ITI regions
// shaded, both limit lines and the SEMI F47 line, one marker per event, the axes and a legend
// with the counts; and the table of the events outside the curves for the printout.
class ToleranceCurvePainter {
public:
    ToleranceCurvePainter(const ToleranceChart& chart, const ToleranceCurveStyle& style,
                          const PaintOptions& options)
        : chart_(chart), s_(style), o_(options) {}

    // Draws the chart filling the area; false when the area is too small (nothing drawn).
    bool Paint(QPainter& painter, const QRectF& area) const;
    // Where the plot lies when the chart fills the area.
    ChartFrame Frame(const QPaintDevice* device, const QRectF& area) const;
    // The height the chart takes on a page of this width: the legend and a plot half as high
    // as wide.
    double PrintHeight(const QPaintDevice* device, double width) const;

    // The table of events outside the curves from row `first` on, with its heading and column
    // header; returns the rows drawn (0 when not even one fits). `title` adds the table's
    // title above, or the note that no event lies outside.
    size_t PaintOutsideTable(QPainter& painter, const QRectF& area, size_t first, bool title) const;

    // The texts of one event: start with milliseconds, phase, duration and voltage in %.
    static QString EventText(const ClassifiedEvent& event, PhaseLabels labels);
    static QString PhaseText(int phase, PhaseLabels labels);
    static QString DurationText(double seconds);
    static QString PercentText(double percent);

private:
    double Line(const QPaintDevice* device) const;
    double LegendHeight(const QPaintDevice* device) const;
    ChartFrame PlotFrame(const QPaintDevice* device, const QRectF& chart) const;
    void PaintRegions(QPainter& painter, const ChartFrame& f) const;
    void PaintAxes(QPainter& painter, const ChartFrame& f) const;
    void PaintLines(QPainter& painter, const ChartFrame& f) const;
    void PaintMarkers(QPainter& painter, const ChartFrame& f) const;
    void PaintMarker(QPainter& painter, QPointF at, int slot) const;
    void PaintLegend(QPainter& painter, const QRectF& area) const;

    const ToleranceChart& chart_;
    const ToleranceCurveStyle& s_;
    const PaintOptions& o_;
};

}  // namespace varelo

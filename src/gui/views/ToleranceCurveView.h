#pragma once

#include <QPointF>
#include <memory>

#include "app/CommandTable.h"
#include "evaluation/ToleranceChart.h"
#include "evaluation/ToleranceClassifier.h"
#include "gui/views/PaintedResultView.h"
#include "gui/views/ToleranceCurvePainter.h"

class QAction;

namespace varelo {

class CVamor800Doc;
class Settings;

// The events against the voltage tolerance curves: the ITI regions, the SEMI F47 line (on or
// off, kept in the settings) and a marker per event; a click on a marker tells its event.
class ToleranceCurveView : public PaintedResultView {
    Q_OBJECT

public:
    static constexpr int kCommand = cmd::kToleranceCurve;
    static constexpr int kTemplate = 191;

    explicit ToleranceCurveView(const ViewContext& context, QWidget* parent = nullptr);

    int TemplateId() const override { return kTemplate; }
    QString ViewName() const override;
    void OnDocumentUpdate() override;
    QList<QMenu*> WindowMenus() override;
    QAction* CommandAction(int commandId) const override;
    std::unique_ptr<Printout> MakePrintout() const override;
    static std::unique_ptr<Printout> MakePrintout(const CVamor800Doc& doc, Settings& settings);
    static ToleranceCurveStyle ReadStyle(Settings& settings);

    const ToleranceClassifier& Classifier() const { return classifier_; }
    const ToleranceChart& Chart() const { return *chart_; }
    bool ShowsSemiF47() const { return style_.showSemiF47; }
    // Where the plot lies in the widget, as the last paint put it.
    ChartFrame Frame() const;
    // The event text of the marker at a widget point; empty beside every marker.
    QString TipAt(QPointF point) const;
    // What the last click showed.
    const QString& LastTip() const { return lastTip_; }

protected:
    bool PaintContent(QPainter& painter, const QRectF& area, const PaintOptions& options) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    void ToggleSemiF47();

    ToleranceClassifier classifier_;
    std::unique_ptr<ToleranceChart> chart_;
    ToleranceCurveStyle style_;
    QMenu* menu_ = nullptr;
    QAction* semiF47_ = nullptr;
    QAction* print_ = nullptr;
    QAction* printDirect_ = nullptr;
    QString lastTip_;
};

}  // namespace varelo

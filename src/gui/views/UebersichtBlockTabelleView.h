#pragma once

#include <memory>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "app/PrintoutKinds.h"
#include "evaluation/BlockTable.h"
#include "evaluation/MostCriticalValues.h"
#include "evaluation/StatisticalValues.h"
#include "gui/views/ScrolledListView.h"

namespace varelo {

class CVamor800Doc;
struct EvaluatedMeasurement;
class Printout;

// What makes one report of framed blocks a window kind of its own.
struct BlockTableKind {
    int command;
    int templateId;  // also the view's name
    BlockReport (*build)(const EvaluatedMeasurement& measurement, PhaseLabels labels);
    int printoutKind;
};

// The statistical values: per quantity the share of the time within tolerance and the extreme
// values per phase, each with its deviation from the limit.
inline constexpr BlockTableKind kStatistischeWerte = {
    cmd::kStatisticalValues, 189, &StatisticalValues::Build, kPrintStatisticalValues};
// The most critical values: per quantity the five most extreme values with their time and
// phase, the longest interruptions and the largest events.
inline constexpr BlockTableKind kKritischsteWerte = {
    cmd::kMostCritical, 188, &MostCriticalValues::Build, kPrintMostCritical};

// A report of framed blocks that scrolls by block and prints over as many pages as it needs,
// never splitting a block. Its kind says which report it is.
class CUebersichtBlockTabelleView : public ScrolledListView {
    Q_OBJECT

public:
    CUebersichtBlockTabelleView(const ViewContext& context, const BlockTableKind& kind,
                                QWidget* parent = nullptr);

    int TemplateId() const override { return kind_.templateId; }
    void OnDocumentUpdate() override;
    std::unique_ptr<Printout> MakePrintout() const override;
    // The command line's printout of a kind's report of a document.
    static std::unique_ptr<Printout> MakePrintout(const CVamor800Doc& doc,
                                                  const BlockTableKind& kind);

    const BlockReport& Report() const { return report_; }
    // The block at the top of the window, from 0 to LastBlock().
    size_t FirstBlock() const { return size_t(scroll_.First() - 1); }
    size_t LastBlock() const { return report_.blocks.empty() ? 0 : report_.blocks.size() - 1; }
    void ScrollTo(size_t block);

protected:
    int VisibleItems(const PaintOptions& options) const override;
    void PaintList(QPainter& painter, const PaintOptions& options) override;

private:
    QRectF TableArea() const;

    const BlockTableKind& kind_;
    BlockReport report_;
};

// A window kind's own type, as the registry and the printing name it; all it adds is its kind.
template <const BlockTableKind& Kind>
class BlockTableViewOf : public CUebersichtBlockTabelleView {
public:
    static constexpr int kCommand = Kind.command;
    static constexpr int kTemplate = Kind.templateId;

    explicit BlockTableViewOf(const ViewContext& context, QWidget* parent = nullptr)
        : CUebersichtBlockTabelleView(context, Kind, parent) {}
    static std::unique_ptr<Printout> MakePrintout(const CVamor800Doc& doc) {
        return CUebersichtBlockTabelleView::MakePrintout(doc, Kind);
    }
};

using CUebersichtStatistischeWerteView = BlockTableViewOf<kStatistischeWerte>;
using CUebersichtKritischsteWerteView = BlockTableViewOf<kKritischsteWerte>;

}  // namespace varelo

/*
 * Declares the DISDIP view with its command and template ids, its phase and event-list command
 * handling, its painting hooks and two ways to make a printout.
 */
#pragma once

#include "app/CommandTable.h"
#include "evaluation/DisDipTable.h"
#include "gui/views/PaintedResultView.h"

class QAction;

namespace varelo {

class CVamor800Doc;

// The UNIPEDE DISDIP table of the events, for all phases or one.
class CDisDipView : public PaintedResultView {
    Q_OBJECT

public:
    static constexpr int kCommand = cmd::kDisDip;
    static constexpr int kTemplate = 177;
    static constexpr int kEventListCommand = cmd::kEventList;

    explicit CDisDipView(const ViewContext& context, QWidget* parent = nullptr);

    int TemplateId() const override { return kTemplate; }
    QString ViewName() const override;
    void OnDocumentUpdate() override;
    QList<QMenu*> WindowMenus() override;
    std::unique_ptr<Printout> MakePrintout() const override;
    // Static, so a printout can be made from a document and a filter without an open view.
    static std::unique_ptr<Printout> MakePrintout(const CVamor800Doc& doc, int phaseFilter);

    // Phase commands and 33020; false for another id or a disabled command.
    bool RunCommand(int commandId) override;
    bool IsCommandEnabled(int commandId) const override;
    bool IsCommandChecked(int commandId) const override;
    const CDisDipTable& Table() const { return table_; }

protected:
    bool PaintContent(QPainter& painter, const QRectF& area, const PaintOptions& options) override;
    double ContentHeight(const PaintOptions& options, double width) const override;

private:
    void Rebuild(int phaseFilter);
    // Static because the mapping reads no view state.
    static int PhaseOfCommand(int commandId);

    // Holds the phase filter in force, since the view keeps no filter of its own.
    CDisDipTable table_;
    // Made in the constructor with the view as its Qt parent.
    QMenu* menu_ = nullptr;
};

}  // namespace varelo

#pragma once

#include "app/CommandTable.h"
#include "evaluation/EventListModel.h"
#include "gui/views/EventListPainter.h"
#include "gui/views/ScrolledListView.h"

namespace varelo {

class CVamor800Doc;
class Printout;

// The list of events and interruptions with its phase and kind filters.
class CEreignislisteView : public ScrolledListView {
    Q_OBJECT

public:
    static constexpr int kCommand = cmd::kEventList;
    static constexpr int kTemplate = 178;
    static constexpr int kPrintSinglePage = cmd::kEventListPrintSinglePage;
    static constexpr int kPrintWholeList = cmd::kEventListPrintWholeList;

    explicit CEreignislisteView(const ViewContext& context, QWidget* parent = nullptr);

    int TemplateId() const override { return kTemplate; }
    void OnDocumentUpdate() override;
    QList<QMenu*> WindowMenus() override;

    // The view's commands (filters and print modes); false for another id.
    bool RunCommand(int commandId) override;
    bool IsCommandEnabled(int commandId) const override;
    bool IsCommandChecked(int commandId) const override;

    std::unique_ptr<Printout> MakePrintout() const override;
    // The whole list of all events, as the command line prints it.
    static std::unique_ptr<Printout> MakePrintout(const CVamor800Doc& doc);

    const CEventListModel& Model() const { return model_; }
    const EventListContent& Content() const { return content_; }
    int PrintMode() const { return printMode_; }

protected:
    int VisibleItems(const PaintOptions& options) const override;
    void PaintList(QPainter& painter, const PaintOptions& options) override;

private:
    void Refill();
    // The phase filter of a command id (either labelling), -1 for another id.
    static int PhaseOfCommand(int commandId);
    // The kind filter of a command id, -1 for another id.
    static int KindOfCommand(int commandId);
    int PhaseCommand(int phase) const;

    CEventListModel model_;
    EventListContent content_;
    int printMode_ = 2;
    QMenu* events_ = nullptr;
    QMenu* printout_ = nullptr;
};

}  // namespace varelo

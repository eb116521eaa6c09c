#pragma once

#include <memory>
#include <vector>

#include "app/CommandTable.h"
#include "evaluation/MeasurementValueList.h"
#include "gui/views/ScrolledListView.h"
#include "measurement/IntervalList.h"

namespace varelo {

class CVamor800Doc;
class Printout;

// The interval records as a table of the channels the level-time diagram handed over.
class CMesswertlisteView : public ScrolledListView {
    Q_OBJECT

public:
    static constexpr int kCommand = cmd::kValueList;
    static constexpr int kTemplate = 179;
    static constexpr int kIntervalStatus = cmd::kIntervalStatus;
    static constexpr int kStartAndPeriod = cmd::kValueListStartAndPeriod;

    explicit CMesswertlisteView(const ViewContext& context, QWidget* parent = nullptr);

    int TemplateId() const override { return kTemplate; }
    void OnDocumentUpdate() override;
    QList<QMenu*> WindowMenus() override;

    bool RunCommand(int commandId) override;
    bool IsCommandChecked(int commandId) const override;
    std::unique_ptr<Printout> MakePrintout() const override;
    // The command line's printout: the channels (none: the phase voltages), the status, the
    // period and the first interval at or after the start.
    static std::unique_ptr<Printout> MakePrintout(const CVamor800Doc& doc,
                                                  std::vector<int> channels, bool status,
                                                  int period, const CTimeStamp& start);

    const MeasurementValueList& List() const { return *list_; }
    int PrintPeriod() const { return period_; }
    void ScrollTo(int firstRow);

protected:
    int VisibleItems(const PaintOptions& options) const override;
    void PaintList(QPainter& painter, const PaintOptions& options) override;

private:
    // The list of the channels over the records it shows, with the options as they are now.
    void BuildList(std::vector<int> channels);
    void ChooseStartAndPeriod();

    std::unique_ptr<CIntervalList> snapshot_;  // an online document's records when opened
    std::unique_ptr<MeasurementValueList> list_;
    int period_ = 1;
    QMenu* printout_ = nullptr;
};

// The list's columns for channels of a document, each with its decimals.
std::vector<ValueListColumn> ValueListColumns(const CVamor800Doc& doc, std::vector<int> channels);

}  // namespace varelo

/*
 * Declares the exceedings view: a scrolled list over an ExceedingsReport for a fixed channel list,
 * with one checkable command that switches interval status on and off. Create asks for the
 * channels before making the view; the constructor can also be called with a channel list
 * directly. The static MakePrintout prints the same kind of report without a view.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/CommandTable.h"
#include "evaluation/ExceedingsReport.h"
#include "gui/views/ScrolledListView.h"

namespace varelo {

class CVamor800Doc;
class Printout;

// Every interval in which a chosen quantity reached its limit, section by section.
class CUebersichtGrenzwertUeberschreitungenView : public ScrolledListView {
    Q_OBJECT

public:
    static constexpr int kCommand = cmd::kAllExceedings;
    static constexpr int kTemplate = 187;
    // The only command that RunCommand and IsCommandChecked act on; every other id is refused or
    // reported unchecked.
    static constexpr int kIntervalStatus = cmd::kIntervalStatus;

    CUebersichtGrenzwertUeberschreitungenView(const ViewContext& context, std::vector<int> channels,
                                              QWidget* parent = nullptr);
    // Asks for the channels first (dialog 133); none when the choice is cancelled.
    static CUebersichtGrenzwertUeberschreitungenView* Create(const ViewContext& context,
                                                             QWidget* parent);

    int TemplateId() const override { return kTemplate; }
    void OnDocumentUpdate() override;
    QList<QMenu*> WindowMenus() override;

    bool RunCommand(int commandId) override;
    bool IsCommandChecked(int commandId) const override;
    std::unique_ptr<Printout> MakePrintout() const override;
    static std::unique_ptr<Printout> MakePrintout(const CVamor800Doc& doc,
                                                  const std::vector<int>& channels, bool status);

    const ExceedingsReport& Report() const { return report_; }
    const std::vector<int>& Channels() const { return channels_; }
    bool StatusOn() const { return status_; }

protected:
    int VisibleItems(const PaintOptions& options) const override;
    void PaintList(QPainter& painter, const PaintOptions& options) override;

private:
    void Rebuild();

    // Set once at construction; every rebuild uses the same channels.
    std::vector<int> channels_;
    ExceedingsReport report_;
    // Mirrors the stored setting, and RunCommand writes each change back at once.
    bool status_ = false;
    QMenu* printout_ = nullptr;
};

}  // namespace varelo

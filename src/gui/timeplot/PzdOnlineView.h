#pragma once

#include <QTimer>

#include "gui/timeplot/PzdBaseView.h"
#include "timeplot/OnlineTicker.h"

namespace varelo {

// The level-time diagram of a Logger that measures: a record is read once per online interval
// and drawn as it arrives, the window scrolls along with it, and a connection that stopped
// answering is made again. Closing it loses the data, so it asks first.
class CPzdOnlineView : public CPzdBaseView {
    Q_OBJECT

public:
    static constexpr int kTemplate = 180;

    // The diagram of an online document: its first record read, its curves chosen while the
    // connection rests. None when the choice was cancelled, or without a first record (322).
    static CPzdOnlineView* Create(const ViewContext& context, QWidget* parent);
    // Question 1095: may the online data be lost? True for yes.
    static bool AskDataLost(UserInterface& ui);

    int TemplateId() const override { return kTemplate; }
    QString ViewName() const override;
    bool MayClose() override;
    void LoggerFunctionChanged(bool running) override;

    bool RunCommand(int commandId) override;
    bool IsCommandEnabled(int commandId) const override;
    bool IsCommandChecked(int commandId) const override;

    bool Running() const { return timer_.isActive(); }
    // One tick of the timer: read the newest record and draw it.
    void Tick();

private:
    CPzdOnlineView(const ViewContext& context, TimeAxis axis, QWidget* parent);
    // The first curves, with extreme-value ranges over what has arrived; then the timer runs.
    void Begin(const std::vector<int>& curves);
    void TakeNewestRecord(bool retakeStart);
    void StartTimer(int delayMs);
    void TakeApplication();

    QTimer timer_;
    OnlineTicker ticker_;
    bool stopped_ = false;
    bool autoscroll_ = true;
};

}  // namespace varelo

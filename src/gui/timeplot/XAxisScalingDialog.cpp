/*
 * Dialog for choosing the shown period and window start of a time axis. An XAxisScaling model
 * built from the axis holds the state, and the widgets only mirror it. Picking a period first
 * stores the pickers' date and time as the start, then lets the model choose the period, then
 * Refresh writes the model back into the list, the pickers, their enabled states and the OK
 * button. Editing the date or time only stores the start. Refresh blocks the widgets' signals, so
 * writing them does not call the handlers again.
 */
#include "gui/timeplot/XAxisScalingDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "timeplot/TimePeriodTable.h"

namespace varelo {

namespace {

// The system locale's short date and time format, so the measured period reads as the region
// writes it.
QString RegionalText(const CTimeStamp& time) {
    return QLocale::system().toString(ToQDateTime(time), QLocale::ShortFormat);
}

}  // namespace

XAxisScalingDialog::XAxisScalingDialog(const TimeAxis& axis, QWidget* parent)
    : QDialog(parent),
      scaling_(axis),
      periods_(new QListWidget),
      date_(new QDateEdit),
      time_(new QTimeEdit) {
    setWindowTitle(QTxt(txt::dlg_xAxisScaling_title));
    auto* measured = new QGroupBox(QStr(tid::kMeasurementPeriod));
    auto* measuredLayout = new QFormLayout(measured);
    measuredLayout->addRow(QTxt(txt::dlg_xAxisScaling_from),
                           new QLabel(RegionalText(scaling_.MeasurementStart())));
    measuredLayout->addRow(QTxt(txt::dlg_xAxisScaling_to),
                           new QLabel(RegionalText(scaling_.MeasurementEnd())));

    for (int period : scaling_.Periods())
        periods_->addItem(Q(TimePeriodLabel(period)));
    periods_->setMinimumHeight(220);
    date_->setCalendarPopup(true);
    // A 24-hour display with seconds.
    time_->setDisplayFormat("HH:mm:ss");
    auto* segment = new QGroupBox(QTxt(txt::dlg_xAxisScaling_displayedTimeSegment));
    auto* segmentLayout = new QVBoxLayout(segment);
    segmentLayout->addWidget(periods_, 1);
    auto* start = new QHBoxLayout;
    start->addWidget(date_, 1);
    start->addWidget(time_, 1);
    segmentLayout->addLayout(start);

    // The OK button is kept so Refresh can enable it only when the model allows accepting.
    auto* buttons = OkCancelButtons(*this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(measured);
    layout->addWidget(segment, 1);
    layout->addWidget(buttons);

    // Row -1 comes when Refresh clears the selection; it and any row past the list are ignored.
    // The picked start is stored before the period is chosen, so the model applies the new period
    // to the start the person typed.
    connect(periods_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= int(scaling_.Periods().size())) return;
        TakePicked();
        scaling_.ChoosePeriod(scaling_.Periods()[size_t(row)]);
        Refresh();
    });
    // A date or time change stores the start at once, without a Refresh.
    connect(date_, &QDateEdit::dateChanged, this, [this] { TakePicked(); });
    connect(time_, &QTimeEdit::timeChanged, this, [this] { TakePicked(); });
    Refresh();
}

// The pickers' date and time as the start.
void XAxisScalingDialog::TakePicked() {
    // Date and time are joined into one date-time before conversion, so either picker alone
    // changes only its part of the start.
    scaling_.SetStart(FromQDateTime(QDateTime(date_->date(), time_->time())));
}

void XAxisScalingDialog::Refresh() {
    const QSignalBlocker blockList(periods_);
    const QSignalBlocker blockDate(date_);
    const QSignalBlocker blockTime(time_);
    const auto& periods = scaling_.Periods();
    const auto at = std::find(periods.begin(), periods.end(), scaling_.Period());
    // A period the model holds but the list lacks clears the selection, with row -1.
    periods_->setCurrentRow(at == periods.end() ? -1 : int(at - periods.begin()));
    const QDateTime start = ToQDateTime(scaling_.Start());
    date_->setDate(start.date());
    time_->setTime(start.time());
    // The model decides whether date and time may be edited for the current period.
    date_->setEnabled(scaling_.DateEnabled());
    time_->setEnabled(scaling_.TimeEnabled());
    ok_->setEnabled(scaling_.CanAccept());
}

}  // namespace varelo

/*
 * Lets the user pick the date and time to set a Logger clock to, or tick a box to use the PC clock
 * instead. The date picker is limited to the days from EarliestLoggerClock to LatestLoggerClock.
 * While the box is ticked the pickers are disabled, and a one-second timer keeps copying
 * clock_.Now() into them; done stops that timer however the dialog ends. After exec the caller
 * reads UsePcClock and Picked.
 */
#include "gui/logger/LoggerClockDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "gui/app/WindowTitle.h"
#include "logger/LoggerOperations.h"
#include "platform/Clock.h"

namespace varelo {

namespace {

// Once a second matches the seconds resolution of the time picker's HH:mm:ss format.
constexpr int kFollowIntervalMs = 1000;

// Builds a local-time QDateTime field by field; a field out of range gives an invalid date or
// time.
QDateTime ToQt(const CTimeStamp& t) {
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

}  // namespace

LoggerClockDialog::LoggerClockDialog(const CTimeStamp& loggerTime, Clock& clock, QWidget* parent)
    : QDialog(parent),
      clock_(clock),
      pcClock_(new QCheckBox(QTxt(txt::dlg_loggerClock_useTheActualPc))),
      date_(new QDateEdit),
      time_(new QTimeEdit) {
    setWindowTitle(QTxt(txt::dlg_loggerClock_title));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Only the dates are bounded, so any time of day is allowed on the first and last day.
    date_->setDateRange(ToQt(EarliestLoggerClock()).date(), ToQt(LatestLoggerClock()).date());
    // A Logger clock outside the range shows as the nearest day the Logger can be set to.
    Show(loggerTime.IsValidDateTime() ? loggerTime : EarliestLoggerClock(), false);

    auto* group = new QGroupBox(QStr(tid::kDataTime));
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(date_);
    pickers->addWidget(time_);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(pcClock_);
    inner->addLayout(pickers);
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    KeepTitleVisible(*this);

    timer_.setInterval(kFollowIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &LoggerClockDialog::FollowPcClock);
    connect(pcClock_, &QCheckBox::toggled, this, &LoggerClockDialog::SetUsePcClock);
}

bool LoggerClockDialog::UsePcClock() const {
    return pcClock_->isChecked();
}

// Read from the pickers even when the PC clock is used; they then hold the PC time written by the
// last tick.
CTimeStamp LoggerClockDialog::Picked() const {
    const QDate d = date_->date();
    const QTime t = time_->time();
    return CTimeStamp(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// Stopping here covers OK, Cancel and closing alike, so FollowPcClock no longer fires once the
// dialog has ended.
void LoggerClockDialog::done(int result) {
    timer_.stop();
    QDialog::done(result);
}

// Unticking only stops following and leaves the last PC time in the pickers; ticking shows the PC
// time at once rather than after the first interval.
void LoggerClockDialog::SetUsePcClock(bool on) {
    date_->setEnabled(!on);
    time_->setEnabled(!on);
    if (!on) {
        timer_.stop();
        return;
    }
    Show(CTimeStamp::FromCalendarTime(clock_.Now()), false);
    timer_.start();
}

void LoggerClockDialog::FollowPcClock() {
    Show(CTimeStamp::FromCalendarTime(clock_.Now()), true);
}

void LoggerClockDialog::Show(const CTimeStamp& time, bool dateOnlyWhenChanged) {
    const QDateTime shown = ToQt(time);
    // Rewriting an unchanged date would close an open calendar.
    if (!dateOnlyWhenChanged || date_->date() != shown.date()) date_->setDate(shown.date());
    time_->setTime(shown.time());
}

}  // namespace varelo

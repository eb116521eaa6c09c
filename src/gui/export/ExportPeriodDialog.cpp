/*
 * Shows the measurement's recorded start and end as text in the system locale, and lets the user
 * pick an export start and end with separate date and time editors. Setup splits each CTimeStamp
 * into a date editor and a time editor through ToQDateTime. Start and End join each pair back
 * through FromQDateTime whenever they are called. The two measured timestamps are only displayed;
 * only the two editor pairs produce results.
 */
#include "gui/export/ExportPeriodDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

// These bounds apply to every date editor this file sets up. Setup applies them before it sets the
// date, so the incoming date is judged against these bounds and not against the Qt defaults.
const QDate kFirstDate(1970, 1, 2);
const QDate kLastDate(2038, 1, 18);

// Used for display only: the text follows the user's system locale, so it can differ between
// machines, and it is never parsed back.
QString Regional(const CTimeStamp& time) {
    return QLocale::system().toString(ToQDateTime(time), QLocale::ShortFormat);
}

// The time editor shows hours, minutes and seconds in 24-hour form, whatever the locale.
void Setup(QDateEdit* date, QTimeEdit* time, const CTimeStamp& at) {
    const QDateTime value = ToQDateTime(at);
    date->setCalendarPopup(true);
    date->setDateRange(kFirstDate, kLastDate);
    date->setDate(value.date());
    time->setDisplayFormat("HH:mm:ss");
    time->setTime(value.time());
}

// A QDateTime built from a date and a time alone is in local time, and FromQDateTime converts it
// from there.
CTimeStamp Join(const QDateEdit* date, const QTimeEdit* time) {
    return FromQDateTime(QDateTime(date->date(), time->time()));
}

}  // namespace

// measurementStart and measurementEnd only feed the read-only labels; start and end seed the
// editors.
ExportPeriodDialog::ExportPeriodDialog(const CTimeStamp& measurementStart,
                                       const CTimeStamp& measurementEnd, const CTimeStamp& start,
                                       const CTimeStamp& end, QWidget* parent)
    : QDialog(parent),
      startDate_(new QDateEdit),
      startTime_(new QTimeEdit),
      endDate_(new QDateEdit),
      endTime_(new QTimeEdit) {
    setWindowTitle(QTxt(txt::dlg_exportPeriod_title));
    auto* measured = new QGroupBox(QStr(tid::kMeasurementPeriod));
    auto* measuredLayout = new QGridLayout(measured);
    measuredLayout->addWidget(new QLabel(QTxt(txt::dlg_exportPeriod_from)), 0, 0);
    measuredLayout->addWidget(new QLabel(Regional(measurementStart)), 0, 1);
    measuredLayout->addWidget(new QLabel(QTxt(txt::dlg_exportPeriod_to)), 1, 0);
    measuredLayout->addWidget(new QLabel(Regional(measurementEnd)), 1, 1);

    Setup(startDate_, startTime_, start);
    Setup(endDate_, endTime_, end);
    auto* exported = new QGroupBox(QTxt(txt::dlg_exportPeriod_title));
    auto* exportedLayout = new QGridLayout(exported);
    exportedLayout->addWidget(new QLabel(QTxt(txt::dlg_exportPeriod_from)), 0, 0);
    exportedLayout->addWidget(startDate_, 0, 1);
    exportedLayout->addWidget(startTime_, 0, 2);
    exportedLayout->addWidget(new QLabel(QTxt(txt::dlg_exportPeriod_to)), 1, 0);
    exportedLayout->addWidget(endDate_, 1, 1);
    exportedLayout->addWidget(endTime_, 1, 2);

    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(measured);
    layout->addWidget(exported);
    layout->addWidget(buttons);
}

// The value is read fresh from the editors, so after a cancel it still reflects whatever was last
// entered.
CTimeStamp ExportPeriodDialog::Start() const {
    return Join(startDate_, startTime_);
}

CTimeStamp ExportPeriodDialog::End() const {
    return Join(endDate_, endTime_);
}

}  // namespace varelo

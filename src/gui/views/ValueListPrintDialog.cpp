/*
 * Builds the dialog that asks for a print period and a start point for the measurement list. The
 * upper group shows the measurement's first and last time stamp in the system's short date-time
 * format. The lower group lists every period MeasurementValueList offers, plus a date editor and a
 * time editor preset from the start passed in. Period and Start read the choice back: the period
 * as a one-based number, and the start joined from date and time.
 */
#include "gui/views/ValueListPrintDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "evaluation/MeasurementValueList.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

QString RegionalText(const CTimeStamp& time) {
    return QLocale::system().toString(ToQDateTime(time), QLocale::ShortFormat);
}

}  // namespace

ValueListPrintDialog::ValueListPrintDialog(int period, const CTimeStamp& start,
                                           const CTimeStamp& measurementStart,
                                           const CTimeStamp& measurementEnd, QWidget* parent)
    : QDialog(parent), periods_(new QListWidget), date_(new QDateEdit), time_(new QTimeEdit) {
    setWindowTitle(QTxt(txt::dlg_valueListPrint_title));
    auto* measured = new QGroupBox(QStr(tid::kMeasurementPeriod));
    auto* measuredLayout = new QFormLayout(measured);
    measuredLayout->addRow(QTxt(txt::dlg_valueListPrint_from),
                           new QLabel(RegionalText(measurementStart)));
    measuredLayout->addRow(QTxt(txt::dlg_valueListPrint_to),
                           new QLabel(RegionalText(measurementEnd)));

    for (const ValueListPeriod& p : MeasurementValueList::Periods())
        periods_->addItem(Q(ValueListPeriodLabel(p)));
    // Periods count from one and rows from zero, so a period that ValidPeriod returns as 3 selects
    // row 2.
    periods_->setCurrentRow(MeasurementValueList::ValidPeriod(period) - 1);
    periods_->setMinimumHeight(220);
    const QDateTime at = ToQDateTime(start);
    date_->setCalendarPopup(true);
    date_->setDate(at.date());
    // Seconds are shown, so a start such as 14:05:30 is kept exactly instead of being cut to
    // minutes.
    time_->setDisplayFormat("HH:mm:ss");
    time_->setTime(at.time());
    auto* printed = new QGroupBox(QTxt(txt::dlg_valueListPrint_printPeriod));
    auto* printedLayout = new QVBoxLayout(printed);
    printedLayout->addWidget(periods_, 1);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(date_, 1);
    startRow->addWidget(time_, 1);
    printedLayout->addLayout(startRow);

    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(measured);
    layout->addWidget(printed, 1);
    layout->addWidget(buttons);
}

int ValueListPrintDialog::Period() const {
    // With no row selected, currentRow is -1 and ValidPeriod receives 0, so its handling of that
    // value decides the result.
    return MeasurementValueList::ValidPeriod(periods_->currentRow() + 1);
}

CTimeStamp ValueListPrintDialog::Start() const {
    // Date and time are joined into one local date-time before conversion.
    return FromQDateTime(QDateTime(date_->date(), time_->time()));
}

}  // namespace varelo

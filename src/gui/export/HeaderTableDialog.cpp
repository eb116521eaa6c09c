/*
 * Edits the header table that goes with an export. It has kTexts rows, each with a column name and
 * a value text, followed by the averaging interval, number of intervals, nominal voltage and four
 * start and end times. The constructor copies the configuration into header_ and fills the editors
 * from values. accept checks each editable column name with IsValidAccessName and copies the names
 * that pass into header_. Values reads the value editors back into a new HeaderTableValues.
 */
#include "gui/export/HeaderTableDialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "export/AccessNames.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

// These are the character limits for a column name and for a value text in their editors.
constexpr int kNameLength = 64;
constexpr int kTextLength = 80;

// QLineEdit truncates a preset text longer than maxLength to the limit, so an over-long stored
// name or text is shortened as soon as it is shown.
QLineEdit* Edit(const std::string& text, int maxLength) {
    auto* edit = new QLineEdit(Q(text));
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

HeaderTableDialog::HeaderTableDialog(const HeaderTableConfiguration& header,
                                     const HeaderTableValues& values, QWidget* parent)
    : QDialog(parent),
      header_(header),
      interval_(Edit(values.averagingInterval, kTextLength)),
      count_(new QLineEdit(QString::number(values.numberOfIntervals))),
      voltage_(new QLineEdit(QLocale::system().toString(values.nominalVoltage, 'f', 2))) {
    setWindowTitle(QTxt(txt::dlg_headerTable_title));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QTxt(txt::dlg_headerTable_columnName)), 0, 1);
    grid->addWidget(new QLabel(QStr(tid::kValue)), 0, 2);
    // Row 0 holds the column heads, so text i sits on grid row i + 1, with its 1-based number in
    // column 0.
    for (int i = 0; i < kTexts; ++i) {
        names_[size_t(i)] = Edit(header.columns[size_t(i)], kNameLength);
        // Names marked fixed in the configuration are shown but cannot be edited, and accept skips
        // them.
        names_[size_t(i)]->setEnabled(!header.fixedText[size_t(i)]);
        texts_[size_t(i)] = Edit(values.texts[size_t(i)], kTextLength);
        grid->addWidget(new QLabel(QString::number(i + 1)), i + 1, 0);
        grid->addWidget(names_[size_t(i)], i + 1, 1);
        grid->addWidget(texts_[size_t(i)], i + 1, 2);
    }
    // Only non-negative whole numbers up to the int maximum count as acceptable input.
    count_->setValidator(new QIntValidator(0, 2147483647, count_));
    voltage_->setValidator(new QDoubleValidator(voltage_));
    // row keeps counting past the text rows, through the three single-value rows and then the four
    // time rows. Each label spans columns 0 and 1, and its editor sits in column 2.
    int row = kTexts + 1;
    const QString labels[] = {QTxt(txt::dlg_headerTable_averagingInterval),
                              QStr(tid::kNumberOfIntervals), QStr(tid::kNominalVoltage)};
    QLineEdit* edits[] = {interval_, count_, voltage_};
    for (int i = 0; i < 3; ++i, ++row) {
        grid->addWidget(new QLabel(labels[i]), row, 0, 1, 2);
        grid->addWidget(edits[i], row, 2);
    }
    const QString timeLabels[] = {QTxt(txt::dlg_headerTable_programmedStartTime),
                                  QTxt(txt::dlg_headerTable_programmedEndTime),
                                  QTxt(txt::dlg_headerTable_realStartTime),
                                  QTxt(txt::dlg_headerTable_realEndTime)};
    // times[i] pairs with timeLabels[i]: programmed start, programmed end, real start, real end.
    for (size_t i = 0; i < 4; ++i, ++row) {
        const QDateTime at = ToQDateTime(values.times[i]);
        dates_[i] = new QDateEdit(at.date());
        dates_[i]->setCalendarPopup(true);
        dates_[i]->setDateRange(QDate(1970, 1, 2), QDate(2038, 1, 18));
        times_[i] = new QTimeEdit(at.time());
        times_[i]->setDisplayFormat("HH:mm:ss");
        auto* pair = new QHBoxLayout;
        pair->addWidget(dates_[i], 1);
        pair->addWidget(times_[i], 1);
        grid->addWidget(new QLabel(timeLabels[i]), row, 0, 1, 2);
        grid->addLayout(pair, row, 2);
    }
    // Only the value column widens when the dialog is resized.
    grid->setColumnStretch(2, 1);
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// At the first invalid editable name, it beeps, focuses and selects that name, and returns without
// closing. Valid names before it have already been written into header_ by then, and the next OK
// checks every name again.
void HeaderTableDialog::accept() {
    for (int i = 0; i < kTexts; ++i) {
        if (header_.fixedText[size_t(i)]) continue;
        std::string name = S(names_[size_t(i)]->text());
        if (!IsValidAccessName(name)) {
            QApplication::beep();
            names_[size_t(i)]->setFocus();
            names_[size_t(i)]->selectAll();
            return;
        }
        header_.columns[size_t(i)] = name;
    }
    QDialog::accept();
}

HeaderTableValues HeaderTableDialog::Values() const {
    HeaderTableValues values;
    for (size_t i = 0; i < size_t(kTexts); ++i)
        values.texts[i] = S(texts_[i]->text());
    values.averagingInterval = S(interval_->text());
    // Empty text reads as 0.
    values.numberOfIntervals = count_->text().toLongLong();
    // Text that does not parse in the system locale gives 0.
    values.nominalVoltage = QLocale::system().toDouble(voltage_->text());
    for (size_t i = 0; i < 4; ++i)
        values.times[i] = FromQDateTime(QDateTime(dates_[i]->date(), times_[i]->time()));
    return values;
}

}  // namespace varelo

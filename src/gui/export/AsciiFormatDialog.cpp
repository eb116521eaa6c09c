/*
 * Edits an AsciiFormat: a delimiter chosen from seven radio buttons, the decimal-separator style,
 * several check boxes and an optional status box. The constructor loads the given format into the
 * widgets. Format() builds a fresh AsciiFormat from their state. SaveChosen reports the separate
 * "save configuration" box, which is not part of the format.
 */
#include "gui/export/AsciiFormatDialog.h"
#include "app/TextIds.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varelo {

AsciiFormatDialog::AsciiFormatDialog(const AsciiFormat& format, bool withStatus, QWidget* parent)
    : QDialog(parent),
      point_(new QRadioButton(QTxt(txt::dlg_asciiFormat_decimalPoint))),
      regional_(new QRadioButton(QTxt(txt::dlg_asciiFormat_accordingToTheRegional))),
      noHeader_(new QCheckBox(QTxt(txt::dlg_asciiFormat_suppressHeaderLinesFor))),
      quote_(new QCheckBox(QTxt(txt::dlg_asciiFormat_textDelimiterAsciiValue))),
      lineNumbers_(new QCheckBox(QTxt(txt::dlg_asciiFormat_withLineNumbers))),
      regionalTime_(new QCheckBox(QTxt(txt::dlg_asciiFormat_dateTimeFormatAccording))),
      status_(new QCheckBox(QStr(tid::kStatus))),
      save_(new QCheckBox(QTxt(txt::dlg_asciiFormat_saveSelectedConfiguration))) {
    setWindowTitle(QTxt(txt::dlg_asciiFormat_title));
    // The order sets the codes: entry i stands for delimiter i + 1, so the semicolon at index 3 is
    // code 4. This array needs one entry for each element of delimiters_.
    const QString names[] = {QTxt(txt::dlg_asciiFormat_comma),
                             QTxt(txt::dlg_asciiFormat_tabulatorI),
                             QTxt(txt::dlg_asciiFormat_space),
                             QTxt(txt::dlg_asciiFormat_semicolon),
                             QTxt(txt::dlg_asciiFormat_tableFormatWithComma),
                             QTxt(txt::dlg_asciiFormat_tableFormatWithSpace),
                             QTxt(txt::dlg_asciiFormat_tableFormatWithSemicolon)};
    // The buttons share this box as their parent, so Qt makes them mutually exclusive and exactly
    // one stays checked.
    auto* delimiterBox = new QGroupBox;
    auto* delimiterLayout = new QVBoxLayout(delimiterBox);
    for (size_t i = 0; i < delimiters_.size(); ++i) {
        delimiters_[i] = new QRadioButton(names[i]);
        delimiterLayout->addWidget(delimiters_[i]);
    }
    // An out-of-range code falls back to 1, the comma; for example, 0 or 9 both give comma.
    const int chosen = format.delimiter >= AsciiFormat::kFirstDelimiter &&
                               format.delimiter <= AsciiFormat::kLastDelimiter
                           ? format.delimiter
                           : 1;
    // Converts the 1-based code to the array index, so code 1 gives index 0.
    delimiters_[size_t(chosen - 1)]->setChecked(true);

    auto* decimalBox = new QGroupBox;
    auto* decimalLayout = new QVBoxLayout(decimalBox);
    decimalLayout->addWidget(point_);
    decimalLayout->addWidget(regional_);
    (format.winDecimal ? regional_ : point_)->setChecked(true);

    noHeader_->setChecked(format.noHeader);
    quote_->setChecked(format.quote);
    lineNumbers_->setChecked(format.lineNumbers);
    regionalTime_->setChecked(format.regionalTime);
    status_->setChecked(format.status);
    // When hidden, the box keeps its loaded state and Format still reads it, so AskFormat clears
    // status itself for exports without status.
    status_->setVisible(withStatus);
    // Saving is offered as checked every time, whatever the stored format says.
    save_->setChecked(true);

    auto* options = new QVBoxLayout;
    options->addWidget(decimalBox);
    for (QCheckBox* box : {noHeader_, quote_, lineNumbers_, regionalTime_, status_, save_})
        options->addWidget(box);
    options->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(delimiterBox);
    top->addLayout(options);

    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

AsciiFormat AsciiFormatDialog::Format() const {
    AsciiFormat f;
    for (size_t i = 0; i < delimiters_.size(); ++i)
        if (delimiters_[i]->isChecked()) f.delimiter = int(i) + 1;
    f.winDecimal = regional_->isChecked();
    f.noHeader = noHeader_->isChecked();
    f.quote = quote_->isChecked();
    f.lineNumbers = lineNumbers_->isChecked();
    f.regionalTime = regionalTime_->isChecked();
    f.status = status_->isChecked();
    return f;
}

// Kept apart from Format so the caller can decide whether the chosen format is stored.
bool AsciiFormatDialog::SaveChosen() const {
    return save_->isChecked();
}

}  // namespace varelo

/*
 * Edits the job's kJobLineCount pairs of caption and text, seeded from a MeasurementTexts. Texts
 * reads all editors back into a new MeasurementTexts. accept runs UnstorableSequence over that
 * result; if it finds a sequence, it shows a warning naming it and keeps the dialog open. So a
 * caller that sees Accepted only gets texts that passed the check.
 */
#include "gui/info/MeasurementTextDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {}  // namespace

MeasurementTextDialog::MeasurementTextDialog(const MeasurementTexts& texts, UserInterface& ui,
                                             QWidget* parent)
    : QDialog(parent), ui_(ui) {
    setWindowTitle(QTxt(txt::dlg_measurementText_title));
    auto* grid = new QGridLayout;
    // Row 0 holds the column heads, so line n sits on grid row n + 1.
    grid->addWidget(new QLabel(QTxt(txt::dlg_measurementText_captionMax20Characters)), 0, 0);
    grid->addWidget(new QLabel(QTxt(txt::dlg_measurementText_textMaximum40Char)), 0, 1);
    // No length limit: the dialog takes what is typed, as the job always did.
    for (size_t n = 0; n < size_t(kJobLineCount); ++n) {
        titles_[n] = new QLineEdit(Q(texts.titles[n]));
        titles_[n]->setMaxLength(32767);
        texts_[n] = new QLineEdit(Q(texts.texts[n]));
        texts_[n]->setMaxLength(32767);
        // The text column is at least 42 average characters of the current font wide.
        texts_[n]->setMinimumWidth(texts_[n]->fontMetrics().averageCharWidth() * 42);
        grid->addWidget(titles_[n], int(n) + 1, 0);
        grid->addWidget(texts_[n], int(n) + 1, 1);
    }
    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

MeasurementTexts MeasurementTextDialog::Texts() const {
    MeasurementTexts texts;
    for (size_t n = 0; n < size_t(kJobLineCount); ++n) {
        texts.titles[n] = S(titles_[n]->text());
        texts.texts[n] = S(texts_[n]->text());
    }
    return texts;
}

void MeasurementTextDialog::accept() {
    // An empty result means no unstorable sequence was found in any caption or text.
    const std::string sequence = UnstorableSequence(Texts());
    if (!sequence.empty()) {
        ui_.ShowMessage(tid::kMsgForbiddenInText, Msg(tid::kMsgForbiddenInText, {sequence}),
                        MessageIcon::Warning);
        // Returning without QDialog::accept keeps the dialog open with the typed texts intact.
        return;
    }
    QDialog::accept();
}

}  // namespace varelo

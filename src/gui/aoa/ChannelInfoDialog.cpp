/*
 * Edits one analysis channel: its quantity, interharmonic frequency settings, phase, axis scaling
 * and rounding. The constructor fills the widgets from the channel and its text fields
 * (AoaChannelFieldsOf). QuantityChosen and UpdateUnits then keep visibility and unit labels in
 * step with the current choices. On OK, Fields() reads every widget back into an AoaChannelFields,
 * and CheckAoaChannel judges it against the phase mode and the channel. A failed check shows its
 * message, focuses the offending input, and keeps the dialog open. The dialog itself never assigns
 * to channel_.
 */
#include "gui/aoa/ChannelInfoDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/AppOptions.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/QtText.h"
#include "measurement/MeasurementChannel.h"
#include "timeplot/AoaDefinition/AOAApplication.h"

namespace varelo {

namespace {

// Combo order is the stored code: index 0 is absolute and 1 is relative. Fields() reads the index
// back as freqMeasurement.
constexpr int kFreqMeasurements[] = {tid::kAbsolute, tid::kRelative};
// Index 0..3 is the stored MeasPrinciple, read back by Fields() as measPrinciple.
constexpr int kPrinciples[] = {tid::kAverageValue, tid::kMin200ms, tid::kMax200ms, tid::kMax3s};
// Scaling types are stored as item data i + 1, so the first entry is type 1 and the last is type
// 6.
constexpr int kScalingTypes[] = {tid::kMinimal,    tid::kMaximal,  tid::kNominal,
                                 tid::kRangeBegin, tid::kRangeEnd, tid::kValue};  // types 1..6
// The data value of the last scaling entry, whose value field carries no percent unit.
constexpr int kValueType = 6;

// Items appear in the order given, so an item's index is its position in ids.
QComboBox* Choices(std::initializer_list<int> ids) {
    auto* box = new QComboBox;
    for (int id : ids)
        box->addItem(QStr(id));
    return box;
}

// Picks the item whose data equals type. An unknown type makes findData return -1, which std::max
// turns into the first entry (type 1). Example: type 6 selects index 5; type 0 selects index 0.
QComboBox* ScalingChoice(uint8_t type) {
    auto* box = new QComboBox;
    for (size_t i = 0; i < std::size(kScalingTypes); ++i)
        box->addItem(QStr(kScalingTypes[i]), int(i + 1));
    box->setCurrentIndex(std::max(0, box->findData(int(type))));
    return box;
}

}  // namespace

// The dialog keeps references to channel and ui, which must outlive it. measFunc decides which
// quantities are offered, and phaseMode decides which phases are offered and whether the phase can
// be changed.
ChannelInfoDialog::ChannelInfoDialog(CAOAChannelInfo& channel, uint32_t measFunc, uint8_t phaseMode,
                                     bool readOnly, UserInterface& ui, QWidget* parent)
    : QDialog(parent),
      channel_(channel),
      phaseMode_(phaseMode),
      readOnly_(readOnly),
      ui_(ui),
      name_(new QLabel),
      quantities_(new QListWidget),
      freqMeasurement_(Choices({kFreqMeasurements[0], kFreqMeasurements[1]})),
      frequency_(new QLineEdit),
      frequencyUnit_(new QLabel),
      principle_(Choices({kPrinciples[0], kPrinciples[1], kPrinciples[2], kPrinciples[3]})),
      phaseLabel_(new QLabel(QStr(tid::kPhase))),
      phase_(new QComboBox),
      beginType_(ScalingChoice(channel.BeginType)),
      beginValue_(new QLineEdit),
      beginUnit_(new QLabel),
      endType_(ScalingChoice(channel.EndType)),
      endValue_(new QLineEdit),
      endUnit_(new QLabel),
      rounding_(new QCheckBox(QTxt(txt::dlg_channelInfo_rounding))) {
    setObjectName("ChannelInfoDialog");
    setWindowTitle(QTxt(txt::dlg_channelInfo_title));
    // Numeric channel fields as edit texts, so they are shown the way the check later parses them.
    const AoaChannelFields fields = AoaChannelFieldsOf(channel);
    // The current quantity is named from the full channel, so its name reflects the channel's own
    // settings. Every other quantity is named from a channel with only Quantity set. If the
    // channel's quantity is not offered, no item becomes current and QuantityChosen treats the
    // quantity as -1.
    for (int quantity : AoaQuantityChoices(measFunc)) {
        const QString name = Q(AoaChannelName(
            quantity == channel.Quantity ? channel : CAOAChannelInfo{.Quantity = quantity}));
        auto* item = new QListWidgetItem(name, quantities_);
        item->setData(Qt::UserRole, quantity);
        if (quantity == channel.Quantity) quantities_->setCurrentItem(item);
    }
    // Only 1 selects relative; any other stored value shows as absolute.
    freqMeasurement_->setCurrentIndex(channel.FreqMeasurement == 1 ? 1 : 0);
    frequency_->setText(Q(fields.freqOrOrder));
    // Values above 3 fall back to the first principle.
    principle_->setCurrentIndex(channel.MeasPrinciple <= 3 ? channel.MeasPrinciple : 0);
    const std::vector<int> phases = AoaPhaseChoices(phaseMode);
    for (int phase : phases) {
        // Phase 0 is "any". Phase n is labelled from index n - 1 in the current phase labelling,
        // and the item data keeps n so Fields() returns the phase number and not the row.
        phase_->addItem(
            phase == 0 ? QStr(tid::kAny)
                       : QStr(tid::kPhase) + " " +
                             Q(PhaseLabel(1, phase - 1, AppOptions::Instance().PhaseLabeling())),
            phase);
    }
    // An unknown phase falls back to the first item.
    phase_->setCurrentIndex(std::max(0, phase_->findData(int(channel.Phase))));
    // Outside mixed mode the phase is shown but cannot be changed.
    phase_->setEnabled(phaseMode == CAOAApplication::kMixed);
    beginValue_->setText(Q(fields.beginValue));
    endValue_->setText(Q(fields.endValue));
    rounding_->setChecked(channel.Rounding != 0);

    auto* grid = new QGridLayout;
    int row = 0;
    // Returns the label so callers can collect it together with its field for hiding.
    auto addRow = [&](const QString& label, QWidget* field, QWidget* unit = nullptr) {
        auto* text = new QLabel(label);
        grid->addWidget(text, row, 0);
        grid->addWidget(field, row, 1);
        if (unit) grid->addWidget(unit, row, 2);
        ++row;
        return text;
    };
    // Label, field and unit of the three interharmonic rows are collected so QuantityChosen can
    // show or hide each row as a whole.
    interharmonicRows_ << addRow(QTxt(txt::dlg_channelInfo_frequencyMeasurement), freqMeasurement_)
                       << freqMeasurement_;
    interharmonicRows_ << addRow(QTxt(txt::dlg_channelInfo_frequency), frequency_, frequencyUnit_)
                       << frequency_ << frequencyUnit_;
    interharmonicRows_ << addRow(QTxt(txt::dlg_channelInfo_measurementPrinciple), principle_)
                       << principle_;
    // The phase label is a member, not made by addRow, because QuantityChosen hides it together
    // with phase_.
    grid->addWidget(phaseLabel_, row, 0);
    grid->addWidget(phase_, row++, 1);
    addRow(QTxt(txt::dlg_channelInfo_scalingAtTheAxisBeginning), beginType_);
    addRow(QTxt(txt::dlg_channelInfo_valueAtTheAxisBeginning), beginValue_, beginUnit_);
    addRow(QTxt(txt::dlg_channelInfo_scalingAtTheAxisEnd), endType_);
    addRow(QTxt(txt::dlg_channelInfo_valueAtTheAxisEnd), endValue_, endUnit_);
    grid->addWidget(rounding_, row, 1);

    auto* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QTxt(txt::dlg_channelInfo_selectedChannel)));
    layout->addWidget(name_);
    layout->addWidget(quantities_);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The signals are connected only after the widgets are filled, so the initial setCurrentIndex
    // calls run no handlers. The explicit QuantityChosen call at the end does the first update.
    connect(quantities_, &QListWidget::currentRowChanged, this, &ChannelInfoDialog::QuantityChosen);
    connect(freqMeasurement_, &QComboBox::currentIndexChanged, this,
            &ChannelInfoDialog::UpdateUnits);
    connect(beginType_, &QComboBox::currentIndexChanged, this, &ChannelInfoDialog::UpdateUnits);
    connect(endType_, &QComboBox::currentIndexChanged, this, &ChannelInfoDialog::UpdateUnits);
    // Disabled inputs block every change. OK still closes, through the read-only branch of
    // accept().
    if (readOnly) {
        for (QWidget* input : std::initializer_list<QWidget*>{
                 quantities_, freqMeasurement_, frequency_, principle_, phase_, beginType_,
                 beginValue_, endType_, endValue_, rounding_})
            input->setEnabled(false);
    }
    QuantityChosen();
    quantities_->scrollToItem(quantities_->currentItem());
}

// Runs on each quantity change. With no current item the quantity is -1, so the interharmonic rows
// hide and the name label empties. The phase row hides for quantities measured once per
// measurement, for which a phase has no meaning.
void ChannelInfoDialog::QuantityChosen() {
    const QListWidgetItem* item = quantities_->currentItem();
    const int quantity = item ? item->data(Qt::UserRole).toInt() : -1;
    name_->setText(item ? item->text() : QString());
    for (QWidget* widget : interharmonicRows_)
        widget->setVisible(quantity == kAoaInterharmonicByParameters);
    const bool once = IsOncePerMeasurement(quantity);
    phaseLabel_->setHidden(once);
    phase_->setHidden(once);
    // Units depend on widgets that may have just become visible, so they are refreshed after the
    // visibility changes.
    UpdateUnits();
}

void ChannelInfoDialog::UpdateUnits() {
    // Index 1 (relative) shows the harmonic-order unit from the string table; absolute shows Hz.
    frequencyUnit_->setText(freqMeasurement_->currentIndex() == 1 ? QStr(tid::kVoltHarmonicUnit)
                                                                  : QStringLiteral("Hz"));
    // Only the value type (6) is an absolute number; the other scaling types are percentages.
    beginUnit_->setText(beginType_->currentData().toInt() == kValueType ? QString() : "%");
    endUnit_->setText(endType_->currentData().toInt() == kValueType ? QString() : "%");
}

// Collects the raw widget state without validation. Texts stay as typed, and the combo indices and
// item data map to codes exactly as the constructor set them. A missing quantity is reported as -1
// for the check to reject.
AoaChannelFields ChannelInfoDialog::Fields() const {
    AoaChannelFields fields;
    const QListWidgetItem* item = quantities_->currentItem();
    fields.quantity = item ? item->data(Qt::UserRole).toInt() : -1;
    fields.phase = phase_->currentData().toInt();
    fields.freqMeasurement = uint8_t(freqMeasurement_->currentIndex());
    fields.freqOrOrder = S(frequency_->text());
    fields.measPrinciple = uint8_t(principle_->currentIndex());
    fields.beginType = uint8_t(beginType_->currentData().toInt());
    fields.beginValue = S(beginValue_->text());
    fields.endType = uint8_t(endType_->currentData().toInt());
    fields.endValue = S(endValue_->text());
    fields.rounding = rounding_->isChecked();
    return fields;
}

// Read-only returns at once. Otherwise the collected fields, the phase mode and the channel go to
// CheckAoaChannel, and the dialog closes only when it reports Ok().
void ChannelInfoDialog::accept() {
    if (readOnly_) {
        QDialog::accept();
        return;
    }
    const AoaChannelCheck check = CheckAoaChannel(Fields(), phaseMode_, channel_);
    if (!check.Ok()) {
        ui_.ShowMessage(check.message, check.text, MessageIcon::Warning);
        QWidget* field = nullptr;
        // Maps the field the check blames to its input; None leaves the focus where it is.
        switch (check.field) {
            case AoaChannelField::Quantity: field = quantities_; break;
            case AoaChannelField::FreqOrOrder: field = frequency_; break;
            case AoaChannelField::BeginValue: field = beginValue_; break;
            case AoaChannelField::EndValue: field = endValue_; break;
            case AoaChannelField::None: break;
        }
        if (field) field->setFocus();
        // Only line edits get their text selected, so retyping replaces it. The quantity list
        // fails the cast and is just focused.
        if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace varelo

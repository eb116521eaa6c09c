/*
 * Declares the channel dialog, which edits a CAOAChannelInfo held by reference. It exposes its
 * input widgets and validates its fields on accept. It holds no copy of the channel's values: the
 * widgets carry the state from construction until accept().
 */
#pragma once

#include <QDialog>
#include <cstdint>

#include "timeplot/AoaDefinition/AOAChannelInfo.h"
#include "timeplot/AoaDefinition/AoaChannelFieldRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace varelo {

class UserInterface;

// "Channel information" (113): one channel of an application. OK checks the fields and takes
// them into the channel; read-only (the source window's "Info...") it only shows.
class ChannelInfoDialog : public QDialog {
    Q_OBJECT

public:
    ChannelInfoDialog(CAOAChannelInfo& channel, uint32_t measFunc, uint8_t phaseMode, bool readOnly,
                      UserInterface& ui, QWidget* parent = nullptr);

    // Direct access to the inputs. In read-only mode they are disabled.
    QListWidget* QuantityList() const { return quantities_; }
    QComboBox* PhaseChoice() const { return phase_; }
    QLineEdit* Frequency() const { return frequency_; }
    QComboBox* BeginType() const { return beginType_; }
    QLineEdit* BeginValue() const { return beginValue_; }
    QComboBox* EndType() const { return endType_; }
    QLineEdit* EndValue() const { return endValue_; }
    void accept() override;

private:
    void QuantityChosen();
    void UpdateUnits();
    AoaChannelFields Fields() const;

    // Not owned; the channel must outlive the dialog.
    CAOAChannelInfo& channel_;
    // Kept for CheckAoaChannel on accept; it also fixed the phase choices at construction.
    uint8_t phaseMode_;
    bool readOnly_;
    // Shows the check's warning on a failed OK.
    UserInterface& ui_;
    QLabel* name_;
    QListWidget* quantities_;
    QComboBox* freqMeasurement_;
    QLineEdit* frequency_;
    QLabel* frequencyUnit_;
    QComboBox* principle_;
    // Labels, fields and units of the interharmonic rows, shown or hidden together by
    // QuantityChosen.
    QList<QWidget*> interharmonicRows_;
    QLabel* phaseLabel_;
    QComboBox* phase_;
    QComboBox* beginType_;
    QLineEdit* beginValue_;
    QLabel* beginUnit_;
    QComboBox* endType_;
    QLineEdit* endValue_;
    QLabel* endUnit_;
    QCheckBox* rounding_;
};

}  // namespace varelo

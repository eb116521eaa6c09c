/*
 * Declares a Qt dialog that shows a GeneralSettingsForm in editable widgets and returns the edited
 * values through Form(). The constructor takes the form plus a flag about flicker and THD editing.
 * Each control is held in a member pointer, and the public accessors hand out individual controls
 * to other code. Four private builders each return a QWidget, and SetForm takes a form to load.
 */
#pragma once

#include <QDialog>

#include "app/GeneralSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace varelo {

// Dialog 114, the general settings. It shows and edits a form; writing it is the caller's.
class GeneralSettingsDialog : public QDialog {
    Q_OBJECT

public:
    GeneralSettingsDialog(const GeneralSettingsForm& form, bool flickerThdEditable,
                          QWidget* parent = nullptr);

    // Builds a new form from the widgets' current state each time it is called.
    GeneralSettingsForm Form() const;

    QLineEdit* PrintHeaderEdit() const { return printHeader_; }
    QLineEdit* LimitFileEdit() const { return limitFile_; }
    QLineEdit* TraceFileEdit() const { return traceFile_; }
    QComboBox* PortBox() const { return port_; }
    QCheckBox* FlickerBox() const { return showFlicker_; }
    QCheckBox* ThdBox() const { return showThd_; }
    QRadioButton* Thd40Button() const { return thd40_; }
    // The voltage harmonics' reference: fundamental, nominal, RMS, absolute.
    QRadioButton* VoltageReferenceButton(int index) const { return voltage_[index]; }

private:
    QWidget* BuildFiles();
    QWidget* BuildCommunication();
    QWidget* BuildHarmonics();
    QWidget* BuildSwitches();
    void SelectFile(QLineEdit* edit, int filter, int title, int extension);
    // A trace file need not exist yet.
    void SelectTraceFile();
    void SetForm(const GeneralSettingsForm& form);

    QLineEdit* printHeader_;
    QLineEdit* limitFile_;
    QLineEdit* aoaFile_;
    QLineEdit* traceFile_;
    QComboBox* port_;
    QComboBox* baud_;
    QRadioButton* thd40_;
    QRadioButton* thd50_;
    QRadioButton* l123_;
    QRadioButton* abc_;
    // Indexed 0 to 3 by VoltageReferenceButton, which does no range check, so callers must stay
    // inside that range.
    QRadioButton* voltage_[4];
    // Three current-reference buttons, next to the four voltage ones.
    QRadioButton* current_[3];
    QCheckBox* showSplash_;
    QCheckBox* showStartMenu_;
    QCheckBox* autoTimeSync_;
    QCheckBox* showEn50160_;
    QCheckBox* showFlicker_;
    QCheckBox* showThd_;
};

}  // namespace varelo

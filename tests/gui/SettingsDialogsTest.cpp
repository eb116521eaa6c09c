/*
 * Checks what the general settings, colours and language commands write and change, with the
 * program running through ShellTest. respond is set to a function that edits the dialog being
 * shown and returns its result code, so no dialog waits for input. The tests then read back
 * AppSettings, the raw store, AppOptions, the open document and the restart and message counters.
 * StartQuietly clears the dialog record after the startup screen, so only the dialogs a command
 * shows are counted.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "ShellFixture.h"
#include "app/ColorSlots.h"
#include "app/CommandTable.h"
#include "app/Settings.h"
#include "document/Vamor800Doc.h"
#include "gui/dialogs/ColorsDialog.h"
#include "gui/dialogs/GeneralSettingsDialog.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"
#include "gui/views/MesswertlisteView.h"

namespace varelo::test {
namespace {

class SettingsDialogsTest : public ShellTest {
protected:
    void StartQuietly(const QStringList& arguments = {}) {
        // Arguments are passed to the program as its command line, for example the /CONFIGURE
        // switch below.
        Start(arguments);
        CloseStartupScreen();
        dialogs.clear();
    }
    // Answers the general settings dialog after edit has changed it.
    void AnswerGeneralSettings(std::function<void(GeneralSettingsDialog&)> edit, int answer) {
        // edit and answer are captured by value because respond is called later, after this
        // function has returned; any dialog other than general settings is accepted unchanged.
        respond = [edit, answer](QDialog& dialog) {
            if (auto* settings = qobject_cast<GeneralSettingsDialog*>(&dialog)) {
                edit(*settings);
                return answer;
            }
            return int(QDialog::Accepted);
        };
    }
    // Reads the stored text directly from the section's store, so a key never written gives
    // "<absent>" rather than a default. This tells a default value from a written one.
    std::string Store(const char* section, const char* key) {
        return app->AppSettings().Store().GetString(app->AppSettings().SettingsSection(section),
                                                    key, "<absent>");
    }
};

TEST_F(SettingsDialogsTest, GeneralSettingsOkWritesAndReloadsTheLimitsOfTheOpenMeasurement) {
    StartQuietly();
    ASSERT_TRUE(app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 30))));
    // A copy under another name gives a limit path that differs from the current one, so the
    // reload can be seen in LimitFilePath.
    const std::string limits = files.File("Other.gwd");
    std::filesystem::copy_file(data.File("En50160-50Hz.gwd"), limits);
    AnswerGeneralSettings(
        [&](GeneralSettingsDialog& dialog) {
            dialog.LimitFileEdit()->setText(QString::fromStdString(limits));
            dialog.PrintHeaderEdit()->setText("Feeder 7");
            // The combo box index is stored plus one, so index 2 is read back as ComPort 3.
            dialog.PortBox()->setCurrentIndex(2);
            dialog.Thd40Button()->setChecked(true);
        },
        QDialog::Accepted);
    app->RunCommand(cmd::kGeneralSettings);
    EXPECT_EQ(app->AppSettings().ReadString(setting::LimitFile), limits);
    EXPECT_EQ(app->AppSettings().ReadString(setting::PrintHeader), "Feeder 7");
    EXPECT_EQ(app->AppSettings().ReadInt(setting::ComPort), 3);
    EXPECT_EQ(AppOptions::Instance().ThdOrder(), 40);
    // Accepting reloads the limits of the open measurement from the newly chosen file.
    EXPECT_EQ(app->Document()->LimitFilePath(), limits);  // re-evaluated with the new file
}

TEST_F(SettingsDialogsTest, AnOpenValueListFollowsTheHarmonicReferenceChosen) {
    StartQuietly();
    CVamor800Doc* doc = app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 30)));
    ASSERT_NE(doc, nullptr);
    // Chooses the two channels the value list shows; row texts below index them as columns 1 and 2
    // after column 0.
    doc->SetValueListChannels({1305, 1011}, {});
    app->RunCommand(CMesswertlisteView::kCommand);
    const CMesswertlisteView* open = nullptr;
    for (ResultView* view : app->Window()->Views()) {
        if (auto* list = qobject_cast<CMesswertlisteView*>(view)) open = list;
    }
    ASSERT_NE(open, nullptr);
    // The first row's texts before the reference changes, compared column by column after the
    // change.
    const std::vector<std::string> before = open->List().RowTexts(0);

    AnswerGeneralSettings(
        [](GeneralSettingsDialog& d) { d.VoltageReferenceButton(3)->setChecked(true); },
        QDialog::Accepted);
    app->RunCommand(cmd::kGeneralSettings);
    ASSERT_EQ(AppOptions::Instance().VoltageHarmonicReference(), kHarmonicsAbsolute);
    // The list shows what a list opened now shows: the harmonic in volts, with its decimals.
    const MeasurementValueList now(doc->Data().intervals, doc->Data().job,
                                   ValueListColumns(*doc, {1305, 1011}), doc->GetIntervalLength(),
                                   doc->Plt());
    EXPECT_EQ(open->List().RowTexts(0), now.RowTexts(0));
    EXPECT_NE(open->List().RowTexts(0)[1], before[1]);
    EXPECT_EQ(open->List().RowTexts(0)[2], before[2]);  // the voltage stays as it was
}

TEST_F(SettingsDialogsTest, AFailedReloadKeepsTheResultsAndNoMeasurementMeansNoReload) {
    StartQuietly();
    const auto missing = QString::fromStdString(files.File("missing.gwd"));
    AnswerGeneralSettings([&](GeneralSettingsDialog& d) { d.LimitFileEdit()->setText(missing); },
                          QDialog::Accepted);
    app->RunCommand(cmd::kGeneralSettings);
    // The missing file is still stored, and the existing comment covers why nothing is reported.
    EXPECT_TRUE(messages.empty());  // nothing open: nothing evaluated, nothing reported
    EXPECT_EQ(app->AppSettings().ReadString(setting::LimitFile), missing.toStdString());

    // A valid limit file is written back first, so opening the measurement succeeds with it.
    app->AppSettings().Write(setting::LimitFile, data.File("En50160-50Hz.gwd"));
    ASSERT_TRUE(app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 30))));
    // respond still enters the missing file, so this time the reload fails with one message that
    // names the file. The document keeps the limits it had.
    app->RunCommand(cmd::kGeneralSettings);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("missing.gwd"), std::string::npos);
    EXPECT_EQ(app->Document()->LimitFilePath(), data.File("En50160-50Hz.gwd"));
}

TEST_F(SettingsDialogsTest, GeneralSettingsCancelWritesNothing) {
    StartQuietly();
    AnswerGeneralSettings([](GeneralSettingsDialog& d) { d.PrintHeaderEdit()->setText("x"); },
                          QDialog::Rejected);
    app->RunCommand(cmd::kGeneralSettings);
    // A rejected dialog writes neither the edited key nor any other key.
    EXPECT_EQ(Store("Main", "PrintHeader"), "<absent>");
    EXPECT_EQ(Store("Main", "VoltageHarmonicsInNominal"), "<absent>");
}

TEST_F(SettingsDialogsTest, WithoutTheConfigureSwitchFlickerAndThdAreDisabledAndNeverWritten) {
    StartQuietly();
    bool enabled = true;
    AnswerGeneralSettings(
        [&](GeneralSettingsDialog& d) {
            // Records whether either box could be changed; the unchecking below must still write
            // nothing.
            enabled = d.FlickerBox()->isEnabled() || d.ThdBox()->isEnabled();
            d.FlickerBox()->setChecked(false);
            d.ThdBox()->setChecked(false);
        },
        QDialog::Accepted);
    app->RunCommand(cmd::kGeneralSettings);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Store("Main", "IsFlickerDisabled"), "<absent>");
    EXPECT_EQ(Store("Main", "IsThdDisabled"), "<absent>");
    // Flicker stays shown because the unchecked box was never stored.
    EXPECT_FALSE(AppOptions::Instance().FlickerHidden());
}

TEST_F(SettingsDialogsTest, TheConfigureSwitchUnlocksFlickerAndThdUntilAMeasurementIsOpen) {
    StartQuietly({"/CONFIGURE"});
    bool enabled = false;
    AnswerGeneralSettings(
        [&](GeneralSettingsDialog& d) {
            // With the switch on, both boxes must be enabled for the test to pass.
            enabled = d.FlickerBox()->isEnabled() && d.ThdBox()->isEnabled();
            d.ThdBox()->setChecked(false);
        },
        QDialog::Accepted);
    app->RunCommand(cmd::kGeneralSettings);
    EXPECT_TRUE(enabled);
    // THD unchecked is stored as 1; flicker, left alone, is stored as 0 and stays shown.
    EXPECT_EQ(app->AppSettings().ReadInt(setting::IsThdDisabled), 1);
    EXPECT_EQ(app->AppSettings().ReadInt(setting::IsFlickerDisabled), 0);
    EXPECT_TRUE(AppOptions::Instance().ThdHidden());

    // Once a measurement is open, the THD box is disabled again even with the switch on.
    ASSERT_TRUE(app->OpenMeasurement(QString::fromStdString(Measurement("week.VXM", 10))));
    AnswerGeneralSettings([&](GeneralSettingsDialog& d) { enabled = d.ThdBox()->isEnabled(); },
                          QDialog::Rejected);
    app->RunCommand(cmd::kGeneralSettings);
    EXPECT_FALSE(enabled);
}

TEST_F(SettingsDialogsTest, ColoursStandardThenCancelLeavesTheStoredColours) {
    StartQuietly();
    const auto key = setting::ScreenColor("Graphical Summary", 1);
    app->AppSettings().Write(key, "10 20 30");
    bool showedDefaults = false;
    respond = [&](QDialog& dialog) {
        auto& colors = dynamic_cast<ColorsDialog&>(dialog);
        // The standard button puts the default colours into the dialog; cancelling afterwards must
        // leave the stored colours untouched and write no other section.
        colors.StandardButton()->click();
        showedDefaults = colors.Colors() == DefaultColors();
        return int(QDialog::Rejected);
    };
    app->RunCommand(cmd::kColors);
    EXPECT_TRUE(showedDefaults);
    EXPECT_EQ(app->AppSettings().ReadString(key), "10 20 30");
    EXPECT_EQ(Store("Level-Time Diagram", "ScreenColor0"), "<absent>");
}

TEST_F(SettingsDialogsTest, ColoursOkStoresAllSeventeenSlots) {
    StartQuietly();
    respond = [&](QDialog& dialog) {
        auto& colors = dynamic_cast<ColorsDialog&>(dialog);
        // The chooser is replaced so clicking a colour button picks 1 2 3 without a colour dialog.
        colors.SetChooser([](const QColor&, QWidget*) { return QColor(1, 2, 3); });
        colors.ColorButton(10)->click();  // the graphical summary's first colour
        return int(QDialog::Accepted);
    };
    app->RunCommand(cmd::kColors);
    // The clicked slot holds the chosen colour. OK also writes the unchanged slots with their
    // default values, as the other three keys show.
    EXPECT_EQ(Store("Graphical Summary", "ScreenColor1"), "1 2 3");
    EXPECT_EQ(Store("Graphical Summary", "ScreenColor0"), "0 0 0");
    EXPECT_EQ(Store("Level-Time Diagram", "ScreenColor9"), "255 0 128");
    EXPECT_EQ(Store("Cumulativ frequency", "ScreenColor3"), "0 255 0");
}

TEST_F(SettingsDialogsTest, ColourButtonsNameTheirCurveOrTheirColourNumber) {
    ColorsDialog colors(DefaultColors());
    for (int n = 1; n <= 14; ++n) {
        // Buttons 1 to 9 are labelled as curves with a mnemonic; 10 to 14 carry only their colour
        // number.
        const QString label = n <= 9 ? QString("Curve &%1").arg(n) : QString("Color %1").arg(n);
        EXPECT_EQ(colors.ColorButton(n)->text(), label) << n;
    }
}

TEST_F(SettingsDialogsTest, ChoosingTheCurrentLanguageDoesNothing) {
    StartQuietly();
    QAction* english = app->Window()->Actions().Action(33078);
    // The menu item for the current language is checked and disabled.
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(english->isEnabled());
    EXPECT_EQ(english->text().toStdString(), "English");
    app->RunCommand(33078);
    // Neither the menu command nor ChangeLanguage with the stored code 2 restarts the program or
    // reports anything.
    app->ChangeLanguage(2);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsDialogsTest, AMissingLanguageModuleKeepsTheLanguage) {
    StartQuietly();
    app->RunCommand(33083);  // Deutsch, whose module is not there
    ASSERT_EQ(messages.size(), 1u);
    // The message names the module file. DialogLanguage keeps 2 and no restart happens.
    EXPECT_NE(messages[0].find("VareloGER.lng"), std::string::npos);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(app->AppSettings().ReadInt(setting::DialogLanguage), 2);
}

TEST_F(SettingsDialogsTest, AnotherLanguageIsStoredAndRestartsTheProgram) {
    // With a module file present in the data folder, the same command stores language 1 and
    // restarts the program once.
    data.Write("VareloGER.lng", "174\tVarelo\n");
    StartQuietly();
    app->RunCommand(33083);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(app->AppSettings().ReadInt(setting::DialogLanguage), 1);
}

}  // namespace
}  // namespace varelo::test

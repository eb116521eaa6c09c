/*
 * Tests the general settings dialog logic: which keys a confirmed form writes and in what order,
 * when the flicker and THD switches may be edited, how a form is filled from the store and the
 * options, and what applying it writes, sets and calls. Each test gets a fresh fixture: a
 * temporary directory holding the configuration file, a Settings over that store, a recording user
 * interface and default options. The apply tests also check the order of hook calls, the status
 * texts shown and that the wait cursor is balanced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GeneralSettings.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

class GeneralSettingsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir must come before store, which takes its file
    // path from dir, and store before settings.
    test::TempDir dir;
    SettingsStore store{dir.File("Orbant/Varelo.conf")};
    Settings settings{store};
    test::RecordingUserInterface ui;
    AppOptions options;

    // Reduces the writes to their key names, so their order can be compared with a plain vector of
    // strings.
    std::vector<std::string> KeysOf(const std::vector<SettingWrite>& writes) {
        std::vector<std::string> keys;
        for (const auto& w : writes)
            keys.push_back(w.key->key);
        return keys;
    }
};

TEST_F(GeneralSettingsTest, OkWritesTheKeysInTheStatedOrder) {
    GeneralSettingsForm form;
    const std::vector<std::string> base = {"LimitFile",
                                           "PrintHeader",
                                           "AoaFileName",
                                           "ComPort",
                                           "BaudRate",
                                           "AutoTimeSync",
                                           "TraceFile",
                                           "VoltageHarmonicsInFundamental",
                                           "VoltageHarmonicsInNominal",
                                           "VoltageHarmonicsInRMS",
                                           "VoltageHarmonicsInAbsolute",
                                           "CurrentHarmonicsInFundamental",
                                           "CurrentHarmonicsInRMS",
                                           "CurrentHarmonicsInAbsolute",
                                           "SelectionOfHarmonicsForTHD",
                                           "PhaseLabeling",
                                           "IsSplashScreenDisabled",
                                           "IsStartupScreenDisabled",
                                           "IsEN50160Disabled"};
    // Without the flag the two display switch keys are left out entirely.
    EXPECT_EQ(KeysOf(GeneralSettingsWrites(form, false)), base);
    auto withSwitches = base;
    withSwitches.push_back("IsFlickerDisabled");
    withSwitches.push_back("IsThdDisabled");
    // With the flag they come last, flicker before THD, after all the base keys.
    EXPECT_EQ(KeysOf(GeneralSettingsWrites(form, true)), withSwitches);
    // Steps never go backwards.
    int step = 0;
    // Equal step numbers are allowed; only a step lower than the one before it fails, and the
    // failure names the key.
    for (const auto& w : GeneralSettingsWrites(form, true)) {
        EXPECT_GE(w.step, step) << w.key->key;
        step = w.step;
    }
}

// Both conditions are needed: the configure switch alone gives true, and a true second argument
// turns it back to false.
TEST_F(GeneralSettingsTest, FlickerAndThdNeedTheConfigureSwitchAndNoMeasurement) {
    EXPECT_FALSE(FlickerThdEditable(options, false));
    options.SetConfigure(true);
    EXPECT_TRUE(FlickerThdEditable(options, false));
    EXPECT_FALSE(FlickerThdEditable(options, true));
}

TEST_F(GeneralSettingsTest, OpeningValuesFollowTheStoreAndTheOptions) {
    settings.Write(setting::PrintHeader, std::string(60, 'x'));
    settings.Write(setting::ComPort, 4);
    settings.Write(setting::BaudRate, "9600");
    settings.Write(setting::IsSplashScreenDisabled, 1);
    options.SetThdOrder(40);
    options.SetPhaseLabeling(PhaseLabels::ABC);
    options.SetThdHidden(true);
    options.SetEn50160WarningHidden(true);
    const auto form = LoadGeneralSettings(settings, options);
    // A 60-character header is cut to 50 characters when the form is filled.
    EXPECT_EQ(form.printHeader.size(), 50u);
    // The stored port 4 appears as the zero-based index 3.
    EXPECT_EQ(form.comPortIndex, 3);
    EXPECT_EQ(form.baudRate, "9600");
    // A stored THD order of 40 leaves thdUpTo50 unset.
    EXPECT_FALSE(form.thdUpTo50);
    EXPECT_TRUE(form.phasesAbc);
    // The disabled flag is inverted: IsSplashScreenDisabled=1 gives showSplash false, while the
    // absent startup key leaves showStartMenu true.
    EXPECT_FALSE(form.showSplash);
    EXPECT_TRUE(form.showStartMenu);
    EXPECT_FALSE(form.showEn50160Warning);
    // These come from the options' hidden flags, not from the store: flicker was never hidden and
    // THD was.
    EXPECT_TRUE(form.showFlicker);
    EXPECT_FALSE(form.showThd);
    // Absent harmonic keys read as their defaults: nominal and absolute.
    EXPECT_TRUE(form.voltage[1]);
    EXPECT_FALSE(form.voltage[0]);
    EXPECT_TRUE(form.current[2]);
}

TEST_F(GeneralSettingsTest, ApplyWritesTheFormAndSetsTheOptions) {
    options.SetVoltageHarmonicReference(kHarmonicsInNominal);
    options.SetCurrentHarmonicReference(kHarmonicsAbsolute);
    std::vector<std::string> calls;
    int thdSeen = 0;
    options.SetThdOrderObserver([&](int order) {
        thdSeen = order;
        calls.push_back("thd");
    });
    GeneralSettingsForm form = LoadGeneralSettings(settings, options);
    // An index of -1 means no port is selected; applying stores port 1 for it, as checked below.
    form.comPortIndex = -1;
    form.baudRate = "38400";
    form.thdUpTo50 = false;
    form.phasesAbc = true;
    // Clearing nominal and setting index 3 moves the voltage reference to absolute, which makes
    // the references differ from the options and triggers the recalculation.
    form.voltage[1] = false;
    form.voltage[3] = true;
    form.showStartMenu = false;
    form.showFlicker = false;  // not editable: must not be written
    GeneralSettingsHooks hooks{
        [&](const std::string& port, const std::string& baud) {
            calls.push_back("port " + port + " " + baud);
        },
        [&] { calls.push_back("recalculate " + std::to_string(ui.waitCursorDepth)); }};
    ApplyGeneralSettings(form, settings, options, ui, false, hooks);

    EXPECT_EQ(settings.ReadInt(setting::ComPort), 1);  // nothing selected
    EXPECT_EQ(settings.ReadInt(setting::VoltageHarmonicsInNominal), 0);
    EXPECT_EQ(settings.ReadInt(setting::VoltageHarmonicsInAbsolute), 1);
    // thdUpTo50 false is stored as order 40, and phasesAbc true as PhaseLabeling 1.
    EXPECT_EQ(settings.ReadInt(setting::SelectionOfHarmonicsForTHD), 40);
    EXPECT_EQ(settings.ReadInt(setting::PhaseLabeling), 1);
    EXPECT_EQ(settings.ReadInt(setting::IsStartupScreenDisabled), 1);
    // The configure switch is not set here, so the flicker key is not written and flicker stays
    // visible in the options.
    EXPECT_FALSE(store.Has(settings.SettingsSection("Main"), "IsFlickerDisabled"));
    EXPECT_FALSE(options.FlickerHidden());
    EXPECT_EQ(options.VoltageHarmonicReference(), kHarmonicsAbsolute);
    EXPECT_EQ(options.ThdOrder(), 40);
    EXPECT_EQ(thdSeen, 40);
    EXPECT_EQ(options.PhaseLabeling(), PhaseLabels::ABC);
    // Order matters: the port hook gets the stored port as COM1 and the new baud rate first, then
    // the THD observer fires, and recalculation comes last.
    const std::vector<std::string> expected = {"port COM1 38400", "thd", "recalculate 1"};
    EXPECT_EQ(calls, expected);
    const std::vector<std::string> status = {Str(281), Str(57345)};
    EXPECT_EQ(ui.statusTexts, status);
    // Depth back at 0 shows the wait cursor was released after the recalculation.
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

// With both references unchanged and the configure switch on, applying must not recalculate or
// show status texts, yet it still writes both display switches.
TEST_F(GeneralSettingsTest, UnchangedReferencesSkipTheRecalculation) {
    options.SetVoltageHarmonicReference(kHarmonicsInNominal);
    options.SetCurrentHarmonicReference(kHarmonicsAbsolute);
    options.SetConfigure(true);
    bool recalculated = false;
    GeneralSettingsForm form = LoadGeneralSettings(settings, options);
    form.showThd = false;
    // The port hook is left empty; only the recalculation hook is given.
    ApplyGeneralSettings(form, settings, options, ui, false, {{}, [&] { recalculated = true; }});
    EXPECT_FALSE(recalculated);
    EXPECT_TRUE(ui.statusTexts.empty());
    // Both switches are written because configure is set: THD hidden as 1, flicker still shown as
    // 0.
    EXPECT_EQ(settings.ReadInt(setting::IsThdDisabled), 1);
    EXPECT_EQ(settings.ReadInt(setting::IsFlickerDisabled), 0);
    EXPECT_TRUE(options.ThdHidden());
}

}  // namespace
}  // namespace varelo

/*
 * Backs the general settings dialog. LoadGeneralSettings fills the form from the settings store
 * and AppOptions. GeneralSettingsWrites turns the form into a list of key writes, each tagged with
 * a step number. ApplyGeneralSettings replays that list step by step, calls the port hook after
 * step 2, and updates AppOptions after the steps that feed them. The flicker and THD keys are
 * written only when FlickerThdEditable allows it. A change of either harmonic reference ends in a
 * recalculation under the wait cursor.
 */
#include "app/GeneralSettings.h"

#include <iterator>

#include "app/AppOptions.h"
#include "app/HarmonicReferenceKeys.h"
#include "app/PortNaming.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"

namespace varelo {

namespace {

// The reference of the last checked button, as start-up reads the keys; unset when none is.
template <size_t N>
int CheckedReference(const bool (&checked)[N], const HarmonicReferenceKey (&keys)[N]) {
    // Later buttons override earlier ones: with buttons 1 and 3 checked the result is
    // keys[3].reference. With none checked it stays kHarmonicsUnset, and the caller keeps the old
    // reference.
    int reference = kHarmonicsUnset;
    for (size_t i = 0; i < N; ++i) {
        if (checked[i]) reference = keys[i].reference;
    }
    return reference;
}

int Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

bool FlickerThdEditable(const AppOptions& options, bool measurementOpen) {
    return options.Configure() && !measurementOpen;
}

GeneralSettingsForm LoadGeneralSettings(Settings& settings, const AppOptions& options) {
    GeneralSettingsForm form;
    // The header is cut to 50 characters, the same limit GeneralSettingsWrites applies, so an
    // overlong stored header shows truncated.
    form.printHeader = settings.ReadString(setting::PrintHeader).substr(0, 50);
    form.limitFile = settings.ReadString(setting::LimitFile);
    form.aoaFile = settings.ReadString(setting::AoaFileName);
    const int port = settings.ReadInt(setting::ComPort);
    // A stored port of 1..9 maps to list index 0..8. Anything else, such as 0 or 12, leaves the
    // list unselected (-1).
    form.comPortIndex = port >= 1 && port <= 9 ? port - 1 : -1;
    form.baudRate = settings.ReadString(setting::BaudRate);
    form.traceFile = settings.ReadString(setting::TraceFile);
    // Any THD order other than 40 shows as the up-to-50 choice.
    form.thdUpTo50 = options.ThdOrder() != 40;
    form.phasesAbc = options.PhaseLabeling() == PhaseLabels::ABC;
    for (size_t i = 0; i < std::size(kVoltageHarmonicKeys); ++i)
        form.voltage[i] = settings.ReadInt(*kVoltageHarmonicKeys[i].key) != 0;
    for (size_t i = 0; i < std::size(kCurrentHarmonicKeys); ++i)
        form.current[i] = settings.ReadInt(*kCurrentHarmonicKeys[i].key) != 0;
    // The stored keys are "disabled" flags, so a stored 0 means the screen is shown.
    form.showSplash = settings.ReadInt(setting::IsSplashScreenDisabled) == 0;
    form.showStartMenu = settings.ReadInt(setting::IsStartupScreenDisabled) == 0;
    form.autoTimeSync = settings.ReadInt(setting::AutoTimeSync) != 0;
    form.showEn50160Warning = !options.En50160WarningHidden();
    form.showFlicker = !options.FlickerHidden();
    form.showThd = !options.ThdHidden();
    return form;
}

std::vector<SettingWrite> GeneralSettingsWrites(const GeneralSettingsForm& form,
                                                bool flickerThdEditable) {
    std::vector<SettingWrite> writes;
    // Each write fills only the field its key type uses; the other field stays 0 or empty.
    auto number = [&](const SettingKey& key, int value, int step) {
        writes.push_back({&key, value, {}, step});
    };
    auto text = [&](const SettingKey& key, const std::string& value, int step) {
        writes.push_back({&key, 0, value, step});
    };
    text(setting::LimitFile, form.limitFile, 1);
    text(setting::PrintHeader, form.printHeader.substr(0, 50), 1);
    text(setting::AoaFileName, form.aoaFile, 1);
    // An unselected port (-1) is written as 1, so the stored port is 1..9. Index 4 is written as
    // port 5.
    number(setting::ComPort, form.comPortIndex < 0 ? 1 : form.comPortIndex + 1, 2);
    text(setting::BaudRate, form.baudRate, 2);
    number(setting::AutoTimeSync, Flag(form.autoTimeSync), 2);
    text(setting::TraceFile, form.traceFile, 2);
    for (size_t i = 0; i < std::size(kVoltageHarmonicKeys); ++i)
        number(*kVoltageHarmonicKeys[i].key, Flag(form.voltage[i]), 4);
    for (size_t i = 0; i < std::size(kCurrentHarmonicKeys); ++i)
        number(*kCurrentHarmonicKeys[i].key, Flag(form.current[i]), 4);
    // The harmonic order itself is stored, 50 or 40, not a flag.
    number(setting::SelectionOfHarmonicsForTHD, form.thdUpTo50 ? 50 : 40, 5);
    number(setting::PhaseLabeling, Flag(form.phasesAbc), 6);
    number(setting::IsSplashScreenDisabled, Flag(!form.showSplash), 7);
    number(setting::IsStartupScreenDisabled, Flag(!form.showStartMenu), 7);
    number(setting::IsEN50160Disabled, Flag(!form.showEn50160Warning), 7);
    // Without the configure switch, or with a measurement open, the flicker and THD keys are left
    // untouched.
    if (flickerThdEditable) {
        number(setting::IsFlickerDisabled, Flag(!form.showFlicker), 8);
        number(setting::IsThdDisabled, Flag(!form.showThd), 8);
    }
    return writes;
}

void ApplyGeneralSettings(const GeneralSettingsForm& form, Settings& settings, AppOptions& options,
                          UserInterface& ui, bool measurementOpen,
                          const GeneralSettingsHooks& hooks) {
    // Taken before any write so that the end can tell whether a harmonic reference actually
    // changed.
    const int voltageBefore = options.VoltageHarmonicReference();
    const int currentBefore = options.CurrentHarmonicReference();
    const bool editable = FlickerThdEditable(options, measurementOpen);
    const auto writes = GeneralSettingsWrites(form, editable);
    // Replays only the writes tagged with one step, in list order. It picks the integer or string
    // overload by the key's own isString.
    auto write = [&](int step) {
        for (const auto& w : writes) {
            if (w.step != step) continue;
            if (w.key->isString)
                settings.Write(*w.key, w.text);
            else
                settings.Write(*w.key, w.number);
        }
    };
    write(1);
    write(2);
    // Step 3 reads the port back from the settings written in step 2, so it sees the stored value,
    // including the fallback port 1.
    if (hooks.switchPort)
        hooks.switchPort(PortLabel(settings.ReadInt(setting::ComPort)),
                         settings.ReadString(setting::BaudRate));
    write(4);
    // An all-unchecked column leaves its reference as it was.
    const int voltage = CheckedReference(form.voltage, kVoltageHarmonicKeys);
    const int current = CheckedReference(form.current, kCurrentHarmonicKeys);
    if (voltage != kHarmonicsUnset) options.SetVoltageHarmonicReference(voltage);
    if (current != kHarmonicsUnset) options.SetCurrentHarmonicReference(current);
    write(5);
    // The THD order is read back from the settings after step 5 rather than taken from the form.
    options.SetThdOrder(settings.ReadInt(setting::SelectionOfHarmonicsForTHD));
    write(6);
    options.SetPhaseLabeling(form.phasesAbc ? PhaseLabels::ABC : PhaseLabels::L123);
    write(7);
    options.SetEn50160WarningHidden(!form.showEn50160Warning);
    if (editable) {
        write(8);
        options.SetFlickerHidden(!form.showFlicker);
        options.SetThdHidden(!form.showThd);
    }
    const bool changed = options.VoltageHarmonicReference() != voltageBefore ||
                         options.CurrentHarmonicReference() != currentBefore;
    // Only a harmonic reference change leads to the recalculation. A change of THD order or phase
    // labels alone returns here.
    if (!changed) return;
    ui.SetStatusText(Str(tid::kPleaseWaitCalculating));
    {
        // The inner scope ends the wait cursor before the status text goes back to ready.
        WaitCursor wait(ui);
        if (hooks.recalculate) hooks.recalculate();
    }
    ui.SetStatusText(Str(tid::kReady));
}

}  // namespace varelo

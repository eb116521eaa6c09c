/*
 * Drives the reset wizard from the command line to reload a Logger's CPU program. Reset builds a
 * PrintingObserver and a CResetWizard, opens the wizard, picks the type designation, and then
 * works through the SwitchOff and BootMode steps, asking for Enter before each try unless
 * --no-prompt is given. The wizard reports progress to the observer, which prints each step's
 * texts from the string table and, when a step finishes, the bar's last position. The observer
 * reaches the wizard through a pointer reference that Reset fills once the wizard exists. The
 * command succeeds only when the wizard reaches Ready.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "app/StringTable.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "logger/ResetStepTexts.h"
#include "logger/ResetWizard.h"
#include "logger/SoftwareInformation.h"
#include "measurement/LoggerInfo.h"

namespace varelo {

namespace {

// Strips the "&" of a button text.
std::string Plain(int id) {
    // Every '&' in the string table text is removed, wherever it stands.
    std::string text = Str(id);
    std::erase(text, '&');
    return text;
}

// The wizard's dialog as lines: each step's texts when it begins, the end of its bar and
// "Done" when it is finished.
class PrintingObserver : public ResetWizardObserver {
public:
    // Holds a reference to the caller's pointer, because the observer must exist before the wizard
    // that receives it. The pointer has to be set before SwitchOff is entered, since that step
    // reads the port name through it.
    explicit PrintingObserver(const CResetWizard*& wizard) : wizard_(wizard) {}

    void StepEntered(ResetStep step) override {
        using namespace reset_text;
        if (IsDownloadStep(step)) {
            // The Step 4 caption is printed once, when Activate is entered from outside the
            // download steps; inStep4_ keeps it from repeating.
            if (step == ResetStep::Activate && !inStep4_)
                std::printf("\n%s\n", Str(kStep4).c_str());
            inStep4_ = true;
            // Only the lines of the download table that belong to the entered step are printed.
            for (const auto& line : ResetDownloadSteps()) {
                if (line.step == step)
                    std::printf("%s %s\n", Str(line.letterId).c_str(), Str(line.textId).c_str());
            }
        } else {
            // Leaving the download steps clears the mark, so a later Activate prints the caption
            // again.
            inStep4_ = false;
            std::printf("\n%s\n", Str(ResetGroupCaption(step)).c_str());
        }
        switch (step) {
            case ResetStep::SwitchOff:
                std::printf("%s %s\n", Str(kLetterA).c_str(),
                            FormatPrintf(Str(kConnectedToPort), {wizard_->PortName()}).c_str());
                std::printf("%s %s\n", Str(kLetterB).c_str(), Str(kTurnOff).c_str());
                std::printf("%s %s\n", Str(kLetterC).c_str(), Str(kPressOk).c_str());
                break;
            case ResetStep::BootPort: std::printf("%s\n", Str(kBootPort).c_str()); break;
            case ResetStep::BootMode:
                // type_ comes from SetType, which Reset calls before any step runs.
                std::printf("%s %s: %s\n", Str(kLetterA).c_str(), Str(kSelectType).c_str(),
                            type_.c_str());
                std::printf("%s %s\n", Str(kLetterB).c_str(), Str(kHoldStartStop).c_str());
                std::printf("%s %s\n", Str(kLetterC).c_str(), Str(kPressOk).c_str());
                break;
            case ResetStep::Ready: std::printf("%s\n", Str(kReady).c_str()); break;
            default: break;
        }
        std::fflush(stdout);
    }
    // The range and position are only stored; they are printed together when the step is done.
    void BarRange(ResetStep, long range) override { range_ = range; }
    void BarPosition(ResetStep, long position) override { position_ = position; }
    // The last position and range are printed: a bar stopped at 37 of 100 prints "  37 / 100"
    // followed by the done text.
    void StepDone(ResetStep) override {
        std::printf("  %ld / %ld  %s\n", position_, range_, Str(reset_text::kDone).c_str());
        std::fflush(stdout);
    }

    void SetType(std::string type) { type_ = std::move(type); }

private:
    const CResetWizard*& wizard_;
    std::string type_;
    long range_ = 0;
    long position_ = 0;
    bool inStep4_ = false;
};

// Waits for Enter, as the "OK" button; false at the end of the input.
bool PressOk() {
    std::printf("[%s: press Enter]\n", Plain(reset_text::kOk).c_str());
    std::fflush(stdout);
    std::string line;
    // A failed read, such as closed input, counts as not pressing OK, and the caller ends the
    // command as failed.
    return bool(std::getline(std::cin, line));
}

// Prints the wizard's last error code and gives the failed exit code.
int Failed(const CResetWizard& wizard) {
    std::fprintf(stderr, "logger reset: ended with error %d\n", wizard.LastError());
    return kExitFailed;
}

int Reset(CliContext& context, Arguments& args) {
    const bool prompt = !args.Flag("no-prompt");
    const std::optional<int> port = args.Int("port");
    const std::optional<std::string> type = args.Value("type");
    if (!args.Problems().empty()) return kExitUsage;

    // Stays null until the wizard exists; the observer only reads it when a step is entered.
    const CResetWizard* shown = nullptr;
    PrintingObserver observer(shown);
    CResetWizard wizard(context.Port(), context.AppSettings(), observer, FirmwareFolder());
    shown = &wizard;
    if (port) wizard.UsePort(*port);

    // The list is filled at opening; the type is checked against it before anything is sent.
    wizard.Open();
    // The wizard's preselected type is the default; a negative index leaves the designation empty.
    std::string designation;
    if (wizard.SelectedIndex() >= 0)
        designation = wizard.Designations()[size_t(wizard.SelectedIndex())];
    // --type must equal one of the wizard's designations exactly, and it replaces the preselected
    // one.
    if (type) {
        designation.clear();
        for (const auto& d : wizard.Designations()) {
            if (d == *type) designation = d;
        }
        // An unknown type lists every accepted designation, quoted, and nothing is sent to the
        // Logger.
        if (designation.empty()) {
            std::fprintf(stderr, "logger reset: --type must be one of:");
            for (const auto& d : wizard.Designations())
                std::fprintf(stderr, " \"%s\"", d.c_str());
            std::fprintf(stderr, "\n");
            return kExitUsage;
        }
    }
    observer.SetType(DesignationText(designation));

    // Without prompts each step is tried once: a Logger that is not ready fails the command.
    while (wizard.Step() == ResetStep::SwitchOff) {
        if (prompt && !PressOk()) return Failed(wizard);
        wizard.ConfirmSwitchedOff();
        if (wizard.Ended() || (!prompt && wizard.Step() == ResetStep::SwitchOff))
            return Failed(wizard);
    }
    while (wizard.Step() == ResetStep::BootMode) {
        if (prompt && !PressOk()) return Failed(wizard);
        // The chosen designation is passed with the boot mode confirmation.
        wizard.ConfirmBootMode(designation);
        if (wizard.Ended() || (!prompt && wizard.Step() == ResetStep::BootMode))
            return Failed(wizard);
    }
    // Anything other than Ready after both loops counts as failure.
    return wizard.Step() == ResetStep::Ready ? kExitOk : Failed(wizard);
}

const Command kCommands[] = {
    {"logger reset",
     "logger reset [--type DESIGNATION] [--port N] [--no-prompt] [--trace FILE]",
     "reload the CPU program of a Logger that no longer starts (bootstrap mode)",
     Reset,
     {ValueOption("type", "DESIGNATION", "the Logger's type, such as \"Logger 408b\""),
      PortOption(), FlagOption("no-prompt", "try each step once instead of asking before it"),
      TraceOption()},
     "logger reset --type \"Logger 408b\" --port 1"},
};

}  // namespace

std::span<const Command> LoggerResetCommands() {
    return kCommands;
}

}  // namespace varelo

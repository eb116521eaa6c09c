#include "cli/CliContext.h"

#include "app/AppOptions.h"
#include "app/FileErrorMessage.h"
#include "app/PortNaming.h"
#include "app/Startup.h"
#include "platform/Paths.h"

namespace varelo {

CliContext::CliContext()
    : store_(SettingsStore::DefaultPath()),
      settings_(store_),
      port_(tracing_, SystemClock(),
            [this](const std::string& label) { return PortDevicePath(settings_, label); }),
      link_(port_, ui_) {
    settings_.OnWriteFailure([this](const std::string& path, const OsError& error) {
        ui_.ShowMessage(0, SettingsNotWrittenText(path, error), MessageIcon::Stop);
        settingsFailed_ = true;
    });
    // The settings part of the program's start-up, so that both front ends see the same; the
    // command line never stores what it repairs.
    settings_.KeepRepairsInMemory();
    ForceFrequency(settings_);
    RepairCommunication(settings_);
    FindDefaultLimitFile(settings_, DataFolder());
    ReadDisplaySwitches(settings_, AppOptions::Instance());
    ReadHarmonicOptions(settings_, AppOptions::Instance());
}

}  // namespace varelo

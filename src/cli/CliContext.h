#pragma once

#include <memory>
#include <string>

#include "app/Settings.h"
#include "cli/CliUserInterface.h"
#include "logger/LoggerLink.h"
#include "platform/PosixSerialDevice.h"
#include "platform/SettingsStore.h"
#include "platform/TracingSerialDevice.h"

namespace varelo {

// What every command of the command-line program shares: the settings, the messages and the
// one serial port of the process.
class CliContext {
public:
    CliContext();

    Settings& AppSettings() { return settings_; }
    CliUserInterface& Ui() { return ui_; }
    CLoggerLink& Port() { return link_; }
    // The wire trace of the serial port: started before a Logger command, finished after it.
    TracingSerialDevice& Tracing() { return tracing_; }
    // A setting the command changed could not be stored (the message was shown).
    bool SettingsFailed() const { return settingsFailed_; }

private:
    SettingsStore store_;
    Settings settings_;
    CliUserInterface ui_;
    PosixSerialDevice device_;
    TracingSerialDevice tracing_{device_};
    CSerialPort port_;
    CLoggerLink link_;
    bool settingsFailed_ = false;
};

}  // namespace varelo

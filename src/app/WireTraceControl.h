#pragma once

#include <string>

#include "platform/TracingSerialDevice.h"

namespace varelo {

class UserInterface;

// Starts a wire trace into path, ending the running one; an empty path only ends it. A trace
// that cannot be written is shown as its message; false then.
bool StartWireTrace(TracingSerialDevice& device, const std::string& path, UserInterface& ui);
// Ends the running trace, which then appears under its name; false after the message when it
// could not be written.
bool FinishWireTrace(TracingSerialDevice& device, UserInterface& ui);

}  // namespace varelo

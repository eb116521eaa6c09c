#pragma once

#include <ctime>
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

// The trace of one session of the desktop program: beside the name the user chose, with the
// session's start in its name ("wire-20261214-051056.trace"), so that no session's trace
// replaces another's.
std::string SessionTracePath(const std::string& chosen, std::time_t start);
// Starts the session trace for the chosen name (none for an empty one). Traces of sessions
// that ended abruptly beside it get their visible names first, each said in a message.
bool StartSessionTrace(TracingSerialDevice& device, const std::string& chosen, std::time_t start,
                       UserInterface& ui);

}  // namespace varelo

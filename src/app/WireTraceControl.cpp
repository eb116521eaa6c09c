/*
 * Starts and ends the serial device's wire trace and shows a message when a trace file cannot be
 * written. StartWireTrace always finishes the running trace before starting the next.
 * StartSessionTrace first lets SweepFolder bring out leftover traces beside the chosen name, then
 * starts the trace under a time-stamped name from SessionTracePath.
 */
#include "app/WireTraceControl.h"

#include <filesystem>

#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "platform/TemporaryFiles.h"

namespace varelo {

namespace {

// No failure gives true and no message. A failure gives one stop message with the path and the
// system's reason.
bool Report(const std::string& path, const OsError& error, UserInterface& ui) {
    if (!error.Failed()) return true;
    ui.ShowMessage(0, FormatPositional(Txt(txt::logger_traceNotWritten), {path, error.text}),
                   MessageIcon::Stop);
    return false;
}

}  // namespace

bool StartWireTrace(TracingSerialDevice& device, const std::string& path, UserInterface& ui) {
    // The finish is done first and its result kept, so a failed finish still lets the new trace
    // start; false if either failed.
    const bool finished = FinishWireTrace(device, ui);
    return Report(path, device.StartTrace(path), ui) && finished;
}

bool FinishWireTrace(TracingSerialDevice& device, UserInterface& ui) {
    const std::string path = device.TracePath();
    return Report(path, device.FinishTrace(), ui);
}

std::string SessionTracePath(const std::string& chosen, std::time_t start) {
    namespace fs = std::filesystem;
    constexpr int kMostInOneSecond = 100;
    std::tm local{};
    localtime_r(&start, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    const fs::path path(chosen);
    const std::string base = (path.parent_path() / (path.stem().string() + stamp)).string();
    std::string session = base + path.extension().string();
    std::error_code ec;
    // Same-second names get -2 up to -100 before the extension, as in "wire-<stamp>-2.trace"; past
    // 100 the last name is used even if it exists. A failing exists check counts as free.
    for (int n = 2; n <= kMostInOneSecond && fs::exists(session, ec); ++n)
        session = base + "-" + std::to_string(n) + path.extension().string();
    return session;
}

bool StartSessionTrace(TracingSerialDevice& device, const std::string& chosen, std::time_t start,
                       UserInterface& ui) {
    // An empty name goes straight to StartWireTrace, with no sweep and no stamp.
    if (chosen.empty()) return StartWireTrace(device, chosen, ui);
    for (const std::string& kept : SweepFolder(FolderOf(chosen)))
        ui.ShowMessage(0, FormatPositional(Txt(txt::logger_traceKept), {kept}),
                       MessageIcon::Information);
    return StartWireTrace(device, SessionTracePath(chosen, start), ui);
}

}  // namespace varelo

#include "app/WireTraceControl.h"

#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"

namespace varelo {

namespace {

bool Report(const std::string& path, const OsError& error, UserInterface& ui) {
    if (!error.Failed()) return true;
    ui.ShowMessage(0, FormatPositional(Txt(txt::logger_traceNotWritten), {path, error.text}),
                   MessageIcon::Stop);
    return false;
}

}  // namespace

bool StartWireTrace(TracingSerialDevice& device, const std::string& path, UserInterface& ui) {
    const bool finished = FinishWireTrace(device, ui);
    return Report(path, device.StartTrace(path), ui) && finished;
}

bool FinishWireTrace(TracingSerialDevice& device, UserInterface& ui) {
    const std::string path = device.TracePath();
    return Report(path, device.FinishTrace(), ui);
}

}  // namespace varelo

/*
 * Starts an online session with the Logger. It connects under a wait cursor, wraps the protocol
 * and info in a COnlineSession, and returns that session only when the Logger holds a job and runs
 * extended-family function A firmware. A refused start returns null, which destroys the session
 * together with its protocol.
 */
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "logger/LoggerLink.h"
#include "logger/OnlineSession.h"

#include "app/UserInterface.h"
#include "logger/LoggerOperations.h"
#include "logger/SoftwareInformation.h"

namespace varelo {

std::unique_ptr<COnlineSession> CLoggerOperations::StartOnline() {
    CLoggerInfo info;
    std::unique_ptr<CLoggerProtocol> protocol;
    {
        // The wait cursor is scoped to the connect step, so it is gone before any message is
        // shown.
        WaitCursor wait(link_.Ui());
        protocol = ConnectStep(info, 0);
    }
    if (!protocol) return nullptr;
    auto session = std::make_unique<COnlineSession>(std::move(protocol), info, link_.GetClock());
    // Operating state 'K' is refused with the message that online needs a valid saved job.
    if (info.OperatingState == 'K') {
        link_.Ui().ShowMessage(tid::kMsgOnlineRequiresValidJobSavedLogger,
                               Str(tid::kMsgOnlineRequiresValidJobSavedLogger), MessageIcon::Stop);
        return nullptr;
    }
    // Only function A firmware of the extended family answers "O".
    if (info.MeasurementFunction() != kMeasFuncA || !info.IsExtendedFamily()) {
        link_.Ui().ShowMessage(tid::kMsgConnectedLoggerDoesNotSupportRequested,
                               Str(tid::kMsgConnectedLoggerDoesNotSupportRequested),
                               MessageIcon::Stop);
        return nullptr;
    }
    // The firmware compatibility check for function A runs only after both refusal checks have
    // passed.
    SoftwareInformation(info, link_.Ui(), firmwareFolder_)
        .CheckFirmwareCompatibility(kMeasFuncA, -1, -1);
    return session;
}

}  // namespace varelo

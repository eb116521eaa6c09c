// The firmware download commands of the Logger protocol: boot download start, Write Memory,
// and the start and finish of the CPU flash.
#include <cstdio>
#include <vector>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "logger/FirmwareImage.h"
#include "logger/LoggerLink.h"
#include "logger/LoggerProtocol.h"

namespace varelo {

namespace {

// Passed to Send for each Write Memory block and then waited again with Pause, before the one-byte
// answer is read.
constexpr uint32_t kWriteMemoryDelayMs = 20;
// StartCpuFlash waits this long after sending 'C' and only then starts reading the answer.
constexpr uint32_t kCpuFlashPauseMs = 3000;
// Receive timeout for the CPU flash answer, in addition to the 3000 ms pause before it.
constexpr uint32_t kCpuFlashTimeoutMs = 9000;
// Added to the configured maximum response time while Restart waits for its '+'.
constexpr uint32_t kRestartExtraMs = 15000;
// Example: type 'C', length 0x80 and address 0x1234 give the header "WC8001234".
constexpr size_t kWriteMemoryHeader = 9;  // "W", type, 2 length and 5 address digits

}  // namespace

// Sends only the 'B' command and does not wait for an answer. The result tells whether the command
// went out; a failure also shows a warning.
bool CLoggerProtocol::StartBootDownload() {
    if (SendCommand('B', 597)) return true;
    port_.Ui().ShowMessage(tid::kMsgCommandStartDownloadCouldNotTransmitted,
                           Str(tid::kMsgCommandStartDownloadCouldNotTransmitted),
                           MessageIcon::Warning);
    return false;
}

// The bounds keep the header fields in their digits: a length of 1 to 255 fits two hex digits, and
// an address up to 0xFFFFF fits five. The block is the header followed by image bytes [address,
// address + length). It succeeds only when the Logger answers 'o'.
bool CLoggerProtocol::WriteMemory(char type, size_t length, uint32_t address,
                                  const FirmwareImage& image) {
    // A block reaching past the image would send bytes that are not the image's.
    if (length == 0 || length > 0xFF || address > 0xFFFFF ||
        size_t(address) + length > image.bytes.size()) {
        diagnostics_.DataError(
            Msg(tid::kCommandWriteMemoryCouldNotTransmitted, {"W" + std::string(1, type)}));
        return false;
    }
    // One extra char holds the terminating null that snprintf writes; only the nine header chars
    // go into the block.
    char header[kWriteMemoryHeader + 1];
    std::snprintf(header, sizeof header, "W%c%02X%05X", type, unsigned(length), unsigned(address));
    std::vector<uint8_t> block(header, header + kWriteMemoryHeader);
    block.insert(block.end(), image.bytes.begin() + address,
                 image.bytes.begin() + long(address + length));
    NoteCommand(uint8_t('W'));
    if (Send(block, kWriteMemoryDelayMs) < 0) {
        diagnostics_.TransmissionError(
            Msg(tid::kCommandWriteMemoryCouldNotTransmitted, {std::string(header)}));
        return false;
    }
    Pause(kWriteMemoryDelayMs);
    uint8_t answer = 0;
    // Waiting for the answer only starts after the block has been sent and the pause has passed.
    if (!ReceiveAnswer(&answer, 1, 613)) return false;
    if (answer == 'o') return true;
    // An 'f' answer selects text 738, and any other byte selects text 614; either one is logged
    // and shown.
    int id = answer == 'f' ? 738 : 614;
    diagnostics_.DataError(Str(id));
    port_.Ui().ShowMessage(id, Str(id), MessageIcon::Warning);
    return false;
}

// A send failure shows the same warning as StartBootDownload. After the pause, only an echoed 'C'
// counts as success.
bool CLoggerProtocol::StartCpuFlash() {
    if (!SendCommand('C', 597)) {
        port_.Ui().ShowMessage(tid::kMsgCommandStartDownloadCouldNotTransmitted,
                               Str(tid::kMsgCommandStartDownloadCouldNotTransmitted),
                               MessageIcon::Warning);
        return false;
    }
    // Erasing the flash takes the Logger a few seconds before it acknowledges.
    Pause(kCpuFlashPauseMs);
    uint8_t answer = 0;
    if (!ReceiveAnswer(&answer, 1, 598, kCpuFlashTimeoutMs)) return false;
    if (answer == 'C') return true;
    diagnostics_.DataError(Str(tid::kMsgCommandStartDownloadCPUFlashModule));
    port_.Ui().ShowMessage(tid::kMsgCommandStartDownloadCPUFlashModule,
                           Str(tid::kMsgCommandStartDownloadCPUFlashModule), MessageIcon::Warning);
    return false;
}

// Unlike StartCpuFlash, a failed send here returns without a message; only a wrong answer byte is
// reported and shown.
bool CLoggerProtocol::FinishCpuFlash() {
    if (!SendCommand('c', 600)) return false;
    uint8_t answer = 0;
    if (!ReceiveAnswer(&answer, 1, 601)) return false;
    if (answer == 'c') return true;
    diagnostics_.DataError(Str(tid::kMsgCommandFinishDownloadCPUFlashModule));
    port_.Ui().ShowMessage(tid::kMsgCommandFinishDownloadCPUFlashModule,
                           Str(tid::kMsgCommandFinishDownloadCPUFlashModule), MessageIcon::Warning);
    return false;
}

// Succeeds only if the 'R' goes out and a '+' comes back within maxResponseTime + 15000 ms. On any
// failure the message shows the answer byte, which is still 0 when nothing was received.
bool CLoggerProtocol::Restart() {
    WaitCursor wait(port_.Ui());
    uint8_t answer = 0;
    if (SendByte('R', 0) < 0 ||
        Receive(&answer, 1, config_.maxResponseTime + kRestartExtraMs, 0) < 0 || answer != '+') {
        diagnostics_.DataError(
            Msg(tid::kMsgAcknowledgeCharacterNotCorrectStateUse, {std::string(1, char(answer))}));
        return false;
    }
    return true;
}

}  // namespace varelo

/*
 * Downloads Logger firmware as described by a software information file. SoftwareInformation
 * supplies the section of each image, its path and its numbered address ranges; the image is
 * loaded from Intel HEX into image_, and the ranges are cut into blocks that
 * CLoggerProtocol::WriteMemory sends. Each download is meant to run twice with the same settings.
 * A countOnly pass only adds block lengths to the progress total, and the real pass loads,
 * connects, starts the target's download mode, sends and advances the progress by the same
 * lengths. SendRanges reads image_, so in a real pass LoadImage must come before it.
 */
#include "logger/FirmwareDownload.h"

#include <algorithm>
#include <optional>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "logger/LoggerProtocol.h"
#include "logger/ReadResults.h"
#include "logger/SaveDataProgress.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

// Equals kRestartSteps × kRestartStep = 30 × 512, so the count pass and the restart loop agree.
// The 30 steps of 200 ms add up to the 6 s.
constexpr uint32_t kRestartTotal = 15360;  // the progress of the Logger's 6 s restart
constexpr int kRestartSteps = 30;
constexpr uint32_t kRestartStep = 512;
constexpr uint32_t kRestartStepMs = 200;
constexpr uint32_t kRestartPreDelayMs = 10;
constexpr uint32_t kBeforeCpuConnectMs = 500;
constexpr size_t kRangeLength = 11;
// Accepts exactly five hex digits in either case; for example "0FFFF" gives 65535, while "FFFF" or
// "0FFFG" give no value.
std::optional<uint32_t> HexField(const std::string& text) {
    if (text.size() != 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + uint32_t(d);
    }
    return value;
}

// The version is compared exactly: only 1.00 and, below, 1.10 match.
bool IsFirstBootProgram(const CLoggerInfo& info) {
    return VersionNumber(info.VersionBoot) == 1.00;
}
bool IsBootRamBootProgram(const CLoggerInfo& info) {
    return VersionNumber(info.VersionBoot) == 1.10;
}

void ShowWrongState(UserInterface& ui, unsigned currentState, unsigned requiredStates) {
    ui.ShowMessage(tid::kMsgAcknowledgeCharacterNotCorrectStateUse,
                   FunctionAbortedText(currentState, requiredStates), MessageIcon::Stop);
}

}  // namespace

FirmwareDownload::FirmwareDownload(CLoggerProtocol& protocol, SaveDataProgress& window,
                                   const CLoggerInfo& info, UserInterface& ui,
                                   std::string firmwareFolder)
    : protocol_(protocol),
      window_(window),
      software_(info, ui, std::move(firmwareFolder)),
      ui_(ui) {}

// The keys are "1-Start/Ende", "2-Start/Ende" and so on. A missing first key is an error, but a
// missing later key ends the list. The start is taken from the first five chars and the end from
// the last five: "00000-0FFFF" gives 0 to 0xFFFF. When exactLength is false, a value such as
// "01000 - 01FFF" is also accepted.
FirmwareDownload::RangeRead FirmwareDownload::ReadRange(const std::string& section, int i,
                                                        bool exactLength, Range& range) {
    std::string key = std::to_string(i) + "-Start/Ende";
    std::string value = software_.Read(section, key);
    if (value.empty()) {
        if (i > 1) return RangeRead::Done;
        ui_.ShowMessage(
            tid::kMsgErrorSoftwareInformationFileKeyNo,
            Msg(tid::kMsgErrorSoftwareInformationFileKeyNo, {software_.Path(), section}),
            MessageIcon::Warning);
        return RangeRead::Failed;
    }
    auto start = HexField(value.substr(0, 5));
    auto end = value.size() >= 5 ? HexField(value.substr(value.size() - 5)) : std::nullopt;
    if ((exactLength && value.size() != kRangeLength) || !start || !end) {
        software_.ShowEntryError(section, key);
        return RangeRead::Failed;
    }
    // Blocks are cut from the image buffer, so a range must lie inside it.
    if (*start > *end || *end >= FirmwareImage::kSize) {
        ui_.ShowMessage(
            tid::kMsgAddressErrorSoftwareInformationFileKey,
            Msg(tid::kMsgAddressErrorSoftwareInformationFileKey, {software_.Path(), key, value}),
            MessageIcon::Warning);
        return RangeRead::Failed;
    }
    range = {*start, *end};
    return RangeRead::Found;
}

bool FirmwareDownload::SendRanges(const std::string& section, const BlockPlan& plan,
                                  bool countOnly) {
    for (int i = 1;; ++i) {
        Range range;
        RangeRead read = ReadRange(section, i, plan.exactLength, range);
        if (read == RangeRead::Failed) return false;
        if (read == RangeRead::Done) break;
        // A limit of 0 disables this check. Otherwise a range of a single address, or one ending
        // above the limit, is refused with the same address message as in ReadRange.
        if (plan.limit && (range.start == range.end || range.end > plan.limit)) {
            const std::string key = std::to_string(i) + "-Start/Ende";
            ui_.ShowMessage(tid::kMsgAddressErrorSoftwareInformationFileKey,
                            Msg(tid::kMsgAddressErrorSoftwareInformationFileKey,
                                {software_.Path(), key, software_.Read(section, key)}),
                            MessageIcon::Warning);
            return false;
        }
        // Without cutLastBlock every block has the full kBlockLength. With it, the last block
        // stops at range.end: it has range.end - a + 1 bytes.
        for (uint32_t a = range.start; a <= range.end; a += kBlockLength) {
            const uint32_t length =
                plan.cutLastBlock ? std::min(kBlockLength, range.end - a + 1) : kBlockLength;
            if (countOnly) {
                window_.AddToTotal(length);
                continue;
            }
            // With keepBeyondImage, a block starting past the last byte the HEX file filled is not
            // sent. Its length still advances the progress, matching the count pass.
            const bool beyondImage = plan.keepBeyondImage && a > image_.usedSize;
            if (!beyondImage && !protocol_.WriteMemory(plan.target, length, a, image_))
                return false;
            window_.Advance(length);
        }
        if (plan.pumpPerRange) window_.Pump();
    }
    return true;
}

bool FirmwareDownload::LoadImage(const std::string& path) {
    return ReadHexImage(path, image_, ui_);
}

// Returns false at once for boot program 1.00. The real pass loads the CPU-BootRom image and
// accepts a Logger that is either connected or not running its application. It then starts the
// boot download, sends the ranges and ends the connection; on failures after Connect it returns
// without ending it.
bool FirmwareDownload::DownloadBootProgram(bool countOnly) {
    if (IsFirstBootProgram(software_.Info())) return false;
    std::string section, path;
    if (!software_.ReadChecked(software_.DeviceSection(), "CPU-BootRom", 4, section)) return false;
    if (!software_.ImagePath(section, path)) return false;
    if (!countOnly) {
        if (!LoadImage(path)) return false;
        int connected = protocol_.Connect(0);
        if (connected != CLoggerProtocol::kConnected &&
            connected != CLoggerProtocol::kNotRunningApplication)
            return false;
        if (!protocol_.StartBootDownload()) return false;
    }
    if (!SendRanges(section, kBootFlashPlan, countOnly)) return false;
    if (!countOnly) protocol_.EndConnection();
    return true;
}

// A frequencyCode of -1 takes the Logger's code from the software information. With boot program
// 1.10 the BootRam image goes first. The configuration must also name a valid DSP entry, though
// only the CPU image is sent here. For kMeasFuncA the Logger is then restarted.
bool FirmwareDownload::DownloadApplication(uint32_t function, bool countOnly, int frequencyCode) {
    window_.Pump();
    const CLoggerInfo& info = software_.Info();
    if (IsFirstBootProgram(info)) return false;
    if (IsBootRamBootProgram(info) && !DownloadBootRamImage(countOnly)) return false;

    int f = frequencyCode == -1 ? software_.LoggerFrequencyCode() : frequencyCode;
    int s = info.HardwSupplyVoltage;
    std::string configuration = software_.ConfigurationSection();
    std::string section, path;
    if (!software_.ReadChecked(
            configuration, SoftwareInformation::ApplicationKey(function, f, s, "CPU"), 7, section))
        return false;
    if (!software_.ImagePath(section, path)) return false;
    if (!countOnly) {
        if (!LoadImage(path)) return false;
        protocol_.Pause(kBeforeCpuConnectMs);
        // Connect gets a copy, so the Logger information held by software_ is left unchanged.
        CLoggerInfo current = info;
        int connected = protocol_.Connect(current, 0);
        // Only a port that did not open skips EndConnection; a missing answer ends the connection
        // before failing. Every other result goes on to start the CPU flash.
        if (connected == CLoggerProtocol::kPortNotOpened) return false;
        if (connected == CLoggerProtocol::kNoAnswer) {
            protocol_.EndConnection();
            return false;
        }
        if (!protocol_.StartCpuFlash()) return false;
    }
    if (!SendRanges(section, kCpuFlashPlan, countOnly)) return false;
    if (!countOnly) protocol_.FinishCpuFlash();

    std::string dspSection;
    if (!software_.ReadChecked(configuration,
                               SoftwareInformation::ApplicationKey(function, f, s, "DSP"), 7,
                               dspSection))
        return false;
    if (function != kMeasFuncA) return true;
    if (countOnly) {
        window_.AddToTotal(kRestartTotal);
        return true;
    }
    // The 30 × 200 ms loop only paces the progress bar through the restart; it does not read any
    // answer from the Logger.
    if (protocol_.SendByte('R', kRestartPreDelayMs) < 0) return false;
    for (int step = 0; step < kRestartSteps; ++step) {
        window_.Advance(kRestartStep);
        protocol_.Pause(kRestartStepMs);
    }
    return true;
}

// Requires the Logger to be in its boot program (kNotRunningApplication). If the application is
// running, the connection is ended and a wrong-state message is shown. Here the image is loaded
// after connecting, whereas the other downloads load it before.
bool FirmwareDownload::DownloadBootRamImage(bool countOnly) {
    if (!software_.Check()) return false;
    std::string section, path;
    if (!software_.ReadChecked(software_.DeviceSection(), "CPU-BootRam", 4, section)) return false;
    if (!software_.ImagePath(section, path)) return false;
    if (!countOnly) {
        WaitCursor wait(ui_);
        CLoggerInfo current = software_.Info();
        int connected = protocol_.Connect(current, 0);
        if (connected == CLoggerProtocol::kPortNotOpened) return false;
        if (connected != CLoggerProtocol::kNotRunningApplication) {
            protocol_.EndConnection();
            if (connected == CLoggerProtocol::kConnected)
                ShowWrongState(ui_, kStateApplication, kStateBootProgram);
            return false;
        }
        if (!LoadImage(path)) return false;
    }
    if (!SendRanges(section, kBootRamPlan, countOnly)) return false;
    if (!countOnly) protocol_.EndConnection();
    return true;
}

}  // namespace varelo

/*
 * Checks a Logger's firmware against a per-device information file in the firmware folder. The
 * constructor loads the file named after the first four characters of the hardware type, and Check
 * validates its header. The version readers read a section name from a device or configuration
 * section, then read that section's 5-character Version. CheckFirmwareCompatibility compares these
 * with the versions the Logger reported and warns when CPU or DSP differ. Missing or malformed
 * entries show a warning naming file, section and key.
 */
#include "logger/SoftwareInformation.h"

#include <charconv>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "logger/LoggerInfoTexts.h"
#include "measurement/MeasurementJob.h"
#include "platform/Paths.h"

namespace varelo {

namespace {

// The profile functions read into a buffer of 100 characters.
constexpr size_t kValueBuffer = 99;
constexpr int kCalibrationEntries = 20;
constexpr size_t kCalibrationEntryLength = 11;  // "A00-Eichung"
constexpr size_t kVersionLength = 5;
constexpr size_t kImageSectionMinLength = 7;
constexpr size_t kBootSectionMinLength = 4;

// "00", "01" or "02" for the codes 0 to 2 in section names; nothing for others.
std::string SectionCode(int code) {
    return code >= 0 && code <= 2 ? "0" + std::to_string(code) : std::string();
}

// The number after the first ";" of a function text; 0 when there is none.
int NumberAfterSemicolon(const std::string& text) {
    size_t at = text.find(';');
    return at == std::string::npos ? 0
                                   : int(ParseLeadingInt(std::string_view(text).substr(at + 1)));
}

}  // namespace

std::string FirmwareFolder() {
    return DataFolder() + "/firmware";
}

// Only leading spaces are skipped; e.g. " 1.20" gives 1.2, while text that is not a number leaves
// 0.
double VersionNumber(const std::string& text) {
    std::string_view v = text;
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    double value = 0;
    std::from_chars(v.data(), v.data() + v.size(), value);
    return value;
}

SoftwareInformation::SoftwareInformation(const CLoggerInfo& info, UserInterface& ui,
                                         std::string firmwareFolder)
    : info_(info), ui_(ui) {
    std::string type = info_.HardwType.substr(0, 4);
    deviceFolder_ = firmwareFolder + "/" + type;
    path_ = deviceFolder_ + "/" + type + ".kvr";
    file_.Load(path_);  // a missing file reads as empty and fails the check
}

std::string SoftwareInformation::Read(const std::string& section, const std::string& key) const {
    return file_.GetString(section, key, "", kValueBuffer);
}

void SoftwareInformation::ShowEntryError(const std::string& section, const std::string& key) {
    ui_.ShowMessage(tid::kMsgErrorSoftwareInformationFileSectionKey,
                    Msg(tid::kMsgErrorSoftwareInformationFileSectionKey, {path_, section, key}),
                    MessageIcon::Warning);
}

bool SoftwareInformation::ReadChecked(const std::string& section, const std::string& key,
                                      size_t minLength, std::string& value, bool exactLength) {
    value = Read(section, key);
    // exactLength demands exactly minLength characters, otherwise at least that many; e.g. "1.2"
    // fails the exact length of 5 and shows the entry error.
    if (exactLength ? value.size() == minLength : value.size() >= minLength) return true;
    ShowEntryError(section, key);
    return false;
}

bool SoftwareInformation::ImagePath(const std::string& imageSection, std::string& path) {
    std::string name;
    if (!ReadChecked(imageSection, "IntelHexDatei", 5, name)) return false;
    path = deviceFolder_ + "/" + name;
    if (FileIsReadable(path)) return true;
    ui_.ShowMessage(tid::kMsgErrorFindingFileFileNotFound,
                    Msg(tid::kMsgErrorFindingFileFileNotFound, {path}), MessageIcon::Warning);
    return false;
}

bool SoftwareInformation::Check() {
    for (const char* key : {"Syntax", "Version"}) {
        // Syntax and Version must both be 1; a missing entry reads as -1 and fails.
        if (file_.GetInt(kHeaderSection, key, -1) != 1) {
            ShowEntryError(kHeaderSection, key);
            return false;
        }
    }
    return true;
}

std::string SoftwareInformation::DeviceSection() const {
    return info_.HardwType.substr(0, 4) + info_.HardwBasicUnit + "*";
}

std::string SoftwareInformation::ConfigurationSection() const {
    // Supply voltage and frequency codes 0 to 2 add two digits each, other codes add nothing, and
    // each range equal to 1 adds "01".
    return info_.HardwType.substr(0, 4) + info_.HardwBasicUnit +
           SectionCode(info_.HardwSupplyVoltage) + SectionCode(info_.HardwNomFreq) +
           (info_.HardwVoltRange == 1 ? "01" : "") + (info_.HardwCurrRange == 1 ? "01" : "");
}

std::string SoftwareInformation::ApplicationKey(uint32_t function, int f, int s,
                                                const char* processor) {
    // E.g. the letter for function, f 1 and s 2 with "CPU" give that letter followed by
    // "12-CPU-Applikation".
    return FunctionLetter(function) + std::to_string(f) + std::to_string(s) + "-" + processor +
           "-Applikation";
}

int SoftwareInformation::LoggerFrequencyCode() const {
    // A stored nominal frequency wins. Otherwise the CPU and DSP numbers must agree, a 0 yields to
    // the other; e.g. 2 and 0 give 2, and 2 and 3 give -1.
    if (info_.HardwNomFreq != 0) return info_.HardwNomFreq;
    int cpu = NumberAfterSemicolon(info_.FuncCPU);
    int dsp = NumberAfterSemicolon(info_.FuncDSP);
    if (cpu == dsp) return cpu;
    if (cpu == 0) return dsp;
    if (dsp == 0) return cpu;
    return -1;
}

std::string SoftwareInformation::SectionVersion(const std::string& section) {
    std::string version;
    return ReadChecked(section, "Version", kVersionLength, version, true) ? version : "";
}

std::string SoftwareInformation::BootProgramVersion() {
    if (!Check()) return {};
    std::string bootSection;
    if (!ReadChecked(DeviceSection(), "CPU-BootRom", kBootSectionMinLength, bootSection)) return {};
    return SectionVersion(bootSection);
}

std::string SoftwareInformation::ApplicationVersion(uint32_t function, int f, int s,
                                                    const char* processor) {
    if (!Check()) return {};
    // Negative codes fall back to what the Logger reports.
    if (f < 0) f = LoggerFrequencyCode();
    if (s < 0) s = info_.HardwSupplyVoltage;
    std::string imageSection;
    if (!ReadChecked(ConfigurationSection(), ApplicationKey(function, f, s, processor),
                     kImageSectionMinLength, imageSection))
        return {};
    return SectionVersion(imageSection);
}

std::string SoftwareInformation::CpuApplicationVersion(uint32_t function, int f, int s) {
    return ApplicationVersion(function, f, s, "CPU");
}

std::string SoftwareInformation::DspApplicationVersion(uint32_t function, int f, int s) {
    return ApplicationVersion(function, f, s, "DSP");
}

bool SoftwareInformation::SupportsMeasurementFunction(uint32_t function, int f, int s) {
    if (!Check()) return false;
    // Negative codes are looked up as 0 in both the entry and the section name.
    const std::string fText = std::to_string(f < 0 ? 0 : f);
    const std::string sText = std::to_string(s < 0 ? 0 : s);
    const std::string entry = FunctionLetter(function) + fText + sText + "-Eichung";
    const std::string section =
        "Eichung-" + info_.Calibration.substr(0, 3) + ";" + fText + ";" + sText;
    for (int key = 1; key <= kCalibrationEntries; ++key) {
        std::string value = Read(section, std::to_string(key));
        if (value.size() != kCalibrationEntryLength) return false;  // the list ends here
        if (value == entry) return true;
    }
    return false;
}

bool SoftwareInformation::CheckFirmwareCompatibility(uint32_t function, int f, int s) {
    // Function P is checked against the entries for function A.
    if (function == kMeasFuncP) function = kMeasFuncA;
    if (f == -1) f = LoggerFrequencyCode();
    if (s == -1) s = info_.HardwSupplyVoltage;
    std::string boot = BootProgramVersion();
    std::string cpu = CpuApplicationVersion(function, f, s);
    std::string dsp = DspApplicationVersion(function, f, s);
    if (boot.empty() || cpu.empty() || dsp.empty()) return false;
    // A boot program in the Logger newer than the file's fails without a message.
    if (VersionNumber(boot) < VersionNumber(info_.VersionBoot)) return false;
    // Another function means an update replaces the firmware anyway.
    if (info_.MeasurementFunction() != function) return true;
    bool cpuEqual = VersionNumber(cpu) == VersionNumber(info_.VersionCPU);
    // Equal CPU and DSP versions mean up to date; otherwise the message names the first differing
    // one, CPU before DSP.
    if (cpuEqual && VersionNumber(dsp) == VersionNumber(info_.VersionDSP)) return true;
    std::string text = Str(tid::kLogger) + " " + Str(cpuEqual ? 218 : 216) + ": " +
                       (cpuEqual ? info_.VersionDSP : info_.VersionCPU) + "\n" +
                       Str(tid::kCDROMVersion) + ": " + (cpuEqual ? dsp : cpu) + "\n\n" +
                       Str(tid::kMsgCDROMSoftwareVersionLoggerCPU);
    ui_.ShowMessage(tid::kMsgCDROMSoftwareVersionLoggerCPU, text, MessageIcon::Warning);
    return false;
}

}  // namespace varelo
